// The source file document's tagging commands: the editor's lines for the tag
// structure, and the tag edits applied as one undoable change.
#include "app/SourceFileDoc.h"

#include "lineeditor/TextDocument.h"

namespace orv
{
namespace
{

constexpr int kTagCheckLineLimit = 200000;

// The editor's last line has no line break: deleting it takes the break before it.
void DeleteEditorLine(ILineEdDocument& editor, int32_t line, int32_t count)
{
    if (line + 1 < count)
    {
        editor.DeleteText(line, 0, line + 1, 0);
        return;
    }
    int32_t length = 0;
    editor.get_LineLength(line, &length);
    int32_t before = 0;
    if (line > 0)
        editor.get_LineLength(line - 1, &before);
    editor.DeleteText(line > 0 ? line - 1 : 0, before, line, length);
}

// Inserts a line (text with its break) before `line`; past the last line, the
// break goes before the new line instead.
void InsertEditorLine(ILineEdDocument& editor, int32_t line, const std::string& text, int32_t count)
{
    if (line < count)
    {
        editor.InsertText(line, 0, text);
        return;
    }
    int32_t length = 0;
    editor.get_LineLength(count - 1, &length);
    std::string moved = "\r\n" + text;
    while (moved.back() == '\n' || moved.back() == '\r')
        moved.pop_back();
    editor.InsertText(count - 1, length, moved);
}

} // namespace

std::vector<std::string> CSourceFileDoc::TextLines() const
{
    std::vector<std::string> lines;
    const auto internal = m_editor ? m_editor.As<ILineEdDocumentInternal>() : nullptr;
    if (!internal)
        return lines;
    const CTextDocument& text = *internal->TextDocument();
    const std::string_view lineBreak = text.HasBareLineFeeds() ? "\n" : "\r\n";
    const int count = text.LineCount();
    lines.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        const CEditLine& line = text.Line(i);
        std::string& out = lines.emplace_back(line.Text(), size_t(line.Length()));
        if (i + 1 < count)
            out += lineBreak;
    }
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

CTagRangeDecision CSourceFileDoc::DecideTagRange(const CLineSelection& selection, TagCommandConstants command) const
{
    return orv::DecideTagRange(TextLines(), selection, command, CommentSyntax());
}

std::optional<CSourceFileDoc::STextState> CSourceFileDoc::TextState() const
{
    const auto internal = m_editor ? m_editor.As<ILineEdDocumentInternal>() : nullptr;
    if (!internal)
        return std::nullopt;
    const CTextDocument& text = *internal->TextDocument();
    const CUndoManager& undo = text.UndoManager();
    return STextState{undo.NextUndo(),  undo.NextRedo(), undo.Index(),         undo.Count(),
                      text.LineCount(), m_fileTime,      m_bookmarksGeneration};
}

bool CSourceFileDoc::CanChangeTags(const CLineSelection& selection) const
{
    const auto state = TextState();
    if (!state)
        return false;
    // Deciding reads the whole text: on a long one a caret move must not stall
    // the menus, so the commands stay enabled and decide when run.
    if (state->lines > kTagCheckLineLimit)
        return true;
    // Menus ask on every idle update: decide again only when something changed.
    if (!m_tagStateKey || m_tagStateKey->first != *state || m_tagStateKey->second != selection)
    {
        m_tagStateKey.emplace(*state, selection);
        m_canChangeTags = DecideTagRange(selection, tagcmdRemoveTags).outcome != tagrangeNothing;
    }
    return m_canChangeTags;
}

CTagEdit CSourceFileDoc::BuildTagCommandEdit(const CTagRangeDecision& range, TagCommandConstants command,
                                             const CCodeTag& fields) const
{
    const auto lines = TextLines();
    if (command == tagcmdRemoveTags)
        return BuildRemoveTagsEdit(lines, range, CommentSyntax());
    return BuildTagEdit(lines, range, fields, CommentSyntax());
}

bool CSourceFileDoc::ApplyTagEdit(const CTagEdit& edit, const std::string& undoName)
{
    if (edit.steps.empty() || FAILED(m_editor->StartCompositeOperation(undoName)))
        return false;
    int32_t count = 0;
    m_editor->get_TotalLines(&count);
    for (const CLineEditStep& step : edit.steps)
    {
        if (step.kind == CLineEditStep::stepDelete)
            DeleteEditorLine(*m_editor, step.line, count--);
        else
            InsertEditorLine(*m_editor, step.line, step.text, count++);
    }
    m_editor->EndCompositeOperation();
    return true;
}

} // namespace orv
