// Replaying recorded edits; the undo manager is suspended while these run.
#include "lineeditor/UndoAction.h"

#include "lineeditor/TextDocument.h"

#include <algorithm>

namespace orv
{

namespace
{
// Zero length means the edit recorded no padding.
void RemovePadding(CTextDocument& document, int line, const CPadding& padding)
{
    if (padding.iLength != 0)
        document.EditDelete({{line, padding.iStart}, {line, padding.iStart + padding.iLength}});
}
} // namespace

void CInsertTextAction::Undo(CTextDocument& document)
{
    document.EditDelete(m_range);
}

void CInsertTextAction::Redo(CTextDocument& document)
{
    document.EditInsert(m_range.Start, m_text);
}

// The text goes first: its recorded range lies after the padding and would shift if the padding
// were removed first.
void CInsertTextPaddedAction::Undo(CTextDocument& document)
{
    document.EditDelete(m_range);
    RemovePadding(document, m_range.Start.iLine, m_padding);
}

// Inserts at the requested position, which may lie beyond the line end, not at m_range.Start.
void CInsertTextPaddedAction::Redo(CTextDocument& document)
{
    document.EditInsert(m_requested, m_text);
}

void CDeleteTextAction::Undo(CTextDocument& document)
{
    const int line = m_range.Start.iLine;
    // The start is clamped to the current line length so the insert never lands in virtual space.
    document.EditInsert({line, std::min(m_range.Start.iPos, document.LineLength(line))}, m_text);
}

void CDeleteTextAction::Redo(CTextDocument& document)
{
    document.EditDelete(m_range);
}

void CDeleteTextPaddedAction::Undo(CTextDocument& document)
{
    // Reinserts the text at the padding's end, clamped to the line, then strips the padding before
    // it.
    const int line = m_range.Start.iLine;
    const int at = m_padding.iStart + m_padding.iLength;
    document.EditInsert({line, std::min(at, document.LineLength(line))}, m_text);
    RemovePadding(document, line, m_padding);
}

void CCompositeAction::Undo(CTextDocument& document)
{
    // Reverse order, so each action is undone against the text it left behind.
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it)
        (*it)->Undo(document);
}

void CCompositeAction::Redo(CTextDocument& document)
{
    for (auto& action : m_actions)
        action->Redo(document);
}

} // namespace orv
