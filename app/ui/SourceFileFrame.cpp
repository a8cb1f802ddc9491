// The source file window: the editor over the results, the split kept as a
// proportion, the status panes, read-only files and opening from results.
#include "app/ui/SourceFileFrame.h"

#include "app/AppStrings.h"
#include "app/SourceFileDoc.h"
#include "app/ui/CommandIds.h"
#include "app/ui/GuiApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MenuTable.h"
#include "app/ui/SourceResultsView.h"
#include "app/ui/UiStrings.h"
#include "documents/ScanItem.h"
#include "lineeditor/widget/LineEditorWindow.h"
#include "platform/ErrorInfo.h"
#include "platform/Exceptions.h"
#include "platform/Prompt.h"
#include "platform/qt/WindowClass.h"
#include "scan/ScanEngine.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QSplitter>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::ui
{
namespace
{

// Both panes start equal, but the first resize of the splitter replaces these heights with the
// split given by m_proportion.
constexpr int kRowHeight = 200; // both panes' height at creation
// Proportions are in ten-thousandths of the splitter height: 6000 gives the editor 60 percent.
constexpr int kProportionScale = 10000;

// Rescans the file of the results; false when the file could not be scanned.
bool Rescan(CResults& results, CDocument* scanSet)
{
    try
    {
        CScanEngine().RescanResults(results, scanSet);
    }
    catch (const CException&)
    {
        return false;
    }
    if (results.HasFailed())
        return false;
    const auto items = results.Items();
    // The test is a bitmask test, so a result with either bit set among its other code bits fails
    // the whole rescan.
    return std::none_of(items.begin(), items.end(), [](const CResult* result) {
        return (result->Code() & (rescodeFileOpenError | rescodeUnknownFileType)) != 0;
    });
}

} // namespace

CSourceFileFrame::CSourceFileFrame(CGuiApp& app, CSourceFileDoc& document)
    : CChildFrame(app, document), m_splitter(new QSplitter(Qt::Vertical, this))
{
    InitLineEditorView();
    // The dynamic_cast yields null when creation fails or the window is of another class, and the
    // constructor then throws rather than run on without an editor.
    m_editor = dynamic_cast<CLineEditorWindow*>(
        CreateWindowOfClass(kLineEditorClassName, {m_splitter, LES_SHOWSELECTIONALWAYS, 1}));
    if (!m_editor)
        throw CComError(E_FAIL, "the line editor window cannot be created");
    m_editor->SetDocument(document.Editor().Get());
    // The results view registers itself with the document in its own constructor, so it gets the
    // document's hints alongside this frame.
    m_results = new CSourceResultsView(app.MainFrame(), document, m_splitter);
    // This routes the results pane's go-to into this frame's editor, which the header says scrolls
    // to the range.
    m_results->selectInEditor = [this](const LINEEDRANGE& range) { m_editor->SetSelection(range, true); };
    m_splitter->addWidget(m_editor);
    m_splitter->addWidget(m_results);
    // Neither pane can be dragged down to nothing.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setSizes({kRowHeight, kRowHeight});
    // The filter on the splitter catches resizes to reapply the proportion. The filter on the
    // editor catches the Insert key and focus-in.
    m_splitter->installEventFilter(this);
    m_editor->installEventFilter(this);
    // Only user drags should change the stored share, so moves made while ApplyProportion runs are
    // ignored. Example: a height of 500 with the editor at 300 stores 300 * 10000 / 500 = 6000.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        if (m_applying)
            return;
        const QList<int> sizes = m_splitter->sizes();
        const int total = m_splitter->height();
        // Guards the division while the splitter has no height yet.
        if (total > 0)
            m_proportion = sizes.front() * kProportionScale / total;
    });
    setWidget(m_splitter);
    setWindowIcon(QFileIconProvider().icon(QFileInfo(QString::fromStdString(document.Path().string()))));
    // Only the two panes are tracked, so focus moving elsewhere, such as to a menu, keeps the last
    // pane for ActiveView and NextPane.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == m_editor || now == m_results)
            m_lastFocus = now;
    });
    m_lastFocus = m_editor;
    // Asks whether to edit a read-only file and returns true only for Yes. The lambda captures
    // this, so the destructor clears it.
    document.queryEdit = [this] {
        return Prompt(FormatText(AppText(idsSourceEditReadOnly), SourceDoc().Path().string()),
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    // Registration makes OnUpdate receive the document's hints, such as insert mode and fonts.
    document.AddView(*this);
    // The editor takes the application's current font and typing mode at creation; later changes
    // arrive as hints.
    ApplyFont();
    ApplyInsertMode();
    resize(760, 560);
}

CSourceFileFrame::~CSourceFileFrame()
{
    // The view registration and queryEdit both point back at this frame, so they are dropped
    // before the document is closed.
    CSourceFileDoc& document = SourceDoc();
    document.RemoveView(*this);
    document.queryEdit = nullptr;
    delete m_splitter; // the views leave the document before it goes
    // The document is closed last, after the splitter and its views are gone.
    App().App().SourceFiles().Close(&document);
}

CSourceFileDoc& CSourceFileFrame::SourceDoc()
{
    return static_cast<CSourceFileDoc&>(Document());
}

CSourceFileFrame* CSourceFileFrame::FrameOf(CGuiApp& app, const CSourceFileDoc& document)
{
    // Linear search matching on both kind and document identity; a frame of another kind is
    // skipped even for the same document.
    for (CChildFrame* child : app.MainFrame().Children())
        if (child->Kind() == DocKind::sourceFile && &child->Document() == &document)
            return static_cast<CSourceFileFrame*>(child);
    return nullptr;
}

CSourceFileFrame* CSourceFileFrame::OpenResults(CGuiApp& app, const std::filesystem::path& path,
                                                const std::shared_ptr<CResults>& results,
                                                const std::shared_ptr<CScanItem>& item, const CResult* show,
                                                CDocument* scanSet)
{
    // Each pass tries to open. If the open fails because the file changed, the user may rescan,
    // and on success the loop opens again. A No answer, any other failure or a failed rescan
    // returns null.
    for (;;)
    {
        const auto opened = app.App().SourceFiles().Open(path, results, item, OpenCaller::user);
        if (opened.document)
        {
            CSourceFileFrame* frame = FrameOf(app, *opened.document);
            // The frame can still be null when no child window shows the opened document, and then
            // nothing is shown.
            if (frame && show)
                frame->Results().ShowResult(show);
            return frame;
        }
        if (!opened.modified ||
            Prompt(FormatText(AppText(idsSourceRescanQuestion), path.string()), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return nullptr;
        if (!Rescan(*results, scanSet))
        {
            Prompt(FormatText(AppText(idsSourceRescanFailed), path.string()), MB_OK | MB_ICONEXCLAMATION);
            return nullptr;
        }
        show = nullptr; // the rescan made new results
    }
}

int CSourceFileFrame::MenuResource() const
{
    return menuSourceFile;
}

ICommandTarget* CSourceFileFrame::ActiveView()
{
    // The editor's commands are the frame's own.
    return m_lastFocus == m_results ? m_results : nullptr;
}

void CSourceFileFrame::NextPane(bool)
{
    // With only two panes, direction does not matter and the call always switches to the other
    // pane.
    QWidget* next = m_lastFocus == m_editor ? static_cast<QWidget*>(m_results) : m_editor;
    next->setFocus();
    m_lastFocus = next;
}

void CSourceFileFrame::UpdateTitle()
{
    // A modified document gets " *" appended, e.g. "main.c *". The title is set only when the text
    // differs.
    const QString title = QString::fromStdString(Document().Title() + (Document().IsModified() ? " *" : ""));
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CSourceFileFrame::LoadDocument(const std::filesystem::path&)
{
    // Source files open through their template, never by loading a frame.
    throw CFileException(Document().Path().string(), "a source file opens from its results");
}

void CSourceFileFrame::SaveDocument(const std::filesystem::path& path)
{
    SourceDoc().SaveSource(path);
    // The icon is refreshed because the new path may have a different file type.
    setWindowIcon(QFileIconProvider().icon(QFileInfo(QString::fromStdString(path.string()))));
}

bool CSourceFileFrame::Save()
{
    // Writable files save normally. A read-only file offers Save As instead, and Cancel returns
    // false.
    if (!IsFileReadOnly())
        return CChildFrame::Save();
    if (Prompt(FormatText(AppText(idsSourceSaveReadOnly), Document().Path().string()),
               MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return false;
    return SaveAs();
}

bool CSourceFileFrame::IsFileReadOnly() const
{
    // The owner's write bit is the file's read-only attribute; a file the
    // user may not write counts too. A missing file is not read-only.
    const auto& path = const_cast<CSourceFileFrame*>(this)->Document().Path();
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    // Mode 0444 counts as read-only through the bit test. Mode 0644 on a file the user does not
    // own fails access() and counts too.
    return (status.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool CSourceFileFrame::UpdateReadOnly()
{
    // The editor's read-only flag changes only while the document is unmodified, so a file that
    // becomes read-only after edits stays editable. The returned value still reports the file's
    // state.
    const bool readOnly = IsFileReadOnly();
    if (!Document().IsModified())
        SourceDoc().Editor()->put_ReadOnly(readOnly);
    return readOnly;
}

std::optional<std::string> CSourceFileFrame::ProgressPaneText()
{
    const LINEEDRANGE caret = m_editor->ColumnSelection();
    return UiFormat(idsUiCaretPosition, caret.End.iLine + 1, caret.End.iPos + 1);
}

void CSourceFileFrame::OnUpdate(IDocumentView*, int hint, const void*)
{
    // Any other hint is ignored here; the results view handles its own.
    if (hint == hintSourceInsertMode)
        ApplyInsertMode();
    else if (hint == hintSourceFonts)
        ApplyFont();
}

void CSourceFileFrame::ApplyInsertMode()
{
    // The overwrite flag is application-wide, so every source window follows the same mode.
    m_editor->SetInsertMode(App().Overwrite() ? insmodeOverwrite : insmodeInsert);
}

void CSourceFileFrame::ApplyFont()
{
    m_editor->SetDisplayFont(App().Font(fontSourceCode));
    // The document's colouring is applied again after the display font changes.
    SourceDoc().Editor()->ReapplyColor();
}

void CSourceFileFrame::ApplyProportion()
{
    const int total = m_splitter->height();
    if (total <= 0)
        return;
    // Example: a height of 500 at 6000 gives the editor 300 and the results 500 - 300 - handle
    // width, floored at 0.
    const int first = total * m_proportion / kProportionScale;
    // The flag is set around setSizes so the splitterMoved handler does not store the computed
    // sizes back as a proportion.
    m_applying = true;
    m_splitter->setSizes({first, std::max(0, total - first - m_splitter->handleWidth())});
    m_applying = false;
}

bool CSourceFileFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_splitter && event->type() == QEvent::Resize)
        ApplyProportion();
    if (watched == m_editor && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress))
    {
        // Insert switches typing between insert and overwrite in every source window.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier)
        {
            // Accepting ShortcutOverride keeps Insert from being taken as a shortcut, so it
            // arrives as a key press. The command runs only on KeyPress so each press toggles
            // once, and returning true keeps the editor from handling Insert itself.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                App().MainFrame().ExecuteCommand(ID_TOGGLE_INSERT);
            return true;
        }
    }
    if (watched == m_editor && event->type() == QEvent::FocusIn)
        UpdateReadOnly();
    return CChildFrame::eventFilter(watched, event);
}

CLineSelection CSourceFileFrame::EditorSelection() const
{
    LINEEDRANGE range = m_editor->Selection();
    const auto& [start, end] = std::tie(range.Start, range.End);
    // A backward selection is put in order: one dragged from (5,2) to (3,7) becomes (3,7)-(5,2).
    // The tag checks in the document receive this ordered range.
    if (end.iLine < start.iLine || (end.iLine == start.iLine && end.iPos < start.iPos))
        std::swap(range.Start, range.End);
    return {range.Start.iLine, range.Start.iPos, range.End.iLine, range.End.iPos};
}

} // namespace orv::ui
