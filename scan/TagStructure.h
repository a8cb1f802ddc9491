// The tag structure of an editor's lines and the tagging commands' range
// decisions and edits, as pure functions over a list of lines.
#pragma once

#include "scan/CodeTag.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

enum TagLineStateConstants
{
    tagstateNone = 0,
    tagstateBlockStart,
    tagstateLineTag,
    tagstateTaggedLine,
    tagstateBlockEnd,
    tagstateInsideBlock,
};

struct CCommentSyntax
{
    std::string_view startComment;
    std::string_view endComment;
};

// The state of a line from its text (terminator allowed) and the previous
// line's state; the first line's previous state is tagstateNone.
[[nodiscard]] TagLineStateConstants NextTagLineState(std::string_view line, TagLineStateConstants previous,
                                                     const CCommentSyntax& syntax);

// Lines as the editor holds them: each line's text followed by the line
// break it is saved with (the checksum covers the breaks too).
using TagLines = std::span<const std::string>;

[[nodiscard]] std::vector<TagLineStateConstants> TagLineStates(TagLines lines, const CCommentSyntax& syntax);

enum TagCommandConstants
{
    tagcmdTagCode,
    tagcmdUpdateChecksum,
    tagcmdRemoveTags,
};

// A selection in the editor; a non-empty selection ending at column 0 does
// not include that line.
struct CLineSelection
{
    std::int32_t startLine = 0;
    std::int32_t startColumn = 0;
    std::int32_t endLine = 0;
    std::int32_t endColumn = 0;

    bool operator==(const CLineSelection&) const = default;
};

enum TagRangeOutcomeConstants
{
    tagrangeNothing,      // the command does nothing
    tagrangeNewTag,       // a new tag over the range
    tagrangeExistingLine, // the Line tag from its tag line to its tagged line
    tagrangeExistingBlock,
    tagrangeTouchedTags, // Remove Tag(s): the tag structure the selection starts in or reaches
    tagrangeAskWiden,    // overlaps existing tags: ask before tagging the widened range
    tagrangeUnended,     // inside an unended block: tell the user and stop
};

struct CTagRangeDecision
{
    TagRangeOutcomeConstants outcome = tagrangeNothing;
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::optional<CCodeTag> existing; // the existing tag's line, for the dialog's defaults
};

// Remove Tag(s) and Update Tag Checksum are enabled when the tagcmdRemoveTags
// decision is not tagrangeNothing.
[[nodiscard]] CTagRangeDecision DecideTagRange(TagLines lines, const CLineSelection& selection,
                                               TagCommandConstants command, const CCommentSyntax& syntax);

// The message for tagrangeUnended and the question for tagrangeAskWiden.
[[nodiscard]] std::string TagRangeMessage(TagRangeOutcomeConstants outcome);

// One primitive of an edit; line numbers refer to the text as it stands when
// the step runs, so the steps are applied in order.
struct CLineEditStep
{
    enum Kind
    {
        stepDelete,
        stepInsert,
    };
    Kind kind = stepDelete;
    std::int32_t line = 0;
    std::string text; // the inserted line, with its CR LF

    bool operator==(const CLineEditStep&) const = default;
};

struct CTagEdit
{
    std::vector<CLineEditStep> steps;
    CCodeTag tag; // the tag written (kind tagkindNone when only removing)
};

// Tag Code / Update Tag Checksum over a decided range: deletes the range's tag
// lines, checksums the rest and writes a new Line or Block tag around it with
// the given type, user name and comment.
[[nodiscard]] CTagEdit BuildTagEdit(TagLines lines, const CTagRangeDecision& range, const CCodeTag& fields,
                                    const CCommentSyntax& syntax);

// Remove Tag(s): deletes every tag line of the range; code lines stay.
[[nodiscard]] CTagEdit BuildRemoveTagsEdit(TagLines lines, const CTagRangeDecision& range,
                                           const CCommentSyntax& syntax);

// Applies the steps to a list of lines (for callers that hold lines in a vector).
void ApplyLineEdit(std::vector<std::string>& lines, const std::vector<CLineEditStep>& steps);

} // namespace orv
