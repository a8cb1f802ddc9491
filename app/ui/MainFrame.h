// CMainFrame: the main window - the MDI area, the menus that switch with the
// active document window, the toolbar, the status bar with the scan progress,
// and the routing of every command.
#pragma once

#include "app/RegisteredMessage.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/MenuTable.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QToolBar;

namespace orv::ui
{

class CChildFrame;
class CGuiApp;

// (files done × 100) ÷ (files to do); 0 when there is nothing to do.
[[nodiscard]] int ScanProgressPercent(size_t done, size_t toDo);

class CMainFrame : public QMainWindow, public ICommandTarget, public IUiMessageTarget
{
    Q_OBJECT
public:
    explicit CMainFrame(CGuiApp& app);
    ~CMainFrame() override;

    [[nodiscard]] QMdiArea* MdiArea() const { return m_mdi; }
    [[nodiscard]] CChildFrame* ActiveChild() const;
    [[nodiscard]] std::vector<CChildFrame*> Children() const;
    // Adds a document window, shown and active unless `hidden` (a window the
    // ScanSet wizard fills stays out of sight until it finishes).
    void AddChild(CChildFrame* child, bool hidden = false);
    void ShowChild(CChildFrame* child);

    // The chain's answer for a command; disabled when nobody owns it.
    [[nodiscard]] SCommandState QueryCommand(int id);
    // Routes the command when it is enabled; true when someone handled it.
    bool ExecuteCommand(int id);
    // The idle update: actions, titles, the progress bar.
    void UpdateCommandUi();
    // The keyed and toolbar action of a command.
    [[nodiscard]] QAction* Action(int id) const;
    [[nodiscard]] int MenuResource() const { return m_menuResource; }
    // A pop-up menu of the context menu table, routed like the menu bar.
    // Returns the chosen command, 0 for none.
    int PopupContextMenu(ContextMenu menu, const QPoint& globalPosition, bool route = true);
    [[nodiscard]] QProgressBar* ProgressBar() const { return m_progress; }
    [[nodiscard]] QLabel* ProgressPaneText() const { return m_paneText; }
    // The status bar's key-state panes ("CAP", "NUM", "OVR", "READ"); lit when enabled.
    [[nodiscard]] QLabel* Indicator(const char* text) const;
    // Tests answer pop-up menus here instead of showing them.
    std::function<int(ContextMenu)> menuChooser;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;
    void OnUiMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateActions();
    void CreateToolBar();
    void CreateStatusBar();
    void BuildMenuBar(int resource);
    void FillMenu(QMenu* menu, std::span<const SMenuItem> items);
    QAction* MenuAction(QMenu* menu, int id, const char* textOverride);
    void UpdateMenu(QMenu* menu);
    void OnSubWindowActivated(QMdiSubWindow* window);
    void UpdateProgress();

    CGuiApp& m_app;
    QMdiArea* m_mdi;
    QToolBar* m_toolBar = nullptr;
    QWidget* m_progressPane = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_paneText = nullptr; // what a window shows in the progress pane instead
    std::vector<QLabel*> m_indicators;
    std::map<int, QAction*> m_actions;
    int m_menuResource = 0;
    unsigned m_fileChangedMessage;
};

} // namespace orv::ui
