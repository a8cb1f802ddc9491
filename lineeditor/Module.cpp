// The library's entry points: class objects, self-registration, unloading and
// the plain exports that hand out the standard colour scheme and colorizer.
#include "lineeditor/Bookmark.h"
#include "lineeditor/Bookmarks.h"
#include "lineeditor/ColorScheme.h"
#include "lineeditor/LineEdDocument.h"
#include "lineeditor/LineEdInterfaces.h"
#include "lineeditor/ModuleObject.h"
#include "lineeditor/NoColorColorizer.h"
#include "lineeditor/StandardObjects.h"
#include "platform/ComRuntime.h"
#include "platform/TypeLib.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace orv
{

namespace
{

// One registrable class: its CLSID, the creator the class factory calls, and the strings and flag
// written when the class is registered.
struct ServerClass
{
    const CLSID& clsid;
    CreateInstanceFn create;
    const char* description;
    const char* progId;
    const char* versionIndependentProgId;
    bool programmable;
};

// Every class DllGetClassObject can serve and the registration exports write. Lookup takes the
// first entry with a matching CLSID, so a repeated CLSID would never be reached. The colorizer is
// the only entry marked not programmable.
constexpr ServerClass kClasses[] = {
    {CLSID_LineEdDocument, &CreateComInstance<CLineEdDocument>, "LineEdDoc Class", "LineEdDoc.LineEdDoc.1",
     "LineEdDoc.LineEdDoc", true},
    {CLSID_LineEdColorScheme, &CreateComInstance<CLineEdColorScheme>, "LineEdColorScheme Class",
     "LineEdColorScheme.LineEdColorScheme.1", "LineEdColorScheme.LineEdColorScheme", true},
    {CLSID_NoColorColorizer, &CreateComInstance<CNoColorColorizer>, "NoColorColorizer Class",
     "NoColorColorizer.NoColorColorizer.1", "NoColorColorizer.NoColorColorizer", false},
    {CLSID_LineEdBookmark, &CreateComInstance<CLineEdBookmark>, "LineEdBookmark Class",
     "LineEdBookmark.LineEdBookmark.1", "LineEdBookmark.LineEdBookmark", true},
};

// Copies one table entry, plus the module's file path, into the form the registration calls take.
// Register and unregister both build it this way.
ClassRegistration RegistrationOf(const ServerClass& server, const std::filesystem::path& modulePath)
{
    ClassRegistration registration;
    registration.clsid = server.clsid;
    registration.description = server.description;
    registration.progId = server.progId;
    registration.versionIndependentProgId = server.versionIndependentProgId;
    registration.modulePath = modulePath;
    registration.programmable = server.programmable;
    return registration;
}

// Lists T's dispatch table by name, id and kind, so the type library describes exactly the members
// the dispatch code accepts.
template <class T> std::vector<MemberDesc> MembersOf()
{
    std::vector<MemberDesc> members;
    for (const auto& member : T::DispatchTable())
        members.push_back({member.name, member.id, member.kind});
    return members;
}

// The type library "LineEditor", described from the dispatch tables themselves.
const TypeLibDesc& LineEditorTypeLib()
{
    // Function-local statics are built on the first call and reused by every later registration in
    // the process.
    static const std::vector<MemberDesc> document = MembersOf<CLineEdDocument>();
    static const std::vector<MemberDesc> scheme = MembersOf<CLineEdColorScheme>();
    static const std::vector<MemberDesc> bookmark = MembersOf<CLineEdBookmark>();
    static const std::vector<MemberDesc> bookmarks = MembersOf<CLineEdBookmarks>();
    // Interfaces with no dispatch table of their own get empty member lists, so the library still
    // names their IIDs.
    static const InterfaceDesc interfaces[] = {
        {"ILineEdDocument", ILineEdDocument::kIid, document},
        {"ILineEdColorScheme", ILineEdColorScheme::kIid, scheme},
        {"ILineEdBookmark", ILineEdBookmark::kIid, bookmark},
        {"ILineEdBookmarks", ILineEdBookmarks::kIid, bookmarks},
        {"ILineEdColorizer", ILineEdColorizer::kIid, {}},
        {"ILineEdColorSchemeInternal", ILineEdColorSchemeInternal::kIid, {}},
        {"ILineEdColorEvents", ILineEdColorEvents::kIid, {}},
        {"ILineEdBookmarkEx", ILineEdBookmarkEx::kIid, {}},
        {"ILineEdViewEvents", ILineEdViewEvents::kIid, {}},
        {"ILineEdDocEvents", ILineEdDocEvents::kIid, {}},
    };
    // Library version 1.0, built from the interface table above.
    static const TypeLibDesc lib{"LineEditor", LIBID_LineEditor, 1, 0, {}, interfaces};
    return lib;
}

struct CStandardObjects
{
    // Both objects are detached from the module lock because they live until unload; if they held
    // it, CanUnloadNow could never return S_OK. The colorizer takes a reference to the scheme,
    // which StandardObjectsInUse counts as one of the library's own holders.
    CStandardObjects() : scheme(MakeComObject<CLineEdColorScheme>()), colorizer(MakeComObject<CNoColorColorizer>())
    {
        scheme->DetachFromModule();
        colorizer->DetachFromModule();
        colorizer->putref_ColorScheme(scheme.Get());
    }
    ComPtr<CLineEdColorScheme> scheme;
    ComPtr<CNoColorColorizer> colorizer;
};

// Built on first use by any export that asks for a standard object, and destroyed with the other
// statics when the library unloads.
CStandardObjects& Standard()
{
    static CStandardObjects objects;
    return objects;
}

// References held by others than the given number of holders inside the library.
bool HeldOutside(IUnknown* object, uint32_t ownHolders)
{
    // AddRef followed by Release returns the count as it stood before this call, without changing
    // it. For example, a scheme held by the library, the colorizer and the caller's temporary
    // gives 3, which is not above 3, so the scheme counts as unused.
    object->AddRef();
    return object->Release() > ownHolders;
}

} // namespace

CModuleLock& LineEdModule()
{
    // One lock for the whole library, created on first use; every CModuleObject that has not been
    // detached holds it.
    static CModuleLock module;
    return module;
}

ComPtr<ILineEdColorScheme> StandardColorScheme()
{
    // Every call hands out the same shared scheme object.
    return ComPtr<ILineEdColorScheme>(Standard().scheme.Get());
}

ComPtr<ILineEdColorizer> StandardColorizer()
{
    return ComPtr<ILineEdColorizer>(Standard().colorizer.Get());
}

// If no export has created the standard objects yet, this call creates them.
bool StandardObjectsInUse()
{
    // Inside holders: the library, the standard colorizer (for the scheme) and the
    // temporary reference taken here.
    return HeldOutside(StandardColorScheme().Get(), 3) || HeldOutside(StandardColorizer().Get(), 2);
}

} // namespace orv

