// Finding the comments of a source text by its file type's comment syntax.
#include "scan/CommentRanges.h"

#include "filetypes/FileType.h"

#include <algorithm>
#include <array>

namespace orv
{
namespace
{

// Language families by the comment a file type's tag lines use.
struct SFamily
{
    std::string_view tagComment;
    SCommentSyntax syntax;
};

const SFamily kFamilies[] = {
    {"//", {{{"//", ""}, {"/*", "*/"}}, "\"'", true}},           // C, C++, Java, C#, Go, Kotlin, PHP
    {"{", {{{"{", "}"}, {"(*", "*)"}, {"//", ""}}, "'", false}}, // Pascal
    {"--", {{{"--", ""}, {"/*", "*/"}}, "'\"", false}},          // SQL
    {"#", {{{"#", ""}}, "\"'", true}},                           // Python, Perl, shell
    {"*>", {{{"*>", ""}}, "\"'", false}},                        // COBOL
    {"'", {{{"'", ""}}, "\"", false}},                           // Visual Basic
    {"", {{{"<!--", "-->"}}, "", false}},                        // HTML: its text is full of apostrophes
};

// After the line break that ends the line: a match that ends a line takes
// the line feed after it in, and is inside a comment that ends there.
std::size_t LineEnd(std::string_view text, std::size_t from)
{
    const std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos)
        return text.size();
    return end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
}

// The end of the string whose opening quote is at `at`: after its closing
// quote, or at the line's end when it is not closed on its line.
std::size_t StringEnd(std::string_view text, std::size_t at, const SCommentSyntax& syntax)
{
    const char quote = text[at];
    for (std::size_t i = at + 1; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\n' || c == '\r')
            return i;
        if (c == '\\' && syntax.backslashEscapes)
            ++i;
        else if (c == quote)
        {
            if (syntax.backslashEscapes || i + 1 >= text.size() || text[i + 1] != quote)
                return i + 1;
            ++i; // a doubled quote stays inside
        }
    }
    return text.size();
}

} // namespace

SCommentSyntax CommentSyntaxOf(const CFileType& fileType)
{
    for (const auto& family : kFamilies)
        if (family.tagComment == fileType.StartComment())
            return family.syntax;
    SCommentSyntax own;
    if (!fileType.StartComment().empty())
        own.comments.push_back({fileType.StartComment(), fileType.EndComment()});
    return own;
}

void FindComments(std::string_view text, const SCommentSyntax& syntax, std::vector<SCommentRange>& comments)
{
    comments.clear();
    // Bytes that may open a comment or a string; the rest are passed over.
    std::array<bool, 256> opens{};
    for (const auto& comment : syntax.comments)
        opens[static_cast<unsigned char>(comment.start[0])] = true;
    for (const char quote : syntax.quotes)
        opens[static_cast<unsigned char>(quote)] = true;
    for (std::size_t at = 0; at < text.size();)
    {
        if (!opens[static_cast<unsigned char>(text[at])])
        {
            ++at;
            continue;
        }
        const auto comment = std::find_if(syntax.comments.begin(), syntax.comments.end(),
                                          [&](const auto& c) { return text.substr(at).starts_with(c.start); });
        if (comment == syntax.comments.end())
        {
            at = syntax.quotes.find(text[at]) != std::string::npos ? StringEnd(text, at, syntax) : at + 1;
            continue;
        }
        std::size_t end = text.size();
        if (comment->end.empty())
            end = LineEnd(text, at);
        else if (const std::size_t close = text.find(comment->end, at + comment->start.size());
                 close != std::string_view::npos)
            end = close + comment->end.size();
        comments.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end)});
        at = std::max(end, at + 1);
    }
}

bool InsideComment(const std::vector<SCommentRange>& comments, std::uint32_t start, std::uint32_t end)
{
    // The last comment that starts at or before `start`.
    const auto after = std::upper_bound(comments.begin(), comments.end(), start,
                                        [](std::uint32_t at, const SCommentRange& c) { return at < c.start; });
    return after != comments.begin() && end <= std::prev(after)->end;
}

} // namespace orv
