// CProjectView: the ScanSet tree - the document at the root, its scan items,
// and below scanned folders the files and folders found in them.
#pragma once

#include "app/ui/CommandTarget.h"
#include "documents/Document.h"

#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace orv
{
class CProjectDoc;
class CScanItem;
} // namespace orv

namespace orv::ui
{

class CProjectFrame;

class CProjectView final : public QTreeWidget, public IDocumentView, public ICommandTarget
{
    Q_OBJECT
public:
    CProjectView(CProjectFrame& frame, CProjectDoc& document, QWidget* parent = nullptr);
    ~CProjectView() override;

    // The selected node's item; null for the root or no selection.
    [[nodiscard]] std::shared_ptr<CScanItem> SelectedItem() const;
    [[nodiscard]] bool IsRootSelected() const;
    // The node of an item (null: none); the root for null.
    [[nodiscard]] QTreeWidgetItem* NodeOf(const CScanItem* item) const;
    void Select(const CScanItem* item);
    // The items whose results the list shows for the selection.
    [[nodiscard]] std::vector<std::shared_ptr<CScanItem>> SelectedResultItems() const;
    // True when the selection's results include those of this item.
    [[nodiscard]] bool ShowsResultsOf(const CScanItem& item, bool recursive) const;

    // Files and folders dropped from a file manager: the ShellDrop menu, then
    // one "Drop Shell Items" step inserting them before `position`.
    // The root's label: the document title and the number of items.
    void RefreshRoot();

    void DropPaths(const std::vector<std::string>& paths, size_t position);

    void OnUpdate(IDocumentView* sender, int hint, const void* object) override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;

    // Called with the item whose results arrived, and when the selection changes.
    std::function<void(const CScanItem*)> onResults;
    std::function<void()> onSelectionChanged;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Rebuild();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, int index, const std::shared_ptr<CScanItem>& item);
    void RemoveNode(const CScanItem* item);
    void Refresh(QTreeWidgetItem* node, bool children);
    void ForgetNodes(QTreeWidgetItem* node);
    [[nodiscard]] CScanItem* ItemOf(const QTreeWidgetItem* node) const;
    // The top-level index a drop at this node inserts before.
    [[nodiscard]] size_t DropPosition(const QTreeWidgetItem* node) const;
    [[nodiscard]] size_t IndexOfTopLevel(const CScanItem* item) const;
    void ClearResultsOfSelection();
    void ShowContextMenu(const QPoint& globalPosition);

    CProjectFrame& m_frame;
    CProjectDoc& m_document;
    QTreeWidgetItem* m_root = nullptr;
    std::unordered_map<const CScanItem*, QTreeWidgetItem*> m_nodes;
    Qt::MouseButton m_dragButton = Qt::LeftButton;
    // A right-button press waits for the release (menu) or a move (drag).
    std::optional<QPoint> m_rightPress;
};

} // namespace orv::ui
