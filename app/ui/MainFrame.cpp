// The main window.
#include "app/ui/MainFrame.h"

#include "app/ui/ChildFrame.h"
#include "app/ui/CommandIds.h"
#include "app/ui/CommandTable.h"
#include "app/ui/GuiApp.h"
#include "app/ui/ProjectFrame.h"
#include "app/ui/UiStrings.h"
#include "documents/ProjectDoc.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace orv::ui
{
namespace
{

// This interval sets how often UpdateCommandUi re-queries every action and refreshes the titles
// and progress.
constexpr int kIdleInterval = 200; // ms between idle updates

// Each entry must be an id in the command table, because CreateToolBar looks ids up with at(). A 0
// entry stands for a separator.
constexpr int kToolBarCommands[] = {
    ID_FILE_NEW,    ID_FILE_OPEN,  ID_FILE_SAVE,  0, ID_EDIT_DELETE, ID_EDIT_PROPERTIES, 0, ID_SCAN_START,
    ID_SCAN_CANCEL, ID_PREV_MATCH, ID_NEXT_MATCH, 0, ID_APP_ABOUT,
};

// Order matters: Indicator maps position i in this table to m_indicators[i].
constexpr const char* kIndicators[] = {"CAP", "NUM", "OVR", "READ"};

// Appends only the first of the ';'-separated keys, in native form, after a tab. For example, keys
// "Ctrl+S;Shift+F12" add "\tCtrl+S". Text that already holds a tab is left as it is.
QString MenuText(const SCommand& command, const char* textOverride)
{
    QString text = QString::fromUtf8(textOverride ? textOverride : command.text);
    const QString keys = QString::fromUtf8(command.keys).section(';', 0, 0);
    if (!keys.isEmpty() && !text.contains('\t'))
        text += '\t' + QKeySequence(keys).toString(QKeySequence::NativeText);
    return text;
}

} // namespace

int ScanProgressPercent(size_t done, size_t toDo)
{
    return toDo == 0 ? 0 : static_cast<int>(std::min<size_t>(done, toDo) * 100 / toDo);
}

// Order matters here: the toolbar and menus read m_actions, so actions are created first. This
// object is registered as the message target until the destructor clears it.
CMainFrame::CMainFrame(CGuiApp& app)
    : m_app(app), m_mdi(new QMdiArea(this)), m_fileChangedMessage(RegisterUiMessage("VNK_WM_FILECHANGED"))
{
    setWindowTitle(QStringLiteral("Orvane"));
    setCentralWidget(m_mdi);
    // With this option off, activating another window while one is maximised shows the new one
    // maximised too.
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
    CreateActions();
    CreateToolBar();
    CreateStatusBar();
    BuildMenuBar(menuNoDocument);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateCommandUi);
    idle->start(kIdleInterval);
    SetUiMessageTarget(this);
    resize(1024, 720);
}

CMainFrame::~CMainFrame()
{
    SetUiMessageTarget(nullptr);
}

// Each command gets one action, labelled with its text before any tab and given every key listed.
// Because the action is added to the main window itself, its keys work whichever menus are shown.
// Triggering goes through ExecuteCommand, which refuses disabled commands.
void CMainFrame::CreateActions()
{
    for (const SCommand& command : Commands())
    {
        auto* action = new QAction(QString::fromUtf8(command.text).section('\t', 0, 0), this);
        QList<QKeySequence> keys;
        for (const QString& key : QString::fromUtf8(command.keys).split(';', Qt::SkipEmptyParts))
            keys << QKeySequence(key);
        action->setShortcuts(keys);
        action->setStatusTip(QString::fromStdString(CommandPrompt(command)));
        action->setToolTip(QString::fromStdString(CommandTooltip(command)));
        if (command.icon != kNoIcon)
            action->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(command.icon)));
        const int id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        addAction(action); // keys work whatever menu is shown
        m_actions[id] = action;
    }
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("toolbar128"));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setIconSize(QSize(16, 16));
    for (int id : kToolBarCommands)
    {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(m_actions.at(id));
    }
}

