// The mouse: hit-testing, clicks in the text and the margin, capture with
// auto-scroll, double clicks, cursor shapes; dragging text out and dropping it
// in; the context menus.
#include "lineeditor/TextDocument.h"
#include "lineeditor/widget/LineEditorWindow.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <span>

namespace orv
{

namespace
{

// Marks a drag started with the right button, so the drop asks what to do.
constexpr const char* kRightDragFormat = "application/x-orvane-right-drag";

// One row of a static menu table: RunMenu adds an action for it, or a separator when text is null,
// and the chosen action's data gives back the command.
struct MenuItem
{
    const char* text; // null: a separator
    int command;
    uint32_t enabledBy; // the message that says whether the entry is enabled; 0: always
};

// "StandardContext"
constexpr MenuItem kStandardContext[] = {
    {"&Undo", cmdUndo, LEM_CANUNDO},
    {"&Redo", cmdRedo, LEM_CANREDO},
    {nullptr, 0, 0},
    {"Cu&t", cmdCut, LEM_CANCUT},
    {"&Copy", cmdCopy, LEM_CANCOPY},
    {"&Paste", cmdPaste, LEM_CANPASTE},
    {"&Delete", cmdClear, LEM_CANCLEAR},
    {nullptr, 0, 0},
    {"Select &All", cmdSelectAll, 0},
};

// "DragDrop"
constexpr MenuItem kDragDrop[] = {
    {"&Copy Here", cmdCopyHere, 0},
    {"&Move Here", cmdMoveHere, 0},
    {nullptr, 0, 0},
    {"Cancel", cmdCancelDrop, 0},
};

// Shows a menu and returns the chosen command, or 0.
int RunMenu(QWidget* owner, std::span<const MenuItem> items, QPoint globalPos,
            const std::function<bool(uint32_t)>& enabled)
{
    // The menu lives on the stack; exec blocks until an entry is chosen or the menu is dismissed,
    // so the chosen action is read before the menu is destroyed.
    QMenu menu(owner);
    for (const MenuItem& item : items)
    {
        if (!item.text)
        {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(item.text));
        action->setData(item.command);
        // The callback is asked only for entries with a non-zero enabledBy; for example, Cu&t is
        // enabled only when it returns true for LEM_CANCUT.
        action->setEnabled(item.enabledBy == 0 || enabled(item.enabledBy));
    }
    const QAction* chosen = menu.exec(globalPos);
    // exec gives null when the menu is dismissed, which becomes 0; separators are not actions, so
    // they can never be chosen.
    return chosen ? chosen->data().toInt() : 0;
}

// The line-selection cursor of the margin: an arrow pointing up and to the right.
const QCursor& LineSelectionCursor()
{
    // Built once, on the first call: a white-outlined black arrow drawn into a transparent 16x16
    // image.
    static const QCursor cursor = [] {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        painter.setBrush(Qt::black);
        const QPoint arrow[] = {{15, 0}, {15, 11}, {12, 8}, {9, 14}, {7, 13}, {10, 7}, {4, 7}};
        painter.drawPolygon(arrow, int(std::size(arrow)));
        painter.end();
        // The hot spot (15, 0) is the arrow's tip, the first point of the polygon.
        return QCursor(QPixmap::fromImage(image), 15, 0);
    }();
    return cursor;
}

// Normalizing makes a selection made backwards behave like a forward one; the test is half-open
// and an empty range holds nothing. For example, {2,5}-{2,1} becomes {2,1}-{2,5}: {2,1} is inside
// and {2,5} is not.
bool Inside(LINEEDRANGE range, LINEEDPOSITION pos)
{
    range.Normalize();
    return !range.IsEmpty() && range.Start <= pos && pos < range.End;
}

// Ctrl asks for a copy and no modifier asks for a move; if the source does not offer that action,
// the event's proposed action is used.
Qt::DropAction DropActionFor(const QDropEvent& event)
{
    const Qt::DropAction wanted = (event.modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
    return (event.possibleActions() & wanted) ? wanted : event.proposedAction();
}

} // namespace

// ---------------------------------------------------------------- hit-testing

int CLineEditorWindow::LineAt(int y) const
{
    const int lineHeight = m_metrics.LineHeight();
    // Division truncates toward zero, so a negative y needs the extra -1 to land above the top
    // line; with a line height of 16, y = -5 gives 0 - 1 = -1.
    return m_topLine + (y < 0 ? y / lineHeight - 1 : y / lineHeight);
}

LINEEDPOSITION CLineEditorWindow::HitTest(QPoint point) const
{
    // Points above the first line or below the last one hit that first or last line.
    const int line = std::clamp(LineAt(point.y()), 0, m_text->LineCount() - 1);
    // Adds back the pixels of the columns scrolled off to the left and removes the margin; points
    // in the margin give offset 0.
    const int offset = std::max(0, point.x() + m_leftColumn * m_metrics.ColumnWidth() - kMarginWidth);
    if (m_metrics.FixedPitch())
    {
        const int width = m_metrics.AverageWidth();
        // Rounds to the nearest column boundary: with a width of 8, offset 21 has remainder 5 > 4
        // and gives column 3, while offset 20 has remainder 4 and gives column 2.
        // PositionFromDisplay then turns that display column, with tabs expanded, into a character
        // position.
        const int column = offset / width + (offset % width > width / 2 ? 1 : 0);
        return {line, m_text->PositionFromDisplay(line, column)};
    }
    return {line, m_metrics.HitPosition(m_text->Line(line).View(), offset, m_text->TabSize())};
}

QPoint CLineEditorWindow::PointOf(LINEEDPOSITION pos) const
{
    // A line that is not valid keeps offset 0. The y is relative to the top line, so lines above
    // the view get a negative y; this is the inverse of HitTest.
    int offset = 0;
    if (m_text->IsValidLine(pos.iLine))
        offset = m_metrics.FixedPitch()
                     ? m_text->DisplayColumn(pos.iLine, pos.iPos) * m_metrics.AverageWidth()
                     : m_metrics.PixelOffset(m_text->Line(pos.iLine).View(), pos.iPos, m_text->TabSize());
    return {kMarginWidth + offset - m_leftColumn * m_metrics.ColumnWidth(),
            (pos.iLine - m_topLine) * m_metrics.LineHeight()};
}

// ---------------------------------------------------------------- buttons

void CLineEditorWindow::SelectLines(int anchor, int line)
{
    const int last = m_text->LineCount() - 1;
    const auto lineStart = [&](int l) { return l > last ? m_text->End() : LINEEDPOSITION{l, 0}; };
    // Whole lines with their breaks, the anchor line's far edge staying put.
    if (line >= anchor)
        SelectRange({lineStart(anchor), lineStart(line + 1)});
    else
        SelectRange({lineStart(anchor + 1), lineStart(line)});
}

void CLineEditorWindow::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Focus is taken first, so every click, even one that changes nothing, gives the window the
    // keyboard.
    setFocus(Qt::MouseFocusReason);
    const LINEEDPOSITION pos = HitTest(point);
    if (event->button() == Qt::RightButton)
    {
        // A right press in the selection waits to see whether it drags. The auto-scroll timer runs
        // so timerEvent can start the drag after kDragDelay even if the mouse does not move. A
        // right press elsewhere only moves the caret and does not capture.
        if (Inside(m_sel, pos))
        {
            m_pendingDrag = Qt::RightButton;
            m_pressPoint = point;
            m_pressTime.start();
            m_autoScroll.start(kAutoScrollInterval, this);
        }
        else
            MoveCaret(pos, false);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (point.x() < kMarginWidth)
    {
        if (event->modifiers() & Qt::ControlModifier)
            SelectAll();
        else
        {
            const int line = std::clamp(LineAt(point.y()), 0, m_text->LineCount() - 1);
            // With Shift, an earlier margin anchor (>= 0) is kept and the lines selected stretch
            // from it; otherwise the clicked line becomes the anchor.
            m_marginAnchor = shift && m_marginAnchor >= 0 ? m_marginAnchor : line;
            m_marginMode = true;
            SelectLines(m_marginAnchor, line);
        }
    }
    else if (!shift && Inside(m_sel, pos))
    {
        // A plain press in the selection does not move the caret yet: moving past the drag
        // distance, or holding past kDragDelay, starts a drag, and releasing before either puts
        // the caret at the press point.
        m_pendingDrag = Qt::LeftButton;
        m_pressPoint = point;
        m_pressTime.start();
    }
    else
        MoveCaret(pos, shift);
    m_capturing = true;
    // The first auto-scroll tick is skipped, so a click right at an edge does not scroll at once.
    m_skipTick = true;
    m_mousePoint = point;
    m_autoScroll.start(kAutoScrollInterval, this);
}

void CLineEditorWindow::ExtendToPoint(QPoint point)
{
    // In margin mode the selection grows by whole lines from the anchor; otherwise the caret moves
    // with its anchor kept.
    if (m_marginMode)
        SelectLines(m_marginAnchor, std::clamp(LineAt(point.y()), 0, m_text->LineCount() - 1));
    else
        MoveCaret(HitTest(point), true);
}

void CLineEditorWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    m_mousePoint = point;
    if (m_pendingDrag != Qt::NoButton)
    {
        // Uses the Manhattan distance from the press point, compared with the platform's drag
        // threshold.
        if ((point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance())
            StartDrag();
        return;
    }
    if (m_capturing)
        return ExtendToPoint(point);
    // Without a capture, moving only sets the cursor: the line arrow over the margin, an arrow
    // over the selection (where a press would drag), an I-beam elsewhere.
    if (point.x() < kMarginWidth)
        viewport()->setCursor(LineSelectionCursor());
    else if (Inside(m_sel, HitTest(point)))
        viewport()->setCursor(Qt::ArrowCursor);
    else
        viewport()->setCursor(Qt::IBeamCursor);
}

void CLineEditorWindow::mouseReleaseEvent(QMouseEvent* event)
{
    const Qt::MouseButton pending = m_pendingDrag;
    // Cleared before StopCapture so that it stops the auto-scroll timer too.
    m_pendingDrag = Qt::NoButton;
    StopCapture();
    if (pending == Qt::LeftButton)
        MoveCaret(HitTest(m_pressPoint), false);
    else if (pending == Qt::RightButton)
        ShowContextMenu(event->globalPosition().toPoint());
}

void CLineEditorWindow::StopCapture()
{
    m_capturing = false;
    m_marginMode = false;
    // While a drag is pending, the timer keeps running because it also times the drag delay.
    if (m_pendingDrag == Qt::NoButton)
        m_autoScroll.stop();
}

void CLineEditorWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || point.x() < kMarginWidth)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    // A double click on a spot with no word around it changes nothing.
    const LINEEDRANGE word = m_text->WordAround(HitTest(point));
    if (!word.IsEmpty())
        SelectRange(word);
}

