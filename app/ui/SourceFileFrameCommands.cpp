// The source file window's commands: editing through the editor, tagging,
// rescanning and the results pane's Next/Previous Match.
#include "app/SourceFileDoc.h"
#include "app/ui/CommandIds.h"
#include "app/ui/GuiApp.h"
#include "app/ui/SourceFileFrame.h"
#include "app/ui/SourceResultsView.h"
#include "app/ui/UiStrings.h"
#include "lineeditor/widget/LineEditorWindow.h"
#include "platform/Exceptions.h"
#include "platform/Prompt.h"

namespace orv::ui
{
namespace
{

// Maps a menu id to an editor command. canMessage is sent to the editor for the enabled state.
// editorFocusOnly entries give way while the results pane is the active view.
struct SEditorCommand
{
    int id;
    LineEdCommand command;
    uint32_t canMessage; // 0: always enabled
    bool editorFocusOnly;
};

// Undo and Redo always reach the editor. The clipboard commands and Select All only do so while
// the editor was the last pane focused.
constexpr SEditorCommand kEditorCommands[] = {
    {ID_EDIT_UNDO, cmdUndo, LEM_CANUNDO, false},   {ID_EDIT_REDO, cmdRedo, LEM_CANREDO, false},
    {ID_EDIT_CUT, cmdCut, LEM_CANCUT, true},       {ID_EDIT_COPY, cmdCopy, LEM_CANCOPY, true},
    {ID_EDIT_PASTE, cmdPaste, LEM_CANPASTE, true}, {ID_EDIT_SELECT_ALL, cmdSelectAll, 0, true},
};

struct STagCommand
{
    int id;
    TagCommandConstants command;
    const char* undoName;
};

// Each entry's undo name labels the edit that ApplyTagEdit records.
constexpr STagCommand kTagCommands[] = {
    {ID_EDIT_TAG_CODE, tagcmdTagCode, "Tag Code"},
    {ID_EDIT_UPDATE_TAG, tagcmdUpdateChecksum, "Tag Code"},
    {ID_EDIT_REMOVE_TAG, tagcmdRemoveTags, "Remove Tag(s)"},
};

const STagCommand* FindTagCommand(int id)
{
    // Linear lookup; null for any id that is not a tag command.
    for (const STagCommand& entry : kTagCommands)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace

bool CSourceFileFrame::EditorCommand(int id, SCommandState* state)
{
    for (const SEditorCommand& entry : kEditorCommands)
    {
        // A skipped focus-only entry makes the function return false, so Copy with the results
        // pane active goes on to the other handlers.
        if (entry.id != id || (entry.editorFocusOnly && ActiveView() != nullptr))
            continue;
        // A non-null state means an update query, which only sets enabled. Null means the command
        // runs.
        if (state)
            state->enabled = entry.canMessage == 0 || m_editor->SendMessage(entry.canMessage, 0, 0) != 0;
        else
            m_editor->ExecuteCommand(entry.command);
        return true;
    }
    return false;
}

bool CSourceFileFrame::CanChangeTags()
{
    // The check uses the ordered editor selection.
    return SourceDoc().CanChangeTags(EditorSelection());
}

void CSourceFileFrame::RunTagCommand(TagCommandConstants command, const std::string& undoName)
{
    CSourceFileDoc& document = SourceDoc();
    const bool noComments = document.StartComment().empty() && document.EndComment().empty();
    // Tags need a comment syntax and are refused in UTF-16 files. Either case shows a message
    // naming the file and changes nothing.
    if (noComments || document.IsUtf16())
    {
        Prompt(UiFormat(noComments ? idsUiNoCommentSyntax : idsUiUtf16NoTags, document.Path().string()),
               MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CTagRangeDecision range = document.DecideTagRange(EditorSelection(), command);
    // Nothing returns silently, Unended only reports, and AskWiden goes on only after Yes. Every
    // other outcome goes straight to the edit.
    switch (range.outcome)
    {
    case tagrangeNothing:
        return;
    case tagrangeUnended:
        Prompt(TagRangeMessage(range.outcome), MB_OK | MB_ICONEXCLAMATION);
        return;
    case tagrangeAskWiden:
        if (Prompt(TagRangeMessage(range.outcome), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        break;
    default:
        break;
    }
    // The fields start from the tag found in the range, or from a blank one with no kind, the
    // no-issues type and empty texts.
    CCodeTag fields = range.existing.value_or(CCodeTag{tagkindNone, tagtypeNoIssues, {}, 0, {}});
    // Only Tag Code opens the dialog, and Cancel there leaves the file untouched. Update and
    // Remove keep the existing fields.
    if (command == tagcmdTagCode && !App().tagCode(this, fields))
        return;
    const CTagEdit edit = document.BuildTagCommandEdit(range, command, fields);
    (void)document.ApplyTagEdit(edit, undoName);
}

bool CSourceFileFrame::OnCommand(int id)
{
    // The editor's commands come first, then the tag commands, then the remaining ids.
    if (EditorCommand(id, nullptr))
        return true;
    if (const STagCommand* tag = FindTagCommand(id))
    {
        RunTagCommand(tag->command, tag->undoName);
        return true;
    }
    switch (id)
    {
    case ID_NEXT_MATCH:
    case ID_PREV_MATCH:
        // The results pane first, whichever pane has the focus.
        return m_results->OnCommand(id);
    case ID_SCAN_RESCAN:
        try
        {
            // A rescan error becomes a message box, and the command still counts as handled.
            SourceDoc().Rescan(true);
        }
        catch (const CException& e)
        {
            Prompt(e.what(), MB_OK | MB_ICONEXCLAMATION);
        }
        return true;
    default:
        return CChildFrame::OnCommand(id);
    }
}

bool CSourceFileFrame::OnUpdateCommand(int id, SCommandState& state)
{
    if (EditorCommand(id, &state))
        return true;
    switch (id)
    {
    case ID_NEXT_MATCH:
    case ID_PREV_MATCH:
        return m_results->OnUpdateCommand(id, state);
    case ID_EDIT_TAG_CODE:
        // Tag Code is always offered. Problems such as a missing comment syntax are reported when
        // it runs.
        state.enabled = true;
        return true;
    case ID_EDIT_UPDATE_TAG:
    case ID_EDIT_REMOVE_TAG:
        state.enabled = CanChangeTags();
        return true;
    case ID_SCAN_RESCAN:
        // Rescan needs results to rescan.
        state.enabled = SourceDoc().Results() != nullptr;
        return true;
    default:
        return CChildFrame::OnUpdateCommand(id, state);
    }
}

} // namespace orv::ui
