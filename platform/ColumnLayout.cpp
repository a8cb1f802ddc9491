// Column layouts read from and written to their settings value.
#include "platform/ColumnLayout.h"

namespace orv
{
namespace
{

// Little-endian, so the byte at `at` is the lowest. For example, bytes 02 01 00 00 read as 0x102.
uint32_t ReadWord(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

void WriteWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    // Appends four bytes, lowest first, which ReadWord reads back unchanged.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

} // namespace

// Expects order to have at least as many entries as widths, since both are indexed by the same
// column.
std::vector<uint8_t> ColumnLayoutBytes(const SColumnLayout& layout)
{
    std::vector<uint8_t> bytes;
    WriteWord(bytes, static_cast<uint32_t>(layout.widths.size()));
    for (size_t column = 0; column < layout.widths.size(); ++column)
    {
        WriteWord(bytes, static_cast<uint32_t>(layout.widths[column]));
        WriteWord(bytes, static_cast<uint32_t>(layout.order[column]));
    }
    return bytes;
}

std::optional<SColumnLayout> ColumnLayoutFromBytes(std::span<const uint8_t> bytes, size_t columns)
{
    if (bytes.size() < 4)
        return std::nullopt;
    const uint32_t count = ReadWord(bytes, 0);
    // For example, n = 2 needs at least 4 + 16 = 20 bytes. Any bytes beyond 4 + 8n are ignored.
    if (count == 0 || count != columns || bytes.size() < 4 + 8 * size_t(count))
        return std::nullopt;
    SColumnLayout layout;
    std::vector<bool> seen(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Column i's width is at offset 4 + 8i and its order entry at 8 + 8i. For i = 1 those
        // offsets are 12 and 16.
        const uint32_t logical = ReadWord(bytes, 8 + 8 * size_t(i));
        // Rejects an out-of-range or repeated entry. Because count distinct values all below count
        // must appear, the accepted order is a permutation.
        if (logical >= count || seen[logical])
            return std::nullopt;
        seen[logical] = true;
        layout.order.push_back(static_cast<int>(logical));
        // A width stored from a negative int comes back as its low 16 bits, not as the original
        // value.
        layout.widths.push_back(static_cast<int>(ReadWord(bytes, 4 + 8 * size_t(i)) & 0xFFFF));
    }
    return layout;
}

} // namespace orv
