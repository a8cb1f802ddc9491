// The report view over the web view component.
#include "app/ui/ReportView.h"

#include "app/ui/CommandIds.h"
#include "platform/ComRuntime.h"
#include "platform/qt/WindowClass.h"
#include "webview/WebViewInterfaces.h"

#include <QVBoxLayout>

namespace orv::ui
{

// Builds the report view from an instance of the web view component and a window of its registered
// window class. It forwards navigation, copying and the load notification. The instance is held
// only so the component stays loaded while its window exists, which is why the window is deleted
// first.
CReportView* CReportView::Create(QWidget* parent)
{
    ComPtr<IReportWebView> component;
    if (FAILED(CoCreateInstance(CLSID_ReportWebView, component)))
        return nullptr;
    // If the window does not implement IReportWebViewWindow, it is deleted and no view is made;
    // the component instance is then released as it goes out of scope.
    QWidget* browser = CreateWindowOfClass(kReportWebViewClass);
    auto* window = qobject_cast<IReportWebViewWindow*>(browser);
    if (!window)
    {
        delete browser;
        return nullptr;
    }
    return new CReportView(parent, ComPtr<IUnknown>(component), browser, window);
}

CReportView::CReportView(QWidget* parent, ComPtr<IUnknown> component, QWidget* browser, IReportWebViewWindow* window)
    : QWidget(parent), m_component(std::move(component)), m_browser(browser), m_window(window)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    // Focus given to the view is passed on to the browser window.
    setFocusProxy(m_browser);
    m_window->SetLoadedHandler([this](bool ok, const QString& title) {
        m_loaded = true;
        // A failed load leaves an empty title, which the frame shows as untitled.
        m_pageTitle = ok ? title : QString();
        if (loaded)
            loaded();
    });
}

CReportView::~CReportView()
{
    // The window goes before the instance that keeps its library loaded.
    delete m_browser;
}

void CReportView::Navigate(const std::filesystem::path& file)
{
    // These are cleared before navigating, so Print stays disabled and the old title is not used
    // until the new page reports that it has loaded.
    m_loaded = false;
    m_pageTitle.clear();
    m_window->Navigate(file);
    m_browser->setFocus();
}

bool CReportView::OnCommand(int id)
{
    if (id != ID_EDIT_COPY)
        return false;
    m_window->CopySelection();
    return true;
}

bool CReportView::OnUpdateCommand(int id, SCommandState& state)
{
    if (id != ID_EDIT_COPY)
        return false;
    state.enabled = true;
    return true;
}

} // namespace orv::ui
