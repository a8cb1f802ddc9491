// UTF-8 checks and the Windows-1252 fallback for source lines.
#include "platform/TextDecoding.h"

#include <cstdint>
#include <cstring>

namespace orv
{
namespace
{

// Windows-1252's characters for 0x80..0x9F; the rest of its upper half is Latin-1.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// This encoder writes at most three bytes; its only caller, Windows1252ToUtf8, passes values below
// 0x10000.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Validity is judged on the line without any elision marks at its ends, so marks next to invalid
// bytes are kept while the bytes between them are reinterpreted.
void AppendLine(std::string& out, std::string_view line)
{
    std::string_view head, tail;
    if (line.starts_with(kElision))
        head = kElision;
    // The tail mark counts only when it cannot overlap the head. A line that is exactly one mark
    // gets a head and no tail, so the body is empty and its size cannot underflow.
    if (line.size() >= head.size() + kElision.size() && line.ends_with(kElision))
        tail = kElision;
    const std::string_view body = line.substr(head.size(), line.size() - head.size() - tail.size());
    // The marks are valid UTF-8 themselves, so a valid body means the whole line is valid and is
    // copied unchanged.
    if (IsValidUtf8(body))
    {
        out += line;
        return;
    }
    out += head;
    out += Windows1252ToUtf8(body);
    out += tail;
}

} // namespace

// Rejects stray continuation bytes, leads of 0xF8 and up, truncated sequences, overlong forms,
// surrogates D800..DFFF and values above 10FFFF.
bool IsValidUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end)
    {
        // Source text is mostly ASCII: eight bytes at a time while it is.
        while (end - p >= 8)
        {
            // memcpy avoids an unaligned load. A word with any top bit set ends the fast path, and
            // the byte loop below finds the byte that set it.
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        if (*p < 0x80)
        {
            ++p;
            continue;
        }
        int length = 0;
        char32_t c = 0;
        if ((*p & 0xE0) == 0xC0)
            length = 2, c = *p & 0x1F;
        else if ((*p & 0xF0) == 0xE0)
            length = 3, c = *p & 0x0F;
        else if ((*p & 0xF8) == 0xF0)
            length = 4, c = *p & 0x07;
        else
            return false;
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        // The smallest value each length may encode. C0 80 decodes to 0, which is below 0x80, so
        // it is rejected as overlong.
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            return false;
        p += length;
    }
    return true;
}

// Every byte that is not a continuation byte (10xxxxxx) is counted. In a cut-off prefix, a partial
// last character still counts once if its lead byte is present.
std::size_t CountCodePoints(std::string_view utf8)
{
    std::size_t count = 0;
    for (const char byte : utf8)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // A quarter extra is reserved because bytes from 0x80 up grow to two or three bytes.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char byte : bytes)
    {
        const auto c = static_cast<unsigned char>(byte);
        // Bytes 0x80..0x9F map through the table and every other byte is its own code point, so
        // 0xE9 becomes U+00E9, written as C3 A9.
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kHigh1252[c - 0x80] : c);
    }
    return out;
}

// Lines split only at '\n', so a '\r' stays with its line and is judged with it. Each line is
// decided on its own, so one bad line leaves its neighbours as they are.
std::string DecodeLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (true)
    {
        const std::size_t end = text.find('\n');
        AppendLine(out, text.substr(0, end));
        // The last piece is appended before returning, even when it is empty after a final
        // newline, so the output has as many newlines as the input.
        if (end == std::string_view::npos)
            return out;
        out += '\n';
        text.remove_prefix(end + 1);
    }
}

// Only the first two bytes are examined; a UTF-8 mark, or no mark, gives none.
Utf16Order Utf16ByteOrder(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE"))
        return Utf16Order::littleEndian;
    if (bytes.starts_with("\xFE\xFF"))
        return Utf16Order::bigEndian;
    return Utf16Order::none;
}

namespace
{

// Unlike the three-byte encoder above, this overload also writes four-byte sequences, which code
// points combined from surrogate pairs need.
void AppendUtf8(char32_t code, std::string& out)
{
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (code < 0x800)
        out += {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
    else if (code < 0x10000)
        out += {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
                static_cast<char>(0x80 | (code & 0x3F))};
    else
        out += {static_cast<char>(0xF0 | code >> 18), static_cast<char>(0x80 | (code >> 12 & 0x3F)),
                static_cast<char>(0x80 | (code >> 6 & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
}

} // namespace

void DecodeUtf16(std::string_view bytes, Utf16Order order, std::string& utf8)
{
    constexpr char32_t kReplacement = 0xFFFD;
    utf8.clear();
    utf8.reserve(bytes.size() / 2 + bytes.size() / 8);
    // high is the offset of the more significant byte in each unit: 0 for big-endian and 1
    // otherwise, so order none decodes as little-endian.
    const std::size_t high = order == Utf16Order::bigEndian ? 0 : 1;
    const auto unit = [&](std::size_t at) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[at + high]) << 8 |
                                     static_cast<unsigned char>(bytes[at + 1 - high]));
    };
    // The first two bytes are taken to be the mark and are skipped, whatever order is given.
    std::size_t at = 2; // after the mark
    for (; at + 1 < bytes.size(); at += 2)
    {
        const char32_t first = unit(at);
        if (first < 0xD800 || first > 0xDFFF)
        {
            AppendUtf8(first, utf8);
            continue;
        }
        // A low surrogate first, or a high one with no unit after it, gets second = 0. That fails
        // the range test, so the one unit becomes U+FFFD.
        const char32_t second = first < 0xDC00 && at + 3 < bytes.size() ? unit(at + 2) : 0;
        if (second < 0xDC00 || second > 0xDFFF)
        {
            AppendUtf8(kReplacement, utf8);
            continue;
        }
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and both units are consumed.
        AppendUtf8(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00), utf8);
        at += 2;
    }
    // An odd byte count leaves one byte after the loop, and that byte becomes U+FFFD.
    if (at < bytes.size())
        AppendUtf8(kReplacement, utf8);
}

// Each byte that is not a continuation byte counts as one unit. A four-byte lead (0xF0 and up)
// counts one more, because that character needs a surrogate pair.
std::size_t CountUtf16Units(std::string_view utf8)
{
    std::size_t count = 0;
    for (const char byte : utf8)
    {
        const auto value = static_cast<unsigned char>(byte);
        count += ((value & 0xC0) != 0x80) + (value >= 0xF0);
    }
    return count;
}

} // namespace orv
