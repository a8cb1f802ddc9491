// The colour combo's drop-down: its tabs by style, the palette grid's keys and
// mouse capture, the lists, custom colours, and how the face is drawn.
#include "controls/ColorComboPopup.h"
#include "ControlTestSupport.h"
#include "controls/ColorConversion.h"
#include "controls/ColorPaletteGrid.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace orv
{
namespace
{

using test::CHostWindow;
using test::MakeCombo;

// This colour is held only by the "Mine" entry, so a combo showing it selects the Colors tab.
constexpr OLE_COLOR kMine = 0xE0B070; // only in the named entries
// System colour 24 is the last row of the 25-row System list. It is also a named entry, so it is
// held on both the System and Colors tabs.
constexpr OLE_COLOR kTooltip = kSystemColorFlag | 24;

class ColorComboPopupTest : public testing::Test
{
protected:
    // The host is shown and exposed first, so that clicks, key presses and grab() reach mapped
    // widgets. A failed ASSERT here stops the test before its body runs.
    void SetUp() override
    {
        host.resize(400, 300);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // Each call adds another child combo to the host, with the two named entries, a fixed 200x24
    // geometry and the colour set before it is shown. Tests that loop delete each combo they make.
    CColorCombo* Combo(uint32_t style, OLE_COLOR color)
    {
        CColorCombo* combo = MakeCombo(&host, style);
        combo->addEntry("Mine", kMine);
        combo->addEntry("Tooltip colour", kTooltip);
        combo->setGeometry(10, 10, 200, 24);
        combo->setColor(color);
        combo->show();
        return combo;
    }

    static QStringList Titles(const CColorComboPopup& popup)
    {
        QStringList titles;
        for (int i = 0; i < popup.tabs()->count(); ++i)
            titles << popup.tabs()->tabText(i);
        return titles;
    }

    static QPoint CellCentre(const CColorPaletteGrid& grid, int cell) { return grid.cellRect(cell).center(); }

    CHostWindow host;
};

// The popup offers Palette unless ccsNoPaletteTab is set, System only with ccsSystemTab, and
// Colors unless ccsNoColorsTab is set. It opens on the first tab that holds the current colour, or
// on the first tab when no tab holds it.
TEST_F(ColorComboPopupTest, TabsFollowTheStyleAndTheFirstHoldingTheColourIsSelected)
{
    const struct Case
    {
        uint32_t style;
        OLE_COLOR color;
        QStringList titles;
        QString current;
    } cases[] = {
        {0, 0x0000FF, {"Palette", "Colors"}, "Palette"},
        {0, kMine, {"Palette", "Colors"}, "Colors"},
        {0, 0x123456, {"Palette", "Colors"}, "Palette"}, // held nowhere: the first tab
        {ccsSystemTab, kSystemColorFlag | 5, {"Palette", "System", "Colors"}, "System"},
        {ccsSystemTab, kTooltip, {"Palette", "System", "Colors"}, "System"}, // System comes before Colors
        {ccsSystemTab | ccsNoPaletteTab, 0x0000FF, {"System", "Colors"}, "System"},
        {ccsNoPaletteTab, kMine, {"Colors"}, "Colors"},
        {ccsNoColorsTab, kMine, {"Palette"}, "Palette"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << c.style << " colour " << c.color);
        CColorCombo* combo = Combo(c.style, c.color);
        // Only a click on the button part opens the drop-down.
        QTest::mouseClick(combo, Qt::LeftButton, {}, combo->buttonRect().center());
        ASSERT_NE(combo->popup(), nullptr);
        EXPECT_EQ(Titles(*combo->popup()), c.titles);
        EXPECT_EQ(combo->popup()->tabs()->tabText(combo->popup()->tabs()->currentIndex()), c.current);
        // Closing and deleting each combo lets every case start with no popup and one fresh combo.
        combo->hidePopup();
        delete combo;
    }

    // With the Palette and Colors tabs both excluded and no System tab, there is nothing to show,
    // so showPopup creates no popup.
    CColorCombo* noTabs = Combo(ccsNoPaletteTab | ccsNoColorsTab, 0);
    noTabs->showPopup();
    EXPECT_EQ(noTabs->popup(), nullptr);
    CColorCombo* face = Combo(0, 0);
    QTest::mouseClick(face, Qt::LeftButton, {}, QPoint(20, 12)); // the face itself does not drop down
    EXPECT_EQ(face->popup(), nullptr);
    // Alt+Down opens the drop-down from the keyboard, where a click on the face did not.
    QTest::keyClick(face, Qt::Key_Down, Qt::AltModifier);
    EXPECT_NE(face->popup(), nullptr);
}

// White is cell 0. The steps show rows of 8 cells: two Downs from cell 1 reach 17. Nine Rights
// from 17 stop at column 7, cell 23. Nine Downs stop at the last row, cell 63.
TEST_F(ColorComboPopupTest, ArrowKeysPickAtOnceWithinTheGrid)
{
    CColorCombo* combo = Combo(0, 0xFFFFFF);
    combo->showPopup();
    CColorPaletteGrid* grid = combo->popup()->paletteGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->selectedCell(), 0);

    const struct Step
    {
        Qt::Key key;
        int repeat;
        int cell;
        OLE_COLOR color;
    } steps[] = {
        {Qt::Key_Left, 1, 0, 0xFFFFFF}, // clamped at the edge
        {Qt::Key_Up, 1, 0, 0xFFFFFF},     {Qt::Key_Right, 1, 1, 0xC0C0FF}, {Qt::Key_Down, 2, 17, 0x0000FF},
        {Qt::Key_Right, 9, 23, 0xFF00FF}, {Qt::Key_Down, 9, 63, 0xFFFFFF}, // the last custom colour
    };
    for (const Step& step : steps)
    {
        for (int i = 0; i < step.repeat; ++i)
            QTest::keyClick(grid, step.key);
        EXPECT_EQ(grid->selectedCell(), step.cell);
        EXPECT_EQ(combo->color(), step.color);
        EXPECT_NE(combo->popup(), nullptr); // arrows keep the drop-down open
    }
    // One per change of colour: clamped presses and equal neighbours send none.
    EXPECT_EQ(host.notifications.size(), 13u);
    // Up from cell 63 reaches cell 55. Return picks it and the colour stays white. The popup is
    // checked only after processEvents, so a deferred close can finish first.
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(combo->color(), 0xFFFFFFu);
    QApplication::processEvents();
    EXPECT_EQ(combo->popup(), nullptr);
}

// Pressing selects the cell under the mouse. Releasing inside the grid chooses the cell under the
// release point, which may differ from the pressed one. Releasing outside restores the colour
// shown before the drop-down and closes it.
TEST_F(ColorComboPopupTest, MouseReleaseChoosesInsideTheGridAndCancelsOutside)
{
    const struct Case
    {
        int pressCell;
        int releaseCell; // -1: outside the grid
        OLE_COLOR expected;
    } cases[] = {
        {17, 17, 0x0000FF},
        {17, 20, 0x00FF00}, // dragged to another cell
        {17, -1, 0x123456}, // released outside: cancelled
    };
    for (const Case& c : cases)
    {
        CColorCombo* combo = Combo(0, 0x123456);
        combo->showPopup();
        CColorPaletteGrid* grid = combo->popup()->paletteGrid();
        // This point is left of and below the grid, so it is outside every cell.
        const QPoint release = c.releaseCell < 0 ? QPoint(-5, grid->height() + 5) : CellCentre(*grid, c.releaseCell);
        QTest::mousePress(grid, Qt::LeftButton, {}, CellCentre(*grid, c.pressCell));
        EXPECT_EQ(grid->selectedCell(), c.pressCell);
        // A move with the left button held is sent before the release so the grid follows the drag
        // as a captured mouse would.
        QMouseEvent move(QEvent::MouseMove, release, grid->mapToGlobal(release), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(grid, &move);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, release);
        QApplication::processEvents();
        EXPECT_EQ(combo->color(), c.expected) << c.releaseCell;
        EXPECT_EQ(combo->popup(), nullptr);
        delete combo;
    }
    // The palette is empty and the grid is sized for 8 columns of 20 px and 8 rows of 10 px, plus
    // 2 px of frame and 7 px more in width. Cell 9, the second cell of the second row, is expected
    // at (21, 11). Points that fall in no cell, such as the corner, give -1.
    CColorPaletteGrid sized({});
    sized.resize(8 * 20 + 2 + 7, 8 * 10 + 2);
    EXPECT_EQ(sized.cellRect(9), QRect(21, 11, 20, 10));
    EXPECT_EQ(sized.cellAt(QPoint(0, 0)), -1);
    EXPECT_EQ(sized.cellAt(QPoint(161, 5)), -1);
}

// The System list has 25 rows and starts on row 5, the current colour's index. A single click on a
// row chooses it and closes the drop-down, and the face then shows that row's name.
TEST_F(ColorComboPopupTest, ListsChooseOnClickOrEnter)
{
    CColorCombo* combo = Combo(ccsSystemTab, kSystemColorFlag | 5);
    combo->showPopup();
    QListWidget* system = combo->popup()->systemList();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->count(), 25);
    EXPECT_EQ(system->currentRow(), 5);
    EXPECT_EQ(system->item(24)->text(), "Tooltip");
    const QRect row8 = system->visualItemRect(system->item(8));
    QTest::mouseClick(system->viewport(), Qt::LeftButton, {}, row8.center());
    EXPECT_EQ(combo->color(), kSystemColorFlag | 8);
    EXPECT_EQ(combo->faceText(), "Window Text");
    QApplication::processEvents();
    EXPECT_EQ(combo->popup(), nullptr);

    combo->setColor(kMine);
    combo->showPopup();
    QListWidget* colors = combo->popup()->colorsList();
    EXPECT_EQ(combo->popup()->tabs()->currentWidget(), colors);
    // With kMine on row 0 of the Colors list, Down moves to the tooltip entry and Enter chooses
    // it. The click and the Enter each notify once.
    QTest::keyClick(colors, Qt::Key_Down);
    QTest::keyClick(colors, Qt::Key_Return);
    EXPECT_EQ(combo->color(), kTooltip);
    EXPECT_EQ(host.notifications.size(), 2u);
}

TEST_F(ColorComboPopupTest, CustomColoursComeFromTheColourDialog)
{
    CColorCombo* combo = Combo(0, 0x0000FF);
    std::optional<OLE_COLOR> answer = 0x123456;
    std::vector<OLE_COLOR> asked;
    // The chooser stands in for the colour dialog. It records the colour it was opened with and
    // returns the current answer; an empty answer is a cancelled dialog.
    combo->setColorChooser([&](OLE_COLOR initial, QWidget*) {
        asked.push_back(initial);
        return answer;
    });

    // A custom cell selected: the dialog's colour goes there.
    combo->showPopup();
    CColorPaletteGrid* grid = combo->popup()->paletteGrid();
    // A custom cell is selected, so the dialog's colour is stored in custom slot 2 and also
    // becomes the combo's colour.
    grid->setSelectedCell(CColorPaletteGrid::kFirstCustomCell + 2);
    QTest::mouseClick(combo->popup()->customColorButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(combo->popup(), nullptr);
    EXPECT_EQ(asked, std::vector<OLE_COLOR>{0x0000FF});
    EXPECT_EQ(combo->model().CustomColors()[2], 0x123456u);
    EXPECT_EQ(combo->color(), 0x123456u);
    EXPECT_EQ(host.notifications.size(), 1u);

    // No custom cell selected: the slots fill in turn; a cancelled dialog changes nothing.
    answer = 0x654321;
    // With no custom cell selected, successive answers go to slots 0 and then 1. The cancelled
    // third call leaves both slots and the colour as they were.
    combo->defineCustomColor();
    answer = 0x111111;
    combo->defineCustomColor();
    answer.reset();
    combo->defineCustomColor();
    EXPECT_EQ(combo->model().CustomColors()[0], 0x654321u);
    EXPECT_EQ(combo->model().CustomColors()[1], 0x111111u);
    EXPECT_EQ(combo->color(), 0x111111u);
    // When reopened, the grid selects the cell that holds the current colour, here custom slot 1.
    combo->showPopup();
    EXPECT_EQ(combo->popup()->paletteGrid()->colorAt(CColorPaletteGrid::kFirstCustomCell + 1), 0x111111u);
    EXPECT_EQ(combo->popup()->paletteGrid()->selectedCell(), CColorPaletteGrid::kFirstCustomCell + 1);
}

// The swatch starts at x = 3. Its height is the combo height less 6, so 18 px for a 24 px combo.
// Sampling at the swatch's middle (12), and just past one or two swatch widths (23, or 41 for the
// wide style), tells the three styles apart. ccsSwatchOnly fills the face up to the button.
TEST_F(ColorComboPopupTest, FaceDrawsTheSwatchByStyle)
{
    const struct Case
    {
        uint32_t style;
        int swatchWidthInHeights; // 0: the whole face
    } cases[] = {{0, 1}, {ccsWideSwatch, 2}, {ccsSwatchOnly, 0}};
    for (const Case& c : cases)
    {
        CColorCombo* combo = Combo(c.style, 0x00FF00);
        const QImage image = combo->grab().toImage();
        const int swatchHeight = combo->height() - 2 - 4;
        const int y = combo->height() / 2;
        const QColor green(0, 255, 0);
        EXPECT_EQ(image.pixelColor(3 + swatchHeight / 2, y), green) << c.style;
        const int beyond = c.swatchWidthInHeights == 0 ? combo->buttonRect().left() - 5
                                                       : 3 + c.swatchWidthInHeights * swatchHeight + 2;
        EXPECT_EQ(image.pixelColor(beyond, y) == green, c.swatchWidthInHeights == 0) << c.style;
        if (c.swatchWidthInHeights == 2)
        {
            // With the wide style, the middle of the second square (x = 30 for an 18 px swatch) is
            // also green.
            EXPECT_EQ(image.pixelColor(3 + swatchHeight * 3 / 2, y), green);
        }
        EXPECT_EQ(combo->faceText().isEmpty(), c.style == ccsSwatchOnly);
    }
    // A system colour is drawn in the theme's colour.
    CColorCombo* system = Combo(ccsSwatchOnly, kSystemColorFlag | 13);
    EXPECT_EQ(system->grab().toImage().pixelColor(system->width() / 3, system->height() / 2),
              system->palette().color(QPalette::Highlight));
}

} // namespace
} // namespace orv
