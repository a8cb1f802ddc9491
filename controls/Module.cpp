// The library's entry points: the loader's class object, self-registration,
// unloading, and the window classes registered while the library is loaded.
#include "controls/ColorCombo.h"
#include "controls/FontControl.h"
#include "controls/VnkCtlLoader.h"
#include "platform/ComRuntime.h"
#include "platform/Hive.h"
#include "platform/TypeLib.h"
#include "platform/qt/WindowClass.h"

#include <string>

namespace orv
{
namespace
{

// Registered when the library is loaded, removed when it is unloaded.
struct CWindowClasses
{
    // Each factory builds the widget under params.parent with params.id. Only the colour combo
    // also takes params.style.
    CWindowClasses()
    {
        RegisterWindowClass(kFontControlClass,
                            [](const WindowCreateParams& p) { return new CFontControl(p.parent, p.id); });
        RegisterWindowClass(kColorComboClass,
                            [](const WindowCreateParams& p) { return new CColorCombo(p.parent, p.style, p.id); });
    }
    // Removes both names, so CreateWindowOfClass returns nullptr for them afterwards.
    ~CWindowClasses()
    {
        UnregisterWindowClass(kFontControlClass);
        UnregisterWindowClass(kColorComboClass);
    }
    CWindowClasses(const CWindowClasses&) = delete;
    CWindowClasses& operator=(const CWindowClasses&) = delete;
};

// A namespace-scope object: its constructor registers the classes during static initialisation and
// its destructor unregisters them during static destruction.
const CWindowClasses g_windowClasses;

// What GetPLM_EDITORCONTROL hands out; no caller needs it set.
constexpr uint32_t kPlmEditorControl = 0;

// Function-local statics are built on the first call, so registration and unregistration describe
// the same type library.
const TypeLibDesc& LoaderTypeLib()
{
    static const InterfaceDesc interfaces[] = {{"IVnkCtlLoader", IVnkCtlLoader::kIid, {}}};
    static const TypeLibDesc lib{kLoaderTypeLibName, LIBID_OrvaneStdObjects, 1, 0, {}, interfaces};
    return lib;
}

// The module path comes from the address of a function in this library, so the registration names
// the file that holds this code.
ClassRegistration LoaderRegistration()
{
    ClassRegistration registration;
    registration.clsid = CLSID_VnkCtlLoader;
    registration.description = kLoaderDescription;
    registration.modulePath = ModulePathOf(reinterpret_cast<const void*>(&LoaderRegistration));
    registration.threadingModel = kLoaderThreadingModel;
    return registration;
}

// With major version 1 and minor version 0, this gives "TypeLib\\" plus the formatted library GUID
// plus "\\1.0".
std::string TypeLibVersionKey()
{
    const TypeLibDesc& lib = LoaderTypeLib();
    return "TypeLib\\" + FormatGuid(lib.libid) + "\\" + std::to_string(lib.majorVersion) + "." +
           std::to_string(lib.minorVersion);
}

} // namespace

// A function-local static is built on its first use, so every control's CModuleRef and the class
// factory share one lock.
CModuleLock& VnkCtlModule()
{
    static CModuleLock module;
    return module;
}

} // namespace orv

using namespace orv;

// Only the loader's CLSID gets a creation function. Any other CLSID passes nullptr to
// GetClassFactory.
ORV_MODULE_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    return GetClassFactory(clsid == CLSID_VnkCtlLoader ? &CreateComInstance<CVnkCtlLoader> : nullptr, VnkCtlModule(),
                           iid, object);
}

ORV_MODULE_EXPORT HRESULT DllCanUnloadNow()
{
    return VnkCtlModule().CanUnloadNow();
}

// The steps stop at the first failure. If class registration fails, the answer is SELFREG_E_CLASS
// and the type library is never registered.
ORV_MODULE_EXPORT HRESULT DllRegisterServer()
{
    return CallGuarded(IClassFactory::kIid, [] {
        if (FAILED(RegisterServerClass(LoaderRegistration())))
            return SELFREG_E_CLASS;
        if (FAILED(RegisterTypeLib(LoaderTypeLib())))
            return SELFREG_E_TYPELIB;
        // Runs after the type library is registered. It adds a help string under the version key
        // and links the loader's CLSID to the library GUID.
        ImportRegOperations({ClassesString(TypeLibVersionKey(), "HelpString", kLoaderHelpString),
                             ClassesString("CLSID\\" + FormatGuid(CLSID_VnkCtlLoader) + "\\TypeLib", "",
                                           FormatGuid(LIBID_OrvaneStdObjects))},
                            kLoaderTypeLibName);
        return S_OK;
    });
}

// Both removals are always attempted. A class failure is reported ahead of a type library failure.
ORV_MODULE_EXPORT HRESULT DllUnregisterServer()
{
    return CallGuarded(IClassFactory::kIid, [] {
        const HRESULT classResult = UnregisterServerClass(LoaderRegistration());
        const HRESULT libResult = UnregisterTypeLib(LoaderTypeLib());
        if (FAILED(classResult))
            return SELFREG_E_CLASS;
        return FAILED(libResult) ? SELFREG_E_TYPELIB : S_OK;
    });
}

ORV_MODULE_EXPORT uint32_t GetPLM_EDITORCONTROL()
{
    return kPlmEditorControl;
}
