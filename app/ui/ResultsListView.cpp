// The commands and keys that every results list shares.
#include "app/ui/ResultsListView.h"

#include "app/ui/CommandIds.h"
#include "app/ui/GuiApp.h"
#include "app/ui/GuiReports.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ResultInfoDialog.h"
#include "automation/AutomationObjects.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>

namespace orv::ui
{

// Gives every results list its model, column widths, saved layout and results font, and handles
// the commands the lists share. Going to a result is not handled here: double-click and plain
// Enter send ID_GOTO_RESULT to the main frame. Properties opens the information dialog for the
// first row in the selection model's list, View Report builds a report of the selected results,
// and the context menu is the one given at construction.
CResultsListView::CResultsListView(std::string layoutName, ContextMenu contextMenu, CMainFrame& mainFrame,
                                   QWidget* parent)
    : CAdvListView(std::move(layoutName), parent), m_mainFrame(mainFrame), m_model(new CResultsModel(this)),
      m_contextMenu(contextMenu)
{
    setModel(m_model);
    for (int column = 0; column < resultsColumnCount; ++column)
        header()->resizeSection(column, kResultsColumnWidths[column]);
    RestoreLayout();
    TakeFont();
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { m_mainFrame.ExecuteCommand(ID_GOTO_RESULT); });
}

void CResultsListView::TakeFont()
{
    // Without a current application, the list keeps its existing font.
    if (CGuiApp* app = CGuiApp::Current())
        setFont(app->Font(fontResults));
}

bool CResultsListView::OnCommand(int id)
{
    switch (id)
    {
    case ID_NEXT_MATCH:
    case ID_PREV_MATCH:
        // One case serves both directions: true moves to the next row, false to the previous one.
        SelectNextRow(id == ID_NEXT_MATCH);
        return true;
    case ID_EDIT_SELECT_ALL:
        selectAll();
        return true;
    case ID_EDIT_PROPERTIES:
        // With nothing selected, Properties does nothing, but the command still counts as handled.
        if (const auto rows = selectionModel()->selectedRows(); !rows.isEmpty())
            CResultInfoDialog::Show(this, *m_model->Row(rows.front().row()).result);
        return true;
    case ID_VIEW_REPORT:
        if (CGuiApp* app = CGuiApp::Current())
            app->Reports().Report(WrapResultSelection(m_model->ResultsAt(selectionModel()->selectedRows())), false);
        return true;
    default:
        return false;
    }
}

bool CResultsListView::OnUpdateCommand(int id, SCommandState& state)
{
    switch (id)
    {
    case ID_NEXT_MATCH:
    case ID_PREV_MATCH:
    case ID_EDIT_SELECT_ALL:
        state.enabled = true;
        return true;
    case ID_EDIT_PROPERTIES:
    case ID_VIEW_REPORT:
        // Properties and View Report need a selection; the navigation and Select All commands are
        // always enabled.
        state.enabled = selectionModel()->hasSelection();
        return true;
    default:
        return false;
    }
}

void CResultsListView::keyPressEvent(QKeyEvent* event)
{
    // Only plain Enter goes to the result; with any modifier held, the key goes to the base list.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier)
    {
        m_mainFrame.ExecuteCommand(ID_GOTO_RESULT);
        return;
    }
    CAdvListView::keyPressEvent(event);
}

void CResultsListView::contextMenuEvent(QContextMenuEvent* event)
{
    // The whole menu is handed to the main frame at the event's screen position, and the base
    // class's handling is not run.
    m_mainFrame.PopupContextMenu(m_contextMenu, event->globalPos());
}

} // namespace orv::ui
