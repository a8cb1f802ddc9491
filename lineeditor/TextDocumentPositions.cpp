// How positions and ranges held outside the text (bookmarks, views, the
// changed-line span) follow an edit.
#include "lineeditor/TextDocument.h"

namespace orv
{

// Handles the deletion, then the padding, then the insertion. Deleting {1,2}-{3,5} sends a
// position inside it to {1,2}, {3,8} to {1,5} and {4,0} to {2,0}.
LINEEDPOSITION CTextDocument::MovePosition(LINEEDPOSITION pos, const LINEEDCHANGEINFO& change, InsertEdge edge) const
{
    if (change.dwFlags & lineedchgDeleted)
    {
        const LINEEDRANGE d = change.DeletedRange.Normalized();
        if (pos <= d.Start)
            ;
        else if (pos < d.End)
            pos = d.Start;
        else if (pos.iLine == d.End.iLine)
            pos = {d.Start.iLine, d.Start.iPos + (pos.iPos - d.End.iPos)};
        else
            pos.iLine -= d.End.iLine - d.Start.iLine;
    }
    // Padding turned virtual space into characters: keep the display column.
    const int padLine = change.InsertedRange.Start.iLine;
    // Only positions past the padding start on that line move; their offset is read as display
    // columns from iPaddingStart and mapped back to a character position in the padded text.
    if (change.iPaddingLength != 0 && pos.iLine == padLine && pos.iPos > change.iPaddingStart && IsValidLine(padLine))
    {
        const int paddedEnd = change.iPaddingStart + change.iPaddingLength;
        const int column = DisplayColumn(padLine, change.iPaddingStart) + (pos.iPos - change.iPaddingStart);
        const int paddedColumn = DisplayColumn(padLine, paddedEnd);
        pos.iPos = column >= paddedColumn ? paddedEnd + (column - paddedColumn) : PositionFromDisplay(padLine, column);
    }
    // edge decides a position exactly at the insertion start. Inserting text from {2,3} to {3,1}
    // sends {2,5} to {3,3} and {4,0} to {5,0}.
    if (change.dwFlags & lineedchgInserted)
    {
        const LINEEDRANGE& ins = change.InsertedRange;
        const bool atOrAfter =
            pos.iPos > ins.Start.iPos || (pos.iPos == ins.Start.iPos && edge == InsertEdge::movesAfter);
        if (pos.iLine == ins.Start.iLine && atOrAfter)
            pos = {ins.End.iLine, ins.End.iPos + (pos.iPos - ins.Start.iPos)};
        else if (pos.iLine > ins.Start.iLine)
            pos.iLine += ins.End.iLine - ins.Start.iLine;
    }
    return pos;
}

// A non-empty range equal to the deleted text collapses to empty; an empty range then moves as one
// point past text inserted there, while a non-empty one keeps text inserted at its end outside.
// Orientation is restored afterwards.
void CTextDocument::MoveRange(LINEEDRANGE& range, const LINEEDCHANGEINFO& change) const
{
    const bool reversed = range.End < range.Start;
    LINEEDRANGE r = range.Normalized();
    if ((change.dwFlags & lineedchgDeleted) && !r.IsEmpty() && r == change.DeletedRange.Normalized())
        r.End = r.Start;
    const InsertEdge endEdge = r.IsEmpty() ? InsertEdge::movesAfter : InsertEdge::staysBefore;
    r.Start = MovePosition(r.Start, change, InsertEdge::movesAfter);
    r.End = MovePosition(r.End, change, endEdge);
    range = reversed ? LINEEDRANGE{r.End, r.Start} : r;
}

} // namespace orv
