// The editor window's state: its document and the events it hears from it,
// caret and selection, scrolling, focus, font, notifications and messages.
#include "lineeditor/widget/LineEditorWindow.h"

#include "lineeditor/ColorScheme.h"
#include "lineeditor/LineEdDocument.h"
#include "lineeditor/TextDocument.h"
#include "platform/qt/WindowClass.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMimeData>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace orv
{

// Hears the document's view events for one window; the window cuts the link
// before it goes, so a late event never reaches a dead window.
class CViewEventSink final : public CComObjectImpl<ILineEdViewEvents>
{
public:
    // Holds a plain pointer back to the window. The sink is a separate reference-counted object,
    // so the window cuts this pointer with Detach instead of relying on the sink's lifetime.
    explicit CViewEventSink(CLineEditorWindow* window) : m_window(window) {}
    // From here on, Forward ignores every event. Calls from a document that still holds the sink
    // then do nothing.
    void Detach() { m_window = nullptr; }

    HRESULT OnReset() override
    {
        return Forward([](CLineEditorWindow& w) { w.OnDocReset(); });
    }
    HRESULT OnTextChanged(LINEEDCHANGEINFO* change) override
    {
        // The change record is dereferenced only inside the lambda, which runs only while a window
        // is attached.
        return Forward([&](CLineEditorWindow& w) { w.OnDocTextChanged(*change); });
    }
    HRESULT OnEndTextChanged(LINEEDENDCHANGEINFO* change) override
    {
        return Forward([&](CLineEditorWindow& w) { w.OnDocEndTextChanged(*change); });
    }
    HRESULT OnInvalidate() override
    {
        // An invalidate repaints the whole viewport and leaves scroll, caret and selection state
        // untouched.
        return Forward([](CLineEditorWindow& w) { w.viewport()->update(); });
    }
    HRESULT OnReload() override
    {
        return Forward([](CLineEditorWindow& w) { w.OnDocReload(); });
    }
    HRESULT OnTabSizeChanged() override
    {
        return Forward([](CLineEditorWindow& w) { w.OnDocTabSizeChanged(); });
    }

private:
    // Calls fn only while a window is attached, and reports S_OK in both cases, so the document
    // never sees an error from a detached sink.
    template <class Fn> HRESULT Forward(Fn&& fn)
    {
        if (m_window)
            fn(*m_window);
        return S_OK;
    }
    CLineEditorWindow* m_window;
};

namespace
{

// A function-local static holds the windows in construction order. Windows() exposes this order,
// and OnPaletteChanged uses it to pick which window re-resolves the colour schemes.
std::vector<CLineEditorWindow*>& WindowList()
{
    static std::vector<CLineEditorWindow*> windows;
    return windows;
}

} // namespace

// m_font can be initialised from m_metrics because m_metrics is declared earlier in the class and
// is built first.
CLineEditorWindow::CLineEditorWindow(QWidget* parent, uint32_t style, int id)
    : QAbstractScrollArea(parent), m_style(style), m_id(id), m_sink(MakeComObject<CViewEventSink>(this)),
      m_metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont)), m_font(m_metrics.Font())
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // With key compression off, each key press reaches keyPressEvent as its own event instead of
    // being merged with the ones queued after it.
    setAttribute(Qt::WA_KeyCompression, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    // The opaque-paint attribute tells Qt that painting covers the whole viewport, so Qt does not
    // erase the background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Both scroll bars stay shown, so the viewport size does not change as the text grows or
    // shrinks. VisibleLines and TextAreaWidth then read the same size before and after
    // UpdateScrollBars.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Schemes resolved before the application had its palette catch up with it now.
    if (WindowList().empty())
        CLineEdColorScheme::SystemColorsChanged();
    // The window is registered before SetDocument, so it is already listed when the first document
    // events reach it.
    WindowList().push_back(this);
    // A null document gives the window a private empty document, so m_text points at a text model
    // before any event or message handler runs.
    SetDocument(nullptr);
}

CLineEditorWindow::~CLineEditorWindow()
{
    // Unadvise comes first, through Detach, and then the sink's back-pointer is cut, so an event
    // still on its way is dropped. Leaving the list last lets the next-oldest window take over the
    // palette role.
    Detach();
    m_sink->Detach();
    std::erase(WindowList(), this);
}

