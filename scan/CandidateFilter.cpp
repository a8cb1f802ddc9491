// The candidate filter: bucketing the trees, and one block function per
// instruction set, picked once by what the processor has.
#include "scan/CandidateFilter.h"

#include "expressions/GrepCharacters.h"
#include "scan/ByteMask.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orv
{
namespace
{

constexpr std::size_t kBuckets = 8;
// At most this many rounds of moving trees between buckets.
constexpr int kMovePasses = 8;
// About how many positions a word start leaves of those a bucket's bytes allow.
constexpr double kWordStartShare = 0.4;

// How often a byte turns up in source text, roughly, in tenths: the
// bucketing keeps frequent bytes out of the buckets that do not need them.
// Whole numbers keep every sum exact, whatever order it is taken in.
constexpr std::array<std::uint32_t, 256> kWeights = [] {
    std::array<std::uint32_t, 256> weights{};
    for (unsigned c = 0; c < 256; ++c)
        weights[c] = c >= 0x20 && c < 0x7f ? 10 : 1;
    for (unsigned c = 'a'; c <= 'z'; ++c)
        weights[c] = 40;
    weights[' '] = 120;
    weights['\n'] = 30;
    weights['\t'] = 20;
    return weights;
}();

// kHalfWeights[h][half][bits]: the weight of the bytes with high nibble h and
// a low nibble among the eight of `half` (0: 0-7, 1: 8-15) whose bits are set.
// Bucketing weighs nibble masks thousands of times per filter; the table makes
// each weight 32 look-ups instead of 256.
constexpr auto kHalfWeights = [] {
    std::array<std::array<std::array<std::uint32_t, 256>, 2>, 16> table{};
    for (unsigned h = 0; h < 16; ++h)
        for (unsigned half = 0; half < 2; ++half)
            for (unsigned bits = 1; bits < 256; ++bits)
                table[h][half][bits] = table[h][half][bits & (bits - 1)] +
                                       kWeights[h << 4 | (half * 8 + unsigned(std::countr_zero(bits)))];
    return table;
}();

struct SNibbles
{
    std::uint16_t low = 0;
    std::uint16_t high = 0;

    void Add(const GrepByteSet& bytes)
    {
        ForEachByteIn(bytes, [this](unsigned c) {
            low = static_cast<std::uint16_t>(low | 1u << (c & 15));
            high = static_cast<std::uint16_t>(high | 1u << (c >> 4));
        });
    }
    SNibbles operator|(SNibbles other) const
    {
        return {static_cast<std::uint16_t>(low | other.low), static_cast<std::uint16_t>(high | other.high)};
    }
    // The weight of every byte both nibble masks let through.
    [[nodiscard]] double Weight() const
    {
        std::uint32_t sum = 0;
        for (unsigned h = 0; h < 16; ++h)
            if ((high >> h & 1) != 0)
                sum += kHalfWeights[h][0][low & 0xff] + kHalfWeights[h][1][low >> 8];
        return sum;
    }
};

struct SBucket
{
    std::array<SNibbles, kFilterBytes> bytes;
    bool empty = true;
    bool wordStart = true; // every tree in it starts at a word start

    SBucket operator|(const SBucket& other) const
    {
        SBucket both{{}, empty && other.empty, wordStart && other.wordStart};
        for (std::size_t i = 0; i < kFilterBytes; ++i)
            both.bytes[i] = bytes[i] | other.bytes[i];
        return both;
    }
    // Roughly how many positions of a text the bucket lets through.
    [[nodiscard]] double Cost() const
    {
        if (empty)
            return 0;
        double cost = wordStart ? kWordStartShare : 1.0;
        for (const SNibbles& nibbles : bytes)
            cost *= nibbles.Weight();
        return cost;
    }
};

// The bits of one byte, by the tables' first 16 entries.
unsigned Bits(const CCandidateFilter::NibbleTable& low, const CCandidateFilter::NibbleTable& high, unsigned c)
{
    return low[c & 15] & high[c >> 4];
}

// Each form takes the number of offsets it looks at, `Bytes`: the filter
// leaves out the last ones when no bucket narrows them.
template <std::size_t Bytes>
std::uint64_t BlockPortable(const CCandidateFilter::STables& tables, const unsigned char* at)
{
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i)
    {
        unsigned bits = Bits(tables.low[0], tables.high[0], at[i]);
        if (Bytes > 1)
            bits &= Bits(tables.low[1], tables.high[1], at[i + 1]);
        for (std::size_t b = 2; b < Bytes && at[i + b - 1] != '\n'; ++b)
            bits &= Bits(tables.low[b], tables.high[b], at[i + b]);
        if (Bits(tables.wordLow, tables.wordHigh, at[i - 1]) != 0)
            bits &= tables.afterWord[0];
        mask |= std::uint64_t{bits != 0} << i;
    }
    return mask;
}

template <std::size_t Bytes>
std::size_t BlocksPortable(const CCandidateFilter::STables& tables, const unsigned char* at, std::size_t count,
                           std::uint64_t* masks)
{
    for (std::size_t block = 0; block < count; ++block, at += 64)
    {
        if (std::memchr(at, 0, 64) != nullptr)
            return block;
        masks[block] = BlockPortable<Bytes>(tables, at);
    }
    return count;
}

#if defined(__x86_64__)

// The tables are loaded into registers once per run of blocks.

// The filter is often the first to read a text, which may not be in the
// cache: asking for it 16 blocks ahead took a fifth off the matcher's time
// over the corpus read into memory.
inline void Prefetch(const unsigned char* at)
{
    _mm_prefetch(reinterpret_cast<const char*>(at) + 1024, _MM_HINT_T0);
}

__attribute__((target("avx2"))) __m256i Load256(const CCandidateFilter::NibbleTable& table)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(table.data()));
}

