// The tag structure of an editor's lines and the tagging commands' range
// decisions and edits, as pure functions over a list of lines.
#include "scan/TagStructure.h"

#include "scan/LineIndex.h"
#include "scan/ScanStrings.h"
#include "scan/TagChecksum.h"

#include <algorithm>

namespace orv
{
namespace
{

std::optional<CCodeTag> ParseLine(std::string_view line, const CCommentSyntax& syntax)
{
    return CCodeTag::Parse(LineWithoutTerminator(line, 0), syntax.startComment, syntax.endComment);
}

bool IsTagStart(TagLineStateConstants s)
{
    return s == tagstateBlockStart || s == tagstateLineTag;
}
bool IsTagClose(TagLineStateConstants s)
{
    return s == tagstateBlockEnd || s == tagstateTaggedLine;
}

class CRangeDecider
{
public:
    CRangeDecider(TagLines lines, const CLineSelection& selection, const CCommentSyntax& syntax)
        : m_lines(lines), m_syntax(syntax), m_states(TagLineStates(lines, syntax))
    {
        // A backwards selection (end above start) is put in top-down order here, so first <= last
        // from now on.
        auto [start, end] = std::minmax({selection.startLine, selection.endLine});
        const bool empty = selection.startLine == selection.endLine && selection.startColumn == selection.endColumn;
        // The column where the selection ends in document order: the end column for a forward
        // selection, the start column for a backward one.
        const std::int32_t endColumn =
            selection.startLine <= selection.endLine ? selection.endColumn : selection.startColumn;
        if (!empty && endColumn == 0 && end > start)
            --end;
        const auto lastLine = static_cast<std::int32_t>(lines.size()) - 1;
        // Clamps both bounds into the lines that exist. With no lines both become 0, but Decide
        // returns before reading any state.
        m_first = std::clamp(start, 0, std::max(lastLine, 0));
        m_last = std::clamp(end, m_first, std::max(lastLine, 0));
    }

    CTagRangeDecision Decide(TagCommandConstants command) const
    {
        if (m_lines.empty())
            return {};
        // When no line in the range belongs to a tag, only Tag Code acts, with a new tag over
        // exactly the range. Update Checksum and Remove Tags do nothing.
        if (!AnyInTag(m_first, m_last))
            return command == tagcmdTagCode ? Range(tagrangeNewTag, m_first, m_last) : CTagRangeDecision{};
        if (command == tagcmdRemoveTags)
        {
            // Remove Tags takes the exact Line or Block tag the selection names. Otherwise it
            // takes the structure the selection starts in or reaches, without asking to widen.
            if (auto existing = ExistingTag())
                return *existing;
            return SilentRange();
        }
        auto decision = ExistingTag();
        // Tag Code and Update Checksum reuse an exact existing tag's range, or else the widened
        // overlap. Either way, Line tag lines right above it are taken in.
        return WithSwallowingLineTags(decision ? *decision : OverlapRange());
    }

private:
    bool InTag(std::int32_t line) const { return m_states[line] != tagstateNone; }
    bool AnyInTag(std::int32_t first, std::int32_t last) const
    {
        for (auto i = first; i <= last; ++i)
            if (InTag(i))
                return true;
        return false;
    }
    std::int32_t Count() const { return static_cast<std::int32_t>(m_states.size()); }

    CTagRangeDecision Range(TagRangeOutcomeConstants outcome, std::int32_t first, std::int32_t last,
                            bool withExisting = false) const
    {
        CTagRangeDecision decision{outcome, first, last, std::nullopt};
        if (withExisting)
            decision.existing = ParseLine(m_lines[first], m_syntax);
        return decision;
    }

