// Colour schemes: fixed entries, counted names and identifiers, copies and merges,
// registry storage, change events, errors; the trivial colorizer.
#include "lineeditor/ColorScheme.h"
#include "lineeditor/NoColorColorizer.h"
#include "platform/ErrorInfo.h"
#include "platform/Registry.h"
#include "platform/Variant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv
{
namespace
{

// Exercises the colour scheme object through its interface calls and checks each result against
// fixed expectations. Each test gets a fresh scheme from SchemeFixture, whose helpers wrap
// get_Count, AddColor and FindColor; a failing call is recorded as a test failure, and the test
// goes on running. CCountingColorSink is advised on a scheme's connection point and counts
// OnColorsChanged calls, so a test can check that merging, restoring defaults and a system colour
// change each raise one event per scheme. The last test covers the colorizer that applies no
// colouring and its link to a scheme.
class CCountingColorSink final : public CComObjectImpl<ILineEdColorEvents>
{
public:
    // Counts each notification and returns S_OK, so the scheme's broadcast sees success.
    HRESULT OnColorsChanged() override
    {
        ++count;
        return S_OK;
    }
    // Starts at zero for each sink; tests compare it with the number of scheme-wide changes made
    // since Advise.
    int count = 0;
};

struct SchemeFixture : testing::Test
{
    // A new scheme per test, so added entries never leak between tests and added identifiers start
    // right after the fixed entries.
    ComPtr<CLineEdColorScheme> scheme = MakeComObject<CLineEdColorScheme>();

    int32_t Count()
    {
        int32_t count = 0;
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void; on failure the default value is returned.
        EXPECT_EQ(scheme->get_Count(&count), S_OK);
        return count;
    }
    uint8_t Add(const char* name, OLE_COLOR fore = 0x123456, OLE_COLOR back = 0x654321)
    {
        // On failure this returns 0, the _NULL entry's identifier, so a later comparison with an
        // expected identifier fails as well.
        uint8_t id = 0;
        EXPECT_EQ(scheme->AddColor(name, fore, back, &id), S_OK);
        return id;
    }
    int32_t Find(const char* name)
    {
        // The result is a position in the entry list, not an identifier; -1 is returned when the
        // lookup fails.
        int32_t index = -1;
        EXPECT_EQ(scheme->FindColor(name, &index), S_OK) << name;
        return index;
    }
};

TEST_F(SchemeFixture, FreshSchemeHasTheFiveFixedEntries)
{
    EXPECT_EQ(Count(), 5);
    // For the fixed entries the index and the identifier are the same, as the loop checks.
    const char* names[] = {"_NULL", "Default", "Margin", "Selection", "Highlight"};
    for (int32_t i = 0; i < 5; ++i)
    {
        std::string name;
        int32_t id = -1;
        ASSERT_EQ(scheme->get_ColorName(i, &name), S_OK);
        ASSERT_EQ(scheme->get_ID(i, &id), S_OK);
        EXPECT_EQ(name, names[i]);
        EXPECT_EQ(id, i);
    }
    // Lookup ignores case: the mixed-case name finds index 1.
    EXPECT_EQ(Find("dEfAuLt"), 1);
    COLORREF fore = 0, back = 0;
    // GetColors returns resolved colours, while get_ForeColor below returns the stored value
    // unchanged, so the two can differ for one entry.
    ASSERT_EQ(scheme->GetColors(4, &fore, &back), S_OK);
    EXPECT_EQ(fore, 0xFFFFFFu);
    EXPECT_EQ(back, 0x0000FFu);
    OLE_COLOR stored = 0;
    ASSERT_EQ(scheme->get_ForeColor(1, &stored), S_OK);
    EXPECT_EQ(stored, 0x80000008u);
}

TEST_F(SchemeFixture, SameNameIsCountedAndIdentifiersAreReusedLowestFirst)
{
    // Identifiers 0 to 4 belong to the fixed entries, so the first two added colours take 5 and 6.
    const uint8_t keyword = Add("Keyword");
    const uint8_t comment = Add("Comment");
    EXPECT_EQ(keyword, 5);
    EXPECT_EQ(comment, 6);
    // An existing name in another case returns the same identifier and raises its reference count
    // to two; no new entry is made.
    EXPECT_EQ(Add("KEYWORD"), keyword);
    ASSERT_EQ(scheme->RemoveColor(keyword), S_OK);
    EXPECT_EQ(Find("Keyword"), 5); // one reference left
    // The second removal drops the count to zero and deletes the entry, after which lookup,
    // removal, GetColors and GetBrush by that identifier all fail.
    ASSERT_EQ(scheme->RemoveColor(keyword), S_OK);
    int32_t index = 0;
    EXPECT_EQ(scheme->FindColor("Keyword", &index), HRESULT(0x800403EA));
    EXPECT_EQ(scheme->RemoveColor(keyword), E_UNEXPECTED);
    COLORREF a = 0, b = 0;
    EXPECT_EQ(scheme->GetColors(keyword, &a, &b), E_UNEXPECTED);
    EXPECT_EQ(scheme->GetBrush(keyword, &a), E_UNEXPECTED);
    EXPECT_EQ(Add("String"), keyword); // the freed identifier comes back first
    EXPECT_EQ(Find("String"), 6);      // listed after "Comment", in creation order
    uint8_t id = 0;
    // A null name is refused with E_POINTER.
    EXPECT_EQ(scheme->AddColor(nullptr, 0, 0, &id), E_POINTER);
}

TEST_F(SchemeFixture, AllIdentifiersInUseRefusesMore)
{
    // Identifiers fit in a uint8_t, so this loop fills 5 through 255, giving 256 entries with the
    // fixed ones.
    for (int i = 5; i < 256; ++i)
        Add(("c" + std::to_string(i)).c_str());
    uint8_t id = 0;
    // With no free identifier left, AddColor reports E_OUTOFMEMORY and the count stays at 256.
    EXPECT_EQ(scheme->AddColor("one too many", 0, 0, &id), E_OUTOFMEMORY);
    EXPECT_EQ(Count(), 256);
}

TEST_F(SchemeFixture, BadIndexFailsWithTheSchemeError)
{
    std::string name;
    // Index 5 is one past the last fixed entry in a fresh scheme, so it is out of range.
    const HRESULT hr = scheme->get_ColorName(5, &name);
    EXPECT_EQ(hr, HRESULT(0x800403E9));
    // The failing call also leaves error info, checked here for its text and for the scheme
    // interface's IID as source.
    const auto info = GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, "Invalid color scheme index");
    EXPECT_EQ(info->source, ILineEdColorScheme::kIid);
    // A negative index fails the same way on a setter.
    EXPECT_EQ(scheme->put_ForeColor(-1, 0), HRESULT(0x800403E9));
}

TEST_F(SchemeFixture, CopyMergeAndRestoreDefaults)
{
    // Keyword lands at index 5, which the copy, the merge and the restore below address by that
    // number.
    Add("Keyword", 0x00FF00, 0x000000);
    ComPtr<ILineEdColorScheme> copy;
    // The copy has the same six entries; it then gets a new fore colour for Keyword and a new back
    // colour for Default.
    ASSERT_EQ(scheme->CreateCopy(copy.ReleaseAndGetAddressOf()), S_OK);
    int32_t count = 0;
    ASSERT_EQ(copy->get_Count(&count), S_OK);
    EXPECT_EQ(count, 6);
    ASSERT_EQ(copy->put_ForeColor(5, 0x0000AA), S_OK);
    ASSERT_EQ(copy->put_BackColor(1, 0x80000010), S_OK);

    // A copy's entries start with one reference each.
    auto copyInternal = copy.As<ILineEdColorSchemeInternal>();
    // One removal deletes the copied entry, even though the original's Keyword was added only
    // once.
    ASSERT_EQ(copyInternal->RemoveColor(5), S_OK);
    EXPECT_EQ(copyInternal->RemoveColor(5), E_UNEXPECTED);
    uint8_t again = 0;
    // Re-adding Keyword puts an entry back at index 5, so the put_ForeColor on 5 below succeeds
    // again.
    ASSERT_EQ(copyInternal->AddColor("Keyword", 1, 2, &again), S_OK);
    ASSERT_EQ(copy->put_ForeColor(5, 0x0000AA), S_OK);

    auto sink = MakeComObject<CCountingColorSink>();
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(scheme->FindConnectionPoint(ILineEdColorEvents::kIid, point.ReleaseAndGetAddressOf()), S_OK);
    AdviseCookie cookie = 0;
    // From here on, each scheme-wide change to the original should raise exactly one event on the
    // sink.
    ASSERT_EQ(point->Advise(static_cast<ILineEdColorEvents*>(sink.Get()), &cookie), S_OK);

    // An entry that exists only in the target keeps its own colours through the merge.
    Add("Local only", 0x111111, 0x222222);
    // The merge takes the copy's colours for matching entries and raises one event for the whole
    // merge, not one per entry.
    ASSERT_EQ(scheme->MergeColorsFrom(copy.Get()), S_OK);
    EXPECT_EQ(sink->count, 1);
    OLE_COLOR color = 0;
    ASSERT_EQ(scheme->get_ForeColor(5, &color), S_OK);
    EXPECT_EQ(color, 0x0000AAu);
    ASSERT_EQ(scheme->get_BackColor(1, &color), S_OK);
    EXPECT_EQ(color, 0x80000010u);
    ASSERT_EQ(scheme->get_ForeColor(Find("Local only"), &color), S_OK);
    EXPECT_EQ(color, 0x111111u);

    // RestoreDefaults puts back the colours entries were created with, here Keyword's 0x00FF00 and
    // Default's back colour 0x80000005, and raises a second event.
    ASSERT_EQ(scheme->RestoreDefaults(), S_OK);
    EXPECT_EQ(sink->count, 2);
    ASSERT_EQ(scheme->get_ForeColor(5, &color), S_OK);
    EXPECT_EQ(color, 0x00FF00u);
    ASSERT_EQ(scheme->get_BackColor(1, &color), S_OK);
    EXPECT_EQ(color, 0x80000005u);
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(SchemeFixture, RegistryKeepsColoursAndSkipsTheNullEntry)
{
    // Values go under this key in the current user's hive, where CRegKey reads them back below.
    const char* key = "Software\\Vennick Software\\Orvane\\Colors";
    Add("Keyword", 0x00FF00, 0x000000);
    ASSERT_EQ(scheme->put_BackColor(1, 0x80000018), S_OK);
    // SaveToRegistry writes one DWORD per colour, named after the entry followed by " Fore" or "
    // Back".
    ASSERT_EQ(scheme->SaveToRegistry(key), S_OK);

    CRegKey stored;
    ASSERT_EQ(stored.Open(HKEY_CURRENT_USER, key), ERROR_SUCCESS);
    const std::vector<std::string> names = stored.ValueNames();
    // Ten values: Fore and Back for Default, Margin, Selection, Highlight and Keyword, and none
    // for _NULL.
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "_NULL Fore"), 0);
    DWORD value = 0;
    ASSERT_EQ(stored.QueryDword("Default Back", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 0x80000018u);
    // A value of the wrong type is ignored on loading.
    ASSERT_EQ(stored.SetString("Keyword Fore", "green"), ERROR_SUCCESS);
    // Keyword Back is replaced with a DWORD of the right type, so loading should pick it up.
    ASSERT_EQ(stored.SetDword("Keyword Back", 0x0000FF), ERROR_SUCCESS);

    auto loaded = MakeComObject<CLineEdColorScheme>();
    uint8_t id = 0;
    // Keyword is added first with placeholder colours, so the checks below show which of its two
    // stored values were applied.
    ASSERT_EQ(loaded->AddColor("Keyword", 0xABCDEF, 0xABCDEF, &id), S_OK);
    ASSERT_EQ(loaded->LoadFromRegistry(key), S_OK);
    OLE_COLOR color = 0;
    ASSERT_EQ(loaded->get_BackColor(1, &color), S_OK);
    EXPECT_EQ(color, 0x80000018u);
    ASSERT_EQ(loaded->get_ForeColor(5, &color), S_OK);
    // Still the placeholder, because Keyword Fore now holds a string.
    EXPECT_EQ(color, 0xABCDEFu);
    ASSERT_EQ(loaded->get_BackColor(5, &color), S_OK);
    EXPECT_EQ(color, 0x0000FFu);
    COLORREF fore = 0, back = 0;
    // GetColors resolves the stored value to an RGB colour, while get_BackColor above returned it
    // as stored.
    ASSERT_EQ(loaded->GetColors(1, &fore, &back), S_OK);
    EXPECT_EQ(back, 0xE1FFFFu); // system colour 24 resolved

    // A key that does not exist fails with its own HRESULT and sets error info text.
    EXPECT_EQ(loaded->LoadFromRegistry("Software\\Nobody\\Here"), HRESULT(0x800403EF));
    const auto info = GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, "Failed to open registry key");
}

