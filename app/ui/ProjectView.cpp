// The ScanSet tree: nodes follow the document's hints; commands on the selection.
#include "app/ui/ProjectView.h"

#include "app/ui/CommandIds.h"
#include "app/ui/ComponentUiDialog.h"
#include "app/ui/GuiApp.h"
#include "app/ui/GuiReports.h"
#include "app/ui/Icons.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ProjectFrame.h"
#include "app/ui/QtClipboard.h"
#include "app/ui/ResultsView.h"
#include "app/ui/ScanSetPropertiesSheet.h"
#include "app/ui/SourceFileFrame.h"
#include "app/ui/UiStrings.h"
#include "automation/AutomationObjects.h"
#include "documents/ProjectDoc.h"
#include "documents/ScanItem.h"
#include "platform/Exceptions.h"
#include "platform/Prompt.h"
#include "scan/ScanEngine.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace orv::ui
{
namespace
{

// Each node stores its CScanItem as a raw pointer in this role. The node does not own the item;
// m_nodes maps the other way.
constexpr int kItemRole = Qt::UserRole;
// A drag carries "view item button" under this type. The two pointers identify the source view and
// the item, and the button is 1 for a right-button drag.
const QString kDragSourceType = QStringLiteral("application/x-orvane-scan-item-source");

// This format is used both to check the clipboard for a pasteable item and to recognise item
// drags.
std::string ScanItemFormat()
{
    return PayloadFormat(CScanItem::Class.name, payloadSingle);
}

// A null item, as for the root or an empty selection, counts as not top level.
bool IsTopLevelNode(const CScanItem* item)
{
    return item && item->IsTopLevel();
}

} // namespace

// Single selection only, with drag and drop in both directions. The view registers with the
// document here and unregisters in the destructor.
CProjectView::CProjectView(CProjectFrame& frame, CProjectDoc& document, QWidget* parent)
    : QTreeWidget(parent), m_frame(frame), m_document(document)
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setUniformRowHeights(true);
    if (CGuiApp* app = CGuiApp::Current())
        setFont(app->Font(fontScanSetTree));
    m_document.AddView(*this);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (onSelectionChanged)
            onSelectionChanged();
    });
    // A double-click runs ID_GOTO_RESULT through the main frame, the same route as pressing Enter.
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this] { m_frame.App().MainFrame().ExecuteCommand(ID_GOTO_RESULT); });
    Rebuild();
}

CProjectView::~CProjectView()
{
    m_document.RemoveView(*this);
}

// ---- nodes

CScanItem* CProjectView::ItemOf(const QTreeWidgetItem* node) const
{
    // The root node stores no data; reading an empty QVariant as quintptr gives 0, so the root
    // maps to nullptr.
    return node ? reinterpret_cast<CScanItem*>(node->data(0, kItemRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* CProjectView::NodeOf(const CScanItem* item) const
{
    // A null item stands for the root. An item without a node gives null.
    if (!item)
        return m_root;
    const auto found = m_nodes.find(item);
    return found == m_nodes.end() ? nullptr : found->second;
}

// This rebuilds the whole tree from the document. m_nodes is cleared together with the nodes so
// that no entry points to a deleted node.
void CProjectView::Rebuild()
{
    const bool hadSelection = !selectedItems().isEmpty();
    clear();
    m_nodes.clear();
    m_root = new QTreeWidgetItem(this);
    m_root->setIcon(0, ScanSetIcon());
    // The root is never dragged; only top-level items are.
    m_root->setFlags(m_root->flags() & ~Qt::ItemIsDragEnabled);
    int index = 0;
    for (const auto& item : m_document.Items())
        AddNode(m_root, index++, item);
    RefreshRoot();
    m_root->setExpanded(true);
    // The root becomes the current item whenever nothing is selected after the rebuild.
    if (!hadSelection || selectedItems().isEmpty())
        setCurrentItem(m_root);
}

// The node is entered in m_nodes before Refresh(node, true). That Refresh finds zero children,
// compares them with the item's sub-items, and adds those through AddNode, so the whole subtree is
// built here.
QTreeWidgetItem* CProjectView::AddNode(QTreeWidgetItem* parent, int index, const std::shared_ptr<CScanItem>& item)
{
    auto* node = new QTreeWidgetItem;
    node->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item.get())));
    if (!item->IsTopLevel())
        node->setFlags(node->flags() & ~Qt::ItemIsDragEnabled);
    parent->insertChild(index, node);
    m_nodes[item.get()] = node;
    Refresh(node, true);
    return node;
}

