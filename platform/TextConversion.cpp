// UTF-8 and UTF-16 conversions for the controls' records.
#include "platform/TextConversion.h"

#include <algorithm>

namespace orv
{
namespace
{

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

// A lead byte 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx gives 4. Continuation bytes and 0xF8
// and up give 0, which marks the byte invalid.
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 6)
        return 2;
    if ((lead >> 4) == 14)
        return 3;
    return (lead >> 3) == 30 ? 4 : 0;
}

// Code points up to 0x10FFFF need at most three continuation bytes. For U+00E9 the tail is 1: the
// lead is 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80)
    {
        out.push_back(static_cast<char>(code));
        return;
    }
    const int tail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    constexpr unsigned char kLeads[] = {0, 0xC0, 0xE0, 0xF0};
    out.push_back(static_cast<char>(kLeads[tail] | (code >> (6 * tail))));
    for (int k = tail - 1; k >= 0; --k)
        out.push_back(static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F)));
}

} // namespace

std::u16string Utf16FromUtf8(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = SequenceLength(lead);
        // 0x7F >> length keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // On any failure only the lead byte is emitted, as the UTF-16 unit of the same value, and
        // decoding resumes at the next byte; a lone 0xE9 becomes U+00E9.
        if (!valid || code > 0x10FFFF || IsHighSurrogate(code) || IsLowSurrogate(code))
        {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Beyond the BMP the value is split into a surrogate pair: U+1F600 minus 0x10000 is
        // 0xF600, which gives 0xD83D and 0xDE00.
        if (code >= 0x10000)
        {
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        else
            out.push_back(static_cast<char16_t>(code));
        i += length;
    }
    return out;
}

std::string Utf8FromUtf16(const std::u16string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char32_t code = text[i];
        // A high surrogate followed by a low one combines into one code point and consumes both
        // units; every other surrogate becomes U+FFFD.
        if (IsHighSurrogate(code) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (IsHighSurrogate(code) || IsLowSurrogate(code))
            code = 0xFFFD;
        AppendUtf8(out, code);
    }
    return out;
}

size_t Utf8FitLength(const std::string& text, size_t maxUnits)
{
    // When the cut falls inside a sequence, the length backs up over continuation bytes to that
    // sequence's lead, so the whole character is dropped; text that fits is returned whole.
    size_t length = std::min(text.size(), maxUnits);
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    return length;
}

size_t Utf16FitLength(const std::u16string& text, size_t maxUnits)
{
    size_t length = std::min(text.size(), maxUnits);
    // A low surrogate just past the cut means the cut splits a pair, so the high half is dropped
    // as well.
    if (length > 0 && length < text.size() && IsLowSurrogate(text[length]))
        --length;
    return length;
}

} // namespace orv
