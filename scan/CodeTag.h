// Tag lines: the comment lines that record a review verdict in a source file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv
{

enum TagKindConstants
{
    tagkindNone = -1,
    tagkindBlock = 0,
    tagkindLine = 1,
    tagkindEnd = 2,
};

enum TagTypeConstants
{
    tagtypeNone = -1,
    tagtypeNoIssues = 0,
    tagtypeChecked = 1,
    tagtypeTested = 2,
    tagtypeRequiresReview = 3,
};

inline constexpr int kTagTypeCount = 4;

// The fields of one tag line. An End line has type tagtypeNone, checksum 0 and
// empty texts.
struct CCodeTag
{
    int kind = tagkindNone;
    int type = tagtypeNone;
    std::string userName;
    std::uint32_t checksum = 0;
    std::string comment;

    // Parses a line (without its terminator) written in the given comment
    // syntax; either comment string may be empty. Nothing when the line is
    // ordinary text.
    [[nodiscard]] static std::optional<CCodeTag> Parse(std::string_view line, std::string_view startComment,
                                                       std::string_view endComment);

    // The tag line including its CR LF. Characters that would break the line
    // apart (":" in the user name, line breaks anywhere) are written as blanks.
    [[nodiscard]] std::string Format(std::string_view startComment, std::string_view endComment) const;

    bool operator==(const CCodeTag&) const = default;
};

// Where the next product name followed by ":" starts in `text` at or after
// `from` (any case), or npos. A line without one is no tag line.
[[nodiscard]] std::size_t FindTagMark(std::string_view text, std::size_t from);

// The name of a tag kind or type as written in tag lines ("Block", "NoIssues").
[[nodiscard]] const char* TagKindName(int kind);
[[nodiscard]] const char* TagTypeName(int type);

} // namespace orv