// This erases the map entries of a whole subtree, children first, before its nodes are deleted, so
// NodeOf cannot return a deleted node.
void CProjectView::ForgetNodes(QTreeWidgetItem* node)
{
    for (int i = 0; i < node->childCount(); ++i)
        ForgetNodes(node->child(i));
    m_nodes.erase(ItemOf(node));
}

void CProjectView::RemoveNode(const CScanItem* item)
{
    QTreeWidgetItem* node = NodeOf(item);
    // The root and items without a node are left alone.
    if (!node || node == m_root)
        return;
    ForgetNodes(node);
    delete node;
}

void CProjectView::Refresh(QTreeWidgetItem* node, bool children)
{
    CScanItem* item = ItemOf(node);
    if (!item)
        return;
    QString label = QString::fromStdString(item->DisplayName());
    // The label gains the sum of the default counts. For example, counts {2, 0, 5} make 7, which
    // is formatted through idsUiLabelCount.
    if (const auto& results = item->Results())
    {
        size_t count = 0;
        for (size_t level : results->DefaultCounts())
            count += level;
        label += QString::fromStdString(UiFormat(idsUiLabelCount, static_cast<int64_t>(count)));
    }
    node->setText(0, label);
    QFont font = this->font();
    // The active item is shown bold, using a copy of the view's current font.
    font.setBold(item->IsActive());
    node->setFont(0, font);
    node->setIcon(0, ItemIcon(!item->IsFile(), StateOf(*item)));
    if (!children)
        return;
    const auto& subItems = item->SubItems();
    // The children are kept only if they match the sub-items one for one, by pointer, in order.
    // For example, children [A, B] against sub-items [A, C] differ at index 1.
    bool same = node->childCount() == static_cast<int>(subItems.size());
    for (int i = 0; same && i < node->childCount(); ++i)
        same = ItemOf(node->child(i)) == subItems[size_t(i)].get();
    // When the children match, each is refreshed in place together with its own children.
    if (same)
    {
        for (int i = 0; i < node->childCount(); ++i)
            Refresh(node->child(i), true);
        return;
    }
    // On any mismatch, all child nodes are forgotten and deleted, then rebuilt from the sub-items.
    while (node->childCount() > 0)
    {
        QTreeWidgetItem* child = node->child(0);
        ForgetNodes(child);
        delete child;
    }
    int index = 0;
    for (const auto& sub : subItems)
        AddNode(node, index++, sub);
}

void CProjectView::RefreshRoot()
{
    const QString label = QString::fromStdString(m_document.LabelText());
    // The text is set only when it changed.
    if (m_root->text(0) != label)
        m_root->setText(0, label);
}

// ---- selection

std::shared_ptr<CScanItem> CProjectView::SelectedItem() const
{
    const auto selected = selectedItems();
    // Both the root and an empty selection give null here. shared_from_this requires the item to
    // be owned by a shared_ptr.
    CScanItem* item = selected.isEmpty() ? nullptr : ItemOf(selected.front());
    return item ? item->shared_from_this() : nullptr;
}

bool CProjectView::IsRootSelected() const
{
    const auto selected = selectedItems();
    return !selected.isEmpty() && selected.front() == m_root;
}

void CProjectView::Select(const CScanItem* item)
{
    if (QTreeWidgetItem* node = NodeOf(item))
    {
        setCurrentItem(node);
        scrollToItem(node);
    }
}

std::vector<std::shared_ptr<CScanItem>> CProjectView::SelectedResultItems() const
{
    // The root selected gives all top-level items, an item gives just that item, and no selection
    // gives an empty list.
    if (IsRootSelected())
        return m_document.Items();
    if (auto item = SelectedItem())
        return {item};
    return {};
}

bool CProjectView::ShowsResultsOf(const CScanItem& item, bool recursive) const
{
    // With the root selected, every item's results are shown only in recursive mode.
    if (IsRootSelected())
        return recursive || false;
    const auto selected = SelectedItem();
    if (!selected)
        return false;
    if (selected.get() == &item)
        return true;
    if (!recursive)
        return false;
    // In recursive mode, the results of descendants count too. For example, with A selected, an
    // item A/B/C is found by walking C's parents up to A.
    for (auto parent = item.Parent(); parent; parent = parent->Parent())
        if (parent == selected)
            return true;
    return false;
}

size_t CProjectView::IndexOfTopLevel(const CScanItem* item) const
{
    const auto& items = m_document.Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == item)
            return i;
    // When the item is not found, the result is items.size(), which acts as the end position.
    return items.size();
}

