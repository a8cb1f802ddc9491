// The \xHH escapes of text and count output.
#include "cli/TextEscape.h"

namespace orv::cli
{
namespace
{

void AppendHex(std::string& out, unsigned char byte)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
}

// The length of the valid UTF-8 sequence at `at`, 0 when there is none.
std::size_t SequenceLength(std::string_view bytes, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, c = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, c = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, c = lead & 0x07;
    else
        return 0;
    if (bytes.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        return 0;
    return length;
}

} // namespace

void AppendEscapedText(std::string& out, std::string_view bytes)
{
    std::size_t plain = 0; // the start of the bytes not yet written
    std::size_t at = 0;
    const auto escape = [&](std::size_t count) {
        out.append(bytes.data() + plain, at - plain);
        for (std::size_t i = 0; i < count; ++i)
            AppendHex(out, static_cast<unsigned char>(bytes[at + i]));
        at += count;
        plain = at;
    };
    while (at < bytes.size())
    {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c >= 0x20 && c < 0x7F)
        {
            if (c == '\\' && at + 1 < bytes.size() && bytes[at + 1] == 'x')
                escape(1);
            else
                ++at;
            continue;
        }
        if (c < 0x80)
        {
            escape(1); // C0 controls and DEL
            continue;
        }
        const std::size_t length = SequenceLength(bytes, at);
        // U+0080..U+009F are the C1 controls, which terminals act on too.
        if (length == 0)
            escape(1);
        else if (c == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) < 0xA0)
            escape(2);
        else
            at += length;
    }
    out.append(bytes.data() + plain, at - plain);
}

} // namespace orv::cli
