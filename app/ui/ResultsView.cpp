// The ScanSet window's results list: Goto Result Location through its owner.
#include "app/ui/ResultsView.h"

#include "app/ui/CommandIds.h"

namespace orv::ui
{

CResultsView::CResultsView(CMainFrame& mainFrame, QWidget* parent)
    : CResultsListView("ResultsViewColumnLayout", contextScanSetResults, mainFrame, parent)
{
}

bool CResultsView::OnCommand(int id)
{
    // Every other command goes to the shared list behaviour.
    if (id != ID_GOTO_RESULT)
        return CResultsListView::OnCommand(id);
    // Only the first selected row is used; with no selection or no handler nothing happens, yet
    // the command still counts as handled.
    if (const auto rows = selectionModel()->selectedRows(); !rows.isEmpty() && onGotoResult)
        onGotoResult(m_model->Row(rows.front().row()));
    return true;
}

bool CResultsView::OnUpdateCommand(int id, SCommandState& state)
{
    if (id != ID_GOTO_RESULT)
        return CResultsListView::OnUpdateCommand(id, state);
    // Enabled under the same conditions OnCommand needs to act.
    state.enabled = selectionModel()->hasSelection() && onGotoResult;
    return true;
}

} // namespace orv::ui