// The pane's width is fixed from the sizer text plus 8 pixels, so it does not jump as its contents
// change. UpdateProgress shows at most one of the bar and the label inside it.
void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    m_progressPane = new QWidget(bar);
    m_progressPane->setObjectName(QStringLiteral("progressPane59146"));
    const QString sizer = QString::fromStdString(UiText(idsUiScanProgressSizer));
    m_progressPane->setFixedWidth(bar->fontMetrics().horizontalAdvance(sizer) + 8);
    auto* layout = new QHBoxLayout(m_progressPane);
    layout->setContentsMargins(0, 0, 0, 0);
    // The bar fills the pane, so it follows the pane whenever the window is resized.
    m_progress = new QProgressBar(m_progressPane);
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->hide();
    layout->addWidget(m_progress);
    m_paneText = new QLabel(m_progressPane);
    m_paneText->hide();
    layout->addWidget(m_paneText);
    bar->addPermanentWidget(m_progressPane);
    for (const char* text : kIndicators)
    {
        auto* label = new QLabel(QString::fromUtf8(text), bar);
        label->setAlignment(Qt::AlignCenter);
        // Every indicator is measured on "READ", so they all share one width.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("READ")) + 8);
        label->setEnabled(false); // lit only for the states the program knows
        bar->addPermanentWidget(label);
        m_indicators.push_back(label);
    }
    bar->showMessage(QStringLiteral("Ready"));
}

CChildFrame* CMainFrame::ActiveChild() const
{
    // A sub-window that is not a CChildFrame counts as no active child.
    return dynamic_cast<CChildFrame*>(m_mdi->activeSubWindow());
}

std::vector<CChildFrame*> CMainFrame::Children() const
{
    std::vector<CChildFrame*> children;
    for (QMdiSubWindow* window : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = dynamic_cast<CChildFrame*>(window))
            children.push_back(child);
    return children;
}

// The title is set before the window is first shown.
void CMainFrame::AddChild(CChildFrame* child, bool hidden)
{
    m_mdi->addSubWindow(child);
    child->UpdateTitle();
    if (hidden)
        child->hide();
    else
        ShowChild(child);
}

void CMainFrame::ShowChild(CChildFrame* child)
{
    child->show();
    m_mdi->setActiveSubWindow(child);
    // Called directly, so the active document, the menu bar and the command states follow at once
    // instead of waiting for the activation signal.
    OnSubWindowActivated(child);
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window)
{
    auto* child = dynamic_cast<CChildFrame*>(window);
    // A null window arriving while sub-windows exist is ignored. When the last window has gone,
    // the null passes through: it clears the active document and switches back to the no-document
    // menu.
    if (!window && !m_mdi->subWindowList().isEmpty())
        return; // the main window lost focus; the last child stays active
    m_app.App().SetActiveDocument(child ? &child->Document() : nullptr);
    const int resource = child ? child->MenuResource() : int(menuNoDocument);
    // The menu bar is rebuilt only when the menu resource changes.
    if (resource != m_menuResource)
        BuildMenuBar(resource);
    UpdateCommandUi();
}

// ---- menus

void CMainFrame::BuildMenuBar(int resource)
{
    m_menuResource = resource;
    QMenuBar* bar = menuBar();
    bar->clear();
    for (const SPopup& popup : MenuBar(resource))
    {
        QMenu* menu = bar->addMenu(QString::fromUtf8(popup.title));
        // The items are copied into the handler, and each opening clears and refills the menu.
        // That keeps the recent files, the window list and the enabled states current.
        const auto items = popup.items;
        connect(menu, &QMenu::aboutToShow, this, [this, menu, items] {
            menu->clear();
            FillMenu(menu, items);
            UpdateMenu(menu);
        });
        FillMenu(menu, items);
    }
}

// An id missing from the command table adds nothing and returns null. The id stored in the
// action's data is what later marks the item for routing and for UpdateMenu.
QAction* CMainFrame::MenuAction(QMenu* menu, int id, const char* textOverride)
{
    const SCommand* command = FindCommand(id);
    if (!command)
        return nullptr;
    QAction* action = menu->addAction(MenuText(*command, textOverride));
    action->setData(id);
    action->setStatusTip(QString::fromStdString(CommandPrompt(*command)));
    if (command->icon != kNoIcon)
        action->setIcon(m_actions.at(id)->icon());
    return action;
}

