// The "Palette" page of the colour combo's drop-down: 8 × 8 cells, six rows of
// fixed colours and two rows of the combo's custom colours.
#pragma once

#include "controls/ColorComboModel.h"

#include <QWidget>

#include <array>

namespace orv
{

class CColorPaletteGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 8;
    static constexpr int kCells = kColumns * kRows;
    static constexpr int kFirstCustomCell = kCells - static_cast<int>(kCustomColorCount);

    explicit CColorPaletteGrid(const std::array<OLE_COLOR, kCustomColorCount>& customColors, QWidget* parent = nullptr);

    [[nodiscard]] OLE_COLOR colorAt(int cell) const { return m_colors[static_cast<size_t>(cell)]; }
    // The first cell of this colour, or -1.
    [[nodiscard]] int cellOf(OLE_COLOR color) const;
    [[nodiscard]] int selectedCell() const { return m_selected; }
    void setSelectedCell(int cell);
    [[nodiscard]] QRect cellRect(int cell) const;
    // -1 outside the grid.
    [[nodiscard]] int cellAt(const QPoint& pos) const;

    [[nodiscard]] QSize sizeHint() const override;

signals:
    // An arrow key moved the selection: the colour is the current choice at once.
    void colorPicked(orv::OLE_COLOR color);
    // The mouse was released over a cell, or Enter was pressed.
    void colorChosen(orv::OLE_COLOR color);
    // The mouse was released outside the grid.
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] QSize CellSize() const;

    std::array<OLE_COLOR, kCells> m_colors{};
    int m_selected = -1;
    bool m_tracking = false;
};

} // namespace orv
