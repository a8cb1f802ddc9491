// The comments of a source text, found with its file type's comment syntax,
// for the scan option that leaves out matches lying wholly inside comments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

class CFileType;

struct SCommentSyntax
{
    struct SDelimiters
    {
        std::string start;
        std::string end; // empty: the comment ends at the line's end
    };
    std::vector<SDelimiters> comments;
    std::string quotes;            // characters that open and close a string
    bool backslashEscapes = false; // in strings; otherwise a doubled quote stays inside
};

// A file type stores the comment its tag lines are written in; the language
// family that comment belongs to gives the rest of its comment syntax
// ("//" also has "/* */", Pascal's "{ }" also "(* *)" and "//", ...).
[[nodiscard]] SCommentSyntax CommentSyntaxOf(const CFileType& fileType);

struct SCommentRange
{
    std::uint32_t start = 0;
    std::uint32_t end = 0; // exclusive: after the end delimiter, or after the line break
};

// The comments of `text` in order, outside strings; an unended comment or
// string runs to the end of the text.
void FindComments(std::string_view text, const SCommentSyntax& syntax, std::vector<SCommentRange>& comments);

// Whether [start, end) lies wholly inside one of the ordered comments.
[[nodiscard]] bool InsideComment(const std::vector<SCommentRange>& comments, std::uint32_t start, std::uint32_t end);

} // namespace orv
