// Keys and commands: the accelerator table, caret movement, typing, new lines,
// tabs and indentation, deletion, the clipboard, brackets, undo and redo.
#include "lineeditor/TextDocument.h"
#include "lineeditor/widget/LineEditorWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <algorithm>
#include <string>

namespace orv
{

namespace
{

// One key with an exact set of Shift, Ctrl and Alt, and the command it runs.
struct Accelerator
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int command;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
// Or'ed into a move command to extend the selection instead of collapsing it.
constexpr int kExtend = cmdExtendFlag;

// The editor's keys; a Shift variant of a move extends the selection.
const Accelerator kAccelerators[] = {
    {Qt::Key_Up, kNone, cmdMoveUp},
    {Qt::Key_Up, kShift, cmdMoveUp | kExtend},
    {Qt::Key_Down, kNone, cmdMoveDown},
    {Qt::Key_Down, kShift, cmdMoveDown | kExtend},
    {Qt::Key_Left, kNone, cmdMoveLeft},
    {Qt::Key_Left, kShift, cmdMoveLeft | kExtend},
    {Qt::Key_Right, kNone, cmdMoveRight},
    {Qt::Key_Right, kShift, cmdMoveRight | kExtend},
    {Qt::Key_PageDown, kNone, cmdPageDown},
    {Qt::Key_PageDown, kShift, cmdPageDown | kExtend},
    {Qt::Key_PageUp, kNone, cmdPageUp},
    {Qt::Key_PageUp, kShift, cmdPageUp | kExtend},
    {Qt::Key_End, kNone, cmdLineEnd},
    {Qt::Key_End, kShift, cmdLineEnd | kExtend},
    {Qt::Key_Home, kNone, cmdLineStart},
    {Qt::Key_Home, kShift, cmdLineStart | kExtend},
    {Qt::Key_Home, kCtrl, cmdDocumentStart},
    {Qt::Key_Home, kCtrlShift, cmdDocumentStart | kExtend},
    {Qt::Key_End, kCtrl, cmdDocumentEnd},
    {Qt::Key_End, kCtrlShift, cmdDocumentEnd | kExtend},
    {Qt::Key_Left, kCtrl, cmdPrevWord},
    {Qt::Key_Left, kCtrlShift, cmdPrevWord | kExtend},
    {Qt::Key_Right, kCtrl, cmdNextWord},
    {Qt::Key_Right, kCtrlShift, cmdNextWord | kExtend},
    {Qt::Key_Up, kCtrl, cmdScrollUp},
    {Qt::Key_Down, kCtrl, cmdScrollDown},
    {Qt::Key_C, kCtrl, cmdCopy},
    {Qt::Key_Insert, kCtrl, cmdCopy},
    {Qt::Key_X, kCtrl, cmdCut},
    {Qt::Key_Delete, kShift, cmdCut},
    {Qt::Key_V, kCtrl, cmdPaste},
    {Qt::Key_Insert, kShift, cmdPaste},
    {Qt::Key_Delete, kNone, cmdClear},
    {Qt::Key_Tab, kNone, cmdTab},
    {Qt::Key_Tab, kShift, cmdBackTab},
    {Qt::Key_Backspace, kNone, cmdBackspace},
    {Qt::Key_Backspace, kShift, cmdBackspace},
    {Qt::Key_Return, kNone, cmdNewLine},
    {Qt::Key_Return, kShift, cmdNewLine},
    {Qt::Key_BracketRight, kCtrl, cmdGoToBracket},
    {Qt::Key_BracketRight, kCtrlShift, cmdSelectToBracket},
    {Qt::Key_A, kCtrl, cmdSelectAll},
    {Qt::Key_Z, kCtrl, cmdUndo},
    {Qt::Key_Backspace, kAlt, cmdUndo},
    {Qt::Key_Y, kCtrl, cmdRedo},
    {Qt::Key_W, kCtrl, cmdShowTabs},
};

// Keys that Qt names by what the layout makes of them, named as the table does.
Qt::Key TableKey(int key)
{
    // Shift+Tab arrives as Key_Backtab and Ctrl+Shift+] may arrive as Key_BraceRight; mapping them
    // back lets the table's Shift rows match.
    switch (key)
    {
    case Qt::Key_Backtab:
        return Qt::Key_Tab;
    case Qt::Key_Enter:
        return Qt::Key_Return;
    case Qt::Key_BraceRight:
        return Qt::Key_BracketRight;
    default:
        return Qt::Key(key);
    }
}

// Count of leading spaces and tabs; a line of blanks only gives its whole length.
int LeadingBlanks(const CTextDocument& text, int line)
{
    const std::string_view chars = text.Line(line).View();
    const size_t first = chars.find_first_not_of(" \t");
    return first == std::string_view::npos ? int(chars.size()) : int(first);
}

// The blanks that unindent removes: spaces up to one tab stop, or fewer spaces and a tab.
int UnindentLength(const CTextDocument& text, int line)
{
    // With tab size 4: four spaces give 4, two spaces and a tab give 3, a leading tab gives 1, six
    // spaces still give 4.
    const std::string_view chars = text.Line(line).View();
    int n = 0;
    while (n < int(chars.size()) && n < text.TabSize())
    {
        const char c = chars[size_t(n)];
        if (c != ' ' && c != '\t')
            break;
        ++n;
        if (c == '\t')
            break;
    }
    return n;
}

std::string Indentation(int column, int tabSize)
{
    // Tabs for whole tab stops, spaces for the rest: column 10 with tab size 4 gives two tabs and
    // two spaces; relies on tabSize being at least 1, which SetTabSize keeps.
    return std::string(size_t(column / tabSize), '\t') + std::string(size_t(column % tabSize), ' ');
}

} // namespace

// Only Shift, Ctrl and Alt are compared, so keypad or Meta bits are ignored; the set must match
// exactly, so Ctrl+Alt+C finds nothing.
std::optional<int> CLineEditorWindow::TranslateKey(const QKeyEvent& event) const
{
    const Qt::Key key = TableKey(event.key());
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    for (const Accelerator& accelerator : kAccelerators)
        if (accelerator.key == key && accelerator.modifiers == modifiers)
            return accelerator.command;
    return std::nullopt;
}

bool CLineEditorWindow::event(QEvent* event)
{
    // Claim the editor's keys before the host's shortcuts see them.
    if (event->type() == QEvent::ShortcutOverride)
    {
        auto* key = static_cast<QKeyEvent*>(event);
        // Printable text without Ctrl or Alt is claimed too, so typed characters reach
        // keyPressEvent.
        const bool typing = !key->text().isEmpty() && key->text()[0].unicode() >= 32 &&
                            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (TranslateKey(*key) || typing)
        {
            event->accept();
            return true;
        }
    }
    // OnPaletteChanged runs on either palette change, the widget's or the application's.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        OnPaletteChanged();
    return QAbstractScrollArea::event(event);
}

void CLineEditorWindow::keyPressEvent(QKeyEvent* event)
{
    // The auto-repeat count; Move uses it as the number of steps.
    m_repeat = std::max(1, event->count());
    // While a press waits to become a drag, keys are swallowed; Escape gives up the drag.
    if (m_pendingDrag != Qt::NoButton)
    {
        if (event->key() == Qt::Key_Escape)
        {
            m_pendingDrag = Qt::NoButton;
            StopCapture();
            MoveCaret(HitTest(m_pressPoint), false);
        }
        return;
    }
    if (const auto command = TranslateKey(*event))
    {
        ExecuteCommand(*command);
        return;
    }
    // Unmatched Ctrl or Alt combinations are ignored so they propagate to the parent.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
    {
        event->ignore();
        return;
    }
    bool typed = false;
    // Each printable character becomes its own TypeChar call and so its own change; DEL and
    // control codes are skipped, and characters outside Latin-1 are typed as '?'.
    for (const QChar ch : event->text())
        if (ch.unicode() >= 32 && ch.unicode() != 127)
        {
            TypeChar(ch.unicode() < 256 ? char(ch.unicode()) : '?');
            typed = true;
        }
    if (!typed)
        event->ignore();
}

// ---------------------------------------------------------------- commands

struct CLineEditorWindow::CommandEntry
{
    int command;
    void (*run)(CLineEditorWindow&);
};

// Undo and redo are sent as WM_UNDO and LEM_REDO messages to the window rather than calling Undo
// and Redo directly.
const CLineEditorWindow::CommandEntry CLineEditorWindow::kCommands[] = {
    {cmdScrollUp, [](CLineEditorWindow& w) { w.ScrollLines(-1); }},
    {cmdScrollDown, [](CLineEditorWindow& w) { w.ScrollLines(1); }},
    {cmdCopy, [](CLineEditorWindow& w) { w.Copy(); }},
    {cmdCut, [](CLineEditorWindow& w) { w.Cut(); }},
    {cmdPaste, [](CLineEditorWindow& w) { w.Paste(); }},
    {cmdClear, [](CLineEditorWindow& w) { w.Clear(); }},
    {cmdIndent, [](CLineEditorWindow& w) { w.IndentLines(false); }},
    {cmdTab, [](CLineEditorWindow& w) { w.TabCommand(false); }},
    {cmdUnindent, [](CLineEditorWindow& w) { w.IndentLines(true); }},
    {cmdBackTab, [](CLineEditorWindow& w) { w.TabCommand(true); }},
    {cmdBackspace, [](CLineEditorWindow& w) { w.Backspace(); }},
    {cmdNewLine, [](CLineEditorWindow& w) { w.NewLine(); }},
    {cmdGoToBracket, [](CLineEditorWindow& w) { w.Bracket(false); }},
    {cmdSelectToBracket, [](CLineEditorWindow& w) { w.Bracket(true); }},
    {cmdSelectAll, [](CLineEditorWindow& w) { w.SelectAll(); }},
    {cmdUndo, [](CLineEditorWindow& w) { w.SendMessage(WM_UNDO, 0, 0); }},
    {cmdRedo, [](CLineEditorWindow& w) { w.SendMessage(LEM_REDO, 0, 0); }},
    {cmdShowTabs, [](CLineEditorWindow& w) { w.ToggleShowTabs(); }},
};

void CLineEditorWindow::ExecuteCommand(int command)
{
    // Move commands carry kMoveCommandFlag; any other command not in kCommands is ignored.
    if (command & kMoveCommandFlag)
    {
        Move(command);
        return;
    }
    for (const CommandEntry& entry : kCommands)
        if (entry.command == command)
        {
            entry.run(*this);
            return;
        }
}

void CLineEditorWindow::Move(int command)
{
    const bool extend = (command & cmdExtendFlag) != 0;
    // m_sel.End is the caret; vertical moves use the display column in m_colSel, so a column is
    // kept across tabs and shorter lines.
    const LINEEDPOSITION caret = m_sel.End;
    const int column = m_colSel.End.iPos;
    const int n = m_repeat;
    // One line of overlap per page: 30 visible lines move 29; never less than 1.
    const int page = std::max(1, VisibleLines() - 1);
    LINEEDPOSITION word = caret;
    switch (command & ~cmdExtendFlag)
    {
    case cmdMoveUp:
        return MoveCaretToColumn(caret.iLine - n, column, extend);
    case cmdMoveDown:
        return MoveCaretToColumn(caret.iLine + n, column, extend);
    case cmdMoveLeft:
        // Left stops at column 0 and does not wrap; Right adds n without a bound here.
        return MoveCaret({caret.iLine, std::max(0, caret.iPos - n)}, extend);
    case cmdMoveRight:
        return MoveCaret({caret.iLine, caret.iPos + n}, extend);
    case cmdPageDown:
        // View and caret both move n pages.
        ScrollToLine(m_topLine + n * page);
        return MoveCaretToColumn(caret.iLine + n * page, column, extend);
    case cmdPageUp:
        ScrollToLine(m_topLine - n * page);
        return MoveCaretToColumn(caret.iLine - n * page, column, extend);
    case cmdLineEnd:
        return MoveCaret({caret.iLine, m_text->LineLength(caret.iLine)}, extend);
    case cmdLineStart:
        return MoveCaretToColumn(caret.iLine, 0, extend);
    case cmdDocumentStart:
        return MoveCaret({0, 0}, extend);
    case cmdDocumentEnd:
        return MoveCaret(m_text->End(), extend);
    case cmdPrevWord:
        // Each repeat starts from the previous result.
        for (int i = 0; i < n; ++i)
            word = m_text->PrevWordStart(word);
        return MoveCaret(word, extend);
    case cmdNextWord:
        for (int i = 0; i < n; ++i)
            word = m_text->NextWordStart(word);
        return MoveCaret(word, extend);
    default:
        return;
    }
}

void CLineEditorWindow::ScrollLines(int delta)
{
    ScrollToLine(m_topLine + delta);
}

void CLineEditorWindow::ToggleShowTabs()
{
    m_showTabs = !m_showTabs;
    viewport()->update();
}

// ---------------------------------------------------------------- typing and editing

void CLineEditorWindow::TypeChar(char c)
{
    const std::string text(1, c);
    const LINEEDPOSITION caret = m_sel.End;
    bool done = false;
    // A selection is replaced; otherwise insert mode inserts and overwrite mode replaces the one
    // character after the caret.
    if (!m_sel.IsEmpty())
        done = m_text->ReplaceText(m_sel, text, Handle());
    else if (TypingInserts())
        done = m_text->InsertText(caret, text, Handle());
    else
        done = m_text->ReplaceText({caret, {caret.iLine, caret.iPos + 1}}, text, Handle());
    // Nothing scrolls when a read-only document refused the edit.
    if (done)
        ScrollCaretIntoView();
}

void CLineEditorWindow::NewLine()
{
    const LINEEDPOSITION caret = m_sel.End;
    // In overwrite mode the caret goes to the first non-blank column of the next line; on the last
    // line, a caret inside the text does nothing and one at or past the end falls through to add a
    // line.
    if (!TypingInserts())
    {
        // Overwrite mode walks down to the next line's text instead of splitting this one.
        if (caret.iLine + 1 < m_text->LineCount())
        {
            const int next = caret.iLine + 1;
            return MoveCaretToColumn(next, m_text->DisplayColumn(next, LeadingBlanks(*m_text, next)), false);
        }
        if (caret.iPos < m_text->LineLength(caret.iLine))
            return;
    }
    const LINEEDRANGE sel = m_sel.Normalized();
    const int tabSize = m_text->TabSize();
    // The new line's indent is the start line's leading blanks, cut off at the selection start:
    // for "\tfoo" with tab size 4 and the caret at 3 it is column 4, one tab.
    const int indent =
        m_text->DisplayColumn(sel.Start.iLine, std::min(sel.Start.iPos, LeadingBlanks(*m_text, sel.Start.iLine)));
    if (sel.End.iPos < m_text->LineLength(sel.End.iLine))
    {
        // The split-off tail is preceded by the indentation as real characters.
        if (m_text->ReplaceText(sel, "\r" + Indentation(indent, tabSize), Handle()))
            ScrollCaretIntoView();
        return;
    }
    // At a line end the new line stays empty and the caret waits in virtual space.
    const bool wasEmpty = m_text->LineLength(caret.iLine) == 0;
    const int caretColumn = m_colSel.End.iPos;
    // An empty line keeps the caret's column on the new line; otherwise the caret goes to the
    // indent column.
    if (m_text->ReplaceText(sel, "\r", Handle()))
        MoveCaretToColumn(m_sel.End.iLine, wasEmpty ? caretColumn : indent, false);
}

std::pair<int, int> CLineEditorWindow::CoveredLines() const
{
    // The first and last line a selection touches, used by tab and indent.
    const LINEEDRANGE sel = m_sel.Normalized();
    int last = sel.End.iLine;
    // A selection that ends at column 0 does not take in that line.
    if (sel.End.iPos == 0 && last > sel.Start.iLine)
        --last;
    return {sel.Start.iLine, last};
}

void CLineEditorWindow::TabCommand(bool back)
{
    const auto [first, last] = CoveredLines();
    // A selection covering several lines indents or unindents them instead of touching the caret.
    if (last > first)
        return IndentLines(back);
    const int tabSize = m_text->TabSize();
    const int column = m_colSel.End.iPos;
    const int line = m_sel.End.iLine;
    if (back)
    {
        // Steps back to the previous tab stop without editing: with tab size 4, column 6 gives 4
        // and column 8 gives 4.
        if (column > 0)
            MoveCaretToColumn(line, column % tabSize ? column - column % tabSize : column - tabSize, false);
        return;
    }
    // Overwrite mode only moves to the next tab stop: column 5 gives 8, column 8 gives 12.
    if (!TypingInserts())
        return MoveCaretToColumn(line, column + tabSize - column % tabSize, false);
    if (m_text->ReplaceText(m_sel, "\t", Handle()))
        ScrollCaretIntoView();
}

void CLineEditorWindow::IndentLines(bool unindent)
{
    const auto [first, last] = CoveredLines();
    // All lines form one change and so one undo step; a refused change does nothing and leaves the
    // selection.
    if (!m_text->BeginChange(unindent ? "Unindent" : "Indent", Handle()))
        return;
    for (int line = first; line <= last; ++line)
    {
        if (!unindent)
            m_text->EditInsert({line, 0}, "\t");
        else if (const int blanks = UnindentLength(*m_text, line); blanks > 0)
            m_text->EditDelete({{line, 0}, {line, blanks}});
    }
    m_text->EndChange();
    // The new selection spans whole lines: to the start of the line after last, or to the end of
    // the document's last line.
    const LINEEDPOSITION end =
        last + 1 < m_text->LineCount() ? LINEEDPOSITION{last + 1, 0} : LINEEDPOSITION{last, m_text->LineLength(last)};
    SelectRange({{first, 0}, end});
}

void CLineEditorWindow::Backspace()
{
    const LINEEDPOSITION caret = m_sel.End;
    LINEEDRANGE doomed{caret, caret};
    // Three cases: a selection is deleted, column 0 joins with the previous line, and inside the
    // text one character goes.
    if (!m_sel.IsEmpty())
        doomed = m_sel;
    else if (caret.iPos == 0)
    {
        if (caret.iLine == 0)
            return;
        doomed.Start = {caret.iLine - 1, m_text->LineLength(caret.iLine - 1)};
    }
    else if (const int length = m_text->LineLength(caret.iLine); caret.iPos > length)
    {
        // In virtual space the caret steps back a tab stop, no further than the line end.
        const int tabSize = m_text->TabSize();
        const int column = m_colSel.End.iPos;
        // With tab size 4 on a 2-character line, column 10 steps to 8, column 5 to 4, column 3 to
        // the line end at 2; no text is removed.
        const int stop = column % tabSize ? column - column % tabSize : column - tabSize;
        return MoveCaretToColumn(caret.iLine, std::max(stop, m_text->DisplayColumn(caret.iLine, length)), false);
    }
    else
        doomed.Start.iPos = caret.iPos - 1;
    if (m_text->DeleteText(doomed, Handle()))
        ScrollCaretIntoView();
}

void CLineEditorWindow::Clear()
{
    if (m_text->DeleteText(m_sel, Handle()))
        ScrollCaretIntoView();
}

void CLineEditorWindow::Copy() const
{
    if (m_sel.IsEmpty())
        return;
    // The selection's text with lines joined by "\r\n", handed over as Latin-1.
    const std::string text = m_text->GetText(m_sel);
    QApplication::clipboard()->setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

void CLineEditorWindow::Cut()
{
    if (m_sel.IsEmpty())
        return;
    // The clipboard takes the text even when a read-only document then refuses the deletion.
    Copy();
    if (m_text->DeleteText(m_sel, Handle()))
        ScrollCaretIntoView();
}

void CLineEditorWindow::Paste()
{
    // The clipboard text is converted to Latin-1; an empty clipboard does nothing. The whole paste
    // is one change, so one undo step.
    const QByteArray text = QApplication::clipboard()->text().toLatin1();
    if (text.isEmpty())
        return;
    if (m_text->ReplaceText(m_sel, std::string_view(text.constData(), size_t(text.size())), Handle()))
        ScrollCaretIntoView();
}

void CLineEditorWindow::Bracket(bool select)
{
    const LINEEDPOSITION caret = m_sel.End;
    const auto partner = m_text->MatchingBracket(caret);
    if (!partner)
        return;
    // For "(ab)" with the caret at the "(" in column 0 the selection runs from 0 to 4; with the
    // caret at the ")" in column 3 it runs from 4 back to 0.
    if (!select)
        return MoveCaret(*partner, false);
    // Both brackets fall inside the selection.
    if (caret < *partner)
        SelectRange({caret, {partner->iLine, partner->iPos + 1}});
    else
        SelectRange({{caret.iLine, caret.iPos + 1}, *partner});
}

void CLineEditorWindow::SelectAll()
{
    // Anchored at the document end so that a last line without a line break is taken too.
    SelectRange({m_text->End(), {0, 0}});
}

bool CLineEditorWindow::Undo()
{
    // Returns whether a step was undone; the view scrolls only then.
    const bool done = m_text->Undo(Handle());
    if (done)
        ScrollCaretIntoView();
    return done;
}

bool CLineEditorWindow::Redo()
{
    // Same as Undo, replaying the next redo step.
    const bool done = m_text->Redo(Handle());
    if (done)
        ScrollCaretIntoView();
    return done;
}

} // namespace orv