void CLineEditorWindow::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_blink.timerId())
    {
        m_caretOn = !m_caretOn;
        // Repaints only a 4-pixel strip around the caret's x, enough for the 2-pixel bar
        // PaintCarets draws one pixel to the left.
        const QPoint at = PointOf(m_sel.End);
        viewport()->update(at.x() - 2, at.y(), 4, m_metrics.LineHeight());
        return;
    }
    if (event->timerId() != m_autoScroll.timerId())
        return QAbstractScrollArea::timerEvent(event);
    if (m_pendingDrag != Qt::NoButton)
    {
        // Holding the button still for kDragDelay starts the drag without any movement.
        if (m_pressTime.elapsed() >= kDragDelay)
            StartDrag();
        return;
    }
    if (m_skipTick)
    {
        m_skipTick = false;
        return;
    }
    const QPoint point = m_mousePoint;
    if (point.y() < 0)
        ScrollLines(-1);
    else if (point.y() >= VisibleLines() * m_metrics.LineHeight() && LineAt(point.y()) - 5 < m_text->LineCount())
        ScrollLines(1);
    // In margin mode the pointer is expected to be in the margin, so being there does not scroll
    // left.
    if (!m_marginMode && point.x() < kMarginWidth)
        ScrollToColumn(m_leftColumn - 1);
    else if (point.x() > viewport()->width())
        ScrollToColumn(m_leftColumn + 1);
    // Runs after the scrolling, so text moving under a still pointer keeps extending the
    // selection.
    ExtendToPoint(point);
}

