// The help window.
#include "app/ui/HelpWindow.h"

#include "app/HelpFiles.h"
#include "app/ui/UiStrings.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>

namespace orv::ui
{
namespace
{

QPointer<CHelpWindow> g_instance;

// The pages in the order a reader meets them.
constexpr const char* kContents[] = {
    kHelpDefaultTopic, kHelpScanSetTopic, kHelpTokenSetTopic, "patterns.htm", kHelpResultsTopic,
    kHelpCodeTagTopic, "reports.htm",     "options.htm",      "cli.htm",
};

// The page's <title>; the path when it has none.
QString PageTitle(const std::filesystem::path& page, const char* topic)
{
    QFile file(QString::fromStdString(page.string()));
    if (file.open(QIODevice::ReadOnly))
    {
        const QString html = QString::fromUtf8(file.read(4096));
        const QRegularExpressionMatch title = QRegularExpression("<title>(.*?)</title>").match(html);
        if (title.hasMatch())
            return title.captured(1);
    }
    return topic;
}

} // namespace

CHelpWindow::CHelpWindow(std::filesystem::path folder, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_folder(std::move(folder)), m_browser(new QTextBrowser(this)),
      m_contents(new QListWidget(this))
{
    setObjectName("help");
    setAttribute(Qt::WA_DeleteOnClose);
    // An open help window does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_browser->setObjectName("helpBrowser");
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({QString::fromStdString(m_folder.string())});
    m_browser->document()->setDocumentMargin(12);
    m_contents->setObjectName("helpContents");
    FillContents();
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 620});
    setCentralWidget(splitter);

    QToolBar* bar = addToolBar("Help");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* back =
        bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), "&Back", m_browser, &QTextBrowser::backward);
    QAction* forward =
        bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), "&Forward", m_browser, &QTextBrowser::forward);
    bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), "&Contents", this,
                   [this] { Open(kHelpDefaultTopic); });
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // source() may still give the previous page while this is sent.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& source) {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QString("Orvane Help") : "Orvane Help - " + title);
        SyncContents(source);
    });
    connect(m_contents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Open(item->data(Qt::UserRole).toString().toStdString()); });
    connect(m_contents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Open(item->data(Qt::UserRole).toString().toStdString()); });
    resize(960, 680);
}

CHelpWindow* CHelpWindow::ShowTopic(const std::string& topic, QWidget* dialog)
{
    CHelpWindow* window =
        dialog ? dialog->findChild<CHelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : g_instance.data();
    if (!window)
    {
        std::filesystem::path folder = FindHelpFolder(QApplication::applicationDirPath().toStdString());
        if (folder.empty())
        {
            Prompt(UiText(idsUiHelpMissing), MB_OK | MB_ICONEXCLAMATION);
            return nullptr;
        }
        window = new CHelpWindow(std::move(folder), dialog);
        if (!dialog)
            g_instance = window;
    }
    window->Open(topic);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

CHelpWindow* CHelpWindow::Instance()
{
    return g_instance.data();
}

void CHelpWindow::CloseInstance()
{
    delete g_instance.data();
}

void CHelpWindow::FillContents()
{
    for (const char* topic : kContents)
    {
        auto* item = new QListWidgetItem(PageTitle(m_folder / topic, topic), m_contents);
        item->setData(Qt::UserRole, QString(topic));
    }
}

void CHelpWindow::SyncContents(const QUrl& source)
{
    const QString page = QString::fromStdString(SplitHelpTopic(TopicOf(source)).page);
    for (int row = 0; row < m_contents->count(); ++row)
        if (m_contents->item(row)->data(Qt::UserRole).toString() == page)
        {
            const QSignalBlocker quiet(m_contents);
            m_contents->setCurrentRow(row);
            return;
        }
    m_contents->clearSelection();
}

void CHelpWindow::Open(const std::string& topic)
{
    const SHelpTopic parts = SplitHelpTopic(topic);
    QUrl url = QUrl::fromLocalFile(QString::fromStdString((m_folder / parts.page).string()));
    if (!parts.anchor.empty())
        url.setFragment(QString::fromStdString(parts.anchor));
    m_browser->setSource(url);
}

std::string CHelpWindow::CurrentTopic() const
{
    return TopicOf(m_browser->source());
}

std::string CHelpWindow::TopicOf(const QUrl& source) const
{
    std::string topic =
        QDir(QString::fromStdString(m_folder.string())).relativeFilePath(source.toLocalFile()).toStdString();
    if (source.hasFragment())
        topic += "#" + source.fragment().toStdString();
    return topic;
}

} // namespace orv::ui
