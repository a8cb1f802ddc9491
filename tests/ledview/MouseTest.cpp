// The mouse on the real window: hit-testing with fixed and proportional fonts,
// clicks in the text and the margin, double clicks, and dragging text.
#include "EditorFixture.h"

#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

namespace orv::test
{
namespace
{

TEST_F(EditorTest, FixedPitchHitTestRoundsAtHalfACharacter)
{
    SetText("ab\tcd\nxy");
    ASSERT_TRUE(editor->Metrics().FixedPitch());
    const int width = editor->Metrics().AverageWidth();
    const int x0 = CLineEditorWindow::kMarginWidth;
    const int y = editor->Metrics().LineHeight() / 2;
    struct Case
    {
        int x;
        LINEEDPOSITION expected;
    };
    // "ab\tcd" is 6 display columns: "ab" at 0–1, the tab over 2–3, "cd" at 4–5. Column 10 is
    // therefore 4 columns past the end, giving position 5 + 4 = 9.
    const Case cases[] = {
        {x0 + width / 2, {0, 0}},      // within the first half of "a"
        {x0 + width / 2 + 1, {0, 1}},  // past it
        {x0 + 3 * width, {0, 2}},      // inside the tab (columns 2 and 3)
        {x0 + 4 * width + 1, {0, 3}},  // "c" after the tab stop
        {x0 + 10 * width + 1, {0, 9}}, // virtual space: column 10 is position 3 + 6
        {2, {0, 0}},                   // the margin counts as offset 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor->HitTest({c.x, y}), c.expected) << "x=" << c.x;
    // Points outside the text rows clamp to the first or last line instead of failing.
    EXPECT_EQ(editor->HitTest({x0, -3}), (LINEEDPOSITION{0, 0})) << "above the text clamps to the first line";
    EXPECT_EQ(editor->HitTest({x0, 5000}), (LINEEDPOSITION{1, 0})) << "below it to the last";
}

TEST_F(EditorTest, ProportionalHitTestUsesGlyphWidthsAndPixelTabStops)
{
    QFont font("DejaVu Sans", 12);
    editor->SetDisplayFont(font);
    const CLineMetrics& m = editor->Metrics();
    ASSERT_FALSE(m.FixedPitch());
    SetText("iW\tx");
    editor->Document()->put_TabSize(8);
    const int i = m.CharWidth('i');
    const int w = m.CharWidth('W');
    const int tabStop = 8 * m.SpaceWidth();
    const int x0 = CLineEditorWindow::kMarginWidth;
    struct Case
    {
        int offset;
        int expected;
    };
    // Positions in "iW\tx" are i 0, W 1, tab 2 and x 3, so after x is 4. Each space width past the
    // end adds one more position, so three blanks past it give 7.
    const Case cases[] = {
        {i + w / 2, 1},                                       // first half of "W": before it
        {i + w / 2 + 1, 2},                                   // second half: after it
        {tabStop + m.CharWidth('x') - 1, 4},                  // late in "x", which starts at the first pixel tab stop
        {tabStop + m.CharWidth('x') + 3 * m.SpaceWidth(), 7}, // three blanks past the end
    };
    ASSERT_LT(i + w, tabStop) << "the fixture needs the tab to end at the first stop";
    for (const Case& c : cases)
        EXPECT_EQ(editor->HitTest({x0 + c.offset, 2}).iPos, c.expected) << "offset=" << c.offset;
    // The tab stop is at 8 space widths in pixels, so the caret before x sits there, and {0,6} is
    // two blanks past the end of x.
    EXPECT_EQ(editor->PointOf({0, 3}).x(), x0 + tabStop) << "the caret before x sits on the tab stop";
    EXPECT_EQ(editor->PointOf({0, 6}).x(), x0 + tabStop + m.CharWidth('x') + 2 * m.SpaceWidth());
}

TEST_F(EditorTest, ClicksPlaceExtendAndSelect)
{
    SetText("alpha beta_2 gamma\nsecond line\nthird");
    const int lineHeight = editor->Metrics().LineHeight();
    struct Case
    {
        const char* name;
        std::function<void()> act;
        LINEEDRANGE expected;
    };
    const std::vector<Case> cases = {
        {"click places the caret",
         [&] {
             Click(CellCenter({0, 3}));
         },
         {{0, 3}, {0, 3}}},
        {"Shift+click extends from the anchor",
         [&] {
             Click(CellCenter({0, 3}));
             Click(CellCenter({1, 2}), Qt::ShiftModifier);
         },
         {{0, 3}, {1, 2}}},
        {"a margin click selects the line with its break",
         [&] {
             Click({5, lineHeight + 2});
         },
         {{1, 0}, {2, 0}}},
        {"a margin click on the last line takes it to its end",
         [&] {
             Click({5, 2 * lineHeight + 2});
         },
         {{2, 0}, {2, 5}}},
        {"Shift+click in the margin extends by lines",
         [&] {
             Click({5, 2});
             Click({5, lineHeight + 2}, Qt::ShiftModifier);
         },
         {{0, 0}, {2, 0}}},
        {"a margin drag selects whole lines",
         [&] {
             Mouse(QEvent::MouseButtonPress, {5, lineHeight + 2});
             Mouse(QEvent::MouseMove, {40, 2});
             Mouse(QEvent::MouseButtonRelease, {40, 2});
         },
         {{2, 0}, {0, 0}}},
        {"Ctrl+click in the margin selects all",
         [&] {
             Click({5, 2}, Qt::ControlModifier);
         },
         {{2, 5}, {0, 0}}},
        {"a drag in the text extends the selection",
         [&] {
             Mouse(QEvent::MouseButtonPress, CellCenter({0, 1}));
             Mouse(QEvent::MouseMove, CellCenter({1, 4}));
             Mouse(QEvent::MouseButtonRelease, CellCenter({1, 4}));
         },
         {{0, 1}, {1, 4}}},
        {"a click inside the selection without a drag places the caret",
         [&] {
             Select({{0, 0}, {0, 10}});
             Click(CellCenter({0, 4}));
         },
         {{0, 4}, {0, 4}}},
        {"a double click selects the word with digits and underscores",
         [&] {
             Click(CellCenter({0, 8}));
             Mouse(QEvent::MouseButtonDblClick, CellCenter({0, 8}));
             Mouse(QEvent::MouseButtonRelease, CellCenter({0, 8}));
         },
         {{0, 6}, {0, 12}}},
    };
    // Each case starts from an empty selection at {0,0}.
    for (const Case& c : cases)
    {
        Select({});
        c.act();
        EXPECT_EQ(Selection(), c.expected) << c.name;
    }
}

// The press anchors at {2,1}, and the move goes 10 pixels below the viewport with the button still
// held.
TEST_F(EditorTest, HoldingTheButtonBelowTheTextScrollsAndExtends)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line\n";
    SetText(text);
    const int below = editor->viewport()->height() + 10;
    Mouse(QEvent::MouseButtonPress, CellCenter({2, 1}));
    Mouse(QEvent::MouseMove, {60, below});
    const int firstLine = Selection().End.iLine;
    // The wait gives the auto-scroll timer time to fire, scrolling the view and extending the
    // selection past where the move left it.
    QTest::qWait(400);
    EXPECT_GT(editor->TopLine(), 0);
    EXPECT_GT(Selection().End.iLine, firstLine);
    Mouse(QEvent::MouseButtonRelease, {60, below});
    const int top = editor->TopLine();
    // After the release the top line must stay put, and the anchor stays where the press set it.
    QTest::qWait(150);
    EXPECT_EQ(editor->TopLine(), top) << "the release stops the timer";
    EXPECT_EQ(Selection().Start, (LINEEDPOSITION{2, 1}));
}

// Drags run through a stand-in for the drag loop that delivers the drag's data
// to a window as a drop at a point with the given keys.
class DragTest : public EditorTest
{
protected:
    // Instead of a real drag loop, the runner sends a drag-enter and a drop with the drag's data
    // to target's viewport, offering copy and move. It returns the accepted action, or
    // IgnoreAction when the drop is refused.
    void DropOn(CLineEditorWindow* target, QPoint point, Qt::KeyboardModifiers modifiers)
    {
        source = editor;
        editor->SetDragRunner([=, this](QDrag& drag) {
            const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
            QDragEnterEvent enter(point, actions, drag.mimeData(), Qt::LeftButton, modifiers);
            QApplication::sendEvent(target->viewport(), &enter);
            QDropEvent drop(point, actions, drag.mimeData(), Qt::LeftButton, modifiers);
            QApplication::sendEvent(target->viewport(), &drop);
            return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        });
    }

