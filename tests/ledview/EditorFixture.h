// A host window with one editor window of the registered class, and helpers to
// read and drive it as a host and a user would.
#pragma once

#include "lineeditor/LineEdDocument.h"
#include "lineeditor/TextDocument.h"
#include "lineeditor/widget/LineEditorWindow.h"
#include "platform/qt/WindowClass.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::test
{

// The parent of the editors: records their notifications and answers them.
class CHostWidget : public QWidget, public IWindowMessageTarget
{
public:
    // Only WM_NOTIFY is handled. Each header is copied by value into notifications. A
    // LEN_QUERYINSERT query gets answerInsert as its reply, and any other code gets 0.
    // InsertModeAskQueriesTheParent shows that a reply of 0 inserts and a reply of 1 overwrites.
    LRESULT SendMessage(uint32_t msg, WPARAM, LPARAM lParam) override
    {
        if (msg != WM_NOTIFY)
            return 0;
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        notifications.push_back(*header);
        return header->code == LEN_QUERYINSERT ? answerInsert : 0;
    }

    // Every WM_NOTIFY header in the order it arrived; tests read front() for the first one and
    // back() for the latest.
    std::vector<NMHDR> notifications;
    LRESULT answerInsert = 0;
};

class EditorTest : public testing::Test
{
protected:
    // The host must be the active window before setFocus so the editor really holds focus: the key
    // tests and the focus-dependent painting of the selection rely on it.
    void SetUp() override
    {
        InitLineEditorView();
        host.resize(640, 480);
        editor = MakeEditor();
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        editor->setFocus();
    }

    // The editor is created through the registered window class, with the host as parent and the
    // given style bits and control id. The default id 7 is the idFrom that notifications carry.
    // The system fixed font gives the fixed-pitch metrics that HitTest cases and CellCenter
    // arithmetic assume.
    CLineEditorWindow* MakeEditor(uint32_t style = 0, int id = 7)
    {
        QWidget* widget = CreateWindowOfClass(kLineEditorClassName, {&host, style, id});
        auto* window = dynamic_cast<CLineEditorWindow*>(widget);
        EXPECT_NE(window, nullptr);
        window->setGeometry(0, 0, 600, 400);
        window->SetDisplayFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        window->show();
        return window;
    }

    // lParam is a NUL-terminated string. The tests show it replaces the whole text, resets the
    // selection to empty and leaves no undo step.
    static void SetText(CLineEditorWindow* window, const std::string& text)
    {
        window->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void SetText(const std::string& text) { SetText(editor, text); }

    // Reaches the text store behind the window's document through its internal interface, so tests
    // can read lines and the undo manager directly.
    static CTextDocument& Text(CLineEditorWindow* window)
    {
        return *window->Document().As<ILineEdDocumentInternal>()->TextDocument();
    }
    CTextDocument& Text() { return Text(editor); }

    // Reads from {0,0} to End(). Line breaks come back as "\r\n" whichever break the input used,
    // as every expected string shows.
    static std::string AllText(CLineEditorWindow* window)
    {
        const CTextDocument& text = Text(window);
        return text.GetText({{0, 0}, text.End()});
    }
    std::string AllText() { return AllText(editor); }

    // wParam 0 reports character positions and nonzero reports display columns: on "a\tb" position
    // 2 reads back as column 4.
    LINEEDRANGE Selection(WPARAM columns = 0)
    {
        LINEEDRANGE range;
        editor->SendMessage(LEM_GETSELECTION, columns, reinterpret_cast<LPARAM>(&range));
        return range;
    }
    // wParam 1 also scrolls the selection into view. WindowsOnOneDocumentStayInStep relies on this
    // to get a nonzero top line.
    void Select(LINEEDRANGE range) { editor->SendMessage(LEM_SETSELECTION, 1, reinterpret_cast<LPARAM>(&range)); }

    // Empty when there is no step to undo, which matches the "" used in the edit cases.
    std::string LastUndoName()
    {
        const CUndoAction* action = Text().UndoManager().NextUndo();
        return action ? action->Name() : std::string();
    }

    // Sends a mouse event to the text area, where hit-testing reads it.
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier, CLineEditorWindow* window = nullptr)
    {
        // The event goes to the viewport with its global point mapped from there. buttons is empty
        // on a release because the released button is no longer held.
        window = window ? window : editor;
        const QPoint global = window->viewport()->mapToGlobal(point);
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, point, global, button, buttons, modifiers);
        QApplication::sendEvent(window->viewport(), &event);
    }
    void Click(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, point, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, point, Qt::LeftButton, modifiers);
    }

    // The middle of a character cell, in viewport coordinates.
    QPoint CellCenter(LINEEDPOSITION pos) const
    {
        // A quarter of the average width stays in the left half of the cell, so fixed-pitch
        // rounding at half a character lands on pos itself. Half the line height hits the middle
        // of the row.
        const QPoint at = editor->PointOf(pos);
        return at + QPoint(editor->Metrics().AverageWidth() / 4, editor->Metrics().LineHeight() / 2);
    }

    CHostWidget host;
    CLineEditorWindow* editor = nullptr;
};

} // namespace orv::test

namespace orv
{

// gtest prints failing values through these, and declaring them in orv lets argument-dependent
// lookup find them. A position prints as (line,pos) and a range as start-end.
inline std::ostream& operator<<(std::ostream& out, const LINEEDPOSITION& pos)
{
    return out << "(" << pos.iLine << "," << pos.iPos << ")";
}

inline std::ostream& operator<<(std::ostream& out, const LINEEDRANGE& range)
{
    return out << range.Start << "-" << range.End;
}

} // namespace orv
