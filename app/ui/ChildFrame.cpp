// Document windows: saving, closing, undo and the window title.
#include "app/ui/ChildFrame.h"

#include "app/HelpFiles.h"
#include "app/ui/AdvListView.h"
#include "app/ui/CommandIds.h"
#include "app/ui/GuiApp.h"
#include "app/ui/HelpWindow.h"
#include "app/ui/UiStrings.h"
#include "documents/Document.h"
#include "documents/TokenStrings.h"
#include "platform/Exceptions.h"
#include "platform/Prompt.h"

#include <QCloseEvent>

namespace orv::ui
{

// The owning constructor keeps the document alive for the frame's lifetime; the other constructor
// only borrows it, so that document must outlive the frame.
CChildFrame::CChildFrame(CGuiApp& app, std::unique_ptr<CDocument> document)
    : m_app(app), m_owned(std::move(document)), m_document(m_owned.get())
{
    // An accepted close deletes the frame, and an owned document with it.
    setAttribute(Qt::WA_DeleteOnClose);
}

CChildFrame::CChildFrame(CGuiApp& app, CDocument& document) : m_app(app), m_document(&document)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CChildFrame::~CChildFrame() = default;

const char* CChildFrame::HelpTopic() const
{
    return kHelpDefaultTopic;
}

void CChildFrame::UpdateTitle()
{
    const QString title = QString::fromStdString(m_document->Title());
    // The title is set only when it differs, to avoid redundant window title updates.
    if (windowTitle() != title)
        setWindowTitle(title);
}

bool CChildFrame::SaveTo(const std::filesystem::path& path)
{
    try
    {
        SaveDocument(path);
    }
    catch (const CException& e)
    {
        // A failed save reports the path and the reason, returns false, and leaves the title and
        // the recent files unchanged.
        Prompt(UiFormat(idsUiSaveFailed, path.string(), e.what()), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (Kind() != DocKind::sourceFile) // the recent files open as ScanSets and TokenSets
        m_app.RecentFiles().Add(path.string());
    UpdateTitle();
    return true;
}

bool CChildFrame::Save()
{
    // A document with no path yet goes through Save As so the user can choose a path.
    if (m_document->Path().empty())
        return SaveAs();
    return SaveTo(m_document->Path());
}

bool CChildFrame::SaveAs()
{
    const auto path = m_app.ChooseFile(CGuiApp::FileChoice::save, Kind(), m_document->Path().string());
    // A cancelled file choice gives no path and returns false, just like a failed save.
    return path && SaveTo(*path);
}

bool CChildFrame::SaveIfModified(bool ask)
{
    // An unmodified document needs nothing; with `ask` false, a modified one is saved without a
    // prompt.
    if (!m_document->IsModified())
        return true;
    if (!ask)
        return Save();
    // No discards the changes but lets the close go on; Yes succeeds only if the save does; Cancel
    // and any other answer stop the close.
    switch (Prompt(FormatTokenText(idsDocumentSaveChanges, m_document->Title()), MB_YESNOCANCEL | MB_ICONEXCLAMATION))
    {
    case IDNO:
        return true;
    case IDYES:
        return Save();
    default:
        return false;
    }
}

bool CChildFrame::QueryClose()
{
    // If CanCloseDocument refuses, the save prompt never appears.
    return CanCloseDocument() && SaveIfModified(true);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (!QueryClose())
    {
        event->ignore();
        return;
    }
    // Column layouts are kept only once the close is accepted, and before the base class closes
    // the window.
    for (const CAdvListView* list : findChildren<CAdvListView*>())
        list->StoreLayout();
    QMdiSubWindow::closeEvent(event);
}

bool CChildFrame::OnCommand(int id)
{
    switch (id)
    {
    // The command counts as handled whether or not the save succeeded; failures were already
    // reported to the user.
    case ID_FILE_SAVE:
        Save();
        return true;
    case ID_FILE_SAVE_AS:
        SaveAs();
        return true;
    case ID_FILE_CLOSE:
        close();
        return true;
    case ID_EDIT_UNDO:
        m_document->Undo().Undo();
        return true;
    case ID_EDIT_REDO:
        m_document->Undo().Redo();
        return true;
    case ID_HELP:
        CHelpWindow::ShowTopic(HelpTopic());
        return true;
    default:
        return false;
    }
}

bool CChildFrame::OnUpdateCommand(int id, SCommandState& state)
{
    CUndoHistory& undo = m_document->Undo();
    switch (id)
    {
    // These commands are always enabled; the Undo and Redo menu texts name the next step.
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_FILE_CLOSE:
    case ID_HELP:
        state.enabled = true;
        return true;
    case ID_EDIT_UNDO:
        state.enabled = undo.CanUndo();
        if (state.enabled)
            state.text = UiFormat(idsUiUndoMenu, undo.UndoName());
        return true;
    case ID_EDIT_REDO:
        state.enabled = undo.CanRedo();
        if (state.enabled)
            state.text = UiFormat(idsUiRedoMenu, undo.RedoName());
        return true;
    // Unknown ids return false so another handler can take them.
    default:
        return false;
    }
}

} // namespace orv::ui