// The span views the static vector directly, so constructing or destroying any editor window
// invalidates a span taken earlier.
std::span<CLineEditorWindow* const> CLineEditorWindow::Windows()
{
    return WindowList();
}

// ---------------------------------------------------------------- document

bool CLineEditorWindow::SetDocument(ILineEdDocument* document)
{
    ComPtr<ILineEdDocument> chosen(document);
    if (!chosen)
        chosen = ComPtr<ILineEdDocument>(MakeComObject<CLineEdDocument>().Get());
    // The window edits through the document's text model, which only this library's documents have.
    auto internal = chosen.As<ILineEdDocumentInternal>();
    // A document without the internal interface is refused before Detach, so the window keeps its
    // current document and view state.
    if (!internal)
        return false;
    // The old connection is unadvised with the old cookie before the new document is attached.
    // OnDocReset then rebuilds caret, scroll and width state for the new text.
    Detach();
    Attach(chosen, internal->TextDocument());
    OnDocReset();
    return true;
}

void CLineEditorWindow::Attach(ComPtr<ILineEdDocument> document, CTextDocument* text)
{
    m_document = std::move(document);
    // m_text belongs to the document that m_document holds; Detach clears the two together.
    m_text = text;
    // A document without connection points still attaches, but this window then receives no view
    // events from it.
    if (auto container = m_document.As<IConnectionPointContainer>())
        container->FindConnectionPoint(ILineEdViewEvents::kIid, m_viewEvents.ReleaseAndGetAddressOf());
    // When Advise fails, the connection point is dropped, so Detach will not Unadvise a cookie
    // that was never issued.
    if (m_viewEvents && FAILED(m_viewEvents->Advise(m_sink.Get(), &m_cookie)))
        m_viewEvents.Reset();
}

void CLineEditorWindow::Detach()
{
    if (m_viewEvents)
        m_viewEvents->Unadvise(m_cookie);
    m_viewEvents.Reset();
    m_cookie = 0;
    m_document.Reset();
    m_text = nullptr;
}

void CLineEditorWindow::OnDocReset()
{
    m_topLine = 0;
    m_leftColumn = 0;
    m_sel = m_colSel = m_highlight = {};
    m_marginMode = false;
    m_marginAnchor = -1;
    m_maxColumns = 0;
    // m_maxColumns only grows, so it is zeroed just above and then rebuilt from every line. With
    // zero lines the range is empty and the width stays 0.
    WidenColumnsFor(0, m_text->LineCount() - 1);
    UpdateScrollBars();
    viewport()->update();
    RestartCaretBlink();
}

void CLineEditorWindow::WidenColumnsFor(int first, int last)
{
    last = std::min(last, m_text->LineCount() - 1);
    for (int line = std::max(first, 0); line <= last; ++line)
        m_maxColumns = std::max(m_maxColumns, m_text->DisplayColumn(line, m_text->LineLength(line)));
}

void CLineEditorWindow::OnDocTextChanged(const LINEEDCHANGEINFO& change)
{
    m_text->MoveRange(m_highlight, change);
    // The drop position follows the edit with InsertEdge::staysBefore. m_dropInserted keeps only
    // the latest change's inserted range.
    m_dropPos = m_text->MovePosition(m_dropPos, change, InsertEdge::staysBefore);
    m_dropInserted = change.InsertedRange;
    // An edit this window made itself, outside a drag it started, collapses the caret at the end
    // of the inserted text. Edits from other views, or made during its own drag, only shift the
    // existing selection.
    if (change.hWndSource == Handle() && !m_dragSource)
        m_sel.Start = m_sel.End = change.InsertedRange.End;
    else
        m_text->MoveRange(m_sel, change);
    // The column selection is recomputed from the shifted character positions, so any remembered
    // display column is dropped.
    SelectFromPositions();
    // The top line is mapped as the position at column 0 of that line, so the view's top moves
    // with lines inserted or removed above it.
    m_topLine = m_text->MovePosition({m_topLine, 0}, change, InsertEdge::staysBefore).iLine;
}

