// The source window's results pane.
#include "app/ui/SourceResultsView.h"

#include "app/SourceFileDoc.h"
#include "app/ui/CommandIds.h"

namespace orv::ui
{

CSourceResultsView::CSourceResultsView(CMainFrame& mainFrame, CSourceFileDoc& document, QWidget* parent)
    : CResultsListView("SourceResultsViewColumnLayout", contextSourceResults, mainFrame, parent), m_document(document)
{
    // Registration lets OnUpdate receive the document's hints; the destructor unregisters.
    m_document.AddView(*this);
}

CSourceResultsView::~CSourceResultsView()
{
    m_document.RemoveView(*this);
}

// m_filled records that the list has been loaded, so loading waits until the pane is shown or a
// result must be shown.
void CSourceResultsView::Refill()
{
    m_model->SetList(m_document.Results());
    m_filled = true;
}

void CSourceResultsView::showEvent(QShowEvent* event)
{
    // The first show loads the list; later shows reuse it.
    if (!m_filled)
        Refill();
    CResultsListView::showEvent(event);
}

void CSourceResultsView::OnUpdate(IDocumentView*, int hint, const void*)
{
    // Refill reloads the list and Refresh only redraws the texts. Remove empties the list without
    // clearing m_filled, and Fonts takes the current font.
    switch (hint)
    {
    case hintSourceRefillResults:
        Refill();
        break;
    case hintSourceRefreshResults:
        m_model->RefreshTexts();
        break;
    case hintSourceRemoveResults:
        m_model->SetList(nullptr);
        break;
    case hintSourceFonts:
        TakeFont();
        break;
    default:
        break;
    }
}

void CSourceResultsView::ShowResult(const CResult* result)
{
    if (!m_filled)
        Refill();
    const int row = m_model->RowOf(result);
    // A negative row means the result is not in the list, and nothing changes.
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, 0);
    // ClearAndSelect leaves this row as the only selection, so the editor range below covers this
    // result alone.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    GotoSelectedResults();
}

void CSourceResultsView::GotoSelectedResults()
{
    // Gathers the results of every selected row. Nothing happens when RangeCovering finds no range
    // or no callback is set.
    std::vector<const CResult*> selected;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selected.push_back(m_model->Row(index.row()).result);
    if (const auto range = m_document.RangeCovering(selected); range && selectInEditor)
        selectInEditor(*range);
}

bool CSourceResultsView::OnCommand(int id)
{
    switch (id)
    {
    case ID_GOTO_RESULT:
        GotoSelectedResults();
        return true;
    case ID_NEXT_MATCH:
    case ID_PREV_MATCH:
        // If no row moved, the editor is left alone, but the command still counts as handled.
        if (SelectNextRow(id == ID_NEXT_MATCH))
            GotoSelectedResults();
        return true;
    default:
        return CResultsListView::OnCommand(id);
    }
}

bool CSourceResultsView::OnUpdateCommand(int id, SCommandState& state)
{
    if (id != ID_GOTO_RESULT)
        return CResultsListView::OnUpdateCommand(id, state);
    // Go To is enabled only while some row is selected.
    state.enabled = selectionModel()->hasSelection();
    return true;
}

} // namespace orv::ui