void CMainFrame::FillMenu(QMenu* menu, std::span<const SMenuItem> items)
{
    for (const SMenuItem& item : items)
    {
        switch (item.id)
        {
        case menuSeparator:
            menu->addSeparator();
            break;
        case menuRecentFiles:
        {
            const auto& files = m_app.RecentFiles().Files();
            for (size_t i = 0; i < files.size() && i < size_t(kRecentFileCount); ++i)
            {
                // Numbering is base 16, so the tenth file gets "&a". The list is capped at
                // kRecentFileCount, and each entry's id is ID_FILE_MRU_FIRST plus its position.
                QAction* action =
                    menu->addAction(QStringLiteral("&%1 %2").arg(i + 1, 0, 16).arg(QString::fromStdString(files[i])));
                action->setData(ID_FILE_MRU_FIRST + int(i));
                action->setStatusTip(QStringLiteral("Open this document"));
            }
            // With no recent files, a disabled placeholder keeps the spot visible.
            if (files.empty())
            {
                QAction* action = menu->addAction(QStringLiteral("Recent File"));
                action->setEnabled(false);
            }
            break;
        }
        case menuWindowList:
        {
            int number = 1;
            for (QMdiSubWindow* window : m_mdi->subWindowList(QMdiArea::CreationOrder))
            {
                QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(window->windowTitle()));
                action->setCheckable(true);
                action->setChecked(window == m_mdi->activeSubWindow());
                // Window-list items carry no data, so the routing loop below skips them and they
                // only activate their window.
                connect(action, &QAction::triggered, this, [this, window] { m_mdi->setActiveSubWindow(window); });
            }
            break;
        }
        default:
            MenuAction(menu, item.id, item.text);
            break;
        }
    }
    // Every item with an id in its data, including recent files, is routed through ExecuteCommand.
    for (QAction* action : menu->actions())
        if (action->data().isValid())
        {
            const int id = action->data().toInt();
            connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        }
}

void CMainFrame::UpdateMenu(QMenu* menu)
{
    for (QAction* action : menu->actions())
    {
        if (!action->data().isValid())
            continue;
        const int id = action->data().toInt();
        const SCommandState state = QueryCommand(id);
        action->setEnabled(state.enabled);
        if (state.checked)
        {
            action->setCheckable(true);
            action->setChecked(*state.checked);
        }
        if (state.text)
        {
            // A replacement text from the command chain keeps the shortcut part that follows the
            // tab.
            const QString keys = action->text().section('\t', 1);
            action->setText(QString::fromStdString(*state.text) + (keys.isEmpty() ? QString() : '\t' + keys));
        }
    }
}

// Items are enabled from the chain only when `route` is set; otherwise they stay enabled.
// menuChooser, when set, replaces showing the menu. A dismissed menu gives 0, and the chosen id
// still passes ExecuteCommand's enabled check.
int CMainFrame::PopupContextMenu(ContextMenu which, const QPoint& globalPosition, bool route)
{
    QMenu menu(this);
    for (const SMenuItem& item : ContextMenuItems(which))
    {
        if (item.id == menuSeparator)
            menu.addSeparator();
        else if (QAction* action = MenuAction(&menu, item.id, item.text); action && route)
        {
            const SCommandState state = QueryCommand(item.id);
            action->setEnabled(state.enabled);
        }
    }
    int id = 0;
    if (menuChooser)
        id = menuChooser(which);
    else if (QAction* chosen = menu.exec(globalPosition))
        id = chosen->data().toInt();
    if (route && id != 0)
        ExecuteCommand(id);
    return id;
}

// ---- routing

SCommandState CMainFrame::QueryCommand(int id)
{
    // The order of asking is active view, child frame, main window, then application, and the
    // first to claim the id decides. If nobody claims it, a default-constructed state is returned,
    // reported elsewhere as disabled.
    SCommandState state;
    if (CChildFrame* child = ActiveChild())
    {
        if (ICommandTarget* view = child->ActiveView(); view && view->OnUpdateCommand(id, state))
            return state;
        if (child->OnUpdateCommand(id, state))
            return state;
    }
    if (OnUpdateCommand(id, state) || m_app.OnUpdateCommand(id, state))
        return state;
    return SCommandState{};
}

bool CMainFrame::ExecuteCommand(int id)
{
    // Keys and stale menu items cannot run a command that is disabled right now.
    if (!QueryCommand(id).enabled)
        return false;
    bool handled = false;
    if (CChildFrame* child = ActiveChild())
    {
        ICommandTarget* view = child->ActiveView();
        // The first handler to return true stops the chain, in the same order QueryCommand uses.
        handled = (view && view->OnCommand(id)) || child->OnCommand(id);
    }
    handled = handled || OnCommand(id) || m_app.OnCommand(id);
    // The UI is refreshed straight away so the effects of the command show without waiting for the
    // timer.
    UpdateCommandUi();
    return handled;
}