    // A press inside the existing selection followed by a move starts a drag; the installed runner
    // performs the drop during it.
    void DragSelection(QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from);
        Mouse(QEvent::MouseMove, to);
        Mouse(QEvent::MouseButtonRelease, to);
    }

    CLineEditorWindow* source = nullptr;
};

TEST_F(DragTest, DragInsideTheWindowMovesAsOneStepAndCtrlCopies)
{
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        const char* text;
        LINEEDRANGE selection;
        const char* undoName;
    };
    // The move takes "one two " out and puts it at the end, giving "threeone two " with the moved
    // text selected at 5–13. With Ctrl the text is copied to 13–21 instead. A single undo restores
    // the text either way.
    const Case cases[] = {
        {Qt::NoModifier, "threeone two ", {{0, 5}, {0, 13}}, "Move Text"},
        {Qt::ControlModifier, "one two threeone two ", {{0, 13}, {0, 21}}, "Insert Text"},
    };
    for (const Case& c : cases)
    {
        SetText("one two three");
        Select({{0, 0}, {0, 8}});
        DropOn(editor, CellCenter({0, 13}), c.modifiers);
        DragSelection(CellCenter({0, 2}), CellCenter({0, 12}));
        EXPECT_EQ(AllText(), c.text);
        EXPECT_EQ(Selection(), c.selection);
        EXPECT_EQ(LastUndoName(), c.undoName);
        editor->SendMessage(WM_UNDO, 0, 0);
        EXPECT_EQ(AllText(), "one two three") << "one undo step";
    }
}

