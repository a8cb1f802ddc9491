// Where a tree of a group may start, 64 positions at a time: a two-byte
// filter over vector registers, checked exactly by the caller afterwards.
#pragma once

#include "expressions/GrepNode.h"

#include <array>
#include <cstdint>
#include <span>

namespace orv
{

enum class PairFilterLevel : std::uint8_t
{
    portable,
    avx2,
    avx512, // AVX-512BW
    best,   // the widest the processor has
};

// Each tree's first-byte and second-byte sets go into one of 8 buckets; a
// bucket's sets are approximated by nibble tables (a byte is in a bucket's
// set when both its low and its high nibble are), so one shuffle per nibble
// classifies a whole register. The answer is a superset of the positions
// whose byte and next byte the exact sets allow.
class CBytePairFilter
{
public:
    CBytePairFilter(std::span<const GrepByteSet> first, std::span<const GrepByteSet> second,
                    PairFilterLevel level = PairFilterLevel::best);

    // Bit i is set where at[i] and at[i + 1] may be a tree's first two bytes.
    // Reads at[0] to at[64].
    [[nodiscard]] std::uint64_t Block(const unsigned char* at) const { return m_block(m_tables, at); }

    [[nodiscard]] PairFilterLevel Level() const { return m_level; }
    // Whether the processor runs `level`.
    [[nodiscard]] static bool Supported(PairFilterLevel level);

    // Bucket bits by the low and high nibble of a byte, the 16 entries
    // repeated to fill a 64-byte register.
    using NibbleTable = std::array<std::uint8_t, 64>;
    struct STables
    {
        alignas(64) NibbleTable firstLow{};
        alignas(64) NibbleTable firstHigh{};
        alignas(64) NibbleTable secondLow{};
        alignas(64) NibbleTable secondHigh{};
    };

private:
    using BlockFunction = std::uint64_t (*)(const STables&, const unsigned char*);

    STables m_tables;
    PairFilterLevel m_level;
    BlockFunction m_block;
};

} // namespace orv
