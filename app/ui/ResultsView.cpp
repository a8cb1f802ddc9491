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

#include <algorithm>
#include <unordered_map>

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

std::vector<std::shared_ptr<CResult>> CResultsView::SelectedResults() const
{
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    // Rows show each list's results in list order: each search goes on from
    // where the previous one of the same list stopped.
    std::unordered_map<const CResults*, size_t> next;
    std::vector<std::shared_ptr<CResult>> results;
    for (const QModelIndex& index : rows)
    {
        const CResultsModel::SRow& row = m_model->Row(index.row());
        const auto& items = row.list->Items();
        size_t& from = next[row.list];
        auto found = std::find(items.begin() + std::min(from, items.size()), items.end(), row.result);
        if (found == items.end())
            found = std::find(items.begin(), items.end(), row.result);
        if (found == items.end())
            continue;
        from = size_t(found - items.begin()) + 1;
        results.push_back(row.list->Item(from - 1));
    }
    return results;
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
            app->Reports().Report(WrapResultSelection(SelectedResults()), false);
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
