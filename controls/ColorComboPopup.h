// The colour combo's drop-down: a tab control with "Palette", "System" and
// "Colors" pages as the combo's style allows, opened on the first page that
// holds the current colour.
#pragma once

#include "controls/ColorComboModel.h"

#include <QFrame>

class QListWidget;
class QPushButton;
class QTabWidget;

namespace orv
{

class CColorCombo;
class CColorPaletteGrid;

class CColorComboPopup : public QFrame
{
    Q_OBJECT

public:
    explicit CColorComboPopup(CColorCombo& combo);

    // The tab titles a style gives, in order.
    [[nodiscard]] static QStringList TabTitles(uint32_t style);

    [[nodiscard]] QTabWidget* tabs() const { return m_tabs; }
    // Null when the style leaves the page out.
    [[nodiscard]] CColorPaletteGrid* paletteGrid() const { return m_grid; }
    [[nodiscard]] QListWidget* systemList() const { return m_system; }
    [[nodiscard]] QListWidget* colorsList() const { return m_colors; }
    [[nodiscard]] QPushButton* customColorButton() const { return m_customButton; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QListWidget* AddList(const QString& title, const std::vector<SColorEntry>& entries);
    void SelectFirstTabHolding(OLE_COLOR color);
    void Pick(OLE_COLOR color);
    void Choose(OLE_COLOR color);

    CColorCombo& m_combo;
    QTabWidget* m_tabs = nullptr;
    CColorPaletteGrid* m_grid = nullptr;
    QListWidget* m_system = nullptr;
    QListWidget* m_colors = nullptr;
    QPushButton* m_customButton = nullptr;
};

} // namespace orv