void CLineEditorWindow::OnDocEndTextChanged(const LINEEDENDCHANGEINFO& change)
{
    WidenColumnsFor(change.iFirstLineChanged, change.iLastLineChanged);
    UpdateScrollBars();
    RestartCaretBlink();
    const int bottom = m_topLine + VisibleLines();
    if (change.iFirstLineChanged > bottom || std::max(change.iLastLineColorized, change.iLastLineChanged) < m_topLine)
        return;
    // A change in line count shifts every row below it, so the whole viewport is repainted instead
    // of a band.
    if (change.dwFlags & lineedendLineCount)
    {
        viewport()->update();
        return;
    }
    const int lineHeight = m_metrics.LineHeight();
    const int first = std::max(change.iFirstLineChanged, m_topLine) - m_topLine;
    const int last = std::min(std::max(change.iLastLineColorized, change.iLastLineChanged), bottom) - m_topLine;
    viewport()->update(0, first * lineHeight, viewport()->width(), (last - first + 1) * lineHeight);
}

void CLineEditorWindow::OnDocReload()
{
    m_topLine = std::clamp(m_topLine, 0, m_text->LineCount() - 1);
    m_highlight = {};
    // Clamp keeps the line inside the reloaded text but only floors the character index at zero.
    m_sel = {Clamp(m_sel.Start), Clamp(m_sel.End)};
    SelectFromPositions();
    m_maxColumns = 0;
    WidenColumnsFor(0, m_text->LineCount() - 1);
    UpdateScrollBars();
    viewport()->update();
    RestartCaretBlink();
}

void CLineEditorWindow::OnDocTabSizeChanged()
{
    // A new tab size moves the display column of everything after a tab. Character positions stay
    // put while the column selection and the widest line are rebuilt.
    SelectFromPositions();
    m_maxColumns = 0;
    WidenColumnsFor(0, m_text->LineCount() - 1);
    UpdateScrollBars();
    viewport()->update();
    RestartCaretBlink();
}

// ---------------------------------------------------------------- caret and selection

LINEEDPOSITION CLineEditorWindow::Clamp(LINEEDPOSITION pos) const
{
    // The line is bounded to the text, but the position only from below. On a 10-line text, {15,
    // 3} becomes {9, 3} and {-2, -5} becomes {0, 0}.
    return {std::clamp(pos.iLine, 0, m_text->LineCount() - 1), std::max(pos.iPos, 0)};
}

void CLineEditorWindow::SelectFromColumns()
{
    // Only m_sel is written. The requested column stays in m_colSel even when a line is shorter,
    // so moving on to a longer line can return to it.
    m_sel = {{m_colSel.Start.iLine, m_text->PositionFromDisplay(m_colSel.Start.iLine, m_colSel.Start.iPos)},
             {m_colSel.End.iLine, m_text->PositionFromDisplay(m_colSel.End.iLine, m_colSel.End.iPos)}};
}

void CLineEditorWindow::SelectFromPositions()
{
    // The reverse direction overwrites m_colSel from m_sel, so a caret set by character position
    // loses any remembered column.
    m_colSel = {{m_sel.Start.iLine, m_text->DisplayColumn(m_sel.Start.iLine, m_sel.Start.iPos)},
                {m_sel.End.iLine, m_text->DisplayColumn(m_sel.End.iLine, m_sel.End.iPos)}};
}

void CLineEditorWindow::MoveCaret(LINEEDPOSITION pos, bool extend)
{
    m_sel.End = Clamp(pos);
    if (!extend)
        m_sel.Start = m_sel.End;
    SelectFromPositions();
    viewport()->update();
    ScrollCaretIntoView();
}

void CLineEditorWindow::MoveCaretToColumn(int line, int column, bool extend)
{
    // The line is clamped to the text, and the column is only floored at zero and stored as given.
    m_colSel.End = {std::clamp(line, 0, m_text->LineCount() - 1), std::max(column, 0)};
    if (!extend)
        m_colSel.Start = m_colSel.End;
    SelectFromColumns();
    viewport()->update();
    ScrollCaretIntoView();
}

void CLineEditorWindow::SelectRange(LINEEDRANGE range)
{
    m_sel = {Clamp(range.Start), Clamp(range.End)};
    SelectFromPositions();
    viewport()->update();
    ScrollCaretIntoView();
}

