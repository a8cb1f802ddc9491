// The help window.
#include "app/ui/HelpWindow.h"

#include "app/HelpFiles.h"
#include "app/ui/UiStrings.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>

namespace orv::ui
{
namespace
{

// The QPointer becomes null once the window is deleted on close, so the next ShowTopic builds a
// new one.
QPointer<CHelpWindow> g_instance;

} // namespace

CHelpWindow::CHelpWindow(std::filesystem::path folder, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_folder(std::move(folder)), m_browser(new QTextBrowser(this))
{
    setObjectName("help");
    // The window deletes itself when closed, and ShowTopic then finds none and makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    // An open help window does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_browser->setObjectName("helpBrowser");
    m_browser->setOpenExternalLinks(true);
    // Relative links and images in help pages resolve against the help folder.
    m_browser->setSearchPaths({QString::fromStdString(m_folder.string())});
    m_browser->document()->setDocumentMargin(12);
    setCentralWidget(m_browser);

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
    // Both stay disabled until the browser reports history in that direction.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // The title follows the page's own title and falls back to the bare name.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QString("Orvane Help") : "Orvane Help - " + title);
    });
    resize(760, 640);
}

CHelpWindow* CHelpWindow::ShowTopic(const std::string& topic, QWidget* dialog)
{
    // Each dialog gets its own help window as a direct child, and that window is never stored in
    // g_instance. Without a dialog, one shared window is reused.
    CHelpWindow* window =
        dialog ? dialog->findChild<CHelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : g_instance.data();
    if (!window)
    {
        std::filesystem::path folder = FindHelpFolder(QApplication::applicationDirPath().toStdString());
        // With no help folder, the user gets a message and null is returned.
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
    // Deleting a null pointer does nothing, so this also works when no window is open.
    delete g_instance.data();
}

void CHelpWindow::Open(const std::string& topic)
{
    const SHelpTopic parts = SplitHelpTopic(topic);
    QUrl url = QUrl::fromLocalFile(QString::fromStdString((m_folder / parts.page).string()));
    // An anchor part becomes the URL fragment, which the browser scrolls to.
    if (!parts.anchor.empty())
        url.setFragment(QString::fromStdString(parts.anchor));
    m_browser->setSource(url);
}

std::string CHelpWindow::CurrentTopic() const
{
    const QUrl source = m_browser->source();
    // The topic is made relative to the help folder, with "#fragment" added when present. This is
    // the same form Open takes.
    std::string topic =
        QDir(QString::fromStdString(m_folder.string())).relativeFilePath(source.toLocalFile()).toStdString();
    if (source.hasFragment())
        topic += "#" + source.fragment().toStdString();
    return topic;
}

} // namespace orv::ui
