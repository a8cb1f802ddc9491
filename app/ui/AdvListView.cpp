// Column layouts of the report lists.
#include "app/ui/AdvListView.h"

#include "app/ui/GuiApp.h"
#include "platform/ColumnLayout.h"

#include <QApplication>
#include <QHeaderView>

namespace orv::ui
{

CAdvListView::CAdvListView(std::string layoutName, QWidget* parent)
    : QTreeView(parent), m_layoutName(std::move(layoutName))
{
    // Rows are flat, with no tree decoration or expanding.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With no stretched last section, the widths restored from the settings stay exactly as they
    // were stored.
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
}

CAdvListView::~CAdvListView() = default;

void CAdvListView::StoreLayout() const
{
    // Without a current GUI application nothing is stored, and RestoreLayout likewise leaves the
    // defaults.
    if (CGuiApp* app = CGuiApp::Current())
        app->App().Settings().columnLayouts[m_layoutName] = SaveLayout();
}

void CAdvListView::RestoreLayout()
{
    CGuiApp* app = CGuiApp::Current();
    if (!app)
        return;
    const auto& layouts = app->App().Settings().columnLayouts;
    if (const auto found = layouts.find(m_layoutName); found != layouts.end())
        ApplyLayout(found->second);
}

bool CAdvListView::SelectNextRow(bool forward)
{
    const int rows = model() ? model()->rowCount() : 0;
    const QModelIndex current = currentIndex();
    // With no current row, forward starts at row 0 and backward at the last row; otherwise it
    // steps by one, so row 3 of 5 gives 4 forward, while row 4 forward gives 5, which fails the
    // bounds check below.
    const int row = current.isValid() ? current.row() + (forward ? 1 : -1) : (forward ? 0 : rows - 1);
    if (rows == 0 || row < 0 || row >= rows)
    {
        QApplication::beep();
        return false;
    }
    const QModelIndex next = model()->index(row, 0);
    // ClearAndSelect drops any extended selection, so only the new row stays selected.
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(next);
    return true;
}

std::vector<uint8_t> CAdvListView::SaveLayout() const
{
    SColumnLayout layout;
    // Widths are stored by logical column, while `order[position]` holds the logical column shown
    // at that visual position.
    for (int column = 0; column < header()->count(); ++column)
    {
        layout.widths.push_back(header()->sectionSize(column));
        layout.order.push_back(header()->logicalIndex(column));
    }
    return ColumnLayoutBytes(layout);
}

bool CAdvListView::ApplyLayout(std::span<const uint8_t> bytes)
{
    // The expected column count is passed in, so a value saved for a list with a different number
    // of columns can be refused and nothing is changed.
    const auto layout = ColumnLayoutFromBytes(bytes, static_cast<size_t>(header()->count()));
    if (!layout)
        return false;
    for (int column = 0; column < header()->count(); ++column)
        header()->resizeSection(column, layout->widths[size_t(column)]);
    // After each move, visual positions shift, so the visual index is looked up again each time;
    // for order {2,0,1}, column 2 moves to position 0, then column 0 and column 1 are already in
    // place.
    for (int position = 0; position < header()->count(); ++position)
        header()->moveSection(header()->visualIndex(layout->order[size_t(position)]), position);
    viewport()->update();
    return true;
}

} // namespace orv::ui
