// The library's entry points used in-process: class objects, unloading, plain exports.
#include "lineeditor/LineEdInterfaces.h"
#include "platform/ClassFactory.h"
#include "platform/ComPtr.h"

#include <gtest/gtest.h>

// The test links the library in-process and calls its exports directly, so they are declared here
// by hand.
extern "C" orv::HRESULT DllGetClassObject(const orv::CLSID& clsid, const orv::IID& iid, void** object);
extern "C" orv::HRESULT DllCanUnloadNow();

namespace orv
{
namespace
{

// EXPECT rather than ASSERT, because gtest's ASSERT cannot return a value. On failure a null
// factory comes back and the callers check it.
ComPtr<IClassFactory> Factory(const CLSID& clsid)
{
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(DllGetClassObject(clsid, IClassFactory::kIid, factory.ReleaseAndGetVoidAddress()), S_OK);
    return factory;
}

TEST(LineEditorModule, OffersTheRegisteredClassesOnly)
{
    const CLSID creatable[] = {CLSID_LineEdDocument, CLSID_LineEdColorScheme, CLSID_NoColorColorizer,
                               CLSID_LineEdBookmark};
    for (const CLSID& clsid : creatable)
    {
        auto factory = Factory(clsid);
        ASSERT_TRUE(factory);
        ComPtr<IUnknown> object;
        // Every listed class object must produce an object through IUnknown.
        EXPECT_EQ(factory->CreateInstance(nullptr, IUnknown::kIid, object.ReleaseAndGetVoidAddress()), S_OK);
        EXPECT_TRUE(object);
    }
    void* object = nullptr;
    // The bookmark collection has no class object, and a null out-pointer is refused before any
    // lookup.
    EXPECT_EQ(DllGetClassObject(CLSID_LineEdBookmarks, IClassFactory::kIid, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(DllGetClassObject(CLSID_LineEdDocument, IClassFactory::kIid, nullptr), E_POINTER);
    EXPECT_EQ(InitLineEditor(), 1);
}

// Unloading is only allowed with no live objects, no lock and no standard scheme or colorizer
// held. The bookmark collection keeps the module loaded after its document is released.
TEST(LineEditorModule, StaysLoadedWhileObjectsOrLocksOrStandardObjectsAreHeld)
{
    ASSERT_EQ(DllCanUnloadNow(), S_OK);

    auto factory = Factory(CLSID_LineEdDocument);
    ComPtr<ILineEdDocument> doc;
    ASSERT_EQ(factory->CreateInstance(nullptr, ILineEdDocument::kIid, doc.ReleaseAndGetVoidAddress()), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    ComPtr<ILineEdBookmarks> marks;
    ASSERT_EQ(doc->get_Bookmarks(marks.ReleaseAndGetAddressOf()), S_OK);
    doc.Reset();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE); // the collection outlives its document
    marks.Reset();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    ASSERT_EQ(factory->LockServer(true), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    ASSERT_EQ(factory->LockServer(false), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    ComPtr<ILineEdColorScheme> scheme;
    ASSERT_EQ(GetStandardColorScheme(scheme.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    scheme.Reset();
    ComPtr<ILineEdColorizer> colorizer;
    ASSERT_EQ(GetStandardColorizer(colorizer.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    colorizer.Reset();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    // A null out-pointer is refused with E_POINTER.
    EXPECT_EQ(GetStandardColorizer(nullptr), E_POINTER);
}

} // namespace
} // namespace orv
