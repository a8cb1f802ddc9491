// The candidate filter: bucketing the trees, and one block function per
// instruction set, picked once by what the processor has.
#include "scan/CandidateFilter.h"

#include "expressions/GrepCharacters.h"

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

constexpr std::size_t kBuckets = 8;
// About how many positions a word start leaves of those a bucket's bytes allow.
constexpr double kWordStartShare = 0.4;

// How often a byte turns up in source text, roughly: the bucketing keeps
// frequent bytes out of the buckets that do not need them.
constexpr std::array<double, 256> kWeights = []
{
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
        for (unsigned h = 0; h < 16; ++h)
            if ((high >> h & 1) != 0)
                for (unsigned l = 0; l < 16; ++l)
                    if ((low >> l & 1) != 0)
                        sum += kWeights[h << 4 | l];
        return sum;
    }
};

struct SBucket
{
    SNibbles first;
    SNibbles second;
    SNibbles third;
    bool empty = true;
    bool wordStart = true; // every tree in it starts at a word start

    SBucket operator|(const SBucket& other) const
    {
        return {first | other.first, second | other.second, third | other.third,
                empty && other.empty, wordStart && other.wordStart};
    }
    // Roughly how many positions of a text the bucket lets through.
    [[nodiscard]] double Cost() const
    {
        if (empty)
            return 0;
        return first.Weight() * second.Weight() * third.Weight() *
               (wordStart ? kWordStartShare : 1.0);
    }
};

// The bits of one byte, by the tables' first 16 entries.
unsigned Bits(const CCandidateFilter::NibbleTable& low, const CCandidateFilter::NibbleTable& high, unsigned c)
{
    return low[c & 15] & high[c >> 4];
}

std::uint64_t BlockPortable(const CCandidateFilter::STables& tables, const unsigned char* at)
{
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i)
    {
        unsigned bits = Bits(tables.firstLow, tables.firstHigh, at[i]) &
                        Bits(tables.secondLow, tables.secondHigh, at[i + 1]);
        if (at[i + 1] != '\n')
            bits &= Bits(tables.thirdLow, tables.thirdHigh, at[i + 2]);
        if (Bits(tables.wordLow, tables.wordHigh, at[i - 1]) != 0)
            bits &= tables.afterWord[0];
        mask |= std::uint64_t{bits != 0} << i;
    }
    return mask;
}

#if defined(__x86_64__)

__attribute__((target("avx2"))) __m256i Load256(const CCandidateFilter::NibbleTable& table)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(table.data()));
}

// The bucket bits of 32 bytes by a pair of nibble tables.
__attribute__((target("avx2"))) __m256i Bits256(const CCandidateFilter::NibbleTable& low,
                                                const CCandidateFilter::NibbleTable& high,
                                                __m256i bytes)
{
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    return _mm256_and_si256(
        _mm256_shuffle_epi8(Load256(low), _mm256_and_si256(bytes, nibble)),
        _mm256_shuffle_epi8(Load256(high), _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble)));
}

__attribute__((target("avx2"))) __m256i Text256(const unsigned char* from)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

__attribute__((target("avx2"))) std::uint32_t HalfAvx2(const CCandidateFilter::STables& tables,
                                                      const unsigned char* at)
{
    const __m256i second = Text256(at + 1);
    const __m256i lineFeed = _mm256_cmpeq_epi8(second, _mm256_set1_epi8('\n'));
    __m256i bits = _mm256_and_si256(Bits256(tables.firstLow, tables.firstHigh, Text256(at)),
                                    Bits256(tables.secondLow, tables.secondHigh, second));
    bits = _mm256_and_si256(
        bits, _mm256_or_si256(Bits256(tables.thirdLow, tables.thirdHigh, Text256(at + 2)), lineFeed));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i notAfterWord =
        _mm256_cmpeq_epi8(Bits256(tables.wordLow, tables.wordHigh, Text256(at - 1)), zero);
    bits = _mm256_and_si256(bits, _mm256_or_si256(Load256(tables.afterWord), notAfterWord));
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bits, zero)));
}

__attribute__((target("avx2"))) std::uint64_t BlockAvx2(const CCandidateFilter::STables& tables,
                                                       const unsigned char* at)
{
    return HalfAvx2(tables, at) | std::uint64_t{HalfAvx2(tables, at + 32)} << 32;
}

__attribute__((target("avx512f,avx512bw"))) __m512i Bits512(const CCandidateFilter::NibbleTable& low,
                                                           const CCandidateFilter::NibbleTable& high,
                                                           __m512i bytes)
{
    const __m512i nibble = _mm512_set1_epi8(0x0f);
    return _mm512_and_si512(
        _mm512_shuffle_epi8(_mm512_load_si512(low.data()), _mm512_and_si512(bytes, nibble)),
        _mm512_shuffle_epi8(_mm512_load_si512(high.data()),
                            _mm512_and_si512(_mm512_srli_epi16(bytes, 4), nibble)));
}

