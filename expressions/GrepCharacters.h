// The pattern language's character classes over 8-bit characters: ASCII only,
// bytes 128-255 belong to no class whatever the locale says.
#pragma once

#include <array>
#include <cstdint>

namespace orv::grepchar
{

enum : std::uint8_t
{
    classLetter = 1,
    classDigit = 2,
    classWord = 4,            // letter, digit, '_' or '$'
    classIdentifierStart = 8, // letter, '_' or '$'
    classWhiteSpace = 16,     // blank, tab, carriage return, line feed
};

inline constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 'a'; c <= 'z'; ++c)
    {
        table[c] = table[c - 'a' + 'A'] = classLetter | classWord | classIdentifierStart;
    }
    for (int c = '0'; c <= '9'; ++c)
        table[c] = classDigit | classWord;
    table['_'] = table['$'] = classWord | classIdentifierStart;
    table[' '] = table['\t'] = table['\r'] = table['\n'] = classWhiteSpace;
    return table;
}();

[[nodiscard]] constexpr bool Is(unsigned char c, std::uint8_t classes)
{
    return (kClasses[c] & classes) != 0;
}
[[nodiscard]] constexpr bool IsLetter(unsigned char c)
{
    return Is(c, classLetter);
}
[[nodiscard]] constexpr bool IsDigit(unsigned char c)
{
    return Is(c, classDigit);
}
[[nodiscard]] constexpr bool IsWord(unsigned char c)
{
    return Is(c, classWord);
}
[[nodiscard]] constexpr bool IsIdentifierStart(unsigned char c)
{
    return Is(c, classIdentifierStart);
}
[[nodiscard]] constexpr bool IsWhiteSpace(unsigned char c)
{
    return Is(c, classWhiteSpace);
}

// ASCII-only case folding: other bytes are returned unchanged.
[[nodiscard]] constexpr unsigned char FoldCase(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

} // namespace orv::grepchar
