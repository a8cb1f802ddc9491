// The two-byte nibble filter: bucketing the trees, and one block function per
// instruction set, picked once by what the processor has.
#include "scan/BytePairFilter.h"

#include <algorithm>
#include <numeric>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orv
{
namespace
{

// Each table entry is a uint8_t with one bit per bucket, so eight is the most buckets one entry
// can mark.
constexpr std::size_t kBuckets = 8;

// How often a byte turns up in source text, roughly: the bucketing keeps
// frequent pairs out of the buckets that do not need them.
constexpr std::array<double, 256> kWeights = []
{
    // Printable ASCII weighs 1 and other bytes 0.1, then lowercase letters, space, line feed and
    // tab are raised; for example 'a' weighs 4 and ' ' weighs 12.
    std::array<double, 256> weights{};
    for (unsigned c = 0; c < 256; ++c)
        weights[c] = c >= 0x20 && c < 0x7f ? 1.0 : 0.1;
    for (unsigned c = 'a'; c <= 'z'; ++c)
        weights[c] = 4.0;
    weights[' '] = 12.0;
    weights['\n'] = 3.0;
    weights['\t'] = 2.0;
    return weights;
}();

// Bit n of low is set when some byte in the set has low nibble n, and likewise for high. For
// example, 'A' (0x41) and 'b' (0x62) set low bits 1 and 2 and high bits 4 and 6, which also let
// through 0x42 and 0x61; that cross product is why the filter answers a superset.
struct SNibbles
{
    std::uint16_t low = 0;
    std::uint16_t high = 0;

    void Add(const GrepByteSet& bytes)
    {
        for (unsigned c = 0; c < 256; ++c)
            if (bytes.test(c))
            {
                low = static_cast<std::uint16_t>(low | 1u << (c & 15));
                high = static_cast<std::uint16_t>(high | 1u << (c >> 4));
            }
    }
    SNibbles operator|(SNibbles other) const
    {
        return {static_cast<std::uint16_t>(low | other.low),
                static_cast<std::uint16_t>(high | other.high)};
    }
    // The weight of every byte both nibble masks let through.
    [[nodiscard]] double Weight() const
    {
        double sum = 0;
        // Tries all 256 bytes against both masks, so an empty mask weighs 0 and a full pair of
        // masks weighs the sum of kWeights.
        for (unsigned c = 0; c < 256; ++c)
            if ((low >> (c & 15) & 1) != 0 && (high >> (c >> 4) & 1) != 0)
                sum += kWeights[c];
        return sum;
    }
};

// A tree's first-byte and second-byte nibble masks; OR-ing two pairs gives the masks of a bucket
// holding both.
struct SPair
{
    SNibbles first;
    SNibbles second;

    SPair operator|(const SPair& other) const
    {
        return {first | other.first, second | other.second};
    }
    // Roughly how many positions of a text the pair lets through.
    [[nodiscard]] double Cost() const { return first.Weight() * second.Weight(); }
};

// A position passes when the four table look-ups share a bucket bit, meaning one bucket allows
// both bytes. Position 63 reads at[64].
std::uint64_t BlockPortable(const CBytePairFilter::STables& tables, const unsigned char* at)
{
    std::uint64_t mask = 0;
    for (unsigned i = 0; i < 64; ++i)
    {
        const unsigned a = at[i];
        const unsigned b = at[i + 1];
        const unsigned bits = tables.firstLow[a & 15] & tables.firstHigh[a >> 4] &
                              tables.secondLow[b & 15] & tables.secondHigh[b >> 4];
        mask |= std::uint64_t{bits != 0} << i;
    }
    return mask;
}

#if defined(__x86_64__)

// An aligned load, valid because STables aligns each table to 64 bytes. The 16 entries repeat in
// every 128-bit lane, as the per-lane byte shuffle needs.
__attribute__((target("avx2"))) __m256i Table256(const CBytePairFilter::NibbleTable& table)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(table.data()));
}

__attribute__((target("avx2"))) std::uint32_t HalfAvx2(const CBytePairFilter::STables& tables,
                                                      const unsigned char* at)
{
    // The 16-bit shift moves bits of the neighbouring byte into the top nibble; masking with 0x0f
    // clears them and keeps bit 7 of each index clear, so the shuffle never zeroes a byte.
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
    __m256i bits = _mm256_and_si256(
        _mm256_shuffle_epi8(Table256(tables.firstLow), _mm256_and_si256(a, nibble)),
        _mm256_shuffle_epi8(Table256(tables.firstHigh), _mm256_and_si256(_mm256_srli_epi16(a, 4), nibble)));
    bits = _mm256_and_si256(bits, _mm256_shuffle_epi8(Table256(tables.secondLow), _mm256_and_si256(b, nibble)));
    bits = _mm256_and_si256(
        bits, _mm256_shuffle_epi8(Table256(tables.secondHigh), _mm256_and_si256(_mm256_srli_epi16(b, 4), nibble)));
    // Bytes equal to zero are positions no bucket allows; inverting the movemask leaves a bit for
    // each position some bucket allows.
    const auto none = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(bits, _mm256_setzero_si256())));
    return ~none;
}

