// The change checksum of tagged code and its 8-character text form.
#include "scan/TagChecksum.h"

#include <array>

namespace orv
{
namespace
{

// Builds at compile time the table for the reflected CRC-32 polynomial: entry i is i put through
// eight shift-and-xor steps.
constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

constexpr bool IsChecksumSpace(unsigned char b)
{
    return b == ' ' || b == '\t' || b == '\r' || b == 'n';
}

// Seven 5-bit digits hold 35 bits, so the first digit carries only bits 31 and 30 and lies between
// 0 and 3.
constexpr int kDigits = 7;

char EncodeDigit(unsigned n)
{
    // 0-25 map to A-Z and 26-31 to '2'-'7', so 27 gives '3'.
    return n < 26 ? static_cast<char>('A' + n) : static_cast<char>('2' + (n - 26));
}

int DecodeDigit(char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= '2' && c <= '7')
        return 26 + (c - '2');
    return -1;
}

// The check character is computed from the characters as they stand, read as
// signed bytes, exactly as existing tag lines were written.
char CheckCharacter(std::string_view digits)
{
    // Weights run from 729 down to 1: seven 'A's sum to 65 times 1093 = 71045, whose low five bits
    // are 5, so EncodeTagChecksum(0) is "AAAAAAAF".
    int sum = 0;
    for (int i = 0; i < kDigits; ++i)
        sum = 3 * sum + static_cast<signed char>(digits[i]);
    return EncodeDigit(static_cast<unsigned>(sum & 31));
}

} // namespace

void CTagChecksum::Add(const char* bytes, std::size_t length)
{
    // Works on local copies and stores both back, so a blank run split across two Add calls still
    // counts once.
    std::uint32_t reg = m_register;
    bool lastWasSpace = m_lastWasSpace;
    for (std::size_t i = 0; i < length; ++i)
    {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (IsChecksumSpace(b))
        {
            if (lastWasSpace)
                continue;
            b = ' ';
            lastWasSpace = true;
        }
        else
        {
            lastWasSpace = false;
        }
        reg = kCrcTable[(reg ^ b) & 0xFF] ^ (reg >> 8);
    }
    m_register = reg;
    m_lastWasSpace = lastWasSpace;
}

std::string EncodeTagChecksum(std::uint32_t value)
{
    std::string text(kDigits + 1, 'A');
    for (int i = 0; i < kDigits; ++i)
        text[i] = EncodeDigit((value >> (5 * (kDigits - 1 - i))) & 31);
    text[kDigits] = CheckCharacter(text);
    return text;
}

std::optional<std::uint32_t> DecodeTagChecksum(std::string_view text)
{
    // Changing a digit's letter case shifts the sum by a multiple of 32, so lowercase digits pass
    // the check. The check character itself must be uppercase or 2-7 to equal CheckCharacter's
    // result.
    if (text.size() != kDigits + 1 || CheckCharacter(text) != text[kDigits])
        return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < kDigits; ++i)
    {
        const int digit = DecodeDigit(text[i]);
        if (digit < 0 || (i == 0 && digit > 3))
            return std::nullopt;
        value = (value << 5) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

} // namespace orv