// A drop target inside a subtree resolves to its top-level ancestor's index, so the new item goes
// before that ancestor. The root or empty space (a null node) gives the end of the list.
size_t CProjectView::DropPosition(const QTreeWidgetItem* node) const
{
    CScanItem* item = ItemOf(node);
    while (item && !item->IsTopLevel())
        item = item->Parent().get();
    return item ? IndexOfTopLevel(item) : m_document.Items().size();
}

// ---- hints

void CProjectView::OnUpdate(IDocumentView*, int hint, const void* object)
{
    // object is the CScanItem the hint concerns, or null.
    const auto* item = static_cast<const CScanItem*>(object);
    switch (hint)
    {
    case hintItemInserted:
        // The node is placed at the item's index in the document, so the document must already
        // hold the item when this hint arrives.
        AddNode(m_root, static_cast<int>(IndexOfTopLevel(item)), const_cast<CScanItem*>(item)->shared_from_this());
        RefreshRoot();
        break;
    case hintItemRemoved:
        RemoveNode(item);
        RefreshRoot();
        break;
    case hintItemResults:
        // New results change only this node's label and icon, so its children are not refreshed.
        // The frame then appends the results.
        if (QTreeWidgetItem* node = NodeOf(item); node && item)
            Refresh(node, false);
        if (onResults && item)
            onResults(item);
        break;
    case hintItemChanged:
    case hintActiveItemChanged:
    case hintItemPrepared:
    case hintItemFinished:
    case hintItemRescanned:
        if (QTreeWidgetItem* node = NodeOf(item); node && item)
            Refresh(node, hint != hintItemFinished && hint != hintActiveItemChanged);
        // A rescan can change what the results pane should show, so the pane is refilled through
        // the selection callback.
        if (hint == hintItemRescanned && onSelectionChanged)
            onSelectionChanged();
        break;
    case hintScanFinished:
        // Only top-level nodes and the root label are refreshed here, not their descendants.
        for (int i = 0; i < m_root->childCount(); ++i)
            Refresh(m_root->child(i), false);
        RefreshRoot();
        break;
    case hintFontsChanged:
        if (CGuiApp* app = CGuiApp::Current())
            setFont(app->Font(fontScanSetTree));
        m_frame.Results().TakeFont();
        // Refresh copies the view's font into every node, so all levels must be refreshed to take
        // the new font.
        for (int i = 0; i < m_root->childCount(); ++i)
            Refresh(m_root->child(i), true); // the active item's bold face follows the new font
        break;
    default:
        // Any other hint rebuilds the tree and refills the results pane.
        Rebuild();
        if (onSelectionChanged)
            onSelectionChanged();
        break;
    }
}

// ---- commands

void CProjectView::ClearResultsOfSelection()
{
    // Root selected clears every top-level item. Each item's hintItemChanged refreshes its node
    // and children before the pane is refilled.
    for (const auto& item : SelectedResultItems())
    {
        item->ClearResults();
        m_document.UpdateAllViews(nullptr, hintItemChanged, item.get());
    }
    if (onSelectionChanged)
        onSelectionChanged();
}

bool CProjectView::OnCommand(int id)
{
    const auto item = SelectedItem();
    CQtClipboard clipboard;
    switch (id)
    {
    case ID_ITEM_SET_ACTIVE:
        // Selecting the root and running this passes null to SetActive.
        m_document.SetActive(IsRootSelected() ? nullptr : item);
        return true;
    case ID_ITEM_SCAN:
        // With the root selected, all top-level items are scanned; otherwise only the selected
        // item is.
        m_frame.StartScan(IsRootSelected() ? m_document.Items() : std::vector{item});
        return true;
    case ID_ITEM_CLEAR_RESULTS:
        ClearResultsOfSelection();
        return true;
    case ID_VIEW_REPORT:
        m_frame.App().Reports().Report(IsRootSelected() ? WrapDocument(&m_document) : WrapScanItem(item), false);
        return true;
    case ID_SCAN_RESCAN:
        try
        {
            // A CException from the rescan is shown as a message. Other exceptions pass on.
            CScanEngine engine;
            engine.RescanResults(*item->Results(), &m_document);
        }
        catch (const CException& e)
        {
            Prompt(e.what(), MB_OK | MB_ICONEXCLAMATION);
        }
        return true;
    case ID_EDIT_COPY:
        CProjectDoc::CopyItem(clipboard, *item);
        return true;
    case ID_EDIT_CUT:
        // Cut is a copy followed by a delete of the same item.
        CProjectDoc::CopyItem(clipboard, *item);
        m_document.DeleteItem(item);
        return true;
    case ID_EDIT_DELETE:
        m_document.DeleteItem(item);
        return true;
    case ID_EDIT_PASTE:
        // The pasted item is inserted at the drop position of the current node, and is selected
        // when PasteItem returns one.
        if (const auto pasted = m_document.PasteItem(clipboard, DropPosition(currentItem())))
            Select(pasted.get());
        return true;
    case ID_EDIT_INSERT:
    {
        CComponentUiDialog ui(this);
        if (const auto inserted = m_document.NewItem(DropPosition(currentItem()), ui))
            Select(inserted.get());
        return true;
    }
    // File items open their source with the results. Folders and the root fall through to their
    // properties.
    case ID_GOTO_RESULT:
        if (item && item->IsFile())
        {
            (void)CSourceFileFrame::OpenResults(m_frame.App(), item->PathName(), item->Results(), item, nullptr,
                                                &m_document);
            return true;
        }
        [[fallthrough]]; // other nodes show their properties
    case ID_EDIT_PROPERTIES:
        if (item)
        {
            CComponentUiDialog ui(this);
            m_document.EditItemProperties(item, ui);
        }
        else
            (void)CScanSetPropertiesSheet::Edit(this, m_document, m_document.TokenSearchFolders());
        return true;
    default:
        return false;
    }
}

