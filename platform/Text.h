// Small text helpers shared across the tree. Case is ignored as in the C
// locale the program runs in: ASCII letters only, other bytes compare as bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv
{

[[nodiscard]] constexpr char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

[[nodiscard]] bool EqualsNoCase(std::string_view a, std::string_view b);
[[nodiscard]] bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// The value of a hexadecimal digit (either case); -1 for any other character.
[[nodiscard]] constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The digit for the low four bits of value.
[[nodiscard]] constexpr char HexDigit(unsigned value, bool upperCase)
{
    return (upperCase ? "0123456789ABCDEF" : "0123456789abcdef")[value & 0xF];
}

// Without the blanks at either end.
[[nodiscard]] std::string_view Trim(std::string_view text, std::string_view blanks = " \t");

struct SSplitOptions
{
    std::string_view separators = ";"; // any one of these ends a piece
    bool trim = false;                 // pieces lose their blanks (" \t") at either end
    bool skipEmpty = true;             // empty pieces (after trimming) are dropped
};

// The pieces of text between separators; the views point into text.
[[nodiscard]] std::vector<std::string_view> SplitTextViews(std::string_view text, const SSplitOptions& options);
[[nodiscard]] std::vector<std::string> SplitText(std::string_view text, const SSplitOptions& options);

} // namespace orv
