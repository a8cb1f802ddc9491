// The token list.
#include "app/ui/TokenView.h"

#include "app/ui/CommandIds.h"
#include "app/ui/GuiApp.h"
#include "app/ui/GuiReports.h"
#include "app/ui/MainFrame.h"
#include "app/ui/QtClipboard.h"
#include "app/ui/TokenModel.h"
#include "app/ui/TokenPropertiesSheet.h"
#include "automation/AutomationObjects.h"
#include "documents/ClipboardPayload.h"
#include "documents/TokenDoc.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>

namespace orv::ui
{
namespace
{

// Starting width of each column in pixels. RestoreLayout, called after these are set, can replace
// them with a saved layout.
constexpr int kWidths[tokenColumnCount] = {150, 250, 90, 120, 250};

QString TokensMimeType()
{
    // The MIME type of a token-list payload. Drag enter and drag move accept only data that
    // carries it.
    return MimeTypeOf(PayloadFormat(CToken::Class.name, payloadList));
}

} // namespace

CTokenView::CTokenView(CMainFrame& mainFrame, CTokenDoc& document, QWidget* parent)
    : CAdvListView("TokenViewColumnLayout", parent), m_mainFrame(mainFrame), m_document(document),
      m_model(new CTokenModel(document, this))
{
    setModel(m_model);
    for (int column = 0; column < tokenColumnCount; ++column)
        header()->resizeSection(column, kWidths[column]);
    // Runs after the default widths, so a saved layout takes precedence over them.
    RestoreLayout();
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    if (CGuiApp* app = CGuiApp::Current())
        setFont(app->Font(fontTokens));
    // Registers for OnUpdate notifications; the destructor unregisters the view.
    m_document.AddView(*this);
    // Activating a token shows its properties; the "<new token>" row makes one.
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        m_mainFrame.ExecuteCommand(m_model->IsNewTokenRow(index.row()) ? ID_EDIT_INSERT : ID_EDIT_PROPERTIES);
    });
}

CTokenView::~CTokenView()
{
    m_document.RemoveView(*this);
}

std::vector<std::shared_ptr<CToken>> CTokenView::SelectedTokens() const
{
    std::vector<std::shared_ptr<CToken>> tokens;
    // Stops one short of rowCount, so the new-token row is never returned even when selected.
    // Tokens come back in row order.
    for (int row = 0; row < m_model->rowCount() - 1; ++row)
        if (selectionModel()->isRowSelected(row, {}))
            tokens.push_back(m_model->Token(row));
    return tokens;
}

size_t CTokenView::InsertionPosition() const
{
    // Returns the first selected row, which may be the new-token row and so means the end. If rows
    // 2 and 5 are selected, the result is 2. With no selection, the end of the list is used.
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (selectionModel()->isRowSelected(row, {}))
            return size_t(row);
    return m_document.Tokens().size();
}

void CTokenView::InsertAndSelect(size_t position, const std::vector<std::shared_ptr<CToken>>& tokens)
{
    if (tokens.empty())
        return;
    // The rows are looked up only after the document insert, and any token the model does not show
    // is skipped.
    m_document.InsertTokens(position, tokens);
    clearSelection();
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        const int row = m_model->RowOf(tokens[i].get());
        if (row < 0)
            continue;
        const QModelIndex index = m_model->index(row, 0);
        const auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
        // The first token becomes the current index and the others join the selection. For
        // example, 3 tokens inserted at position 2 select rows 2 to 4, with row 2 current.
        if (i == 0)
            selectionModel()->setCurrentIndex(index, flags);
        else
            selectionModel()->select(index, flags);
    }
}

void CTokenView::OnUpdate(IDocumentView*, int hint, const void* object)
{
    // object is cast to a CToken for every hint, but only the three token hints pass it on.
    const auto* token = static_cast<const CToken*>(object);
    switch (hint)
    {
    case hintTokenInserted:
        m_model->TokenInserted(token);
        break;
    case hintTokenRemoving:
        m_model->TokenRemoving(token);
        break;
    case hintTokenChanged:
        m_model->TokenChanged(token);
        break;
    // TokenSet properties do not touch any row, so nothing is redone.
    case hintTokenSetProperties:
        break;
    case hintFontsChanged:
        if (CGuiApp* app = CGuiApp::Current())
            setFont(app->Font(fontTokens));
        break;
    default:
        // Any other hint rebuilds all rows from the document.
        m_model->Reset();
        break;
    }
}

