// A minimal in-process component module: one class, self-registration, and
// the unload check.
#include "tests/platform/module/TestModule.h"

#include "platform/ClassFactory.h"
#include "platform/ComRuntime.h"
#include "platform/ComponentCategories.h"
#include "platform/ErrorInfo.h"

namespace orv::test
{
namespace
{

// Shared by every CCounter through its m_moduleRef and by the exported functions, which pass it to
// the class factory and ask it whether the module can unload.
CModuleLock g_module;

class CCounter final : public CComObjectImpl<ICounter>
{
public:
    // The first call returns 1.
    int Next() override { return ++m_value; }

private:
    // Constructed with each CCounter and destroyed with it, so g_module is tied to every live
    // counter.
    CModuleRef m_moduleRef{g_module};
    int m_value = 0;
};

ClassRegistration Registration()
{
    ClassRegistration r;
    r.clsid = CLSID_TestCounter;
    r.description = "Orvane Test Counter Class";
    r.progId = std::string(kTestCounterProgId) + ".1";
    r.versionIndependentProgId = kTestCounterProgId;
    // The address of Registration, a function inside this module, is what ModulePathOf is given to
    // find the module's file.
    r.modulePath = ModulePathOf(reinterpret_cast<const void*>(&Registration));
    return r;
}

} // namespace
} // namespace orv::test

using namespace orv;
using namespace orv::test;

ORV_MODULE_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    // Only CLSID_TestCounter gets a creator; for any other CLSID, nullptr is passed to
    // GetClassFactory.
    return GetClassFactory(clsid == CLSID_TestCounter ? &CreateComInstance<CCounter> : nullptr, g_module, iid, object);
}

ORV_MODULE_EXPORT HRESULT DllCanUnloadNow()
{
    return g_module.CanUnloadNow();
}

ORV_MODULE_EXPORT HRESULT DllRegisterServer()
{
    const HRESULT hr = RegisterServerClass(Registration());
    // Category registration runs only if the class registration succeeded; otherwise the first
    // failure is returned.
    return FAILED(hr) ? hr : RegisterClassImplCategories(CLSID_TestCounter, {CATID_TestCounters});
}

ORV_MODULE_EXPORT HRESULT DllUnregisterServer()
{
    return UnregisterServerClass(Registration());
}
