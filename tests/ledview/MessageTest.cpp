// The control messages with their results, the private document, several
// windows on one document, and what the window paints.
#include "EditorFixture.h"

#include <QImage>

namespace orv::test
{
namespace
{

// Each message gets wParam 1 and a null lParam. The failure line shows the message as an offset
// from WM_USER, and the selection set beforehand must survive every message.
TEST_F(EditorTest, MessagesWithANullPointerReturnZeroAndChangeNothing)
{
    SetText("abc\ndef");
    Select({{0, 1}, {1, 2}});
    const uint32_t messages[] = {LEM_GETDOCUMENT, LEM_SETHIGHLIGHT, LEM_GETHIGHLIGHT, LEM_GETSELECTION,
                                 LEM_SETSELECTION};
    for (const uint32_t msg : messages)
    {
        EXPECT_EQ(editor->SendMessage(msg, 1, 0), 0) << "WM_USER+" << msg - WM_USER;
        EXPECT_EQ(Selection(), (LINEEDRANGE{{0, 1}, {1, 2}}));
    }
}

// fresh is read right after WM_SETTEXT. selected is read after typing "x", which makes "xabc" with
// one undo step, and selecting the first two characters.
TEST_F(EditorTest, QueryMessagesFollowTheState)
{
    SetText("abc");
    struct Case
    {
        uint32_t msg;
        LRESULT fresh;    // after the text was set
        LRESULT selected; // with a selection, after one edit
    };
    const Case cases[] = {
        {LEM_CANCOPY, 1, 1}, {LEM_CANCUT, 0, 1},  {LEM_CANCLEAR, 1, 1},
        {LEM_CANUNDO, 0, 1}, {LEM_CANREDO, 0, 0}, {LEM_GETINSERTMODE, insmodeInsert, insmodeInsert},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor->SendMessage(c.msg, 0, 0), c.fresh) << "WM_USER+" << c.msg - WM_USER;
    QTest::keyClicks(editor, "x");
    Select({{0, 0}, {0, 2}});
    for (const Case& c : cases)
        EXPECT_EQ(editor->SendMessage(c.msg, 0, 0), c.selected) << "WM_USER+" << c.msg - WM_USER;
    // Undo returns 1 and enables redo; the first redo returns 1 and the second returns 0 because
    // nothing is left to redo.
    EXPECT_EQ(editor->SendMessage(WM_UNDO, 0, 0), 1);
    EXPECT_EQ(editor->SendMessage(LEM_CANREDO, 0, 0), 1);
    EXPECT_EQ(editor->SendMessage(LEM_REDO, 0, 0), 1);
    EXPECT_EQ(editor->SendMessage(LEM_REDO, 0, 0), 0);
}

// On "a\tb" the tab runs from column 1 to the stop at 4, so position 2 reads back as display
// column 4.
TEST_F(EditorTest, SelectionAndHighlightRoundTrip)
{
    SetText("a\tb\ncd");
    LINEEDRANGE range{{0, 2}, {1, 1}};
    EXPECT_EQ(editor->SendMessage(LEM_SETSELECTION, 0, reinterpret_cast<LPARAM>(&range)), 1);
    EXPECT_EQ(Selection(0), range);
    EXPECT_EQ(Selection(1), (LINEEDRANGE{{0, 4}, {1, 1}})) << "display columns";
    LINEEDRANGE highlight{{1, 0}, {1, 2}};
    EXPECT_EQ(editor->SendMessage(LEM_SETHIGHLIGHT, 0, reinterpret_cast<LPARAM>(&highlight)), 1);
    LINEEDRANGE back;
    EXPECT_EQ(editor->SendMessage(LEM_GETHIGHLIGHT, 0, reinterpret_cast<LPARAM>(&back)), 1);
    EXPECT_EQ(back, highlight);
    // The highlight rides along with edits before it.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Return);
    editor->SendMessage(LEM_GETHIGHLIGHT, 0, reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(back, (LINEEDRANGE{{2, 0}, {2, 2}}));

    // With wParam set, the highlight's start is scrolled into view; the caret stays.
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += "line\n";
    SetText(many);
    LINEEDRANGE far{{250, 1}, {250, 3}};
    editor->SendMessage(LEM_SETHIGHLIGHT, 1, reinterpret_cast<LPARAM>(&far));
    EXPECT_LE(editor->TopLine(), 250);
    EXPECT_GT(editor->TopLine() + editor->viewport()->height() / editor->Metrics().LineHeight(), 250);
    EXPECT_EQ(Selection(), LINEEDRANGE{});
}

TEST_F(EditorTest, SelectAllTakesEveryLine)
{
    struct Case
    {
        const char* text;
        LINEEDRANGE expected;
    };
    const Case cases[] = {{"ab\ncd", {{1, 2}, {0, 0}}}, {"ab\ncd\n", {{2, 0}, {0, 0}}}, {"", {{0, 0}, {0, 0}}}};
    for (const Case& c : cases)
    {
        SetText(c.text);
        EXPECT_EQ(editor->SendMessage(LEM_SELECTALL, 0, 0), 1);
        EXPECT_EQ(Selection(), c.expected) << c.text;
    }
}

// fresh is never given a document, yet typing works and LEM_GETDOCUMENT returns one that differs
// from the fixture editor's. held takes over the pointer the message filled in.
TEST_F(EditorTest, AWindowWithoutADocumentEditsAPrivateOne)
{
    CLineEditorWindow* fresh = MakeEditor();
    fresh->setFocus();
    QTest::keyClicks(fresh, "typed");
    ILineEdDocument* document = nullptr;
    ASSERT_EQ(fresh->SendMessage(LEM_GETDOCUMENT, 0, reinterpret_cast<LPARAM>(&document)), 1);
    const ComPtr<ILineEdDocument> held = ComPtr<ILineEdDocument>::Attach(document);
    std::string text;
    document->GetText(0, 0, 0, 10, &text);
    EXPECT_EQ(text, "typed");
    EXPECT_FALSE(IsSameObject(document, editor->Document().Get())) << "each window has its own";
}

TEST_F(EditorTest, SetTextReplacesTheWholeTextAndResetsTheView)
{
    SetText("old\ntext");
    Select({{1, 2}, {1, 2}});
    const std::string text = "new\r\nlines\nhere";
    EXPECT_EQ(editor->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())), 1);
    EXPECT_EQ(AllText(), "new\r\nlines\r\nhere");
    EXPECT_EQ(Selection(), LINEEDRANGE{});
}

TEST_F(EditorTest, FontMessagesSetAndReturnTheDisplayFont)
{
    // WM_SETFONT takes a pointer to the font in wParam, and WM_GETFONT returns a pointer to the
    // font in use. The line height then follows that font's QFontMetrics height.
    const QFont big("DejaVu Sans Mono", 20);
    editor->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(&big), 1);
    const auto* font = reinterpret_cast<const QFont*>(editor->SendMessage(WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(*font, big);
    EXPECT_EQ(editor->Metrics().LineHeight(), QFontMetrics(big).height());
}

TEST_F(EditorTest, WindowsOnOneDocumentStayInStep)
{
    CLineEditorWindow* other = MakeEditor(0, 8);
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    SetText(text);
    ComPtr<ILineEdDocument> document = editor->Document();
    ASSERT_EQ(other->SendMessage(LEM_SETDOCUMENT, 0, reinterpret_cast<LPARAM>(document.Get())), 1);
    LINEEDRANGE otherSel{{50, 2}, {50, 4}};
    other->SendMessage(LEM_SETSELECTION, 1, reinterpret_cast<LPARAM>(&otherSel));
    const int otherTop = other->TopLine();
    ASSERT_GT(otherTop, 0);

    // Two lines typed above what the other window shows.
    Select({{0, 0}, {0, 0}});
    QTest::keyClicks(editor, "x");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(AllText(other), AllText());
    EXPECT_EQ(other->Selection(), (LINEEDRANGE{{52, 2}, {52, 4}}));
    EXPECT_EQ(other->TopLine(), otherTop + 2) << "the other window's text stays put";
    EXPECT_EQ(Selection(), (LINEEDRANGE{{2, 0}, {2, 0}}));

    // Undo from the other window: the document is shared, each caret follows.
    other->SendMessage(WM_UNDO, 0, 0);
    other->SendMessage(WM_UNDO, 0, 0);
    EXPECT_EQ(Text().LineCount(), 101);
    EXPECT_EQ(AllText(other), AllText());
    EXPECT_EQ(other->Selection(), (LINEEDRANGE{{0, 1}, {0, 1}})) << "the undoing window's caret goes to the change";
    EXPECT_EQ(Text().GetText({{0, 0}, {0, 7}}), "xline 0");
}

TEST_F(EditorTest, DocumentEventsKeepTheViewValid)
{
    // A two-line file that Reload will swap in below the six-line text.
    TempDir dir;
    const auto shorter = dir.Write("short.txt", "one\ntwo");
    SetText("\ta\nb\nc\nd\ne\nf");
    Select({{5, 1}, {0, 1}});
    LINEEDRANGE highlight{{3, 0}, {3, 1}};
    editor->SendMessage(LEM_SETHIGHLIGHT, 0, reinterpret_cast<LPARAM>(&highlight));

    // With tab size 8, position 1 on "\ta" becomes display column 8.
    ASSERT_EQ(editor->Document()->put_TabSize(8), S_OK);
    EXPECT_EQ(Selection(1), (LINEEDRANGE{{5, 1}, {0, 8}})) << "columns follow the tab size";

    ASSERT_EQ(editor->Document()->Reload(shorter.string()), S_OK);
    EXPECT_EQ(Selection(), (LINEEDRANGE{{1, 1}, {0, 1}})) << "lines clamped to the reloaded text";
    LINEEDRANGE back{{9, 9}, {9, 9}};
    editor->SendMessage(LEM_GETHIGHLIGHT, 0, reinterpret_cast<LPARAM>(&back));
    EXPECT_TRUE(back.IsEmpty());

    // After Reset the selection is the empty range and typing still edits the document.
    ASSERT_EQ(editor->Document()->Reset(), S_OK);
    EXPECT_EQ(Selection(), LINEEDRANGE{});
    QTest::keyClicks(editor, "ok");
    EXPECT_EQ(AllText(), "ok");
}

// What the window paints, read back from the viewport's pixels.
class PaintTest : public EditorTest
{
protected:
    // The pixel one right and one down from the cell's top-left corner, read from a fresh grab of
    // the viewport.
    QColor PixelAt(CLineEditorWindow* window, LINEEDPOSITION pos)
    {
        const QImage image = window->viewport()->grab().toImage();
        const QPoint at = window->PointOf(pos) + QPoint(1, 1);
        return image.pixelColor(at);
    }
};

// Both windows get the same text, selection and highlight. The editor has focus, so the always
// window must show its selection through LES_SHOWSELECTIONALWAYS alone. The point (3,3) lies in
// the margin.
TEST_F(PaintTest, SelectionShowsWithFocusOrTheStyleBitAndHighlightAlways)
{
    // System colours come from the application's palette; "Highlight" is plain red.
    const QPalette palette = QApplication::palette();
    const QColor selection = palette.color(QPalette::Active, QPalette::Highlight).toRgb();
    const QColor window = palette.color(QPalette::Active, QPalette::Base).toRgb();
    const QColor margin = palette.color(QPalette::Active, QPalette::Button).toRgb();
    const QColor highlight(0xFF, 0x00, 0x00);
    CLineEditorWindow* always = MakeEditor(LES_SHOWSELECTIONALWAYS, 8);
    for (CLineEditorWindow* w : {editor, always})
    {
        SetText(w, "a   ef\n   xyz"); // blanks where pixels are read
        LINEEDRANGE sel{{0, 1}, {0, 3}};
        w->SendMessage(LEM_SETSELECTION, 0, reinterpret_cast<LPARAM>(&sel));
        LINEEDRANGE hl{{1, 0}, {1, 2}};
        w->SendMessage(LEM_SETHIGHLIGHT, 0, reinterpret_cast<LPARAM>(&hl));
    }
    editor->setFocus();
    struct Case
    {
        CLineEditorWindow* window;
        LINEEDPOSITION pos;
        QColor expected;
        const char* what;
    };
    const Case focused[] = {
        {editor, {0, 1}, selection, "selected, focused"},
        {editor, {0, 4}, window, "after the selection"},
        {editor, {1, 1}, highlight, "highlighted"},
        {editor, {1, 2}, window, "after the highlight"},
        {editor, {1, 20}, window, "past the line end"},
        {editor, {5, 0}, window, "below the last line"},
        {always, {0, 1}, selection, "selected, style bit 1 without focus"},
    };
    for (const Case& c : focused)
        EXPECT_EQ(PixelAt(c.window, c.pos), c.expected) << c.what;
    EXPECT_EQ(editor->viewport()->grab().toImage().pixelColor(3, 3), margin);

    // Giving always the focus takes it from editor, whose selection must then paint as plain
    // background.
    always->setFocus();
    EXPECT_EQ(PixelAt(editor, {0, 1}), window) << "no selection shown without focus";
}

TEST_F(PaintTest, LineEndInsideTheSelectionFillsTheRestOfTheRow)
{
    SetText("ab\ncd");
    Select({{0, 1}, {1, 1}});
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(PixelAt(editor, {0, 30}), palette.color(QPalette::Active, QPalette::Highlight).toRgb());
    EXPECT_EQ(PixelAt(editor, {1, 30}), palette.color(QPalette::Active, QPalette::Base).toRgb());
}

// processEvents lets each palette change reach the window before the grab; restoring the original
// shows the colour follows back too.
TEST_F(PaintTest, APaletteChangeRepaintsInTheNewSystemColours)
{
    SetText("ab\ncd");
    Select({{0, 0}, {0, 2}});
    const QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::Highlight, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(changed);
    QApplication::processEvents();
    EXPECT_EQ(PixelAt(editor, {0, 0}), QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(original);
    QApplication::processEvents();
    EXPECT_EQ(PixelAt(editor, {0, 0}), original.color(QPalette::Active, QPalette::Highlight).toRgb());
}

// Ctrl+W turns the tab display on. The first cell after the margin, less 2 pixels at its left
// edge, must change.
TEST_F(PaintTest, ShowTabsDrawsACaretMarkAtEachTab)
{
    SetText("\tx");
    const QImage before = editor->viewport()->grab().toImage();
    QTest::keyClick(editor, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(editor->ShowTabs());
    const QImage after = editor->viewport()->grab().toImage();
    const int width = editor->Metrics().AverageWidth();
    const QRect firstCell(CLineEditorWindow::kMarginWidth + 2, 0, width - 2, editor->Metrics().LineHeight());
    EXPECT_NE(before.copy(firstCell), after.copy(firstCell));
}

} // namespace
} // namespace orv::test
