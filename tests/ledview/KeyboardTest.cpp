// Keys on the real window: caret movement with the accelerator table, and the
// editing commands with the text, caret and undo step they leave.
#include "EditorFixture.h"

namespace orv::test
{
namespace
{

// One key click; modifiers default to none so {Qt::Key_Down} is enough.
struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Clicks the keys in order, each as a press and release on the focused editor.
void Press(QWidget* widget, const std::vector<Key>& keys)
{
    for (const Key& key : keys)
        QTest::keyClick(widget, key.key, key.modifiers);
}

struct MoveCase
{
    const char* name;
    const char* text;
    LINEEDPOSITION caret;
    std::vector<Key> keys;
    LINEEDRANGE expected; // anchor, caret
};

const MoveCase kMoves[] = {
    {"Down keeps column 20 through a short line",
     "0123456789012345678901234\nshort\n0123456789012345678901234",
     {0, 20},
     {{Qt::Key_Down}, {Qt::Key_Down}},
     {{2, 20}, {2, 20}}},
    {"Down onto a short line waits in virtual space",
     "0123456789012345678901234\nshort",
     {0, 20},
     {{Qt::Key_Down}},
     {{1, 20}, {1, 20}}},
    {"Down keeps the display column across a tab",
     "abcdefgh\n\tx\nabcdefgh",
     {0, 6},
     {{Qt::Key_Down}, {Qt::Key_Down}},
     {{2, 6}, {2, 6}}},
    {"Down on the last line stays there", "ab\ncd", {1, 1}, {{Qt::Key_Down}}, {{1, 1}, {1, 1}}},
    {"Right goes on past the line end",
     "ab",
     {0, 1},
     {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right}},
     {{0, 4}, {0, 4}}},
    {"Left stops at column 0", "ab\ncd", {1, 0}, {{Qt::Key_Left}}, {{1, 0}, {1, 0}}},
    {"Shift+Right extends from the anchor",
     "abcdef",
     {0, 1},
     {{Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}},
     {{0, 1}, {0, 3}}},
    {"a plain move collapses a selection",
     "abcdef",
     {0, 1},
     {{Qt::Key_Right, kShift}, {Qt::Key_Left}},
     {{0, 1}, {0, 1}}},
    {"End and Shift+Home", "  abc", {0, 2}, {{Qt::Key_End}, {Qt::Key_Home, kShift}}, {{0, 5}, {0, 0}}},
    {"Ctrl+End goes to the end of the last line", "ab\ncdef", {0, 1}, {{Qt::Key_End, kCtrl}}, {{1, 4}, {1, 4}}},
    {"Ctrl+Shift+Home selects back to the start", "ab\ncdef", {1, 2}, {{Qt::Key_Home, kCtrlShift}}, {{1, 2}, {0, 0}}},
    {"Ctrl+Right moves to the next word",
     "foo bar baz",
     {0, 1},
     {{Qt::Key_Right, kCtrl}, {Qt::Key_Right, kCtrl}},
     {{0, 8}, {0, 8}}},
    {"Ctrl+Left moves to the previous word start", "foo bar", {0, 6}, {{Qt::Key_Left, kCtrl}}, {{0, 4}, {0, 4}}},
    {"Ctrl+] goes to the matching bracket", "f(a[1]) x", {0, 1}, {{Qt::Key_BracketRight, kCtrl}}, {{0, 6}, {0, 6}}},
    {"Ctrl+Shift+] selects both brackets", "f(a[1]) x", {0, 1}, {{Qt::Key_BraceRight, kCtrlShift}}, {{0, 1}, {0, 7}}},
    {"Ctrl+] back from a closing bracket", "f(a[1]) x", {0, 5}, {{Qt::Key_BracketRight, kCtrl}}, {{0, 3}, {0, 3}}},
    {"Ctrl+] elsewhere does nothing", "f(a) x", {0, 5}, {{Qt::Key_BracketRight, kCtrl}}, {{0, 5}, {0, 5}}},
    {"Ctrl+A selects every line, a last one without a break too",
     "ab\ncd",
     {0, 1},
     {{Qt::Key_A, kCtrl}},
     {{1, 2}, {0, 0}}},
};

// gtest prints a parameter through PrintTo, so a failure shows the case's name.
void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class MoveTest : public EditorTest, public testing::WithParamInterface<MoveCase>
{
};

// Each case starts from an empty selection at caret, so the keys alone decide the anchor and
// caret.
TEST_P(MoveTest, LeavesTheSelection)
{
    const MoveCase& c = GetParam();
    SetText(c.text);
    Select({c.caret, c.caret});
    Press(editor, c.keys);
    EXPECT_EQ(Selection(), c.expected);
}

// Test names are built from the index because the case names contain spaces, which gtest does not
// accept in names.
INSTANTIATE_TEST_SUITE_P(Keys, MoveTest, testing::ValuesIn(kMoves),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

TEST_F(EditorTest, PageDownMovesCaretAndViewByOnePage)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line\n";
    SetText(text);
    const int page = editor->viewport()->height() / editor->Metrics().LineHeight() - 1;
    QTest::keyClick(editor, Qt::Key_PageDown);
    EXPECT_EQ(Selection().End.iLine, page);
    EXPECT_EQ(editor->TopLine(), page);
    QTest::keyClick(editor, Qt::Key_PageUp, kShift);
    EXPECT_EQ(Selection(), (LINEEDRANGE{{page, 0}, {0, 0}}));
    EXPECT_EQ(editor->TopLine(), 0);
}

// One edit case: the starting text and selection, the keys and typed text, then the expected text,
// selection and name of the top undo step. insertMode defaults to insert.
struct EditCase
{
    const char* name;
    const char* text;
    LINEEDRANGE selection;
    std::vector<Key> keys;
    const char* typed; // typed after the keys
    const char* expectedText;
    LINEEDRANGE expectedSelection;
    const char* undoName; // the step left on top; "" when there is none
    int insertMode = insmodeInsert;
};

// Enter repeats the "\t  " indent: on the empty new line the caret waits at offset 6, the indent's
// width, with no blanks written. In the Shift+Tab case, "  \tc" loses its blanks and tab as one
// stop and "     d" loses four of five blanks, so the end moves from 6 to 2. Typing at 6 on "ab"
// pads with a tab to column 4 and two blanks. In the undo case, x and y are separate steps: two
// Ctrl+Z leave "ab" and Ctrl+Y restores x.
const EditCase kEdits[] = {
    {"Enter inside an indented line indents the new one",
     "\t  foo bar",
     {{0, 7}, {0, 7}},
     {{Qt::Key_Return}},
     "",
     "\t  foo \r\n\t  bar",
     {{1, 3}, {1, 3}},
     "Insert Text"},
    {"Enter at the end of an indented line inserts no blanks",
     "\t  foo",
     {{0, 6}, {0, 6}},
     {{Qt::Key_Return}},
     "",
     "\t  foo\r\n",
     {{1, 6}, {1, 6}},
     "Insert Text"},
    {"Enter over a selection replaces it",
     "ab cd ef",
     {{0, 2}, {0, 6}},
     {{Qt::Key_Return}},
     "",
     "ab\r\nef",
     {{1, 0}, {1, 0}},
     "Replace Text"},
    {"Enter in overwrite mode walks to the next line's text",
     "abc\n   def",
     {{0, 1}, {0, 1}},
     {{Qt::Key_Return}},
     "",
     "abc\r\n   def",
     {{1, 3}, {1, 3}},
     "",
     insmodeOverwrite},
    {"Shift+Tab at column 0 does nothing",
     "abc",
     {{0, 0}, {0, 0}},
     {{Qt::Key_Tab, kShift}},
     "",
     "abc",
     {{0, 0}, {0, 0}},
     ""},
    {"Shift+Tab steps back to the previous tab stop",
     "abcdefgh",
     {{0, 6}, {0, 6}},
     {{Qt::Key_Backtab, kShift}},
     "",
     "abcdefgh",
     {{0, 4}, {0, 4}},
     ""},
    {"Tab inserts a tab in insert mode",
     "ab",
     {{0, 1}, {0, 1}},
     {{Qt::Key_Tab}},
     "",
     "a\tb",
     {{0, 2}, {0, 2}},
     "Insert Text"},
    {"Tab in overwrite mode moves to the next stop",
     "ab",
     {{0, 1}, {0, 1}},
     {{Qt::Key_Tab}},
     "",
     "ab",
     {{0, 4}, {0, 4}},
     "",
     insmodeOverwrite},
    {"Tab over two lines indents both as one step",
     "a\nb\nc",
     {{0, 0}, {1, 1}},
     {{Qt::Key_Tab}},
     "",
     "\ta\r\n\tb\r\nc",
     {{0, 0}, {2, 0}},
     "Indent"},
    {"a selection ending at column 0 leaves that line alone",
     "a\nb\nc",
     {{0, 1}, {2, 0}},
     {{Qt::Key_Tab}},
     "",
     "\ta\r\n\tb\r\nc",
     {{0, 0}, {2, 0}},
     "Indent"},
    {"Shift+Tab over lines removes one stop of blanks each",
     "    a\n\tb\n  \tc\n     d",
     {{0, 0}, {3, 6}},
     {{Qt::Key_Tab, kShift}},
     "",
     "a\r\nb\r\nc\r\n d",
     {{0, 0}, {3, 2}},
     "Unindent"},
    {"typing replaces the selection",
     "hello world",
     {{0, 0}, {0, 5}},
     {},
     "J",
     "J world",
     {{0, 1}, {0, 1}},
     "Replace Text"},
    {"typing in overwrite mode replaces and then appends",
     "abc",
     {{0, 1}, {0, 1}},
     {},
     "XYZ",
     "aXYZ",
     {{0, 4}, {0, 4}},
     "Replace Text",
     insmodeOverwrite},
    {"typing in virtual space pads the line",
     "ab",
     {{0, 6}, {0, 6}},
     {},
     "x",
     "ab\t  x",
     {{0, 6}, {0, 6}},
     "Insert Text"},
    {"Backspace at column 0 joins the lines",
     "ab\ncd",
     {{1, 0}, {1, 0}},
     {{Qt::Key_Backspace}},
     "",
     "abcd",
     {{0, 2}, {0, 2}},
     "Delete Text"},
    {"Backspace at the document start does nothing",
     "ab",
     {{0, 0}, {0, 0}},
     {{Qt::Key_Backspace}},
     "",
     "ab",
     {{0, 0}, {0, 0}},
     ""},
    {"Backspace in virtual space steps to a tab stop",
     "ab",
     {{0, 9}, {0, 9}},
     {{Qt::Key_Backspace}},
     "",
     "ab",
     {{0, 8}, {0, 8}},
     ""},
    {"Backspace in virtual space stops at the line end",
     "ab",
     {{0, 3}, {0, 3}},
     {{Qt::Key_Backspace}},
     "",
     "ab",
     {{0, 2}, {0, 2}},
     ""},
    {"Backspace deletes the character before the caret",
     "abc",
     {{0, 2}, {0, 2}},
     {{Qt::Key_Backspace}},
     "",
     "ac",
     {{0, 1}, {0, 1}},
     "Delete Text"},
    {"Delete at a line end joins the next line",
     "ab\ncd",
     {{0, 2}, {0, 2}},
     {{Qt::Key_Delete}},
     "",
     "abcd",
     {{0, 2}, {0, 2}},
     "Delete Text"},
    {"Delete removes the selection",
     "abcdef",
     {{0, 4}, {0, 1}},
     {{Qt::Key_Delete}},
     "",
     "aef",
     {{0, 1}, {0, 1}},
     "Delete Text"},
    {"Ctrl+Z undoes the last step and Ctrl+Y redoes it",
     "ab",
     {{0, 2}, {0, 2}},
     {{Qt::Key_X}, {Qt::Key_Y}, {Qt::Key_Z, kCtrl}, {Qt::Key_Z, kCtrl}, {Qt::Key_Y, kCtrl}},
     "",
     "abx",
     {{0, 3}, {0, 3}},
     "Insert Text"},
};

void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

class EditTest : public EditorTest, public testing::WithParamInterface<EditCase>
{
};

// The insert mode is set before the selection; then the keys and the typed text run in that order.
TEST_P(EditTest, LeavesTextSelectionAndUndoStep)
{
    const EditCase& c = GetParam();
    SetText(c.text);
    editor->SetInsertMode(c.insertMode);
    Select(c.selection);
    Press(editor, c.keys);
    QTest::keyClicks(editor, c.typed);
    EXPECT_EQ(AllText(), c.expectedText);
    EXPECT_EQ(Selection(), c.expectedSelection);
    EXPECT_EQ(LastUndoName(), c.undoName);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditTest, testing::ValuesIn(kEdits),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

// The second WM_UNDO returns 0, which shows that all three indented lines were one step and that
// WM_SETTEXT left no step of its own.
TEST_F(EditorTest, IndentIsUndoneInOneStep)
{
    SetText("a\nb\nc");
    Select({{0, 0}, {2, 1}});
    QTest::keyClick(editor, Qt::Key_Tab);
    ASSERT_EQ(AllText(), "\ta\r\n\tb\r\n\tc");
    EXPECT_EQ(editor->SendMessage(WM_UNDO, 0, 0), 1);
    EXPECT_EQ(AllText(), "a\r\nb\r\nc");
    EXPECT_EQ(editor->SendMessage(WM_UNDO, 0, 0), 0);
}

// In insmodeAsk each typed character queries the parent. The answer 0 inserts X at the start, then
// the answer 1 makes Y overwrite "a", giving "XYbc". The query carries the default id 7 and the
// editor's handle.
TEST_F(EditorTest, InsertModeAskQueriesTheParent)
{
    SetText("abc");
    editor->SendMessage(LEM_SETINSERTMODE, 0, insmodeAsk);
    EXPECT_EQ(editor->SendMessage(LEM_GETINSERTMODE, 0, 0), insmodeAsk);
    host.answerInsert = 0;
    QTest::keyClicks(editor, "X");
    host.answerInsert = 1;
    QTest::keyClicks(editor, "Y");
    EXPECT_EQ(AllText(), "XYbc");
    ASSERT_FALSE(host.notifications.empty());
    EXPECT_EQ(host.notifications.back().code, LEN_QUERYINSERT);
    EXPECT_EQ(host.notifications.back().idFrom, 7u);
    EXPECT_EQ(host.notifications.back().hwndFrom, editor->Handle());
}

// With LES_NOTIFYSELF the installed handler gets exactly one LEN_QUERYINSERT, for the typed X, and
// the host records nothing.
TEST_F(EditorTest, NotifySelfStyleSendsNotificationsToTheWindowItself)
{
    CLineEditorWindow* self = MakeEditor(LES_NOTIFYSELF, 9);
    std::vector<uint32_t> codes;
    self->SetNotificationHandler([&](const NMHDR& header) -> LRESULT {
        codes.push_back(header.code);
        return 1;
    });
    self->SetInsertMode(insmodeAsk);
    self->setFocus();
    SetText(self, "ab");
    QTest::keyClicks(self, "X");
    EXPECT_EQ(AllText(self), "Xab");
    EXPECT_EQ(codes, std::vector<uint32_t>{LEN_QUERYINSERT});
    EXPECT_TRUE(host.notifications.empty());
}

// Each attempt restores the same selection first, so a key that only moved the caret would fail as
// well. The clipboard holds text so that Ctrl+V has something to paste.
TEST_F(EditorTest, ReadOnlyDocumentRefusesEveryEditAndKeepsTheSelection)
{
    SetText("ab\ncd");
    editor->Document()->put_ReadOnly(true);
    const std::vector<std::vector<Key>> attempts = {
        {{Qt::Key_X}},   {{Qt::Key_Return}},   {{Qt::Key_Backspace}}, {{Qt::Key_Delete}},
        {{Qt::Key_Tab}}, {{Qt::Key_V, kCtrl}}, {{Qt::Key_X, kCtrl}},
    };
    QApplication::clipboard()->setText("pasted");
    for (const auto& keys : attempts)
    {
        Select({{0, 1}, {1, 1}});
        Press(editor, keys);
        EXPECT_EQ(AllText(), "ab\r\ncd");
        EXPECT_EQ(Selection(), (LINEEDRANGE{{0, 1}, {1, 1}}));
    }
}

// Copy joins "b" and "c" with CRLF. After the cut the selection is empty, so LEM_CANCUT gives 0.
// The paste restores the text and leaves the caret after the pasted part, at {1,1}.
TEST_F(EditorTest, ClipboardCarriesLinesJoinedWithCrLf)
{
    SetText("ab\ncd");
    Select({{0, 1}, {1, 1}});
    QTest::keyClick(editor, Qt::Key_C, kCtrl);
    EXPECT_EQ(QApplication::clipboard()->text(), "b\r\nc");
    EXPECT_EQ(editor->SendMessage(LEM_CANPASTE, 0, 0), 1);
    QTest::keyClick(editor, Qt::Key_X, kCtrl);
    EXPECT_EQ(AllText(), "ad");
    EXPECT_EQ(editor->SendMessage(LEM_CANCUT, 0, 0), 0);
    QTest::keyClick(editor, Qt::Key_V, kCtrl);
    EXPECT_EQ(AllText(), "ab\r\ncd");
    EXPECT_EQ(Selection(), (LINEEDRANGE{{1, 1}, {1, 1}}));
}

} // namespace
} // namespace orv::test
