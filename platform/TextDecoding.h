// Source bytes for readers that expect UTF-8 (HTML reports, JSON, SARIF). A
// line that is not valid UTF-8 is read as Windows-1252, the usual encoding of
// older sources (a superset of Latin-1's printable characters), so that
// "Année" stays readable instead of turning into replacement characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv
{

// The mark that stands for the rest of a line left out of a line text (U+2026).
inline constexpr std::string_view kElision = "\xE2\x80\xA6";

[[nodiscard]] bool IsValidUtf8(std::string_view text);

// Unicode code points in valid UTF-8 text (or its prefix).
[[nodiscard]] std::size_t CountCodePoints(std::string_view utf8);

// Each byte as its Windows-1252 character (the five unassigned bytes as the
// C1 controls of the same number), in UTF-8.
[[nodiscard]] std::string Windows1252ToUtf8(std::string_view bytes);

// `text` as UTF-8, line by line: a valid line as it is, any other with each
// byte as its Windows-1252 character (the five unassigned bytes as the C1
// controls of the same number). Elision marks at a line's ends stay as they are.
[[nodiscard]] std::string DecodeLines(std::string_view text);

enum class Utf16Order
{
    none,
    littleEndian,
    bigEndian,
};

// The byte order that a UTF-16 byte-order mark at the start of `bytes` gives.
[[nodiscard]] Utf16Order Utf16ByteOrder(std::string_view bytes);

// The UTF-16 text after its byte-order mark as UTF-8 in `utf8`; unpaired
// surrogates and an odd last byte become U+FFFD.
void DecodeUtf16(std::string_view bytes, Utf16Order order, std::string& utf8);

// The UTF-16 code units of valid UTF-8 text (or its prefix).
[[nodiscard]] std::size_t CountUtf16Units(std::string_view utf8);

} // namespace orv
