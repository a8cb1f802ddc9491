// The stored form of a list's column layout, a binary settings value: a
// 32-bit column count n, then per column a 32-bit width and a 32-bit entry of
// the header's order array (the logical column shown at that position), all
// little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv
{

struct SColumnLayout
{
    std::vector<int> widths; // by logical column
    std::vector<int> order;  // logical column by visual position
};

[[nodiscard]] std::vector<uint8_t> ColumnLayoutBytes(const SColumnLayout& layout);
// Nullopt unless n is not 0, n is the list's column count, the value holds at
// least 4 + 8n bytes and the order is a permutation. Widths keep their low 16 bits.
[[nodiscard]] std::optional<SColumnLayout> ColumnLayoutFromBytes(std::span<const uint8_t> bytes, size_t columns);

} // namespace orv