// The right-button drag of "one" to the end offers a menu. Copy gives "one two threeone", Move
// gives " two threeone" and Cancel leaves the text as it was.
TEST_F(DragTest, RightButtonDragAsksWhatToDo)
{
    struct Case
    {
        const char* choice; // the entry picked in the "DragDrop" menu
        const char* text;
    };
    const Case cases[] = {
        {"&Copy Here", "one two threeone"},
        {"&Move Here", " two threeone"},
        {"Cancel", "one two three"},
    };
    for (const Case& c : cases)
    {
        SetText("one two three");
        Select({{0, 0}, {0, 3}});
        // The zero-delay timer is queued before the drag, so it runs once events are processed
        // while the menu is the active popup, and picks the entry by its text.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == c.choice)
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        });
        DropOn(editor, CellCenter({0, 13}), Qt::NoModifier);
        Mouse(QEvent::MouseButtonPress, CellCenter({0, 1}), Qt::RightButton);
        Mouse(QEvent::MouseMove, CellCenter({0, 10}), Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, CellCenter({0, 10}), Qt::RightButton);
        EXPECT_EQ(AllText(), c.text) << c.choice;
    }
}

// The drop point 5 lies inside the selection 0–8, so neither the text nor the undo history
// changes.
TEST_F(DragTest, DropOntoItsOwnSelectionChangesNothing)
{
    SetText("one two three");
    Select({{0, 0}, {0, 8}});
    DropOn(editor, CellCenter({0, 5}), Qt::NoModifier);
    DragSelection(CellCenter({0, 2}), CellCenter({0, 6}));
    EXPECT_EQ(AllText(), "one two three");
    EXPECT_FALSE(Text().CanUndo());
}