QAction* CMainFrame::Action(int id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void CMainFrame::UpdateCommandUi()
{
    for (auto& [id, action] : m_actions)
    {
        const SCommandState state = QueryCommand(id);
        action->setEnabled(state.enabled);
        if (state.checked)
        {
            action->setCheckable(true);
            action->setChecked(*state.checked);
        }
    }
    for (CChildFrame* child : Children())
        child->UpdateTitle();
    UpdateProgress();
}

QLabel* CMainFrame::Indicator(const char* text) const
{
    // An unknown name gives null; UpdateProgress calls this only with names in the table.
    for (size_t i = 0; i < std::size(kIndicators); ++i)
        if (std::string_view(kIndicators[i]) == text)
            return m_indicators[i];
    return nullptr;
}

// A child's pane text takes the pane's place ahead of the progress bar. The bar appears only while
// a project document is scanning; otherwise it is hidden and reset to 0.
void CMainFrame::UpdateProgress()
{
    CChildFrame* child = ActiveChild();
    Indicator("OVR")->setEnabled(m_app.Overwrite());
    Indicator("READ")->setEnabled(child && child->UpdateReadOnly());
    const auto text = child ? child->ProgressPaneText() : std::nullopt;
    m_paneText->setVisible(text.has_value());
    if (text)
    {
        m_paneText->setText(QString::fromStdString(*text));
        m_progress->hide();
        return;
    }
    auto* frame = dynamic_cast<CProjectFrame*>(child);
    CProjectDoc* document = frame ? &frame->ProjectDoc() : nullptr;
    if (document && document->IsScanning())
    {
        m_progress->setValue(ScanProgressPercent(document->FilesScanned(), document->ItemsToScan()));
        m_progress->show();
        return;
    }
    m_progress->hide();
    m_progress->setValue(0);
}

bool CMainFrame::OnCommand(int id)
{
    switch (id)
    {
    case ID_VIEW_TOOLBAR:
        m_toolBar->setVisible(!m_toolBar->isVisible());
        return true;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        return true;
    case ID_WINDOW_CASCADE:
        m_mdi->cascadeSubWindows();
        return true;
    case ID_WINDOW_TILE_HORZ:
        m_mdi->tileSubWindows();
        return true;
    case ID_WINDOW_ARRANGE:
        // Minimised windows line up along the bottom edge.
        for (QMdiSubWindow* window : m_mdi->subWindowList())
            if (window->isMinimized())
                window->showMinimized();
        m_mdi->update();
        return true;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        if (CChildFrame* child = ActiveChild())
            child->NextPane(id == ID_NEXT_PANE);
        return true;
    case ID_APP_ABOUT:
        QMessageBox::about(this, QStringLiteral("About Orvane"),
                           QString::fromStdString(UiText(idsUiAbout)).replace(QLatin1String("\r\n"), "\n"));
        return true;
    case ID_APP_EXIT:
        close();
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnUpdateCommand(int id, SCommandState& state)
{
    switch (id)
    {
    case ID_VIEW_TOOLBAR:
        state.enabled = true;
        state.checked = m_toolBar->isVisible();
        return true;
    case ID_VIEW_STATUS_BAR:
        state.enabled = true;
        state.checked = statusBar()->isVisible();
        return true;
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_ARRANGE:
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        // The window and pane commands are enabled only while a document window is active.
        state.enabled = ActiveChild() != nullptr;
        return true;
    case ID_APP_ABOUT:
    case ID_APP_EXIT:
        state.enabled = true;
        return true;
    default:
        return false;
    }
}

// Only the registered file-changed message is handled. It passes on whether the main window is
// active.
void CMainFrame::OnUiMessage(unsigned message, uintptr_t, intptr_t)
{
    if (message == m_fileChangedMessage)
        m_app.App().OnFileChangedMessage(isActiveWindow());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The application can veto the close before any window is touched.
    if (!m_app.App().CanShutDown())
    {
        event->ignore();
        return;
    }
    // Children close in creation order, and the first refusal cancels the whole close. Windows
    // already closed stay closed.
    for (CChildFrame* child : Children())
        if (!child->close())
        {
            event->ignore();
            return;
        }
    event->accept();
}

bool CMainFrame::event(QEvent* event)
{
    // Activation changes of the main window are reported to the application before the default
    // handling runs.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        m_app.App().OnActivateApp(event->type() == QEvent::WindowActivate);
    return QMainWindow::event(event);
}

} // namespace orv::ui