bool CProjectView::OnUpdateCommand(int id, SCommandState& state)
{
    const auto item = SelectedItem();
    const bool scanning = m_document.IsScanning();
    switch (id)
    {
    case ID_ITEM_SET_ACTIVE:
        // Only the root or a top-level item can be made active.
        state.enabled = IsRootSelected() || IsTopLevelNode(item.get());
        return true;
    case ID_ITEM_SCAN:
        // Scanning needs the root with at least one item, or a top-level item, and no scan
        // running.
        state.enabled = !scanning && ((IsRootSelected() && !m_document.Items().empty()) || IsTopLevelNode(item.get()));
        return true;
    case ID_ITEM_CLEAR_RESULTS:
        state.enabled = !scanning && !SelectedResultItems().empty();
        return true;
    case ID_SCAN_RESCAN:
        // Rescanning needs a file item whose results exist and carry a file type.
        state.enabled = !scanning && item && item->IsFile() && item->Results() && item->Results()->FileType();
        return true;
    case ID_EDIT_COPY:
        state.enabled = IsTopLevelNode(item.get());
        return true;
    case ID_EDIT_CUT:
    case ID_EDIT_DELETE:
        state.enabled = !scanning && IsTopLevelNode(item.get());
        return true;
    case ID_EDIT_PASTE:
        // The clipboard is checked for the scan item format on every update.
        state.enabled = !scanning && CQtClipboard().GetData(ScanItemFormat()).has_value();
        return true;
    case ID_EDIT_INSERT:
        state.enabled = !scanning;
        return true;
    case ID_EDIT_PROPERTIES:
        state.enabled = item || IsRootSelected();
        return true;
    case ID_GOTO_RESULT:
        // The root and folders stay enabled while scanning because they only show properties. File
        // items are enabled only when no scan runs.
        state.enabled = IsRootSelected() || (item && (!item->IsFile() || !scanning));
        return true;
    case ID_VIEW_REPORT:
        state.enabled = true; // with nothing selected only the general reports are left out
        return true;
    default:
        return false;
    }
}

// ---- mouse and keys