void CLineEditorWindow::SetSelection(LINEEDRANGE range, bool scrollIntoView)
{
    m_sel = {Clamp(range.Start), Clamp(range.End)};
    SelectFromPositions();
    viewport()->update();
    if (scrollIntoView)
        ScrollCaretIntoView();
    else
        UpdateScrollBars();
}

void CLineEditorWindow::SetHighlight(LINEEDRANGE range, bool scrollIntoView)
{
    m_highlight = range;
    viewport()->update();
    if (!scrollIntoView)
        return;
    // Scroll the highlight's start into view as the caret would be.
    const LINEEDPOSITION caret = m_sel.End;
    // The caret is moved to the highlight's start only while scrolling. UpdateScrollBars inside
    // that call also sizes the horizontal range from the highlight's start.
    m_sel.End = Clamp(range.Normalized().Start);
    ScrollCaretIntoView();
    m_sel.End = caret;
}

bool CLineEditorWindow::SelectionVisible() const
{
    // A drop hovering over the window shows the selection even without focus.
    return hasFocus() || (m_style & LES_SHOWSELECTIONALWAYS) || m_dropActive;
}

// ---------------------------------------------------------------- scrolling

int CLineEditorWindow::VisibleLines() const
{
    // Only whole lines count, and never fewer than one. A height of 95 with 16-pixel lines gives
    // 5.
    return std::max(1, viewport()->height() / m_metrics.LineHeight());
}

int CLineEditorWindow::TextAreaWidth() const
{
    // Never below 1, so divisions by the text width stay positive.
    return std::max(1, viewport()->width() - kMarginWidth);
}

void CLineEditorWindow::ScrollCaretIntoView()
{
    const LINEEDPOSITION caret = m_sel.End;
    const int visible = VisibleLines();
    if (caret.iLine < m_topLine)
        m_topLine = caret.iLine;
    else if (caret.iLine >= m_topLine + visible)
        m_topLine = caret.iLine - visible + 1;

    const int columnWidth = m_metrics.ColumnWidth();
    const int width = TextAreaWidth();
    const int inset = std::min(10 * m_metrics.AverageWidth(), width / 2);
    // x is the caret's PointOf x, less the margin and plus the current scroll offset, so it is
    // measured from the text's first column.
    const int x = PointOf(caret).x() - kMarginWidth + m_leftColumn * columnWidth;
    const int left = m_leftColumn * columnWidth;
    if (x + 2 > left + width)
        m_leftColumn = (x - (width - inset) + columnWidth - 1) / columnWidth;
    else if (x < left)
        m_leftColumn = std::max(0, (x - inset) / columnWidth);
    UpdateScrollBars();
    viewport()->update();
    RestartCaretBlink();
}

void CLineEditorWindow::ScrollToLine(int line)
{
    // No clamping happens here; UpdateScrollBars clamps the value to the scroll bar's range.
    m_topLine = line;
    UpdateScrollBars();
    viewport()->update();
}

void CLineEditorWindow::ScrollToColumn(int column)
{
    m_leftColumn = column;
    UpdateScrollBars();
    viewport()->update();
}

void CLineEditorWindow::UpdateScrollBars()
{
    if (!m_text)
        return;
    // While this flag is set, scrollContentsBy ignores the changes that setRange and setValue
    // cause, so the state stays the source of the values.
    m_scrolling = true;
    const int visible = VisibleLines();
    // The last line can reach the bottom of the view but not the top. With 100 lines and 20
    // visible, the range is 0–80 with a page of 19.
    const int maxTop = std::max(0, m_text->LineCount() - visible);
    verticalScrollBar()->setRange(0, maxTop);
    // A page keeps one line of the last one in view.
    verticalScrollBar()->setPageStep(std::max(1, visible - 1));
    m_topLine = std::clamp(m_topLine, 0, maxTop);
    verticalScrollBar()->setValue(m_topLine);

    const int columnWidth = m_metrics.ColumnWidth();
    const int caretX = m_text->DisplayColumn(m_sel.End.iLine, m_sel.End.iPos) * m_metrics.AverageWidth();
    // The content is as wide as the widest line or the caret, whichever is larger, plus ten
    // average widths of slack beyond the end.
    const int contentWidth = std::max(m_maxColumns * m_metrics.AverageWidth(), caretX) + 10 * m_metrics.AverageWidth();
    const int maxLeft = std::max(0, (contentWidth - TextAreaWidth() + columnWidth - 1) / columnWidth);
    // The maximum is never below the current left column, so a scroll that ScrollCaretIntoView
    // made past the content's width is not pulled back.
    horizontalScrollBar()->setRange(0, std::max(maxLeft, m_leftColumn));
    horizontalScrollBar()->setPageStep(std::max(1, TextAreaWidth() / columnWidth));
    m_leftColumn = std::clamp(m_leftColumn, 0, horizontalScrollBar()->maximum());
    horizontalScrollBar()->setValue(m_leftColumn);
    m_scrolling = false;
}

