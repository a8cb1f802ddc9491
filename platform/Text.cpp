// Small text helpers: case-blind comparison, trimming, splitting.
#include "platform/Text.h"

#include <algorithm>

namespace orv
{

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The four-iterator std::equal also compares lengths, so strings of different length are never
    // equal; only ASCII letters fold.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The length test comes first, so a prefix longer than text fails before any comparison.
    return prefix.size() <= text.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view text, std::string_view blanks)
{
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // Empty or all-blank text gives an empty view. Otherwise both ends are cut, so "  ab " becomes
    // "ab".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string_view> SplitTextViews(std::string_view text, const SSplitOptions& options)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find_first_of(options.separators, start);
        // With no separator left, substr takes the rest. Text ending in a separator yields a final
        // empty piece, which skipEmpty drops; "a;;b" with the defaults gives {"a", "b"}.
        std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (options.trim)
            piece = Trim(piece);
        if (!piece.empty() || !options.skipEmpty)
            pieces.push_back(piece);
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

std::vector<std::string> SplitText(std::string_view text, const SSplitOptions& options)
{
    // Each view is copied into an owned string, so the result does not depend on text staying
    // alive.
    const auto views = SplitTextViews(text, options);
    return {views.begin(), views.end()};
}

} // namespace orv
