// The document's component face: late binding by DISPID, errors with their texts,
// the outgoing event lists, bookmarks moved by edits, colorizer installation.
#include "lineeditor/LineEdDocument.h"
#include "platform/EnumVariant.h"
#include "platform/ErrorInfo.h"
#include "platform/Variant.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv
{
namespace
{

// Drives the document object the way a script or host would: by DISPID through Call, through its
// direct interface and through its connection points. DocumentFixture creates one document per
// test and keeps both the class pointer, used for FindConnectionPoint and TextDocument, and the
// interface pointer used for calls. The sink classes record each event as a string or a tag, so
// tests can compare the exact order of notifications raised by edits, property changes, saves and
// reloads. Bookmarks, colorizer defaults and the shared standard colour scheme are checked through
// the same objects.
class CDocSink final : public CComObjectImpl<ILineEdDocEvents>
{
public:
    // When allowEdit is false, allow is left as the document passed it, so the document's own
    // read-only decision stands.
    HRESULT OnQueryEdit(VARIANT_BOOL* allow) override
    {
        events.push_back("query");
        if (allowEdit)
            *allow = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT OnModifiedChanged(VARIANT_BOOL modified) override
    {
        // VARIANT_BOOL true is -1, which is why the events read "modified -1" and "readonly 0".
        events.push_back("modified " + std::to_string(modified));
        return S_OK;
    }
    HRESULT OnReadOnlyChanged(VARIANT_BOOL readOnly) override
    {
        events.push_back("readonly " + std::to_string(readOnly));
        return S_OK;
    }
    // Set by a test to let OnQueryEdit approve an edit on a read-only document.
    bool allowEdit = false;
    std::vector<std::string> events;
};

class CViewSink final : public CComObjectImpl<ILineEdViewEvents>
{
public:
    HRESULT OnReset() override { return Note("reset"); }
    HRESULT OnTextChanged(LINEEDCHANGEINFO* change) override
    {
        // Every text change must name its document.
        EXPECT_NE(change->pDocument, nullptr);
        return Note("text");
    }
    HRESULT OnEndTextChanged(LINEEDENDCHANGEINFO*) override { return Note("end"); }
    HRESULT OnInvalidate() override { return Note("invalidate"); }
    HRESULT OnReload() override { return Note("reload"); }
    HRESULT OnTabSizeChanged() override { return Note("tabsize"); }
    std::vector<std::string> events;

private:
    // Records the event name and returns S_OK so the document carries on.
    HRESULT Note(const char* what)
    {
        events.emplace_back(what);
        return S_OK;
    }
};

struct DocumentFixture : testing::Test
{
    // The class pointer is kept for FindConnectionPoint and TextDocument; doc is the interface a
    // host would hold.
    ComPtr<CLineEdDocument> object = MakeComObject<CLineEdDocument>();
    ComPtr<ILineEdDocument> doc{object.Get()};

    // A late-bound call by name, as a script makes it.
    HRESULT Call(const char* name, uint16_t flags, std::vector<Variant> args, Variant* result = nullptr,
                 ExcepInfo* excep = nullptr)
    {
        // Returns early on a failed name lookup, so an unknown member yields DISP_E_UNKNOWNNAME
        // without Invoke being called.
        DISPID id = DISPID_UNKNOWN;
        const HRESULT hr = doc->GetIDsOfNames(name, id);
        if (FAILED(hr))
            return hr;
        return doc->Invoke(id, flags, args, result, excep);
    }
    ComPtr<IConnectionPoint> Point(const IID& iid)
    {
        ComPtr<IConnectionPoint> point;
        EXPECT_EQ(object->FindConnectionPoint(iid, point.ReleaseAndGetAddressOf()), S_OK);
        return point;
    }
    std::string Text()
    {
        std::string text;
        EXPECT_EQ(doc->GetText(0, 0, 1000, 0, &text), S_OK);
        return text;
    }
};

TEST_F(DocumentFixture, MembersAnswerTheirDispids)
{
    struct Case
    {
        const char* name;
        DISPID id;
    };
    // Properties use 1 to 8, document methods 100 to 106 and edit methods 200 to 205; renumbering
    // any of them changes what late-bound callers reach.
    const Case cases[] = {
        {"ReadOnly", 1},
        {"Modified", 2},
        {"Bookmarks", 3},
        {"Colorizer", 4},
        {"TotalLines", 5},
        {"LineLength", 6},
        {"ColorScheme", 7},
        {"TabSize", 8},
        {"Reset", 100},
        {"Load", 101},
        {"Save", 102},
        {"PositionToDisplayPosition", 103},
        {"DisplayPositionToPosition", 104},
        {"Reload", 105},
        {"ReapplyColor", 106},
        {"StartCompositeOperation", 200},
        {"EndCompositeOperation", 201},
        {"DeleteText", 202},
        {"InsertText", 203},
        {"ReplaceText", 204},
        {"GetText", 205},
    };
    for (const Case& c : cases)
    {
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(doc->GetIDsOfNames(c.name, id), S_OK) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
}

TEST_F(DocumentFixture, EditsThroughLateBinding)
{
    // Arguments are line, position and text; the CRLF splits the text into two lines.
    ASSERT_EQ(Call("InsertText", DISPATCH_METHOD, {0, 0, "one\r\n\ttwo"}), S_OK);
    Variant result;
    ASSERT_EQ(Call("TotalLines", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result, Variant(2));
    ASSERT_EQ(Call("PositionToDisplayPosition", DISPATCH_METHOD, {1, 1}, &result), S_OK);
    EXPECT_EQ(result, Variant(4));
    // Replaces "ne", the CRLF and the tab with "N", joining the two lines into "oNtwo".
    ASSERT_EQ(Call("ReplaceText", DISPATCH_METHOD, {0, 1, 1, 1, "N"}), S_OK);
    ASSERT_EQ(Call("GetText", DISPATCH_METHOD, {0, 0, 0, 9}, &result), S_OK);
    EXPECT_EQ(result, Variant("oNtwo"));
    ASSERT_EQ(Call("Modified", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result, Variant(true));
    EXPECT_EQ(Call("TabSize", DISPATCH_PROPERTYPUT, {0}), E_INVALIDARG);
    EXPECT_EQ(Call("LineLength", DISPATCH_PROPERTYGET, {7}, &result), E_INVALIDARG);
    EXPECT_EQ(Call("NoSuchMember", DISPATCH_METHOD, {}), DISP_E_UNKNOWNNAME);
    // A wrong argument count is reported before any edit is tried.
    EXPECT_EQ(Call("InsertText", DISPATCH_METHOD, {0}), DISP_E_BADPARAMCOUNT);
}

TEST_F(DocumentFixture, ReadOnlyEditFailsWithItsTextUnlessTheHostAllows)
{
    auto sink = MakeComObject<CDocSink>();
    AdviseCookie cookie = 0;
    ASSERT_EQ(Point(ILineEdDocEvents::kIid)->Advise(static_cast<ILineEdDocEvents*>(sink.Get()), &cookie), S_OK);
    // With read-only set, edits fail unless a document-events sink allows them through
    // OnQueryEdit.
    ASSERT_EQ(doc->put_ReadOnly(true), S_OK);

    ExcepInfo excep;
    // Through Invoke, the read-only error becomes DISP_E_EXCEPTION, carrying its HRESULT, its text
    // and the document interface as source.
    EXPECT_EQ(Call("InsertText", DISPATCH_METHOD, {0, 0, "x"}, nullptr, &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, HRESULT(0x800403EB));
    EXPECT_EQ(excep.description, "Document is read only - can't modify");
    EXPECT_EQ(excep.source, ILineEdDocument::kIid);
    EXPECT_EQ(doc->DeleteText(0, 0, 0, 1), HRESULT(0x800403EB));

    sink->allowEdit = true;
    sink->events.clear();
    // Once the sink allows it, the document asks the sink, clears read-only, and then marks itself
    // modified, in that order.
    EXPECT_EQ(doc->InsertText(0, 0, "x"), S_OK);
    EXPECT_EQ(sink->events, (std::vector<std::string>{"query", "readonly 0", "modified -1"}));
    EXPECT_EQ(Text(), "x");
}

TEST_F(DocumentFixture, SinkListsKeepDuplicatesAndCheckCookies)
{
    auto view = MakeComObject<CViewSink>();
    auto point = Point(ILineEdViewEvents::kIid);
    AdviseCookie first = 0, second = 0;
    ASSERT_EQ(point->Advise(static_cast<ILineEdViewEvents*>(view.Get()), &first), S_OK);
    ASSERT_EQ(point->Advise(static_cast<ILineEdViewEvents*>(view.Get()), &second), S_OK);
    // Both Advise calls return the same cookie, the sink's interface pointer, and the sink is
    // listed twice, so each event reaches it twice.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, reinterpret_cast<AdviseCookie>(static_cast<ILineEdViewEvents*>(view.Get())));

    ASSERT_EQ(doc->put_TabSize(8), S_OK);
    EXPECT_EQ(view->events, (std::vector<std::string>{"tabsize", "tabsize"}));
    // Unadvise with that cookie removes one of the two listings, so the next edit is seen once.
    ASSERT_EQ(point->Unadvise(first), S_OK);
    view->events.clear();
    ASSERT_EQ(doc->InsertText(0, 0, "a"), S_OK);
    EXPECT_EQ(view->events, (std::vector<std::string>{"text", "end"}));
    ASSERT_EQ(point->Unadvise(second), S_OK);
    // Once no listing is left, the same cookie reports CONNECT_E_NOCONNECTION.
    EXPECT_EQ(point->Unadvise(second), CONNECT_E_NOCONNECTION);

    AdviseCookie cookie = 0;
    auto notASink = MakeComObject<CDocSink>();
    // Advise checks the sink's interface and refuses an object that only implements the document
    // events.
    EXPECT_EQ(point->Advise(static_cast<ILineEdDocEvents*>(notASink.Get()), &cookie), CONNECT_E_CANNOTCONNECT);
    ComPtr<IConnectionPoint> none;
    // The document offers no connection point for colour events.
    EXPECT_EQ(object->FindConnectionPoint(ILineEdColorEvents::kIid, none.ReleaseAndGetAddressOf()),
              CONNECT_E_NOCONNECTION);
}

TEST_F(DocumentFixture, SinksAreToldInSlotOrderAndFreedSlotsAreReused)
{
    std::vector<int> order;
    class COrderSink final : public CComObjectImpl<ILineEdViewEvents>
    {
    public:
        COrderSink(std::vector<int>& order, int tag) : m_order(order), m_tag(tag) {}
        HRESULT OnReset() override { return S_OK; }
        HRESULT OnTextChanged(LINEEDCHANGEINFO*) override { return S_OK; }
        HRESULT OnEndTextChanged(LINEEDENDCHANGEINFO*) override { return S_OK; }
        // Only OnInvalidate records its tag, so ReapplyColor's notifications reveal the order in
        // which sinks are called.
        HRESULT OnInvalidate() override
        {
            m_order.push_back(m_tag);
            return S_OK;
        }
        HRESULT OnReload() override { return S_OK; }
        HRESULT OnTabSizeChanged() override { return S_OK; }

    private:
        std::vector<int>& m_order;
        int m_tag;
    };
    auto point = Point(ILineEdViewEvents::kIid);
    std::vector<ComPtr<COrderSink>> sinks;
    std::vector<AdviseCookie> cookies(6);
    for (int i = 0; i < 6; ++i)
    {
        sinks.push_back(MakeComObject<COrderSink>(order, i));
        ASSERT_EQ(point->Advise(static_cast<ILineEdViewEvents*>(sinks.back().Get()), &cookies[size_t(i)]), S_OK);
    }
    // Removing the second sink frees its slot, and the late sink is placed there rather than at
    // the end.
    ASSERT_EQ(point->Unadvise(cookies[1]), S_OK);
    auto late = MakeComObject<COrderSink>(order, 9);
    AdviseCookie lateCookie = 0;
    ASSERT_EQ(point->Advise(static_cast<ILineEdViewEvents*>(late.Get()), &lateCookie), S_OK);
    ASSERT_EQ(doc->ReapplyColor(), S_OK);
    // Tag 9 sits where tag 1 was, showing that calls follow slot order, not the order of Advise.
    EXPECT_EQ(order, (std::vector<int>{0, 9, 2, 3, 4, 5}));
}

TEST_F(DocumentFixture, LoadSaveAndReloadThroughTheInterface)
{
    test::TempDir dir;
    auto view = MakeComObject<CViewSink>();
    AdviseCookie cookie = 0;
    ASSERT_EQ(Point(ILineEdViewEvents::kIid)->Advise(static_cast<ILineEdViewEvents*>(view.Get()), &cookie), S_OK);

    // The file uses bare LF line endings.
    const auto file = dir.Write("a.c", "int a;\nint b;\n");
    ASSERT_EQ(doc->Load(file.string(), nullptr), S_OK);
    ASSERT_EQ(doc->InsertText(0, 0, "/* x */"), S_OK);
    // A one-argument Save writes the file and clears Modified.
    ASSERT_EQ(Call("Save", DISPATCH_METHOD, {file.string()}), S_OK);
    EXPECT_EQ(test::ReadFile(file), "/* x */int a;\nint b;\n");
    bool modified = true;
    ASSERT_EQ(doc->get_Modified(&modified), S_OK);
    EXPECT_FALSE(modified);

    ASSERT_EQ(doc->InsertText(0, 0, "!"), S_OK);
    // With a second argument of false, the save goes to another file and Modified stays set.
    ASSERT_EQ(Call("Save", DISPATCH_METHOD, {(dir / "copy.c").string(), false}), S_OK);
    ASSERT_EQ(doc->get_Modified(&modified), S_OK);
    EXPECT_TRUE(modified);

    // A save that cannot be written fails and leaves the document modified.
    EXPECT_TRUE(FAILED(doc->Save((dir / "no such folder" / "x.c").string(), true)));
    ASSERT_EQ(doc->get_Modified(&modified), S_OK);
    EXPECT_TRUE(modified);

    // The file changes on disk; Reload replaces the text, and the view sees reset first and reload
    // last.
    dir.Write("a.c", "new\r\n");
    ASSERT_EQ(doc->Reload(file.string()), S_OK);
    EXPECT_EQ(Text(), "new\r\n");
    EXPECT_EQ(view->events.front(), "reset");
    EXPECT_EQ(view->events.back(), "reload");

    // A failed Load names the file in its error text and leaves the current text as it was.
    const HRESULT missing = doc->Load((dir / "missing.c").string(), nullptr);
    EXPECT_TRUE(FAILED(missing));
    const auto info = GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_NE(info->description.find("missing.c"), std::string::npos);
    EXPECT_EQ(Text(), "new\r\n");
}

TEST_F(DocumentFixture, ColorizerDefaultsToTheStandardOne)
{
    ComPtr<IUnknown> colorizer;
    ASSERT_EQ(doc->get_Colorizer(colorizer.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<ILineEdColorizer> standard;
    // With no colorizer set, the document reports the shared standard colorizer and the standard
    // scheme.
    ASSERT_EQ(GetStandardColorizer(standard.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_TRUE(IsSameObject(colorizer.Get(), standard.Get()));
    ComPtr<ILineEdColorScheme> scheme, standardScheme;
    ASSERT_EQ(doc->get_ColorScheme(scheme.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(GetStandardColorScheme(standardScheme.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_TRUE(IsSameObject(scheme.Get(), standardScheme.Get()));
    // GetStandardColorScheme needs an out pointer.
    EXPECT_EQ(GetStandardColorScheme(nullptr), E_POINTER);

    auto notAColorizer = MakeComObject<CViewSink>();
    // putref_Colorizer asks for the colorizer interface, so a view sink is refused with
    // E_NOINTERFACE.
    EXPECT_EQ(doc->putref_Colorizer(static_cast<ILineEdViewEvents*>(notAColorizer.Get())), E_NOINTERFACE);
    ASSERT_EQ(doc->InsertText(0, 0, "ab"), S_OK);
    EXPECT_EQ(object->TextDocument()->Line(0).Colors()[2], 1); // "Default" up to the line end
}

TEST_F(DocumentFixture, SchemeChangesInvalidateTheViews)
{
    auto view = MakeComObject<CViewSink>();
    AdviseCookie cookie = 0;
    ASSERT_EQ(Point(ILineEdViewEvents::kIid)->Advise(static_cast<ILineEdViewEvents*>(view.Get()), &cookie), S_OK);
    ComPtr<ILineEdColorScheme> scheme;
    ASSERT_EQ(doc->get_ColorScheme(scheme.ReleaseAndGetAddressOf()), S_OK);
    OLE_COLOR old = 0;
    ASSERT_EQ(scheme->get_ForeColor(2, &old), S_OK);
    // Each put on the document's scheme raises one invalidate on the views, giving two events.
    ASSERT_EQ(scheme->put_ForeColor(2, 0x00FF00), S_OK);
    ASSERT_EQ(scheme->put_ForeColor(2, old), S_OK); // the standard scheme is shared: put it back
    EXPECT_EQ(view->events, (std::vector<std::string>{"invalidate", "invalidate"}));
}

TEST_F(DocumentFixture, BookmarksResolveByPositionOrNameAndMoveWithTheText)
{
    // Three lines: first, second and third.
    ASSERT_EQ(doc->InsertText(0, 0, "first\r\nsecond\r\nthird"), S_OK);
    ComPtr<ILineEdBookmarks> marks;
    ASSERT_EQ(doc->get_Bookmarks(marks.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<ILineEdBookmark> mark, other;
    // The two new bookmarks sit at indexes 0 and 1, in creation order.
    ASSERT_EQ(marks->Create(mark.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(marks->Create(other.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(mark->put_Name("Target"), S_OK);
    ASSERT_EQ(mark->put_StartLine(1), S_OK);
    ASSERT_EQ(mark->put_EndLine(1), S_OK);
    ASSERT_EQ(mark->put_EndPosition(6), S_OK);

    ComPtr<ILineEdBookmark> found;
    // Names match without regard to case; numbers are zero-based positions in the collection.
    ASSERT_EQ(marks->get_Item(Variant("tARGET"), found.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_TRUE(IsSameObject(found.Get(), mark.Get()));
    ASSERT_EQ(marks->get_Item(Variant(1), found.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_TRUE(IsSameObject(found.Get(), other.Get()));
    // Index 2 and an unknown name fail with different HRESULTs.
    EXPECT_EQ(marks->get_Item(Variant(2), found.ReleaseAndGetAddressOf()), HRESULT(0x800403EC));
    EXPECT_EQ(marks->get_Item(Variant("nobody"), found.ReleaseAndGetAddressOf()), HRESULT(0x800403ED));

    // Text typed at the edges stays outside; a line added above moves it down.
    ASSERT_EQ(doc->InsertText(1, 0, ">>"), S_OK);
    // Position 8 is the bookmark's end after ">>" moved it from 6 to 8, so "<<" lands just outside
    // it.
    ASSERT_EQ(doc->InsertText(1, 8, "<<"), S_OK);
    // A new first line moves the bookmark's lines from 1 to 2 but leaves its positions alone.
    ASSERT_EQ(doc->InsertText(0, 0, "zero\r\n"), S_OK);
    int32_t value = 0;
    ASSERT_EQ(mark->get_StartLine(&value), S_OK);
    EXPECT_EQ(value, 2);
    ASSERT_EQ(mark->get_StartPosition(&value), S_OK);
    EXPECT_EQ(value, 2);
    ASSERT_EQ(mark->get_EndPosition(&value), S_OK);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(Text(), "zero\r\nfirst\r\n>>second<<\r\nthird");

    int32_t index = -1;
    ASSERT_EQ(marks->IndexOf(other.Get(), &index), S_OK);
    EXPECT_EQ(index, 1);
    // After removal by name, "other" is the only bookmark left.
    ASSERT_EQ(marks->Remove(Variant("Target")), S_OK);
    // A removed bookmark is no longer found, and the failure has its own HRESULT.
    EXPECT_EQ(marks->IndexOf(mark.Get(), &index), HRESULT(0x800403EE));
    // Add appends, so after two adds the list is other, Target, Target.
    ASSERT_EQ(marks->Add(mark.Get()), S_OK);
    ASSERT_EQ(marks->Add(mark.Get()), S_OK); // no duplicate check
    int32_t count = 0;
    ASSERT_EQ(marks->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);

    ComPtr<IUnknown> enumerator;
    ASSERT_EQ(marks->get__NewEnum(enumerator.ReleaseAndGetAddressOf()), S_OK);
    auto items = enumerator.As<IEnumVARIANT>();
    ASSERT_TRUE(items);
    Variant values[4];
    uint32_t fetched = 0;
    // Asking for 4 when only 3 remain returns S_FALSE, with fetched set to 3.
    EXPECT_EQ(items->Next(4, values, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    ComPtr<IDispatch> first;
    ASSERT_EQ(values[0].ToDispatch(first), S_OK);
    EXPECT_TRUE(IsSameObject(first.Get(), other.Get()));

    // Late bound: the collection's default member and a bookmark's properties.
    std::vector<Variant> byName{"target"};
    Variant item;
    // DISPID_VALUE with method or get flags looks an item up by name, as a script's indexed access
    // would.
    ASSERT_EQ(marks->Invoke(DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET, byName, &item, nullptr), S_OK);
    ComPtr<IDispatch> lateMark;
    ASSERT_EQ(item.ToDispatch(lateMark), S_OK);
    DISPID endPosition = DISPID_UNKNOWN;
    ASSERT_EQ(lateMark->GetIDsOfNames("EndPosition", endPosition), S_OK);
    // Bookmark properties carry their own DISPIDs; EndPosition is 4.
    EXPECT_EQ(endPosition, 4);
    std::vector<Variant> noArgs;
    ASSERT_EQ(lateMark->Invoke(endPosition, DISPATCH_PROPERTYGET, noArgs, &item, nullptr), S_OK);
    // The late-bound read returns the moved end position, 8.
    EXPECT_EQ(item, Variant(8));

    ASSERT_EQ(marks->RemoveAll(), S_OK);
    ASSERT_EQ(marks->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
}

TEST_F(DocumentFixture, BookmarkWithoutTheRangeInterfaceIsRefused)
{
    // Implements only the public bookmark interface, and every call on it fails.
    class CForeignBookmark final : public CComObjectImpl<ILineEdBookmark>
    {
    public:
        HRESULT GetIDsOfNames(std::string_view, DISPID&) override { return E_NOTIMPL; }
        HRESULT Invoke(DISPID, uint16_t, std::vector<Variant>&, Variant*, ExcepInfo*) override { return E_NOTIMPL; }
        HRESULT get_StartLine(int32_t*) override { return E_NOTIMPL; }
        HRESULT put_StartLine(int32_t) override { return E_NOTIMPL; }
        HRESULT get_StartPosition(int32_t*) override { return E_NOTIMPL; }
        HRESULT put_StartPosition(int32_t) override { return E_NOTIMPL; }
        HRESULT get_EndLine(int32_t*) override { return E_NOTIMPL; }
        HRESULT put_EndLine(int32_t) override { return E_NOTIMPL; }
        HRESULT get_EndPosition(int32_t*) override { return E_NOTIMPL; }
        HRESULT put_EndPosition(int32_t) override { return E_NOTIMPL; }
        HRESULT get_Name(std::string*) override { return E_NOTIMPL; }
        HRESULT put_Name(std::string_view) override { return E_NOTIMPL; }
    };
    ComPtr<ILineEdBookmarks> marks;
    ASSERT_EQ(doc->get_Bookmarks(marks.ReleaseAndGetAddressOf()), S_OK);
    auto foreign = MakeComObject<CForeignBookmark>();
    // Add asks for a range interface this class lacks, so the object is refused with
    // E_NOINTERFACE.
    EXPECT_EQ(marks->Add(foreign.Get()), E_NOINTERFACE);
}

} // namespace
} // namespace orv