__attribute__((target("avx2"))) std::uint64_t BlockAvx2(const CBytePairFilter::STables& tables,
                                                       const unsigned char* at)
{
    // The upper half starts at at + 32 and its second-byte load reaches at[64].
    return HalfAvx2(tables, at) | std::uint64_t{HalfAvx2(tables, at + 32)} << 32;
}

__attribute__((target("avx512f,avx512bw"))) __m512i Table512(const CBytePairFilter::NibbleTable& table)
{
    return _mm512_load_si512(table.data());
}

__attribute__((target("avx512f,avx512bw"))) std::uint64_t
BlockAvx512(const CBytePairFilter::STables& tables, const unsigned char* at)
{
    const __m512i nibble = _mm512_set1_epi8(0x0f);
    const __m512i a = _mm512_loadu_si512(at);
    const __m512i b = _mm512_loadu_si512(at + 1);
    __m512i bits = _mm512_and_si512(
        _mm512_shuffle_epi8(Table512(tables.firstLow), _mm512_and_si512(a, nibble)),
        _mm512_shuffle_epi8(Table512(tables.firstHigh), _mm512_and_si512(_mm512_srli_epi16(a, 4), nibble)));
    bits = _mm512_and_si512(bits, _mm512_shuffle_epi8(Table512(tables.secondLow), _mm512_and_si512(b, nibble)));
    bits = _mm512_and_si512(
        bits, _mm512_shuffle_epi8(Table512(tables.secondHigh), _mm512_and_si512(_mm512_srli_epi16(b, 4), nibble)));
    // Sets bit i where any bucket bit survived in byte i, without the compare and invert the AVX2
    // build needs.
    return _mm512_test_epi8_mask(bits, bits);
}

#endif

} // namespace

// The best level always counts as supported because the constructor turns it into a concrete level
// first.
bool CBytePairFilter::Supported(PairFilterLevel level)
{
    switch (level)
    {
    case PairFilterLevel::portable:
    case PairFilterLevel::best:
        return true;
#if defined(__x86_64__)
    case PairFilterLevel::avx2:
        return __builtin_cpu_supports("avx2");
    case PairFilterLevel::avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#else
    case PairFilterLevel::avx2:
    case PairFilterLevel::avx512:
        return false;
#endif
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// second is read at every index of first, so it must hold at least first.size() sets. With no
// trees every table stays zero and Block returns 0.
CBytePairFilter::CBytePairFilter(std::span<const GrepByteSet> first,
                                 std::span<const GrepByteSet> second, PairFilterLevel level)
{
    // Costliest trees first, each into the bucket it makes the least costlier.
    std::vector<SPair> pairs(first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
    {
        pairs[i].first.Add(first[i]);
        pairs[i].second.Add(second[i]);
    }
    std::vector<std::size_t> order(pairs.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<double> costs(pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i)
        costs[i] = pairs[i].Cost();
    // Sorted by falling cost; the stable sort keeps equal-cost trees in input order, so the same
    // trees always give the same tables.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return costs[a] > costs[b]; });
    std::array<SPair, kBuckets> buckets{};
    for (const std::size_t tree : order)
    {
        // Bucket 0 always sets the first candidate; later buckets win only with a strictly smaller
        // rise, so ties go to the lowest index. Empty buckets cost 0, so the first tree lands in
        // bucket 0, and the second goes to bucket 1 unless joining bucket 0 adds less than its own
        // cost.
        std::size_t best = 0;
        double bestRise = 0;
        for (std::size_t b = 0; b < kBuckets; ++b)
        {
            const double rise = (buckets[b] | pairs[tree]).Cost() - buckets[b].Cost();
            if (b == 0 || rise < bestRise)
            {
                best = b;
                bestRise = rise;
            }
        }
        buckets[best] = buckets[best] | pairs[tree];
    }
    // Entry n of each table gets bucket b's bit when that bucket's mask has nibble n & 15, so the
    // 16 values repeat four times across the 64 entries.
    for (std::size_t b = 0; b < kBuckets; ++b)
    {
        const auto bit = static_cast<std::uint8_t>(1u << b);
        for (unsigned n = 0; n < 64; ++n)
        {
            const auto set = [&](NibbleTable& table, std::uint16_t nibbles)
            {
                if ((nibbles >> (n & 15) & 1) != 0)
                    table[n] = static_cast<std::uint8_t>(table[n] | bit);
            };
            set(m_tables.firstLow, buckets[b].first.low);
            set(m_tables.firstHigh, buckets[b].first.high);
            set(m_tables.secondLow, buckets[b].second.low);
            set(m_tables.secondHigh, buckets[b].second.high);
        }
    }

    // An explicit level the processor lacks falls back to portable instead of failing.
    if (level == PairFilterLevel::best)
        level = Supported(PairFilterLevel::avx512) ? PairFilterLevel::avx512
                : Supported(PairFilterLevel::avx2) ? PairFilterLevel::avx2
                                                   : PairFilterLevel::portable;
    m_level = Supported(level) ? level : PairFilterLevel::portable;
    // Off x86-64, Supported has already turned avx2 and avx512 into portable, so the default case
    // covers every level.
    switch (m_level)
    {
#if defined(__x86_64__)
    case PairFilterLevel::avx2:
        m_block = BlockAvx2;
        break;
    case PairFilterLevel::avx512:
        m_block = BlockAvx512;
        break;
#endif
    default:
        m_block = BlockPortable;
        break;
    }
}

} // namespace orv
