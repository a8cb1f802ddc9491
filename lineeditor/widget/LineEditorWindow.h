// CLineEditorWindow: the window of the class "VnkLineEditor", the view of one
// LineEdDocument. It paints the document's lines in their colours, keeps a caret
// and a selection, turns keys, mouse, clipboard and drops into edits, and stays in
// step with every other view through the document's view events. Hosts drive it
// with window messages (LineEditorMessages.h) or the typed methods below.
#pragma once

#include "lineeditor/LineEdInterfaces.h"
#include "lineeditor/widget/LineEditorMessages.h"
#include "lineeditor/widget/LineMetrics.h"
#include "platform/ComPtr.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPoint>

#include <functional>
#include <optional>
#include <span>

class QDrag;

namespace orv
{

class CTextDocument;
class CViewEventSink;

class CLineEditorWindow : public QAbstractScrollArea, public IWindowMessageTarget
{
public:
    static constexpr int kMarginWidth = 20;
    static constexpr int kAutoScrollInterval = 50; // milliseconds between auto-scroll steps
    static constexpr int kDragDelay = 200;         // milliseconds before a press in the selection drags

    explicit CLineEditorWindow(QWidget* parent = nullptr, uint32_t style = 0, int id = 0);
    ~CLineEditorWindow() override;

    LRESULT SendMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) override;

    // --- the typed face of the messages
    [[nodiscard]] ComPtr<ILineEdDocument> Document() const { return m_document; }
    // Null makes a private empty document. False for a document of another library.
    bool SetDocument(ILineEdDocument* document);
    // Start = anchor, End = caret, in character positions.
    [[nodiscard]] LINEEDRANGE Selection() const { return m_sel; }
    [[nodiscard]] LINEEDRANGE ColumnSelection() const { return m_colSel; }
    void SetSelection(LINEEDRANGE range, bool scrollIntoView);
    [[nodiscard]] LINEEDRANGE Highlight() const { return m_highlight; }
    void SetHighlight(LINEEDRANGE range, bool scrollIntoView);
    [[nodiscard]] int InsertMode() const { return m_insertMode; }
    void SetInsertMode(int mode) { m_insertMode = mode; }
    [[nodiscard]] bool ShowTabs() const { return m_showTabs; }
    void SetDisplayFont(const QFont& font);
    [[nodiscard]] const CLineMetrics& Metrics() const { return m_metrics; }
    [[nodiscard]] int TopLine() const { return m_topLine; }
    [[nodiscard]] int LeftColumn() const { return m_leftColumn; }
    [[nodiscard]] uint32_t Style() const { return m_style; }
    [[nodiscard]] int ControlId() const { return m_id; }
    // Runs a command of the accelerator table or the menus (LineEdCommand).
    void ExecuteCommand(int command);
    // Where a position is drawn, in viewport coordinates (top of its row).
    [[nodiscard]] QPoint PointOf(LINEEDPOSITION pos) const;
    // The position under a viewport point.
    [[nodiscard]] LINEEDPOSITION HitTest(QPoint point) const;
    // The window's own handle, as change records and notifications carry it.
    [[nodiscard]] LineEdWindow Handle() const { return const_cast<QWidget*>(static_cast<const QWidget*>(this)); }

    // Answers WM_NOTIFY when the window notifies itself (LES_NOTIFYSELF).
    void SetNotificationHandler(std::function<LRESULT(const NMHDR&)> handler) { m_selfNotify = std::move(handler); }
    // Runs a drag that this window starts; QDrag::exec unless replaced (tests).
    void SetDragRunner(std::function<Qt::DropAction(QDrag&)> runner) { m_dragRunner = std::move(runner); }

    // The editor windows of this process, oldest first.
    [[nodiscard]] static std::span<CLineEditorWindow* const> Windows();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class CViewEventSink;
    struct MessageEntry;
    struct CommandEntry;
    static const MessageEntry kMessages[];
    static const CommandEntry kCommands[];

    // --- document and its events (LineEditorWindow.cpp)
    void Attach(ComPtr<ILineEdDocument> document, CTextDocument* text);
    void Detach();
    void OnDocReset();
    void OnDocTextChanged(const LINEEDCHANGEINFO& change);
    void OnDocEndTextChanged(const LINEEDENDCHANGEINFO& change);
    void OnDocReload();
    void OnDocTabSizeChanged();
    void WidenColumnsFor(int first, int last);

    // --- caret, selection and scrolling (LineEditorWindow.cpp)
    [[nodiscard]] LINEEDPOSITION Clamp(LINEEDPOSITION pos) const;
    void SelectFromColumns();
    void SelectFromPositions();
    // Moves the caret to a character position (extend: the anchor stays).
    void MoveCaret(LINEEDPOSITION pos, bool extend);
    // Moves the caret to a display column, which the column selection keeps.
    void MoveCaretToColumn(int line, int column, bool extend);
    void SelectRange(LINEEDRANGE range);
    void ScrollCaretIntoView();
    void ScrollToLine(int line);
    void ScrollToColumn(int column);
    void UpdateScrollBars();
    [[nodiscard]] int VisibleLines() const;
    [[nodiscard]] int TextAreaWidth() const;
    [[nodiscard]] bool SelectionVisible() const;
    void RestartCaretBlink();
    void OnPaletteChanged();
    LRESULT Notify(uint32_t code);
    [[nodiscard]] bool TypingInserts();