// Reads whole-line and whole-column positions back from the bars and ignores Qt's pixel deltas.
void CLineEditorWindow::scrollContentsBy(int, int)
{
    if (m_scrolling)
        return;
    m_topLine = verticalScrollBar()->value();
    m_leftColumn = horizontalScrollBar()->value();
    viewport()->update();
}

void CLineEditorWindow::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A resize changes the visible line count and the text width, and both scroll ranges depend on
    // them.
    UpdateScrollBars();
}

// ---------------------------------------------------------------- focus, font, caret blink

void CLineEditorWindow::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    RestartCaretBlink();
    viewport()->update();
}

void CLineEditorWindow::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Losing focus also ends mouse capture, and the repaint lets SelectionVisible hide the
    // selection.
    m_blink.stop();
    StopCapture();
    viewport()->update();
}

bool CLineEditorWindow::focusNextPrevChild(bool)
{
    // Tab and Shift+Tab are editing keys here.
    return false;
}

void CLineEditorWindow::RestartCaretBlink()
{
    // The caret is shown at once after any move. Each tick lasts half the flash time; a flash time
    // of 1000 gives 500 ms on and 500 ms off, and zero turns blinking off.
    m_caretOn = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    viewport()->update();
}

void CLineEditorWindow::SetDisplayFont(const QFont& font)
{
    // The metrics are set before the scroll bars are updated, because both bars use the line
    // height and the column widths.
    m_metrics = CLineMetrics(font);
    m_font = font;
    UpdateScrollBars();
    viewport()->update();
    RestartCaretBlink();
}

void CLineEditorWindow::OnPaletteChanged()
{
    // Every window hears a palette change; the first one re-resolves the schemes for all.
    if (!WindowList().empty() && WindowList().front() == this)
        CLineEdColorScheme::SystemColorsChanged();
}

// ---------------------------------------------------------------- notifications

LRESULT CLineEditorWindow::Notify(uint32_t code)
{
    // The header lives on this stack frame, so the receiver can use it only during the call.
    NMHDR header{Handle(), uintptr_t(m_id), code};
    // With LES_NOTIFYSELF, the notification comes back through MsgNotify to the handler from
    // SetNotificationHandler.
    QWidget* target = (m_style & LES_NOTIFYSELF) ? this : parentWidget();
    return ::orv::SendMessage(target, WM_NOTIFY, WPARAM(m_id), reinterpret_cast<LPARAM>(&header));
}

bool CLineEditorWindow::TypingInserts()
{
    // The receiver is asked only in ask mode, once per call; a nonzero reply means insert. Any
    // other mode value gives false.
    return m_insertMode == insmodeInsert || (m_insertMode == insmodeAsk && Notify(LEN_QUERYINSERT) != 0);
}

// ---------------------------------------------------------------- messages

struct CLineEditorWindow::MessageEntry
{
    uint32_t msg;
    LRESULT (CLineEditorWindow::*handler)(WPARAM, LPARAM);
};