TEST_F(SchemeFixture, SystemColourChangeTellsEverySchemeOnce)
{
    // Two schemes share one sink, so the count shows how many schemes were told.
    auto other = MakeComObject<CLineEdColorScheme>();
    auto sink = MakeComObject<CCountingColorSink>();
    AdviseCookie cookies[2] = {};
    CLineEdColorScheme* schemes[] = {scheme.Get(), other.Get()};
    for (int i = 0; i < 2; ++i)
    {
        ComPtr<IConnectionPoint> point;
        ASSERT_EQ(schemes[i]->FindConnectionPoint(ILineEdColorEvents::kIid, point.ReleaseAndGetAddressOf()), S_OK);
        ASSERT_EQ(point->Advise(static_cast<ILineEdColorEvents*>(sink.Get()), &cookies[i]), S_OK);
    }
    // The static call reaches both schemes, and each raises one event on the shared sink, giving
    // 2.
    CLineEdColorScheme::SystemColorsChanged();
    EXPECT_EQ(sink->count, 2);
}

TEST_F(SchemeFixture, LateBoundMembers)
{
    // Mirrors a script call: the name is resolved by GetIDsOfNames, then Invoke runs with Variant
    // arguments; excep receives the details when Invoke reports DISP_E_EXCEPTION.
    const auto call = [&](const char* name, uint16_t flags, std::vector<Variant> args, Variant* result,
                          ExcepInfo* excep = nullptr) {
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(scheme->GetIDsOfNames(name, id), S_OK) << name;
        return scheme->Invoke(id, flags, args, result, excep);
    };
    Variant result;
    ASSERT_EQ(call("FindColor", DISPATCH_METHOD, {"MARGIN"}, &result), S_OK);
    EXPECT_EQ(result, Variant(2));
    // A property put takes the index and then the new value, and returns no result.
    ASSERT_EQ(call("ForeColor", DISPATCH_PROPERTYPUT, {2, 0x00FF00}, nullptr), S_OK);
    ASSERT_EQ(call("ForeColor", DISPATCH_PROPERTYGET, {2}, &result), S_OK);
    EXPECT_EQ(result, Variant(0x00FF00));
    ASSERT_EQ(call("ColorName", DISPATCH_PROPERTYGET, {4}, &result), S_OK);
    EXPECT_EQ(result, Variant("Highlight"));
    // Late-bound CreateCopy returns the copy as an IDispatch inside a Variant, and that copy still
    // exposes the internal interface.
    ASSERT_EQ(call("CreateCopy", DISPATCH_METHOD, {}, &result), S_OK);
    ComPtr<IDispatch> copy;
    ASSERT_EQ(result.ToDispatch(copy), S_OK);
    EXPECT_TRUE(copy.As<ILineEdColorSchemeInternal>());

    ExcepInfo excep;
    // Through Invoke, a scheme error becomes DISP_E_EXCEPTION, with the scheme's HRESULT in scode
    // and its text in description.
    EXPECT_EQ(call("BackColor", DISPATCH_PROPERTYGET, {9}, &result, &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, HRESULT(0x800403E9));
    EXPECT_EQ(excep.description, "Invalid color scheme index");
    // Not finding a colour is an exception under late binding, while the direct call returns the
    // HRESULT itself.
    EXPECT_EQ(call("FindColor", DISPATCH_METHOD, {"Nothing"}, &result, &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.description, "Color entry not found");
}

TEST(NoColorColorizer, FillsDefaultAndReportsAStableState)
{
    auto colorizer = MakeComObject<CNoColorColorizer>();
    const char text[] = "abc\r";
    uint8_t colors[4] = {9, 9, 9, 9};
    uint32_t state = 77;
    uint8_t override = 3;
    // Every byte of the four-slot colour buffer, the carriage return included, becomes 1
    // (Default), the call returns S_FALSE, and state and override come back untouched.
    EXPECT_EQ(colorizer->ApplyColor(0, text, colors, 3, 5, &state, &override), S_FALSE);
    EXPECT_EQ(std::count(std::begin(colors), std::end(colors), 1), 4);
    EXPECT_EQ(state, 77u);
    EXPECT_EQ(override, 3);

    auto scheme = MakeComObject<CLineEdColorScheme>();
    // putref stores the scheme, and get_ColorScheme hands back the same object.
    EXPECT_EQ(colorizer->putref_ColorScheme(scheme.Get()), S_OK);
    ComPtr<ILineEdColorScheme> back;
    ASSERT_EQ(colorizer->get_ColorScheme(back.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_TRUE(IsSameObject(back.Get(), static_cast<ILineEdColorScheme*>(scheme.Get())));
    // A null scheme is refused with E_UNEXPECTED.
    EXPECT_EQ(colorizer->putref_ColorScheme(nullptr), E_UNEXPECTED);
}

} // namespace
} // namespace orv