// The bucket bits of 32 bytes by a pair of nibble tables.
__attribute__((target("avx2"), always_inline)) inline __m256i Bits256(__m256i low, __m256i high, __m256i bytes)
{
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    return _mm256_and_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(bytes, nibble)),
                            _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble)));
}

__attribute__((target("avx2"), always_inline)) inline __m256i Text256(const unsigned char* from)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

// `tables`: the low and high table of each offset, then the word tables and afterWord.
template <std::size_t Bytes>
__attribute__((target("avx2"), always_inline)) inline std::uint32_t HalfAvx2(const __m256i* tables,
                                                                             const unsigned char* at)
{
    const __m256i lf = _mm256_set1_epi8('\n');
    __m256i bits = Bits256(tables[0], tables[1], Text256(at));
    __m256i lineFeed = _mm256_setzero_si256(); // a line feed met after the position
    for (std::size_t b = 1; b < Bytes; ++b)
    {
        const __m256i bytes = Text256(at + b);
        bits = _mm256_and_si256(bits, _mm256_or_si256(Bits256(tables[2 * b], tables[2 * b + 1], bytes), lineFeed));
        lineFeed = _mm256_or_si256(lineFeed, _mm256_cmpeq_epi8(bytes, lf));
    }
    const __m256i* word = tables + 2 * kFilterBytes;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i notAfterWord = _mm256_cmpeq_epi8(Bits256(word[0], word[1], Text256(at - 1)), zero);
    bits = _mm256_and_si256(bits, _mm256_or_si256(word[2], notAfterWord));
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bits, zero)));
}