const CLineEditorWindow::MessageEntry CLineEditorWindow::kMessages[] = {
    {LEM_GETDOCUMENT, &CLineEditorWindow::MsgGetDocument},
    {LEM_SETDOCUMENT, &CLineEditorWindow::MsgSetDocument},
    {LEM_SETHIGHLIGHT, &CLineEditorWindow::MsgSetHighlight},
    {LEM_GETHIGHLIGHT, &CLineEditorWindow::MsgGetHighlight},
    {LEM_CANCOPY, &CLineEditorWindow::MsgCanCopy},
    {LEM_CANCUT, &CLineEditorWindow::MsgCanCut},
    {LEM_CANCLEAR, &CLineEditorWindow::MsgCanClear},
    {LEM_CANPASTE, &CLineEditorWindow::MsgCanPaste},
    {LEM_GETSELECTION, &CLineEditorWindow::MsgGetSelection},
    {LEM_SETSELECTION, &CLineEditorWindow::MsgSetSelection},
    {LEM_GETINSERTMODE, &CLineEditorWindow::MsgGetInsertMode},
    {LEM_SETINSERTMODE, &CLineEditorWindow::MsgSetInsertMode},
    {LEM_SELECTALL, &CLineEditorWindow::MsgSelectAll},
    {LEM_REDO, &CLineEditorWindow::MsgRedo},
    {LEM_CANUNDO, &CLineEditorWindow::MsgCanUndo},
    {LEM_CANREDO, &CLineEditorWindow::MsgCanRedo},
    {WM_UNDO, &CLineEditorWindow::MsgUndo},
    {WM_CUT, &CLineEditorWindow::MsgCut},
    {WM_COPY, &CLineEditorWindow::MsgCopy},
    {WM_PASTE, &CLineEditorWindow::MsgPaste},
    {WM_CLEAR, &CLineEditorWindow::MsgClear},
    {WM_SETFONT, &CLineEditorWindow::MsgSetFont},
    {WM_GETFONT, &CLineEditorWindow::MsgGetFont},
    {WM_SETTEXT, &CLineEditorWindow::MsgSetText},
    {WM_COMMAND, &CLineEditorWindow::MsgCommand},
    {WM_NOTIFY, &CLineEditorWindow::MsgNotify},
    {WM_CONTEXTMENU, &CLineEditorWindow::MsgContextMenu},
};

LRESULT CLineEditorWindow::SendMessage(uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    // The first matching entry handles the message, and an unlisted message returns 0.
    for (const MessageEntry& entry : kMessages)
        if (entry.msg == msg)
            return (this->*entry.handler)(wParam, lParam);
    return 0;
}

namespace
{

template <class T> T* Out(LPARAM lParam)
{
    // lParam is reinterpreted as a pointer with no checks; the handlers test only for null.
    return reinterpret_cast<T*>(lParam);
}

} // namespace

LRESULT CLineEditorWindow::MsgGetDocument(WPARAM, LPARAM lParam)
{
    auto** out = Out<ILineEdDocument*>(lParam);
    // Returns 1 only when an out pointer was given and the copy succeeded.
    return out && SUCCEEDED(m_document.CopyTo(out)) ? 1 : 0;
}

LRESULT CLineEditorWindow::MsgSetDocument(WPARAM, LPARAM lParam)
{
    return SetDocument(Out<ILineEdDocument>(lParam)) ? 1 : 0;
}

LRESULT CLineEditorWindow::MsgSetHighlight(WPARAM wParam, LPARAM lParam)
{
    const auto* range = Out<const LINEEDRANGE>(lParam);
    if (!range)
        return 0;
    SetHighlight(*range, wParam != 0);
    return 1;
}

LRESULT CLineEditorWindow::MsgGetHighlight(WPARAM, LPARAM lParam)
{
    auto* range = Out<LINEEDRANGE>(lParam);
    if (!range)
        return 0;
    *range = m_highlight;
    return 1;
}

LRESULT CLineEditorWindow::MsgCanCopy(WPARAM, LPARAM)
{
    return 1;
}

LRESULT CLineEditorWindow::MsgCanCut(WPARAM, LPARAM)
{
    return m_sel.IsEmpty() ? 0 : 1;
}

LRESULT CLineEditorWindow::MsgCanClear(WPARAM, LPARAM)
{
    return 1;
}

LRESULT CLineEditorWindow::MsgCanPaste(WPARAM, LPARAM)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    return mime && mime->hasText() ? 1 : 0;
}