// ---------------------------------------------------------------- menus

void CLineEditorWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // A press in the selection waits to see whether it drags; its release shows the menu.
    if (m_pendingDrag == Qt::RightButton)
        return;
    ShowContextMenu(event->globalPos());
}

void CLineEditorWindow::ShowContextMenu(QPoint globalPos)
{
    // The enabled state of each entry comes from sending its LEM_CAN message to this window,
    // non-zero meaning enabled; Select All is always enabled.
    const int command =
        RunMenu(this, kStandardContext, globalPos, [this](uint32_t msg) { return SendMessage(msg, 0, 0) != 0; });
    if (command != 0)
        ExecuteCommand(command);
}

int CLineEditorWindow::ChooseDropAction(QPoint globalPos)
{
    const int command = RunMenu(this, kDragDrop, globalPos, [](uint32_t) { return true; });
    // Dismissing the menu counts as Cancel.
    return command == 0 ? int(cmdCancelDrop) : command;
}

// ---------------------------------------------------------------- drag source

void CLineEditorWindow::StartDrag()
{
    // Pending state and capture are dropped before exec, which blocks until the drag ends.
    const Qt::MouseButton button = m_pendingDrag;
    m_pendingDrag = Qt::NoButton;
    StopCapture();
    const std::string text = m_text->GetText(m_sel);
    auto* mime = new QMimeData;
    // The text is put in as Latin-1 and dropEvent reads it back the same way, so each byte stays
    // one character.
    mime->setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
    if (button == Qt::RightButton)
        mime->setData(kRightDragFormat, "1");
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);

    // m_dragSource tells dropEvent and DropText that the drop lands in this same window; DropText
    // sets m_droppedOnSource when it has already done the move itself.
    m_dragSource = true;
    m_droppedOnSource = false;
    const Qt::DropAction result =
        m_dragRunner ? m_dragRunner(*drag) : drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    m_dragSource = false;
    drag->deleteLater();
    // A move to elsewhere takes the text away here; a move inside this window did so already.
    if (result == Qt::MoveAction && !m_droppedOnSource && m_text->DeleteText(m_sel, Handle()))
        ScrollCaretIntoView();
}

