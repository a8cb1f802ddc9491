// The component's entry points: its class object, self-registration,
// unloading, and the window class registered while the library is loaded.
#include "platform/ComRuntime.h"
#include "platform/ErrorInfo.h"
#include "platform/qt/WindowClass.h"
#include "webview/ReportWebView.h"

#include <unistd.h>

#include <cstdlib>

namespace orv
{
namespace
{

// Made to probe for the component and held by the program while it shows reports.
class CReportWebViewClass final : public CComObjectImpl<IReportWebView>
{
    CModuleRef m_moduleRef{WebViewModule()};
};

struct CWindowClass
{
    CWindowClass()
    {
        // The browser engine refuses to start for root without this; reports
        // are our own local files, not pages from the network.
        if (::geteuid() == 0)
            ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        RegisterReportScheme();
        RegisterWindowClass(kReportWebViewClass,
                            [](const WindowCreateParams& p) { return new CReportWebView(p.parent); });
    }
    ~CWindowClass() { UnregisterWindowClass(kReportWebViewClass); }
    CWindowClass(const CWindowClass&) = delete;
    CWindowClass& operator=(const CWindowClass&) = delete;
};

const CWindowClass g_windowClass;

ClassRegistration Registration()
{
    ClassRegistration registration;
    registration.clsid = CLSID_ReportWebView;
    registration.description = "Orvane Report Web View";
    registration.modulePath = ModulePathOf(reinterpret_cast<const void*>(&Registration));
    registration.programmable = false;
    return registration;
}

} // namespace

CModuleLock& WebViewModule()
{
    static CModuleLock module;
    return module;
}

} // namespace orv

using namespace orv;

ORV_MODULE_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    return GetClassFactory(clsid == CLSID_ReportWebView ? &CreateComInstance<CReportWebViewClass> : nullptr,
                           WebViewModule(), iid, object);
}

ORV_MODULE_EXPORT HRESULT DllCanUnloadNow()
{
    return WebViewModule().CanUnloadNow();
}

ORV_MODULE_EXPORT HRESULT DllRegisterServer()
{
    return CallGuarded(IClassFactory::kIid,
                       [] { return SUCCEEDED(RegisterServerClass(Registration())) ? S_OK : SELFREG_E_CLASS; });
}

ORV_MODULE_EXPORT HRESULT DllUnregisterServer()
{
    return CallGuarded(IClassFactory::kIid,
                       [] { return SUCCEEDED(UnregisterServerClass(Registration())) ? S_OK : SELFREG_E_CLASS; });
}