bool CTokenView::OnCommand(int id)
{
    CQtClipboard clipboard;
    switch (id)
    {
    case ID_EDIT_COPY:
        CopyToClipboard(clipboard, SelectedTokens());
        return true;
    case ID_VIEW_REPORT:
        if (CGuiApp* app = CGuiApp::Current())
            app->Reports().Report(WrapTokenSelection(SelectedTokens()), false);
        return true;
    case ID_EDIT_CUT:
        // Cut copies first, then removes the same selection, read again.
        CopyToClipboard(clipboard, SelectedTokens());
        m_document.RemoveTokens(SelectedTokens());
        return true;
    case ID_EDIT_DELETE:
        // The count goes to ConfirmDelete, and the same list is removed only if it agrees.
        if (const auto tokens = SelectedTokens(); CTokenDoc::ConfirmDelete(tokens.size()))
            m_document.RemoveTokens(tokens);
        return true;
    case ID_EDIT_PASTE:
        InsertAndSelect(InsertionPosition(), PasteFromClipboard<CToken>(clipboard));
        return true;
    case ID_EDIT_SELECT_ALL:
        selectAll();
        return true;
    case ID_EDIT_INSERT:
        NewToken();
        return true;
    case ID_EDIT_PROPERTIES:
        // Only the first selected token is edited. EditToken hands the sheet a CToken to edit
        // through the lambda.
        if (const auto tokens = SelectedTokens(); !tokens.empty())
            m_document.EditToken(tokens.front(),
                                 [this](CToken& copy) { return CTokenPropertiesSheet::Edit(this, copy); });
        return true;
    default:
        return false;
    }
}

void CTokenView::NewToken()
{
    // The position is taken before the sheet opens, so the new token lands where the selection was
    // when Insert was chosen.
    const size_t position = InsertionPosition();
    auto token = std::make_shared<CToken>();
    // Cancelling the sheet discards the new token, so the document never sees it.
    if (CTokenPropertiesSheet::Edit(this, *token))
        InsertAndSelect(position, {token});
}

bool CTokenView::OnUpdateCommand(int id, SCommandState& state)
{
    switch (id)
    {
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_DELETE:
        state.enabled = !SelectedTokens().empty();
        return true;
    case ID_EDIT_PASTE:
        // Paste is enabled only when the clipboard holds a token list in the format that
        // CopyToClipboard writes.
        state.enabled = CQtClipboard().GetData(PayloadFormat(CToken::Class.name, payloadList)).has_value();
        return true;
    case ID_EDIT_SELECT_ALL:
        state.enabled = true;
        return true;
    case ID_EDIT_INSERT:
        state.enabled = true;
        return true;
    case ID_EDIT_PROPERTIES:
        state.enabled = !SelectedTokens().empty();
        return true;
    case ID_VIEW_REPORT:
        state.enabled = !SelectedTokens().empty();
        return true;
    default:
        return false;
    }
}

void CTokenView::contextMenuEvent(QContextMenuEvent* event)
{
    m_mainFrame.PopupContextMenu(contextTokenView, event->globalPos());
}

void CTokenView::startDrag(Qt::DropActions)
{
    const auto tokens = SelectedTokens();
    if (tokens.empty())
        return;
    auto* mime = new QMimeData;
    // Writes the tokens into the drag's MIME data through the same clipboard interface that Copy
    // uses.
    CQtClipboard payload(mime);
    CopyToClipboard(payload, tokens);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Move is the default action. When the drag ends as a move, the dragged tokens are removed. On
    // a drop into this same view, dropEvent has already inserted the copies, so moving within the
    // list is an insert followed by this removal.
    if (drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction) == Qt::MoveAction)
        m_document.RemoveTokens(tokens);
}

void CTokenView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(TokensMimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CTokenView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class runs first; its verdict is then replaced. The drag is accepted only over an
    // existing row, the new-token row included, and only with token data.
    CAdvListView::dragMoveEvent(event);
    if (event->mimeData()->hasFormat(TokensMimeType()) && indexAt(event->position().toPoint()).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CTokenView::dropEvent(QDropEvent* event)
{
    // A drop into the empty space below the rows is refused. A drop on the new-token row inserts
    // at the end, since that row's number equals the token count.
    const QModelIndex target = indexAt(event->position().toPoint());
    if (!target.isValid())
    {
        event->ignore();
        return;
    }
    // Reads the dropped tokens through the same clipboard interface that Paste uses.
    CQtClipboard payload(const_cast<QMimeData*>(event->mimeData()));
    InsertAndSelect(size_t(target.row()), PasteFromClipboard<CToken>(payload));
    // A drop from this view reports a move, so startDrag removes the originals. Drops from other
    // sources keep their proposed action.
    event->setDropAction(event->source() == this ? Qt::MoveAction : event->proposedAction());
    event->accept();
}

} // namespace orv::ui
