// A host that reaches the line editor library only through the component
// runtime: registration in the hive, creation by class identifier with the
// class factory locked, its own stateful colorizer, late-bound calls.
#include "lineeditor/LineEdInterfaces.h"
#include "platform/ComRuntime.h"
#include "platform/Registry.h"
#include "platform/Variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orv
{
namespace
{

// Block comments "/*" .. "*/" that may span lines: the state word is 1 inside a comment.
class CCommentColorizer final : public CComObjectImpl<ILineEdColorizer>
{
public:
    // The reference is handed out with an added count. With no scheme set, it yields null and
    // still succeeds.
    HRESULT get_ColorScheme(ILineEdColorScheme** scheme) override
    {
        if (!scheme)
            return E_POINTER;
        *scheme = m_scheme.Get();
        if (m_scheme)
            m_scheme->AddRef();
        return S_OK;
    }
    // The scheme must also offer ILineEdColorSchemeInternal, or nothing is stored. The colour is
    // registered under the name "Comment", and its id comes back in m_comment.
    HRESULT putref_ColorScheme(ILineEdColorScheme* scheme) override
    {
        ComPtr<ILineEdColorScheme> candidate(scheme);
        auto internal = candidate.As<ILineEdColorSchemeInternal>();
        if (!internal)
            return E_UNEXPECTED;
        m_scheme = candidate;
        return internal->AddColor("Comment", 0x008000, 0x80000005, &m_comment);
    }
    HRESULT ApplyColor(int32_t iLineNumber, const char* pszText, uint8_t* pbColorBuf, int32_t cchText,
                       uint32_t dwPrevLineFlags, uint32_t* pdwThisLineFlags, uint8_t*) override
    {
        coloured.push_back(iLineNumber);
        bool inComment = dwPrevLineFlags == 1;
        for (int32_t i = 0; i < cchText; ++i)
        {
            if (!inComment && pszText[i] == '/' && i + 1 < cchText && pszText[i + 1] == '*')
                inComment = true;
            pbColorBuf[i] = inComment ? m_comment : 1;
            if (inComment && pszText[i] == '/' && i > 0 && pszText[i - 1] == '*')
                inComment = false;
        }
        pbColorBuf[cchText] = inComment ? m_comment : 1;
        const uint32_t state = inComment ? 1 : 0;
        const bool changed = state != *pdwThisLineFlags;
        *pdwThisLineFlags = state;
        return changed ? S_OK : S_FALSE;
    }

    std::vector<int32_t> coloured;
    uint8_t m_comment = 0;

private:
    ComPtr<ILineEdColorScheme> m_scheme;
};

// Returns "<missing>" when either the key or the value is absent, so equality checks fail with a
// readable value. An empty name reads the key's default value.
std::string ClassesString(const std::string& key, const char* name = "")
{
    CRegKey k;
    std::string value;
    if (k.Open(HKEY_CLASSES_ROOT, key) != ERROR_SUCCESS || k.QueryString(name, value) != ERROR_SUCCESS)
        return "<missing>";
    return value;
}

bool ClassesKeyExists(const std::string& key)
{
    CRegKey k;
    return k.Open(HKEY_CLASSES_ROOT, key) == ERROR_SUCCESS;
}

TEST(LineEditorHost, RegistersItsClassesInTheHive)
{
    // Registration writes each creatable class with its server path, apartment model and ProgID.
    // Only the document is marked programmable. The bookmark collection gets no key. Unregistering
    // removes the keys, and creation then fails as not registered.
    ASSERT_EQ(RegisterModule(VNKLED_PATH), S_OK);
    const std::string doc = "CLSID\\" + FormatGuid(CLSID_LineEdDocument);
    EXPECT_EQ(ClassesString(doc), "LineEdDoc Class");
    EXPECT_EQ(ClassesString(doc + "\\InprocServer32"), std::filesystem::canonical(VNKLED_PATH).string());
    EXPECT_EQ(ClassesString(doc + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(ClassesString(doc + "\\ProgID"), "LineEdDoc.LineEdDoc.1");
    EXPECT_EQ(ClassesString("LineEdDoc.LineEdDoc\\CurVer"), "LineEdDoc.LineEdDoc.1");
    EXPECT_TRUE(ClassesKeyExists(doc + "\\Programmable"));
    const std::string colorizer = "CLSID\\" + FormatGuid(CLSID_NoColorColorizer);
    EXPECT_EQ(ClassesString(colorizer), "NoColorColorizer Class");
    EXPECT_FALSE(ClassesKeyExists(colorizer + "\\Programmable"));
    EXPECT_TRUE(ClassesKeyExists("CLSID\\" + FormatGuid(CLSID_LineEdColorScheme)));
    EXPECT_TRUE(ClassesKeyExists("CLSID\\" + FormatGuid(CLSID_LineEdBookmark)));
    EXPECT_FALSE(ClassesKeyExists("CLSID\\" + FormatGuid(CLSID_LineEdBookmarks)));
    EXPECT_TRUE(ClassesKeyExists("TypeLib\\" + FormatGuid(LIBID_LineEditor)));

    CLSID byName{};
    ASSERT_EQ(CLSIDFromProgID("LineEdColorScheme.LineEdColorScheme", byName), S_OK);
    EXPECT_EQ(byName, CLSID_LineEdColorScheme);

    ASSERT_EQ(UnregisterModule(VNKLED_PATH), S_OK);
    EXPECT_FALSE(ClassesKeyExists(doc));
    ComPtr<ILineEdDocument> none;
    EXPECT_EQ(CoCreateInstance(CLSID_LineEdDocument, none), REGDB_E_CLASSNOTREG);
}

class HostFixture : public testing::Test
{
protected:
    // The order matters: registration comes first, then the class object and its lock, then the
    // document and scheme. The scheme is given to the colorizer, which adds its comment colour to
    // it.
    void SetUp() override
    {
        ASSERT_EQ(RegisterModule(VNKLED_PATH), S_OK);
        // The host keeps the library loaded by locking the document's class factory.
        ASSERT_EQ(CoGetClassObject(CLSID_LineEdDocument, IClassFactory::kIid, factory.ReleaseAndGetVoidAddress()),
                  S_OK);
        ASSERT_EQ(factory->LockServer(true), S_OK);
        ASSERT_EQ(factory->CreateInstance(nullptr, ILineEdDocument::kIid, doc.ReleaseAndGetVoidAddress()), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_LineEdColorScheme, scheme), S_OK);
        ASSERT_EQ(colorizer->putref_ColorScheme(scheme.Get()), S_OK);
    }
    // The objects are released before the lock, so the final sweep can unload the library.
    void TearDown() override
    {
        doc.Reset();
        scheme.Reset();
        if (factory)
            factory->LockServer(false);
        factory.Reset();
        CoFreeUnusedLibraries();
    }

    ComPtr<IClassFactory> factory;
    ComPtr<ILineEdDocument> doc;
    ComPtr<ILineEdColorScheme> scheme;
    // Built directly, outside the registry, and attached to the document only inside a test.
    ComPtr<CCommentColorizer> colorizer = MakeComObject<CCommentColorizer>();
};

TEST_F(HostFixture, RecolouringStopsWhereTheColorizerStateSettles)
{
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += i == 30 ? "end */\r\n" : "line " + std::to_string(i) + "\r\n";
    ASSERT_EQ(doc->InsertText(0, 0, text), S_OK);
    ASSERT_EQ(doc->putref_Colorizer(static_cast<ILineEdColorizer*>(colorizer.Get())), S_OK);
    EXPECT_EQ(colorizer->coloured.size(), 51u); // installing recolours everything

    // Opening a comment on line 10 colours on until line 30 closes it again.
    colorizer->coloured.clear();
    ASSERT_EQ(doc->InsertText(10, 0, "/*"), S_OK);
    std::vector<int32_t> expected;
    for (int32_t line = 10; line <= 30; ++line)
        expected.push_back(line);
    EXPECT_EQ(colorizer->coloured, expected);

    // An edit that leaves the state alone colours the edited line and the next one only.
    colorizer->coloured.clear();
    ASSERT_EQ(doc->InsertText(40, 0, "x"), S_OK);
    EXPECT_EQ(colorizer->coloured, (std::vector<int32_t>{40, 41}));

    // Removing the opener colours the same run back.
    colorizer->coloured.clear();
    ASSERT_EQ(doc->DeleteText(10, 0, 10, 2), S_OK);
    EXPECT_EQ(colorizer->coloured, expected);

    // An unclosed comment after the last closer colours to the end of the document.
    colorizer->coloured.clear();
    ASSERT_EQ(doc->InsertText(45, 0, "/*"), S_OK);
    EXPECT_EQ(colorizer->coloured.front(), 45);
    EXPECT_EQ(colorizer->coloured.back(), 50);

    // The colorizer's own colour went into the host's scheme.
    int32_t index = -1, id = -1;
    // The lookup finds "Comment" from "comment".
    ASSERT_EQ(scheme->FindColor("comment", &index), S_OK);
    ASSERT_EQ(scheme->get_ID(index, &id), S_OK);
    EXPECT_EQ(id, colorizer->m_comment);
    EXPECT_EQ(id, 5);
}

TEST_F(HostFixture, LateBoundCallsAndErrorsCrossTheLibraryBoundary)
{
    ComPtr<IDispatch> late = doc.As<IDispatch>();
    ASSERT_TRUE(late);
    DISPID insert = DISPID_UNKNOWN, total = DISPID_UNKNOWN;
    // Names resolve regardless of case, as "inserttext" shows.
    ASSERT_EQ(late->GetIDsOfNames("inserttext", insert), S_OK);
    ASSERT_EQ(late->GetIDsOfNames("TotalLines", total), S_OK);
    std::vector<Variant> args{0, 0, "a\r\nb"};
    ASSERT_EQ(late->Invoke(insert, DISPATCH_METHOD, args, nullptr, nullptr), S_OK);
    std::vector<Variant> none;
    Variant lines;
    ASSERT_EQ(late->Invoke(total, DISPATCH_PROPERTYGET, none, &lines, nullptr), S_OK);
    EXPECT_EQ(lines, Variant(2));

    // The library is locked, so an unload sweep leaves it in place.
    CoFreeUnusedLibraries();
    ASSERT_EQ(doc->put_ReadOnly(true), S_OK);
    ExcepInfo excep;
    std::vector<Variant> more{0, 0, "x"};
    // On a read-only document the late-bound call fails with DISP_E_EXCEPTION and fills the
    // exception record with the library's message and code.
    EXPECT_EQ(late->Invoke(insert, DISPATCH_METHOD, more, nullptr, &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.description, "Document is read only - can't modify");
    EXPECT_EQ(excep.scode, HRESULT(0x800403EB));
}

} // namespace
} // namespace orv