using namespace orv;

// An unknown CLSID passes a null creator, and GetClassFactory then decides the result.
ORV_MODULE_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    const auto* server =
        std::find_if(std::begin(kClasses), std::end(kClasses), [&](const ServerClass& c) { return c.clsid == clsid; });
    return GetClassFactory(server == std::end(kClasses) ? nullptr : server->create, LineEdModule(), iid, object);
}

ORV_MODULE_EXPORT HRESULT DllCanUnloadNow()
{
    // Unload is refused while the module lock reports live objects or locks, or while anyone
    // outside the library holds a standard object, because those objects are destroyed at unload.
    if (LineEdModule().CanUnloadNow() != S_OK || StandardObjectsInUse())
        return S_FALSE;
    return S_OK;
}

ORV_MODULE_EXPORT HRESULT DllRegisterServer()
{
    return CallGuarded(IClassFactory::kIid, [] {
        // The address of this function locates the file the library was loaded from, and that path
        // becomes each class's module path.
        const auto path = ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
        // Stops at the first class that fails and returns SELFREG_E_CLASS. The type library is
        // registered only after every class has succeeded.
        for (const ServerClass& server : kClasses)
            if (FAILED(RegisterServerClass(RegistrationOf(server, path))))
                return SELFREG_E_CLASS;
        return FAILED(RegisterTypeLib(LineEditorTypeLib())) ? SELFREG_E_TYPELIB : S_OK;
    });
}

ORV_MODULE_EXPORT HRESULT DllUnregisterServer()
{
    return CallGuarded(IClassFactory::kIid, [] {
        // Uses the same path lookup as registration, so the entries written there are the ones
        // removed here.
        const auto path = ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
        HRESULT result = S_OK;
        // Unlike registration, this keeps going after a failure so that every class is tried. The
        // type library is left registered.
        for (const ServerClass& server : kClasses)
            if (FAILED(UnregisterServerClass(RegistrationOf(server, path))))
                result = SELFREG_E_CLASS;
        return result;
    });
}

ORV_MODULE_EXPORT int InitLineEditor()
{
    // Performs no setup and always returns 1.
    return 1;
}

ORV_MODULE_EXPORT HRESULT GetStandardColorizer(ILineEdColorizer** colorizer)
{
    // A null out-pointer is rejected without touching the standard objects.
    if (!colorizer)
        return E_POINTER;
    // The caller receives the shared colorizer, not a new one; every call yields the same object.
    return CallGuarded(ILineEdColorizer::kIid, [&] { return StandardColorizer().CopyTo(colorizer); });
}

ORV_MODULE_EXPORT HRESULT GetStandardColorScheme(ILineEdColorScheme** scheme)
{
    if (!scheme)
        return E_POINTER;
    return CallGuarded(ILineEdColorScheme::kIid, [&] { return StandardColorScheme().CopyTo(scheme); });
}