__attribute__((target("avx512f,avx512bw"))) std::uint64_t
BlockAvx512(const CCandidateFilter::STables& tables, const unsigned char* at)
{
    const __m512i second = _mm512_loadu_si512(at + 1);
    const __mmask64 lineFeed = _mm512_cmpeq_epi8_mask(second, _mm512_set1_epi8('\n'));
    __m512i bits = _mm512_and_si512(Bits512(tables.firstLow, tables.firstHigh, _mm512_loadu_si512(at)),
                                    Bits512(tables.secondLow, tables.secondHigh, second));
    const __m512i third = Bits512(tables.thirdLow, tables.thirdHigh, _mm512_loadu_si512(at + 2));
    bits = _mm512_mask_blend_epi8(lineFeed, _mm512_and_si512(bits, third), bits);
    const __m512i word = Bits512(tables.wordLow, tables.wordHigh, _mm512_loadu_si512(at - 1));
    const __mmask64 afterWord = _mm512_test_epi8_mask(word, word);
    bits = _mm512_mask_blend_epi8(afterWord, bits,
                                  _mm512_and_si512(bits, _mm512_load_si512(tables.afterWord.data())));
    return _mm512_test_epi8_mask(bits, bits);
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
#if defined(__x86_64__)
    case FilterLevel::avx2:
        return __builtin_cpu_supports("avx2");
    case FilterLevel::avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#else
    case FilterLevel::avx2:
    case FilterLevel::avx512:
        return false;
#endif
    }
    return false;
}

CCandidateFilter::CCandidateFilter(std::span<const SFilterTree> trees, FilterLevel level)
{
    // Costliest trees first, each into the bucket it makes the least costlier.
    std::vector<SBucket> own(trees.size());
    for (std::size_t i = 0; i < trees.size(); ++i)
    {
        GrepByteSet third = trees[i].third;
        third.set('\n'); // a line feed there may be stepped over
        own[i].first.Add(trees[i].first);
        own[i].second.Add(trees[i].second);
        own[i].third.Add(third);
        own[i].empty = false;
        own[i].wordStart = trees[i].wordStart;
    }
    std::vector<std::size_t> order(own.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<double> costs(own.size());
    for (std::size_t i = 0; i < own.size(); ++i)
        costs[i] = own[i].Cost();
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return costs[a] > costs[b]; });
    std::array<SBucket, kBuckets> buckets{};
    std::array<double, kBuckets> bucketCosts{};
    for (const std::size_t tree : order)
    {
        std::size_t best = 0;
        double bestCost = 0;
        double bestRise = 0;
        for (std::size_t b = 0; b < kBuckets; ++b)
        {
            const double cost = buckets[b].empty ? costs[tree] : (buckets[b] | own[tree]).Cost();
            if (b == 0 || cost - bucketCosts[b] < bestRise)
            {
                best = b;
                bestCost = cost;
                bestRise = cost - bucketCosts[b];
            }
        }
        buckets[best] = buckets[best] | own[tree];
        bucketCosts[best] = bestCost;
    }

    std::uint8_t wordStartBuckets = 0;
    for (std::size_t b = 0; b < kBuckets; ++b)
    {
        const auto bit = static_cast<std::uint8_t>(1u << b);
        if (!buckets[b].empty && buckets[b].wordStart)
            wordStartBuckets = static_cast<std::uint8_t>(wordStartBuckets | bit);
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
            set(m_tables.thirdLow, buckets[b].third.low);
            set(m_tables.thirdHigh, buckets[b].third.high);
        }
    }
    m_tables.afterWord.fill(static_cast<std::uint8_t>(~wordStartBuckets));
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
            m_tables.wordLow[n] = static_cast<std::uint8_t>(m_tables.wordLow[n] | highBit[c >> 4]);
    }
    for (unsigned n = 0; n < 64; ++n)
        m_tables.wordHigh[n] = highBit[n & 15];

    if (level == FilterLevel::best)
        level = Supported(FilterLevel::avx512) ? FilterLevel::avx512
                : Supported(FilterLevel::avx2) ? FilterLevel::avx2
                                               : FilterLevel::portable;
    m_level = Supported(level) ? level : FilterLevel::portable;
    switch (m_level)
    {
#if defined(__x86_64__)
    case FilterLevel::avx2:
        m_block = BlockAvx2;
        break;
    case FilterLevel::avx512:
        m_block = BlockAvx512;
        break;
#endif
    default:
        m_block = BlockPortable;
        break;
    }
}

} // namespace orv