    std::optional<CTagRangeDecision> ExistingTag() const
    {
        // A Line tag line selected alone, or together with the next line, gives the Line tag pair.
        // min keeps the pair inside the text when the tag line is the last line.
        if (m_last - m_first <= 1 && m_states[m_first] == tagstateLineTag)
            return Range(tagrangeExistingLine, m_first, std::min(m_first + 1, Count() - 1), true);
        // A tagged line always follows a LineTag line, so m_first is at least 1 here.
        if (m_first == m_last && m_states[m_first] == tagstateTaggedLine)
            return Range(tagrangeExistingLine, m_first - 1, m_first, true);

        auto first = m_first;
        auto last = m_last;
        // A selection just inside a block widens by one line at each side to reach the block's
        // start and end lines, but by no more.
        if (m_states[first] != tagstateBlockStart && first > 0 && m_states[first - 1] == tagstateBlockStart)
            --first;
        if (m_states[last] != tagstateBlockEnd && last + 1 < Count() && m_states[last + 1] == tagstateBlockEnd)
            ++last;
        if (first == last || m_states[first] != tagstateBlockStart || m_states[last] != tagstateBlockEnd)
            return std::nullopt;
        // Any other state between the ends means a nested or different structure, so the range is
        // not a single existing block.
        for (auto i = first + 1; i < last; ++i)
            if (m_states[i] != tagstateInsideBlock)
                return std::nullopt;
        return Range(tagrangeExistingBlock, first, last, true);
    }

    std::optional<std::int32_t> CloseAtOrBelow(std::int32_t line) const
    {
        // Scans downward for the first line that ends a structure: a block end or a Line tag's
        // tagged line.
        for (auto i = line; i < Count(); ++i)
            if (IsTagClose(m_states[i]))
                return i;
        return std::nullopt;
    }

    // The Block or Line tag line that opens the structure holding `line`.
    std::int32_t OpenAtOrAbove(std::int32_t line) const
    {
        for (auto i = line; i >= 0; --i)
            if (IsTagStart(m_states[i]))
                return i;
        // Returns `line` itself when no opening line exists above.
        return line;
    }

    CTagRangeDecision OverlapRange() const
    {
        auto last = m_last;
        // A range whose last line is inside a tag is stretched down to that structure's close.
        // With no close below, the block never ends and the command stops.
        if (InTag(m_last))
        {
            const auto close = CloseAtOrBelow(m_last);
            if (!close)
                return Range(tagrangeUnended, m_first, m_last);
            last = *close;
        }
        const auto first = InTag(m_first) ? OpenAtOrAbove(m_first) : m_first;
        return Range(tagrangeAskWiden, first, last);
    }

    // A tag line right below a Line tag line is that tag's tagged line when the
    // file is scanned, so a tag written there would not be seen: the range
    // takes in the Line tag lines just above it.
    CTagRangeDecision WithSwallowingLineTags(CTagRangeDecision decision) const
    {
        if (decision.outcome == tagrangeUnended)
            return decision;
        while (decision.first > 0 && m_states[decision.first - 1] == tagstateLineTag)
            --decision.first;
        return decision;
    }

    // A first line outside any tag starts the range itself: searching upward
    // from it would reach an unrelated tag above the selection.
    CTagRangeDecision SilentRange() const
    {
        const auto close = CloseAtOrBelow(m_first);
        if (!close)
            return {};
        return Range(tagrangeTouchedTags, InTag(m_first) ? OpenAtOrAbove(m_first) : m_first, *close);
    }

