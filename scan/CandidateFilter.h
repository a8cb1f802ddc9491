// Where a tree of a group may start, 64 positions at a time: a filter over
// vector registers whose answer the caller then checks exactly.
#pragma once

#include "expressions/GrepNode.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace orv
{

enum class FilterLevel : std::uint8_t
{
    portable,
    avx2,
    avx512, // AVX-512BW
    best,   // the widest the processor has
};

// Calls f(c) for every byte c of the set, in ascending order: set-up walks
// sets this way, a word at a time, rather than testing all 256 bytes.
template <class F> void ForEachByteIn(const GrepByteSet& set, F f)
{
    for (unsigned word = 0; word < 4; ++word)
        for (auto bits = ((set >> (64 * word)) & GrepByteSet(~0ull)).to_ullong(); bits != 0; bits &= bits - 1)
            f(64 * word + unsigned(std::countr_zero(bits)));
}

// How many bytes from a position on the filter looks at.
inline constexpr std::size_t kFilterBytes = 5;

// What the filter knows of one tree's matches.
struct SFilterTree
{
    // bytes[i]: the byte i after the position. From offset 2 on, only up to
    // the first line feed after the position, where a step may have shifted
    // the rest.
    std::array<GrepByteSet, kFilterBytes> bytes;
    bool wordStart = false; // never right after a word character
};

// The trees go into 8 buckets; a bucket's byte sets are approximated by
// nibble tables (a byte is in the set when both its low and its high nibble
// are), so two shuffles per offset classify a whole register. The answer is
// a superset of the positions that the exact sets allow.
class CCandidateFilter
{
public:
    explicit CCandidateFilter(std::span<const SFilterTree> trees, FilterLevel level = FilterLevel::best);

    // For the blocks of 64 positions from `at` on, up to `count` of them:
    // bit i of masks[k] is set where a tree may start at at[64 k + i]. Stops
    // at the first block that holds a NUL byte (among its 64, not the bytes
    // read after them) and returns how many blocks came before it. Reads
    // at[-1] to at[64 count + kFilterBytes - 2].
    std::size_t Blocks(const unsigned char* at, std::size_t count, std::uint64_t* masks) const
    {
        return m_blocks(m_tables, at, count, masks);
    }

    [[nodiscard]] FilterLevel Level() const { return m_level; }
    // Whether the processor runs `level`.
    [[nodiscard]] static bool Supported(FilterLevel level);

    // Bucket bits by the low and high nibble of a byte, the 16 entries
    // repeated to fill a 64-byte register.
    using NibbleTable = std::array<std::uint8_t, 64>;
    struct STables
    {
        // By offset from the position.
        alignas(64) std::array<NibbleTable, kFilterBytes> low{};
        alignas(64) std::array<NibbleTable, kFilterBytes> high{};
        // Word characters, exactly: a byte is one when its low nibble's entry
        // holds the bit its high nibble's entry gives.
        alignas(64) NibbleTable wordLow{};
        alignas(64) NibbleTable wordHigh{};
        // Every entry: the buckets that may start right after a word character.
        alignas(64) NibbleTable afterWord{};
    };

private:
    using BlocksFunction = std::size_t (*)(const STables&, const unsigned char*, std::size_t, std::uint64_t*);
    // The block function of `level` that looks at `bytes` offsets.
    [[nodiscard]] static BlocksFunction BlocksFor(FilterLevel level, std::size_t bytes);

    STables m_tables;
    FilterLevel m_level;
    BlocksFunction m_blocks;
};

} // namespace orv