    // --- painting (LineEditorPaint.cpp)
    void PaintCarets(QPainter& painter, const QColor& color) const;

    // --- commands (LineEditorCommands.cpp)
    [[nodiscard]] std::optional<int> TranslateKey(const QKeyEvent& event) const;
    void Move(int command);
    void TypeChar(char c);
    void NewLine();
    // The lines a multi-line selection covers: first and last.
    [[nodiscard]] std::pair<int, int> CoveredLines() const;
    void TabCommand(bool back);
    void IndentLines(bool unindent);
    void Backspace();
    void Clear();
    void Copy() const;
    void Cut();
    void Paste();
    void Bracket(bool select);
    void SelectAll();
    bool Undo();
    bool Redo();
    void ToggleShowTabs();
    void ScrollLines(int delta);

    // --- mouse, drag and drop, menus (LineEditorMouse.cpp)
    [[nodiscard]] int LineAt(int y) const;
    void SelectLines(int anchor, int line);
    void ExtendToPoint(QPoint point);
    void StopCapture();
    void StartDrag();
    void ShowContextMenu(QPoint globalPos);
    [[nodiscard]] int ChooseDropAction(QPoint globalPos);
    void DropText(LINEEDPOSITION at, const std::string& text, bool move);

    // messages
    LRESULT MsgGetDocument(WPARAM, LPARAM);
    LRESULT MsgSetDocument(WPARAM, LPARAM);
    LRESULT MsgSetHighlight(WPARAM, LPARAM);
    LRESULT MsgGetHighlight(WPARAM, LPARAM);
    LRESULT MsgCanCopy(WPARAM, LPARAM);
    LRESULT MsgCanCut(WPARAM, LPARAM);
    LRESULT MsgCanClear(WPARAM, LPARAM);
    LRESULT MsgCanPaste(WPARAM, LPARAM);
    LRESULT MsgGetSelection(WPARAM, LPARAM);
    LRESULT MsgSetSelection(WPARAM, LPARAM);
    LRESULT MsgGetInsertMode(WPARAM, LPARAM);
    LRESULT MsgSetInsertMode(WPARAM, LPARAM);
    LRESULT MsgSelectAll(WPARAM, LPARAM);
    LRESULT MsgRedo(WPARAM, LPARAM);
    LRESULT MsgCanUndo(WPARAM, LPARAM);
    LRESULT MsgCanRedo(WPARAM, LPARAM);
    LRESULT MsgUndo(WPARAM, LPARAM);
    LRESULT MsgCut(WPARAM, LPARAM);
    LRESULT MsgCopy(WPARAM, LPARAM);
    LRESULT MsgPaste(WPARAM, LPARAM);
    LRESULT MsgClear(WPARAM, LPARAM);
    LRESULT MsgSetFont(WPARAM, LPARAM);
    LRESULT MsgGetFont(WPARAM, LPARAM);
    LRESULT MsgSetText(WPARAM, LPARAM);
    LRESULT MsgCommand(WPARAM, LPARAM);
    LRESULT MsgNotify(WPARAM, LPARAM);
    LRESULT MsgContextMenu(WPARAM, LPARAM);

    const uint32_t m_style;
    const int m_id;
    ComPtr<ILineEdDocument> m_document;
    CTextDocument* m_text = nullptr;
    ComPtr<CViewEventSink> m_sink;
    ComPtr<IConnectionPoint> m_viewEvents;
    AdviseCookie m_cookie = 0;

    CLineMetrics m_metrics;
    int m_topLine = 0;
    int m_leftColumn = 0;
    int m_maxColumns = 0; // widest line seen, in display columns
    LINEEDRANGE m_colSel;
    LINEEDRANGE m_sel;
    LINEEDRANGE m_highlight;
    int m_marginAnchor = -1;
    bool m_marginMode = false;
    int m_insertMode = insmodeInsert;
    bool m_showTabs = false;
    int m_repeat = 1;
    bool m_scrolling = false; // scroll bars are being set from the state

    // mouse capture and auto-scroll
    bool m_capturing = false;
    bool m_skipTick = false;
    QBasicTimer m_autoScroll;
    QPoint m_mousePoint;

    // drag source: a press inside the selection waits for a gesture
    Qt::MouseButton m_pendingDrag = Qt::NoButton;
    QPoint m_pressPoint;
    QElapsedTimer m_pressTime;
    bool m_dragSource = false;
    bool m_droppedOnSource = false;
    std::function<Qt::DropAction(QDrag&)> m_dragRunner;

    // drop target
    bool m_dropActive = false;
    LINEEDPOSITION m_dropPos;
    LINEEDRANGE m_dropInserted;

    // caret blink
    QBasicTimer m_blink;
    bool m_caretOn = true;

    std::function<LRESULT(const NMHDR&)> m_selfNotify;
    QFont m_font;
};

} // namespace orv