template <std::size_t Bytes>
__attribute__((target("avx2"))) std::size_t BlocksAvx2(const CCandidateFilter::STables& tables, const unsigned char* at,
                                                       std::size_t count, std::uint64_t* masks)
{
    __m256i loaded[2 * kFilterBytes + 3];
    for (std::size_t b = 0; b < kFilterBytes; ++b)
    {
        loaded[2 * b] = Load256(tables.low[b]);
        loaded[2 * b + 1] = Load256(tables.high[b]);
    }
    loaded[2 * kFilterBytes] = Load256(tables.wordLow);
    loaded[2 * kFilterBytes + 1] = Load256(tables.wordHigh);
    loaded[2 * kFilterBytes + 2] = Load256(tables.afterWord);
    const __m256i zero = _mm256_setzero_si256();
    for (std::size_t block = 0; block < count; ++block, at += 64)
    {
        Prefetch(at);
        const __m256i nul =
            _mm256_or_si256(_mm256_cmpeq_epi8(Text256(at), zero), _mm256_cmpeq_epi8(Text256(at + 32), zero));
        if (_mm256_movemask_epi8(nul) != 0)
            return block;
        masks[block] = HalfAvx2<Bytes>(loaded, at) | std::uint64_t{HalfAvx2<Bytes>(loaded, at + 32)} << 32;
    }
    return count;
}

__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i Bits512(__m512i low, __m512i high,
                                                                                  __m512i bytes)
{
    const __m512i nibble = _mm512_set1_epi8(0x0f);
    return _mm512_and_si512(_mm512_shuffle_epi8(low, _mm512_and_si512(bytes, nibble)),
                            _mm512_shuffle_epi8(high, _mm512_and_si512(_mm512_srli_epi16(bytes, 4), nibble)));
}

template <std::size_t Bytes>
__attribute__((target("avx512f,avx512bw"))) std::size_t
BlocksAvx512(const CCandidateFilter::STables& tables, const unsigned char* at, std::size_t count, std::uint64_t* masks)
{
    __m512i low[kFilterBytes];
    __m512i high[kFilterBytes];
    for (std::size_t b = 0; b < kFilterBytes; ++b)
    {
        low[b] = _mm512_load_si512(tables.low[b].data());
        high[b] = _mm512_load_si512(tables.high[b].data());
    }
    const __m512i wordLow = _mm512_load_si512(tables.wordLow.data());
    const __m512i wordHigh = _mm512_load_si512(tables.wordHigh.data());
    const __m512i afterWord = _mm512_load_si512(tables.afterWord.data());
    const __m512i lf = _mm512_set1_epi8('\n');
    for (std::size_t block = 0; block < count; ++block, at += 64)
    {
        Prefetch(at);
        const __m512i first = _mm512_loadu_si512(at);
        if (_mm512_testn_epi8_mask(first, first) != 0)
            return block;
        __m512i bits = Bits512(low[0], high[0], first);
        __mmask64 lineFeed = 0; // a line feed met after the position
        for (std::size_t b = 1; b < Bytes; ++b)
        {
            const __m512i bytes = _mm512_loadu_si512(at + b);
            bits = _mm512_mask_blend_epi8(lineFeed, _mm512_and_si512(bits, Bits512(low[b], high[b], bytes)), bits);
            lineFeed |= _mm512_cmpeq_epi8_mask(bytes, lf);
        }
        const __m512i word = Bits512(wordLow, wordHigh, _mm512_loadu_si512(at - 1));
        const __mmask64 afterWordChar = _mm512_test_epi8_mask(word, word);
        bits = _mm512_mask_blend_epi8(afterWordChar, bits, _mm512_and_si512(bits, afterWord));
        masks[block] = _mm512_test_epi8_mask(bits, bits);
    }
    return count;
}

#endif

} // namespace

bool CCandidateFilter::Supported(FilterLevel level)
{
    switch (level)
    {
    case FilterLevel::portable:
    case FilterLevel::best:
        return true;
    case FilterLevel::avx2:
        return ByteIsaSupported(ByteIsa::avx2);
    case FilterLevel::avx512:
        return ByteIsaSupported(ByteIsa::avx512);
    }
    return false;
}

