// The source window's results pane.
#include "app/ui/SourceResultsView.h"

#include "app/SourceFileDoc.h"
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

CSourceResultsView::CSourceResultsView(CMainFrame& mainFrame, CSourceFileDoc& document, QWidget* parent)
    : CAdvListView("SourceResultsViewColumnLayout", parent), m_mainFrame(mainFrame), m_document(document),
      m_model(new CResultsModel(this))
{
    setModel(m_model);
    for (int column = 0; column < resultsColumnCount; ++column)
        header()->resizeSection(column, kResultsColumnWidths[column]);
    RestoreLayout();
    if (CGuiApp* app = CGuiApp::Current())
        setFont(app->Font(fontResults));
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { m_mainFrame.ExecuteCommand(ID_GOTO_RESULT); });
    m_document.AddView(*this);
}

CSourceResultsView::~CSourceResultsView()
{
    m_document.RemoveView(*this);
}

void CSourceResultsView::Refill()
{
    m_model->SetList(m_document.Results());
    m_filled = true;
}

void CSourceResultsView::showEvent(QShowEvent* event)
{
    if (!m_filled)
        Refill();
    CAdvListView::showEvent(event);
}

void CSourceResultsView::OnUpdate(IDocumentView*, int hint, const void*)
{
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
        if (CGuiApp* app = CGuiApp::Current())
            setFont(app->Font(fontResults));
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
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    GotoSelectedResults();
}

void CSourceResultsView::GotoSelectedResults()
{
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
        if (SelectNextRow(id == ID_NEXT_MATCH))
            GotoSelectedResults();
        return true;
    case ID_EDIT_SELECT_ALL:
        selectAll();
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

bool CSourceResultsView::OnUpdateCommand(int id, SCommandState& state)
{
    switch (id)
    {
    case ID_NEXT_MATCH:
    case ID_PREV_MATCH:
    case ID_EDIT_SELECT_ALL:
        state.enabled = true;
        return true;
    case ID_GOTO_RESULT:
    case ID_EDIT_PROPERTIES:
    case ID_VIEW_REPORT:
        state.enabled = selectionModel()->hasSelection();
        return true;
    default:
        return false;
    }
}

void CSourceResultsView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier)
    {
        m_mainFrame.ExecuteCommand(ID_GOTO_RESULT);
        return;
    }
    CAdvListView::keyPressEvent(event);
}

void CSourceResultsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_mainFrame.PopupContextMenu(contextSourceResults, event->globalPos());
}

} // namespace orv::ui
