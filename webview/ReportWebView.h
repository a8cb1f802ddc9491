// CReportWebView: the report window's page, a Qt WebEngine view that shows
// local report files as a web browser does.
#pragma once

#include "platform/ClassFactory.h"
#include "webview/WebViewInterfaces.h"

#include <QWebEngineView>

namespace orv
{

CModuleLock& WebViewModule();
// Before the first web engine object of the process: the scheme of report pages.
void RegisterReportScheme();

class CReportWebView final : public QWebEngineView, public IReportWebViewWindow
{
    Q_OBJECT
    Q_INTERFACES(orv::IReportWebViewWindow)
public:
    explicit CReportWebView(QWidget* parent);

    void SetLoadedHandler(LoadedFn loaded) override { m_loaded = std::move(loaded); }
    void Navigate(const std::filesystem::path& file) override;
    void CopySelection() override;
    void PageText(std::function<void(const QString&)> text) override;
    void Print(QPrinter& printer, std::function<void(bool)> done) override;
    void PrintToPdf(const QString& file, const QPageLayout& layout, std::function<void(bool)> done) override;

private:
    void OnLoadFinished(bool ok);

    LoadedFn m_loaded;
    std::function<void(bool)> m_printed;
    // The library stays loaded while a window lives.
    CModuleRef m_moduleRef{WebViewModule()};
};

} // namespace orv