void CProjectView::keyPressEvent(QKeyEvent* event)
{
    // Return or Enter with no modifier acts like a double-click. With modifiers, the key goes to
    // the base tree.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier)
    {
        m_frame.App().MainFrame().ExecuteCommand(ID_GOTO_RESULT);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CProjectView::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's menu comes on release, after a right-button drag had its chance.
    if (event->reason() == QContextMenuEvent::Mouse)
        return;
    ShowContextMenu(event->globalPos());
}

void CProjectView::ShowContextMenu(const QPoint& globalPosition)
{
    const auto item = SelectedItem();
    const ContextMenu menu = item && item->IsGenerated() ? contextScanSetViewGeneratedItem : contextScanSetView;
    m_frame.App().MainFrame().PopupContextMenu(menu, globalPosition);
}

// The button is recorded for startDrag. A right press does not reach the base class: it only
// focuses, makes the node under the cursor current, and remembers the point, to choose later
// between a drag and the menu.
void CProjectView::mousePressEvent(QMouseEvent* event)
{
    m_dragButton = event->button();
    if (event->button() != Qt::RightButton)
    {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (QTreeWidgetItem* node = itemAt(event->position().toPoint()))
        setCurrentItem(node);
    m_rightPress = event->position().toPoint();
}

void CProjectView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_rightPress)
    {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    // For example, with a start distance of 10, a move of (6, 5) has a Manhattan length of 11 and
    // starts a drag. Clearing the press point cancels the pending menu.
    if ((event->position().toPoint() - *m_rightPress).manhattanLength() < QApplication::startDragDistance())
        return;
    m_rightPress.reset();
    startDrag(Qt::CopyAction | Qt::MoveAction);
}

void CProjectView::mouseReleaseEvent(QMouseEvent* event)
{
    // A right release that did not become a drag shows the context menu.
    if (event->button() == Qt::RightButton && m_rightPress)
    {
        m_rightPress.reset();
        ShowContextMenu(event->globalPosition().toPoint());
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void CProjectView::startDrag(Qt::DropActions)
{
    const auto item = SelectedItem();
    // Only top-level items can be dragged.
    if (!IsTopLevelNode(item.get()))
        return;
    auto* mime = new QMimeData;
    CQtClipboard payload(mime);
    CProjectDoc::CopyItem(payload, *item);
    mime->setData(kDragSourceType, QByteArray::number(reinterpret_cast<quintptr>(this)) + ' ' +
                                       QByteArray::number(reinterpret_cast<quintptr>(item.get())) + ' ' +
                                       QByteArray::number(m_dragButton == Qt::RightButton ? 1 : 0));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(currentItem()->icon(0).pixmap(16, 16));
    // A move into another window takes the item out of this ScanSet.
    if (drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction) == Qt::MoveAction && NodeOf(item.get()))
        m_document.DeleteItem(item);
}

void CProjectView::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    // Scan items and file URLs are accepted, but nothing is accepted while a scan runs.
    if (!m_document.IsScanning() && (mime->hasFormat(MimeTypeOf(ScanItemFormat())) || mime->hasUrls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CProjectView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidget::dragMoveEvent(event);
    // The base class updates the drop indicator. Accepting afterwards keeps every position a valid
    // target.
    event->acceptProposedAction();
}

void CProjectView::DropPaths(const std::vector<std::string>& paths, size_t position)
{
    // An empty path list shows no menu. Only choosing ID_DRAG_COPY inserts the paths.
    if (paths.empty() ||
        m_frame.App().MainFrame().PopupContextMenu(contextShellDrop, QCursor::pos(), false) != ID_DRAG_COPY)
        return;
    if (const auto last = m_document.InsertPaths(position, paths))
        Select(last.get());
}

void CProjectView::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    // The insert position is taken from the node under the drop point, or the end for empty space.
    const size_t position = DropPosition(itemAt(event->position().toPoint()));
    if (!mime->hasFormat(MimeTypeOf(ScanItemFormat())))
    {
        // Non-local URLs are skipped silently.
        std::vector<std::string> paths;
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                paths.push_back(url.toLocalFile().toStdString());
        // The drop is accepted as a copy before the menu appears, so the source never deletes
        // anything.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        DropPaths(paths, position);
        return;
    }
    const QList<QByteArray> source = mime->data(kDragSourceType).split(' ');
    // A tag that does not have three fields counts as coming from elsewhere, with the left button.
    const bool fromHere = source.size() == 3 && source[0].toULongLong() == reinterpret_cast<quintptr>(this);
    const bool rightButton = source.size() == 3 && source[2] == "1";
    // The left button moves within this view and copies from elsewhere. A right-button drop lets
    // the menu decide, and any other choice, such as cancelling, ignores the drop.
    int action = fromHere ? ID_DRAG_MOVE : ID_DRAG_COPY;
    if (rightButton)
        action = m_frame.App().MainFrame().PopupContextMenu(contextDragDrop, QCursor::pos(), false);
    if (action != ID_DRAG_MOVE && action != ID_DRAG_COPY)
    {
        event->ignore();
        return;
    }
    CQtClipboard payload(const_cast<QMimeData*>(mime));
    // The copy is inserted before the original is deleted, at the position computed before the
    // deletion.
    const auto pasted = m_document.PasteItem(payload, position);
    if (!pasted)
    {
        event->ignore();
        return;
    }
    if (action == ID_DRAG_MOVE && fromHere)
    {
        // The original is decoded from the tag and deleted only if it still has a node in this
        // view.
        const auto* original = reinterpret_cast<const CScanItem*>(source[1].toULongLong());
        if (NodeOf(original))
            m_document.DeleteItem(const_cast<CScanItem*>(original)->shared_from_this());
        event->setDropAction(Qt::CopyAction); // done here; the source must not delete again
    }
    else
        event->setDropAction(action == ID_DRAG_MOVE ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
    Select(pasted.get());
}

} // namespace orv::ui