LRESULT CLineEditorWindow::MsgGetSelection(WPARAM wParam, LPARAM lParam)
{
    auto* range = Out<LINEEDRANGE>(lParam);
    if (!range)
        return 0;
    *range = wParam == 1 ? m_colSel : m_sel;
    return 1;
}

LRESULT CLineEditorWindow::MsgSetSelection(WPARAM wParam, LPARAM lParam)
{
    const auto* range = Out<const LINEEDRANGE>(lParam);
    if (!range)
        return 0;
    SetSelection(*range, wParam != 0);
    return 1;
}

LRESULT CLineEditorWindow::MsgGetInsertMode(WPARAM, LPARAM)
{
    return m_insertMode;
}

LRESULT CLineEditorWindow::MsgSetInsertMode(WPARAM, LPARAM lParam)
{
    // The mode is stored as given, without checking it against the known modes.
    m_insertMode = int(lParam);
    return 1;
}

LRESULT CLineEditorWindow::MsgSelectAll(WPARAM, LPARAM)
{
    SelectAll();
    return 1;
}

LRESULT CLineEditorWindow::MsgRedo(WPARAM, LPARAM)
{
    return Redo() ? 1 : 0;
}

LRESULT CLineEditorWindow::MsgCanUndo(WPARAM, LPARAM)
{
    return m_text->CanUndo() ? 1 : 0;
}

LRESULT CLineEditorWindow::MsgCanRedo(WPARAM, LPARAM)
{
    return m_text->CanRedo() ? 1 : 0;
}

LRESULT CLineEditorWindow::MsgUndo(WPARAM, LPARAM)
{
    return Undo() ? 1 : 0;
}

LRESULT CLineEditorWindow::MsgCut(WPARAM, LPARAM)
{
    // Cut, copy, paste and clear each return 0 whatever happens.
    Cut();
    return 0;
}

LRESULT CLineEditorWindow::MsgCopy(WPARAM, LPARAM)
{
    Copy();
    return 0;
}

LRESULT CLineEditorWindow::MsgPaste(WPARAM, LPARAM)
{
    Paste();
    return 0;
}

LRESULT CLineEditorWindow::MsgClear(WPARAM, LPARAM)
{
    Clear();
    return 0;
}

LRESULT CLineEditorWindow::MsgSetFont(WPARAM wParam, LPARAM)
{
    // A font handle is a QFont pointer; the window keeps a copy.
    if (const auto* font = reinterpret_cast<const QFont*>(wParam))
        SetDisplayFont(*font);
    return 0;
}

LRESULT CLineEditorWindow::MsgGetFont(WPARAM, LPARAM)
{
    // The pointer stays valid while the window lives and shows the new font after SetDisplayFont.
    return reinterpret_cast<LRESULT>(&m_font);
}

LRESULT CLineEditorWindow::MsgSetText(WPARAM, LPARAM lParam)
{
    const char* text = Out<const char>(lParam);
    auto internal = m_document.As<ILineEdDocumentInternal>();
    // A null text replaces the whole document with empty text.
    internal->SetWholeText(text ? std::string_view(text) : std::string_view());
    return 1;
}

LRESULT CLineEditorWindow::MsgCommand(WPARAM wParam, LPARAM)
{
    // Only the low 16 bits carry the command, so 0x00010123 runs command 0x123.
    ExecuteCommand(int(wParam & 0xFFFF));
    return 0;
}

LRESULT CLineEditorWindow::MsgNotify(WPARAM, LPARAM lParam)
{
    const auto* header = Out<const NMHDR>(lParam);
    // Answers 0 when no handler has been set.
    return header && m_selfNotify ? m_selfNotify(*header) : 0;
}

LRESULT CLineEditorWindow::MsgContextMenu(WPARAM, LPARAM lParam)
{
    // lParam: screen x in the low 16 bits and y in the high 16 bits; -1 for the caret.
    QPoint global = viewport()->mapToGlobal(PointOf(m_sel.End) + QPoint(0, m_metrics.LineHeight()));
    if (lParam != -1)
        global = QPoint(int16_t(lParam & 0xFFFF), int16_t((lParam >> 16) & 0xFFFF));
    ShowContextMenu(global);
    return 0;
}

} // namespace orv
