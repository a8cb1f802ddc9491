// Drawing, mouse capture and arrow keys of the palette grid.
#include "controls/ColorPaletteGrid.h"

#include "controls/ColorConversion.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace orv
{
namespace
{

// The gap between a cell's edge and its swatch, which leaves room for the sunken selection panel.
constexpr int kCellInset = 3;
// 8 cells of 18 pixels plus the 1-pixel border on each side give a preferred size of 146 by 146.
constexpr int kPreferredCell = 18;

struct SArrowMove
{
    Qt::Key key;
    int columns;
    int rows;
};

constexpr SArrowMove kArrowMoves[] = {
    {Qt::Key_Left, -1, 0},
    {Qt::Key_Right, 1, 0},
    {Qt::Key_Up, 0, -1},
    {Qt::Key_Down, 0, 1},
};

} // namespace

// The fixed colours fill the first cells, and a copy of the custom colours fills cells 48 to 63.
// Custom colours changed later do not show here.
CColorPaletteGrid::CColorPaletteGrid(const std::array<OLE_COLOR, kCustomColorCount>& customColors, QWidget* parent)
    : QWidget(parent)
{
    const auto fixed = PaletteGridColors();
    std::copy(fixed.begin(), fixed.end(), m_colors.begin());
    std::copy(customColors.begin(), customColors.end(), m_colors.begin() + kFirstCustomCell);
    setFocusPolicy(Qt::StrongFocus);
}

// Custom cells start as 0xFFFFFF, so several cells can match. The lowest index is returned.
int CColorPaletteGrid::cellOf(OLE_COLOR color) const
{
    const auto it = std::find(m_colors.begin(), m_colors.end(), color);
    return it == m_colors.end() ? -1 : static_cast<int>(it - m_colors.begin());
}

void CColorPaletteGrid::setSelectedCell(int cell)
{
    // Out-of-range values clear the selection, and a repaint happens only when the selection
    // changes.
    const int next = cell >= 0 && cell < kCells ? cell : -1;
    if (next == m_selected)
        return;
    m_selected = next;
    update();
}

QSize CColorPaletteGrid::CellSize() const
{
    // The 1-pixel border comes off each side before the division. The minimum of 1 keeps cellAt
    // from dividing by zero. For example, a width of 146 gives cells 18 pixels wide.
    return QSize(std::max((width() - 2) / kColumns, 1), std::max((height() - 2) / kRows, 1));
}

QRect CColorPaletteGrid::cellRect(int cell) const
{
    const QSize size = CellSize();
    // For example, cell 10 is column 2, row 1, so its rectangle starts at 37,19 with 18-pixel
    // cells.
    return QRect(1 + (cell % kColumns) * size.width(), 1 + (cell / kColumns) * size.height(), size.width(),
                 size.height());
}

int CColorPaletteGrid::cellAt(const QPoint& pos) const
{
    const QSize size = CellSize();
    // The border test comes before the division because integer division truncates toward zero: x
    // = 0 would give (0 - 1) / 18 = 0 and land in column 0. Spare pixels at the right or bottom
    // give column or row 8, which falls outside.
    const int column = pos.x() < 1 ? -1 : (pos.x() - 1) / size.width();
    const int row = pos.y() < 1 ? -1 : (pos.y() - 1) / size.height();
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return -1;
    return row * kColumns + column;
}

QSize CColorPaletteGrid::sizeHint() const
{
    return QSize(kColumns * kPreferredCell + 2, kRows * kPreferredCell + 2);
}

void CColorPaletteGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    for (int cell = 0; cell < kCells; ++cell)
    {
        const QRect box = cellRect(cell);
        // Only the selected cell gets the sunken panel.
        if (cell == m_selected)
            qDrawShadePanel(&painter, box, palette(), true, 1);
        const QRect swatch = box.adjusted(kCellInset, kCellInset, -kCellInset, -kCellInset);
        painter.fillRect(swatch, ColorFromOle(m_colors[static_cast<size_t>(cell)], palette()));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    // The dotted focus outline is drawn after all the cells, so no swatch covers it.
    if (hasFocus() && m_selected >= 0)
    {
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.drawRect(cellRect(m_selected).adjusted(1, 1, -2, -2));
    }
}

void CColorPaletteGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Qt keeps sending this widget the mouse until the release.
    m_tracking = true;
    // A press outside the grid clears the selection.
    setSelectedCell(cellAt(event->position().toPoint()));
}

void CColorPaletteGrid::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging off the grid keeps the last cell highlighted, but a release there still cancels.
    if (m_tracking)
        if (const int cell = cellAt(event->position().toPoint()); cell >= 0)
            setSelectedCell(cell);
}

void CColorPaletteGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_tracking = false;
    const int cell = cellAt(event->position().toPoint());
    // The popup closes on cancelled and chooses on colorChosen.
    if (cell < 0)
        emit cancelled();
    else
        emit colorChosen(colorAt(cell));
}

void CColorPaletteGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter does nothing while no cell is selected.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_selected >= 0)
        return emit colorChosen(colorAt(m_selected));
    const auto move = std::find_if(std::begin(kArrowMoves), std::end(kArrowMoves),
                                   [&](const SArrowMove& m) { return m.key == event->key(); });
    // Arrows with any modifier other than the keypad flag go to the base class.
    if (move == std::end(kArrowMoves) || event->modifiers() & ~Qt::KeypadModifier)
        return QWidget::keyPressEvent(event);
    // With no selection, the first arrow only selects cell 0 without moving it.
    const int from = std::max(m_selected, 0);
    // Moves clamp at the edges and do not wrap. For example, Right from cell 7 stays at 7.
    const int column = std::clamp(from % kColumns + move->columns, 0, kColumns - 1);
    const int row = std::clamp(from / kColumns + move->rows, 0, kRows - 1);
    setSelectedCell(m_selected < 0 ? 0 : row * kColumns + column);
    // Emitted even when the selection did not move. The combo ignores a colour that is already
    // current.
    emit colorPicked(colorAt(m_selected));
}

} // namespace orv