// other is placed at (0,0) like the editor, so a point computed on the editor also means offset 1
// in other. " two" lands there, giving "x twoy", and leaves "one" behind. The first notification
// is LEN_TEXTDRAGENTER from the target's id 8.
TEST_F(DragTest, MoveToAnotherWindowTakesTheTextAwayAndNotifiesTheTarget)
{
    CLineEditorWindow* other = MakeEditor(0, 8);
    other->move(0, 0);
    SetText(other, "xy");
    SetText("one two");
    Select({{0, 3}, {0, 7}});
    DropOn(other, CellCenter({0, 1}), Qt::NoModifier);
    DragSelection(CellCenter({0, 5}), CellCenter({0, 1}));
    EXPECT_EQ(AllText(other), "x twoy");
    EXPECT_EQ(AllText(), "one");
    ASSERT_FALSE(host.notifications.empty());
    EXPECT_EQ(host.notifications.front().code, LEN_TEXTDRAGENTER);
    EXPECT_EQ(host.notifications.front().idFrom, 8u);
}

// Escape after the press inside the selection cancels the pending drag: the runner never runs and
// the release leaves the caret at the press point {0,2}.
TEST_F(DragTest, EscapeWhileWaitingGivesUpTheDrag)
{
    SetText("one two three");
    Select({{0, 0}, {0, 8}});
    bool dragged = false;
    editor->SetDragRunner([&](QDrag&) {
        dragged = true;
        return Qt::IgnoreAction;
    });
    Mouse(QEvent::MouseButtonPress, CellCenter({0, 2}));
    QTest::keyClick(editor, Qt::Key_Escape);
    Mouse(QEvent::MouseMove, CellCenter({0, 12}));
    Mouse(QEvent::MouseButtonRelease, CellCenter({0, 12}));
    EXPECT_FALSE(dragged);
    EXPECT_EQ(Selection(), (LINEEDRANGE{{0, 2}, {0, 2}}));
}

// The timer reads the entries while the menu is open, then picks the last one, Select All.
TEST_F(EditorTest, ContextMenuAsksTheWindowWhichEntriesAreEnabled)
{
    SetText("abc\ndef");
    QApplication::clipboard()->setText("on the clipboard");
    std::vector<std::pair<QString, bool>> entries;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                entries.emplace_back(action->text(), action->isEnabled());
        QAction* selectAll = menu->actions().back();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(selectAll).center());
    });
    Mouse(QEvent::MouseButtonPress, CellCenter({1, 1}), Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, CellCenter({1, 1}), Qt::RightButton);
    editor->SendMessage(WM_CONTEXTMENU, 0, -1);
    // Undo and Redo are off because WM_SETTEXT leaves no step, and Cut is off with an empty
    // selection. Paste is on because the clipboard holds text. Select All leaves the anchor at
    // {1,3} and the caret at {0,0}.
    const std::vector<std::pair<QString, bool>> expected = {
        {"&Undo", false}, {"&Redo", false},  {"Cu&t", false},       {"&Copy", true},
        {"&Paste", true}, {"&Delete", true}, {"Select &All", true},
    };
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(Selection(), (LINEEDRANGE{{1, 3}, {0, 0}}));
}

// Data without text is refused: the drop is not accepted, the text stays and the host gets no
// LEN_TEXTDRAGENTER.
TEST_F(EditorTest, DropWithoutTextHasNoEffect)
{
    SetText("abc");
    QMimeData data;
    data.setData("application/octet-stream", "zz");
    const QPoint point = CellCenter({0, 1});
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &enter);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(AllText(), "abc");
    EXPECT_TRUE(host.notifications.empty());
}

} // namespace
} // namespace orv::test