    TagLines m_lines;
    const CCommentSyntax& m_syntax;
    std::vector<TagLineStateConstants> m_states;
    std::int32_t m_first = 0;
    std::int32_t m_last = 0;
};

// Deletes the range's tag lines bottom-up, so every step's line number is still the original one.
std::int32_t DeleteTagLines(TagLines lines, const CTagRangeDecision& range, const CCommentSyntax& syntax,
                            CTagEdit& edit, CTagChecksum* checksum)
{
    // Counts the lines that are not tag lines, and checksums them top-down in their original
    // order.
    std::int32_t remaining = 0;
    for (auto i = range.first; i <= range.last; ++i)
    {
        if (ParseLine(lines[i], syntax))
            edit.steps.insert(edit.steps.begin(), {CLineEditStep::stepDelete, i, {}});
        else
        {
            ++remaining;
            if (checksum)
                checksum->Add(lines[i]);
        }
    }
    return remaining;
}

bool IsEditableRange(TagLines lines, const CTagRangeDecision& range)
{
    // Nothing and Unended never produce edits. The bounds check keeps a stale decision from
    // indexing past the lines.
    const bool editable = range.outcome != tagrangeNothing && range.outcome != tagrangeUnended;
    return editable && range.first >= 0 && range.first <= range.last &&
           range.last < static_cast<std::int32_t>(lines.size());
}

} // namespace

TagLineStateConstants NextTagLineState(std::string_view line, TagLineStateConstants previous,
                                       const CCommentSyntax& syntax)
{
    const auto tag = ParseLine(line, syntax);
    // A Block or Line tag line always starts a structure, whatever the previous state was.
    if (tag && tag->kind == tagkindBlock)
        return tagstateBlockStart;
    if (tag && tag->kind == tagkindLine)
        return tagstateLineTag;
    if (previous == tagstateLineTag)
        return tagstateTaggedLine;
    // Inside a block, the first tag line that is neither Block nor Line ends it. For example:
    // BlockStart, code, end tag gives BlockStart, InsideBlock, BlockEnd.
    if (previous == tagstateBlockStart || previous == tagstateInsideBlock)
        return tag ? tagstateBlockEnd : tagstateInsideBlock;
    return tagstateNone;
}

std::vector<TagLineStateConstants> TagLineStates(TagLines lines, const CCommentSyntax& syntax)
{
    std::vector<TagLineStateConstants> states;
    states.reserve(lines.size());
    // Each state depends on the one before, so the states are computed in a single top-down pass.
    auto previous = tagstateNone;
    for (const auto& line : lines)
        states.push_back(previous = NextTagLineState(line, previous, syntax));
    return states;
}

CTagRangeDecision DecideTagRange(TagLines lines, const CLineSelection& selection, TagCommandConstants command,
                                 const CCommentSyntax& syntax)
{
    return CRangeDecider(lines, selection, syntax).Decide(command);
}

std::string TagRangeMessage(TagRangeOutcomeConstants outcome)
{
    switch (outcome)
    {
    case tagrangeUnended:
        return ScanText(idsTagSelectionUnended);
    case tagrangeAskWiden:
        return ScanText(idsTagOverlapQuestion);
    default:
        return {};
    }
}

CTagEdit BuildTagEdit(TagLines lines, const CTagRangeDecision& range, const CCodeTag& fields,
                      const CCommentSyntax& syntax)
{
    CTagEdit edit;
    if (!IsEditableRange(lines, range))
        return edit;
    CTagChecksum checksum;
    const auto remaining = DeleteTagLines(lines, range, syntax, edit, &checksum);

    edit.tag = fields;
    // A Line tag needs exactly one line to cover: an existing Line tag whose
    // tagged line is gone (or was itself a tag line) becomes an empty Block,
    // which would otherwise claim whatever line follows it.
    edit.tag.kind = remaining == 1 ? tagkindLine : tagkindBlock;
    // A type outside 0..kTagTypeCount-1 is clamped to the nearest valid type.
    edit.tag.type = std::clamp(fields.type, 0, kTagTypeCount - 1);
    edit.tag.checksum = checksum.Value();
    // The deletions have already left the code lines at range.first onward. For example, with
    // range 3..6, tag lines at 3 and 6, and two code lines, the deletes run at 6 then 3. The end
    // line goes in at 5, then the tag at 3, giving tag 3, code 4–5, end 6. The end is inserted
    // first so that inserting the tag does not shift its line number.
    if (edit.tag.kind == tagkindBlock)
    {
        const CCodeTag end{tagkindEnd, tagtypeNone, {}, 0, {}};
        edit.steps.push_back(
            {CLineEditStep::stepInsert, range.first + remaining, end.Format(syntax.startComment, syntax.endComment)});
    }
    edit.steps.push_back(
        {CLineEditStep::stepInsert, range.first, edit.tag.Format(syntax.startComment, syntax.endComment)});
    return edit;
}

CTagEdit BuildRemoveTagsEdit(TagLines lines, const CTagRangeDecision& range, const CCommentSyntax& syntax)
{
    CTagEdit edit;
    if (IsEditableRange(lines, range))
        static_cast<void>(DeleteTagLines(lines, range, syntax, edit, nullptr));
    return edit;
}

void ApplyLineEdit(std::vector<std::string>& lines, const std::vector<CLineEditStep>& steps)
{
    for (const auto& step : steps)
    {
        // Step lines are clamped into 0..size. An insert at size appends a line, and a delete at
        // the end is skipped.
        const auto at =
            lines.begin() + std::clamp<std::ptrdiff_t>(step.line, 0, static_cast<std::ptrdiff_t>(lines.size()));
        if (step.kind == CLineEditStep::stepInsert)
            lines.insert(at, step.text);
        else if (at != lines.end())
            lines.erase(at);
    }
}

} // namespace orv
