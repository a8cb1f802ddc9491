// Column layouts of the report lists.
#include "app/ui/AdvListView.h"

#include "app/ui/GuiApp.h"

#include <QApplication>
#include <QHeaderView>

namespace orv::ui
{
namespace
{

uint32_t ReadWord(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

void WriteWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

} // namespace

CAdvListView::CAdvListView(std::string layoutName, QWidget* parent)
    : QTreeView(parent), m_layoutName(std::move(layoutName))
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
}

CAdvListView::~CAdvListView() = default;

void CAdvListView::StoreLayout() const
{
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
    const int row = current.isValid() ? current.row() + (forward ? 1 : -1) : (forward ? 0 : rows - 1);
    if (rows == 0 || row < 0 || row >= rows)
    {
        QApplication::beep();
        return false;
    }
    const QModelIndex next = model()->index(row, 0);
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(next);
    return true;
}

std::vector<uint8_t> CAdvListView::SaveLayout() const
{
    const int count = header()->count();
    std::vector<uint8_t> bytes;
    WriteWord(bytes, static_cast<uint32_t>(count));
    for (int column = 0; column < count; ++column)
    {
        WriteWord(bytes, static_cast<uint32_t>(header()->sectionSize(column)));
        WriteWord(bytes, static_cast<uint32_t>(header()->logicalIndex(column)));
    }
    return bytes;
}

bool CAdvListView::ApplyLayout(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 4)
        return false;
    const uint32_t count = ReadWord(bytes, 0);
    if (count == 0 || count != static_cast<uint32_t>(header()->count()) || bytes.size() < 4 + 8 * size_t(count))
        return false;
    std::vector<int> order(count);
    std::vector<bool> seen(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t logical = ReadWord(bytes, 8 + 8 * i);
        if (logical >= count || seen[logical])
            return false;
        seen[logical] = true;
        order[i] = static_cast<int>(logical);
    }
    for (uint32_t column = 0; column < count; ++column)
        header()->resizeSection(static_cast<int>(column), static_cast<int>(ReadWord(bytes, 4 + 8 * column) & 0xFFFF));
    for (int position = 0; position < static_cast<int>(count); ++position)
        header()->moveSection(header()->visualIndex(order[position]), position);
    viewport()->update();
    return true;
}

} // namespace orv::ui