namespace
{

// Which bucket each tree went to, and the buckets' sets and costs.
struct SBucketing
{
    std::array<SBucket, kBuckets> buckets{};
    std::array<double, kBuckets> costs{};
    std::vector<std::size_t> bucketOf;
};

// Costliest trees first, each into the bucket it makes the least costlier.
SBucketing PlaceGreedily(const std::vector<SBucket>& own)
{
    std::vector<std::size_t> order(own.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<double> costs(own.size());
    for (std::size_t i = 0; i < own.size(); ++i)
        costs[i] = own[i].Cost();
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return costs[a] > costs[b]; });
    SBucketing placed;
    placed.bucketOf.resize(own.size());
    for (const std::size_t tree : order)
    {
        std::size_t best = 0;
        double bestCost = 0;
        double bestRise = 0;
        for (std::size_t b = 0; b < kBuckets; ++b)
        {
            const double cost = placed.buckets[b].empty ? costs[tree] : (placed.buckets[b] | own[tree]).Cost();
            if (b == 0 || cost - placed.costs[b] < bestRise)
            {
                best = b;
                bestCost = cost;
                bestRise = cost - placed.costs[b];
            }
        }
        placed.buckets[best] = placed.buckets[best] | own[tree];
        placed.costs[best] = bestCost;
        placed.bucketOf[tree] = best;
    }
    return placed;
}

// Moves `tree` to the bucket where it costs least now, when that lowers the
// total; returns whether it moved.
bool MoveIfCheaper(const std::vector<SBucket>& own, std::size_t tree, SBucketing& placed)
{
    const std::size_t from = placed.bucketOf[tree];
    SBucket without;
    for (std::size_t other = 0; other < own.size(); ++other)
        if (other != tree && placed.bucketOf[other] == from)
            without = without | own[other];
    const double saving = placed.costs[from] - without.Cost();
    std::size_t best = from;
    double bestGain = 1e-9 * placed.costs[from]; // not for rounding noise
    double bestCost = 0;
    for (std::size_t b = 0; b < kBuckets; ++b)
    {
        if (b == from)
            continue;
        const double cost = (placed.buckets[b] | own[tree]).Cost();
        const double gain = saving - (cost - placed.costs[b]);
        if (gain > bestGain)
        {
            best = b;
            bestGain = gain;
            bestCost = cost;
        }
    }
    if (best == from)
        return false;
    placed.buckets[from] = without;
    placed.costs[from] = without.Cost();
    placed.buckets[best] = placed.buckets[best] | own[tree];
    placed.costs[best] = bestCost;
    placed.bucketOf[tree] = best;
    return true;
}

// The trees' byte sets spread over the buckets.
std::array<SBucket, kBuckets> Bucket(std::span<const SFilterTree> trees)
{
    std::vector<SBucket> own(trees.size());
    for (std::size_t i = 0; i < trees.size(); ++i)
    {
        for (std::size_t b = 0; b < kFilterBytes; ++b)
            own[i].bytes[b].Add(trees[i].bytes[b]);
        own[i].empty = false;
        own[i].wordStart = trees[i].wordStart;
    }
    SBucketing placed = PlaceGreedily(own);
    // The greedy pass leaves the cheap trees wherever they added least at the
    // time; moving trees to the bucket where they cost least now, while that
    // lowers the total, let a quarter fewer candidates through on the corpus.
    for (int pass = 0; pass < kMovePasses; ++pass)
    {
        bool moved = false;
        for (std::size_t tree = 0; tree < own.size(); ++tree)
            moved = MoveIfCheaper(own, tree, placed) || moved;
        if (!moved)
            break;
    }
    return placed.buckets;
}

