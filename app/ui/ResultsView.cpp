// The results list: selection commands and the column layout.
#include "app/ui/ResultsView.h"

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
CResultsView::CResultsView(CMainFrame& mainFrame, QWidget* parent)
    : CAdvListView("ResultsViewColumnLayout", parent), m_mainFrame(mainFrame), m_model(new CResultsModel(this))
{
    setModel(m_model);
    for (int column = 0; column < resultsColumnCount; ++column)
        header()->resizeSection(column, kResultsColumnWidths[column]);
    RestoreLayout();
    if (CGuiApp* app = CGuiApp::Current())
        setFont(app->Font(fontResults));
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { m_mainFrame.ExecuteCommand(ID_GOTO_RESULT); });
}

bool CResultsView::OnCommand(int id)
{
    switch (id)
    {
    case ID_NEXT_MATCH:
    case ID_PREV_MATCH:
        SelectNextRow(id == ID_NEXT_MATCH);
        return true;
    case ID_EDIT_SELECT_ALL:
        selectAll();
        return true;
    case ID_GOTO_RESULT:
        if (const auto rows = selectionModel()->selectedRows(); !rows.isEmpty() && onGotoResult)
            onGotoResult(m_model->Row(rows.front().row()));
        return true;
    case ID_EDIT_PROPERTIES:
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

bool CResultsView::OnUpdateCommand(int id, SCommandState& state)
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
        state.enabled = selectionModel()->hasSelection();
        return true;
    case ID_GOTO_RESULT:
        state.enabled = selectionModel()->hasSelection() && onGotoResult;
        return true;
    default:
        return false;
    }
}

void CResultsView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    {
        if (event->modifiers() == Qt::NoModifier)
        {
            m_mainFrame.ExecuteCommand(ID_GOTO_RESULT);
            return;
        }
    }
    CAdvListView::keyPressEvent(event);
}

void CResultsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_mainFrame.PopupContextMenu(contextScanSetResults, event->globalPos());
}

} // namespace orv::ui