// ---------------------------------------------------------------- drop target

void CLineEditorWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry text are accepted; the others get no drop caret.
    if (!event->mimeData() || !event->mimeData()->hasText())
        return event->ignore();
    m_dropActive = true;
    // m_dropPos and m_dropActive drive the dotted drop caret that PaintCarets draws.
    m_dropPos = HitTest(event->position().toPoint());
    event->setDropAction(DropActionFor(*event));
    event->accept();
    Notify(LEN_TEXTDRAGENTER);
    viewport()->update();
}

void CLineEditorWindow::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int lineHeight = m_metrics.LineHeight();
    // Bands of half a line at the top and bottom scroll one line for each move event;
    // horizontally, the margin and one average character width at the right edge scroll one
    // column.
    if (point.y() < lineHeight / 2)
        ScrollLines(-1);
    else if (point.y() > viewport()->height() - lineHeight / 2)
        ScrollLines(1);
    if (point.x() < kMarginWidth)
        ScrollToColumn(m_leftColumn - 1);
    else if (point.x() > viewport()->width() - m_metrics.AverageWidth())
        ScrollToColumn(m_leftColumn + 1);
    m_dropPos = HitTest(point);
    event->setDropAction(DropActionFor(*event));
    event->accept();
    viewport()->update();
}

void CLineEditorWindow::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropActive = false;
    viewport()->update();
}

void CLineEditorWindow::dropEvent(QDropEvent* event)
{
    // The drop caret is hidden first, even for drops that are then ignored.
    m_dropActive = false;
    viewport()->update();
    const QMimeData* mime = event->mimeData();
    if (!mime || !mime->hasText())
        return event->ignore();
    const QPoint point = event->position().toPoint();
    const LINEEDPOSITION at = HitTest(point);
    // Dropping the dragged text back into its own selection is ignored, so the drag's result is no
    // move and StartDrag deletes nothing.
    if (m_dragSource && Inside(m_sel, at))
        return event->ignore();
    bool move = DropActionFor(*event) == Qt::MoveAction;
    if (mime->hasFormat(kRightDragFormat))
    {
        // A right-button drag asks with a menu at the drop point; Cancel only moves the caret
        // there.
        const int choice = ChooseDropAction(viewport()->mapToGlobal(point));
        if (choice == cmdCancelDrop)
        {
            MoveCaret(at, false);
            return event->ignore();
        }
        move = choice == cmdMoveHere;
    }
    const QByteArray bytes = mime->text().toLatin1();
    DropText(at, std::string(bytes.constData(), size_t(bytes.size())), move);
    // The action reported here tells the source whether to delete; a move inside this window
    // already deleted the text, and m_droppedOnSource keeps StartDrag from deleting it again.
    event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void CLineEditorWindow::DropText(LINEEDPOSITION at, const std::string& text, bool move)
{
    if (m_dragSource && move)
    {
        // One step: the drop point rides through the deletion of the selection.
        if (!m_text->BeginChange("Move Text", Handle()))
            return;
        m_droppedOnSource = true;
        m_dropPos = at;
        m_text->EditDelete(m_sel);
        m_text->EditInsert(m_dropPos, text);
        m_text->EndChange();
    }
    else if (Inside(m_sel, at) ? !m_text->ReplaceText(m_sel, text, Handle()) : !m_text->InsertText(at, text, Handle()))
        return;
    // Selects the range held in m_dropInserted.
    SelectRange(m_dropInserted);
}

} // namespace orv