// The buckets' nibble tables and the word tables.
void FillTables(const std::array<SBucket, kBuckets>& buckets, CCandidateFilter::STables& tables)
{
    std::uint8_t wordStartBuckets = 0;
    for (std::size_t b = 0; b < kBuckets; ++b)
    {
        const auto bit = static_cast<std::uint8_t>(1u << b);
        if (!buckets[b].empty && buckets[b].wordStart)
            wordStartBuckets = static_cast<std::uint8_t>(wordStartBuckets | bit);
        for (unsigned n = 0; n < 64; ++n)
        {
            const auto set = [&](CCandidateFilter::NibbleTable& table, std::uint16_t nibbles) {
                if ((nibbles >> (n & 15) & 1) != 0)
                    table[n] = static_cast<std::uint8_t>(table[n] | bit);
            };
            for (std::size_t i = 0; i < kFilterBytes; ++i)
            {
                set(tables.low[i], buckets[b].bytes[i].low);
                set(tables.high[i], buckets[b].bytes[i].high);
            }
        }
    }
    tables.afterWord.fill(static_cast<std::uint8_t>(~wordStartBuckets));
    // One bit per high nibble that holds word characters (six in ASCII).
    std::array<std::uint8_t, 16> highBit{};
    unsigned nextBit = 0;
    for (unsigned c = 0; c < 256; ++c)
    {
        if (!grepchar::IsWord(static_cast<unsigned char>(c)))
            continue;
        if (highBit[c >> 4] == 0)
            highBit[c >> 4] = static_cast<std::uint8_t>(1u << nextBit++);
        for (unsigned n = c & 15; n < 64; n += 16)
            tables.wordLow[n] = static_cast<std::uint8_t>(tables.wordLow[n] | highBit[c >> 4]);
    }
    for (unsigned n = 0; n < 64; ++n)
        tables.wordHigh[n] = highBit[n & 15];
}

// How many offsets the blocks must look at: those after the last one some
// bucket narrows are left out.
std::size_t NarrowedBytes(const std::array<SBucket, kBuckets>& buckets)
{
    std::size_t bytes = 1;
    for (const SBucket& bucket : buckets)
        for (std::size_t i = 1; i < kFilterBytes && !bucket.empty; ++i)
            if (bucket.bytes[i].low != 0xFFFF || bucket.bytes[i].high != 0xFFFF)
                bytes = std::max(bytes, i + 1);
    return bytes;
}

} // namespace

CCandidateFilter::CCandidateFilter(std::span<const SFilterTree> trees, FilterLevel level)
{
    const std::array<SBucket, kBuckets> buckets = Bucket(trees);
    FillTables(buckets, m_tables);
    if (level == FilterLevel::best)
        level = Supported(FilterLevel::avx512) ? FilterLevel::avx512
                : Supported(FilterLevel::avx2) ? FilterLevel::avx2
                                               : FilterLevel::portable;
    m_level = Supported(level) ? level : FilterLevel::portable;
    m_blocks = BlocksFor(m_level, NarrowedBytes(buckets));
}

CCandidateFilter::BlocksFunction CCandidateFilter::BlocksFor(FilterLevel level, std::size_t bytes)
{
    static_assert(kFilterBytes == 5);
    static constexpr std::array<BlocksFunction, kFilterBytes> kPortable = {
        BlocksPortable<1>, BlocksPortable<2>, BlocksPortable<3>, BlocksPortable<4>, BlocksPortable<5>};
#if defined(__x86_64__)
    static constexpr std::array<BlocksFunction, kFilterBytes> kAvx2 = {BlocksAvx2<1>, BlocksAvx2<2>, BlocksAvx2<3>,
                                                                       BlocksAvx2<4>, BlocksAvx2<5>};
    static constexpr std::array<BlocksFunction, kFilterBytes> kAvx512 = {
        BlocksAvx512<1>, BlocksAvx512<2>, BlocksAvx512<3>, BlocksAvx512<4>, BlocksAvx512<5>};
    if (level == FilterLevel::avx2)
        return kAvx2[bytes - 1];
    if (level == FilterLevel::avx512)
        return kAvx512[bytes - 1];
#endif
    return kPortable[bytes - 1];
}

} // namespace orv
