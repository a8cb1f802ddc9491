// The report page: loading, its title, copying and printing.
#include "webview/ReportWebView.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <mutex>
#include <set>

namespace orv
{
namespace
{

// Report files are "ovr<hex>.tmp": shown through file: URLs, the engine would
// take them by their name for plain text. This scheme serves them as HTML,
// and only the files that a report window was told to show.
constexpr const char* kReportScheme = "orvane-report";

class CReportSchemeHandler final : public QWebEngineUrlSchemeHandler
{
public:
    void Allow(const QString& path)
    {
        std::lock_guard lock(m_mutex);
        m_allowed.insert(path);
    }

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QString path = job->requestUrl().path();
        {
            std::lock_guard lock(m_mutex);
            if (!m_allowed.contains(path))
                return job->fail(QWebEngineUrlRequestJob::RequestDenied);
        }
        auto* file = new QFile(path, job);
        if (!file->open(QIODevice::ReadOnly))
            return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        job->reply(QByteArrayLiteral("text/html"), file);
    }

private:
    std::mutex m_mutex;
    std::set<QString> m_allowed;
};

CReportSchemeHandler& SchemeHandler()
{
    static CReportSchemeHandler* handler = [] {
        auto* made = new CReportSchemeHandler; // lives as long as the profile
        QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(kReportScheme, made);
        return made;
    }();
    return *handler;
}

} // namespace

void RegisterReportScheme()
{
    if (!QWebEngineUrlScheme::schemeByName(kReportScheme).name().isEmpty())
        return;
    QWebEngineUrlScheme scheme(kReportScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local, with access to file: URLs for a stylesheet linked by its path.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

CReportWebView::CReportWebView(QWidget* parent) : QWebEngineView(parent)
{
    // Reports are local files that may link a local stylesheet; they need nothing from the network.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    connect(this, &QWebEngineView::loadFinished, this, &CReportWebView::OnLoadFinished);
    connect(this, &QWebEngineView::printFinished, this, [this](bool ok) {
        if (auto done = std::exchange(m_printed, {}))
            done(ok);
    });
    connect(page(), &QWebEnginePage::pdfPrintingFinished, this, [this](const QString&, bool ok) {
        if (auto done = std::exchange(m_printed, {}))
            done(ok);
    });
}

void CReportWebView::Navigate(const std::filesystem::path& file)
{
    const QString path = QString::fromStdString(file.string());
    SchemeHandler().Allow(path);
    QUrl url;
    url.setScheme(kReportScheme);
    url.setPath(path);
    load(url);
}

void CReportWebView::OnLoadFinished(bool ok)
{
    if (!ok)
    {
        if (m_loaded)
            m_loaded(false, QString());
        return;
    }
    // title() falls back to the address when the page has no title element.
    page()->runJavaScript(QStringLiteral("document.title"), [this](const QVariant& title) {
        if (m_loaded)
            m_loaded(true, title.toString().trimmed());
    });
}

void CReportWebView::CopySelection()
{
    triggerPageAction(QWebEnginePage::Copy);
}

void CReportWebView::PageText(std::function<void(const QString&)> text)
{
    page()->toPlainText([text = std::move(text)](const QString& plain) { text(plain); });
}

void CReportWebView::Print(QPrinter& printer, std::function<void(bool)> done)
{
    if (m_printed)
        return done(false); // one print at a time
    m_printed = std::move(done);
    print(&printer);
}

void CReportWebView::PrintToPdf(const QString& file, const QPageLayout& layout, std::function<void(bool)> done)
{
    if (m_printed)
        return done(false);
    m_printed = std::move(done);
    printToPdf(file, layout);
}

} // namespace orv
