// Bit masks of the bytes in a 64-byte block that equal a given byte, built
// for three instruction sets: the scan's searches for line breaks and tag
// marks test whole blocks instead of calling memchr once per hit, since hits
// are dense in source text.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orv
{

inline constexpr std::size_t kByteMaskBlock = 64;

// Each Bytes type has Equal(p, c): bit i set when p[i] == c, for i in 0..63.
struct SBytesPortable
{
    static std::uint64_t Equal(const unsigned char* p, unsigned char c)
    {
#if defined(__SSE2__)
        const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
        std::uint64_t mask = 0;
        for (std::size_t i = 0; i < kByteMaskBlock; i += 16)
        {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            mask |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)))) << i;
        }
        return mask;
#else
        std::uint64_t mask = 0;
        for (std::size_t i = 0; i < kByteMaskBlock; ++i)
            mask |= std::uint64_t(p[i] == c) << i;
        return mask;
#endif
    }
};

#if defined(__x86_64__)

struct SBytesAvx2
{
    [[gnu::target("avx2")]] static std::uint64_t Equal(const unsigned char* p, unsigned char c)
    {
        const __m256i wanted = _mm256_set1_epi8(static_cast<char>(c));
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted))) |
               std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)))} << 32;
    }
};

struct SBytesAvx512
{
    [[gnu::target("avx512f,avx512bw")]] static std::uint64_t Equal(const unsigned char* p, unsigned char c)
    {
        return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p), _mm512_set1_epi8(static_cast<char>(c)));
    }
};

// A search written once as a template over Bytes is built per instruction set
// by wrappers marked with these: flatten puts Equal inline in the loop.
// Bit counts come along: every machine with these sets counts in one instruction.
#define ORV_BYTES_AVX2 [[gnu::target("avx2,popcnt,bmi"), gnu::flatten]]
#define ORV_BYTES_AVX512 [[gnu::target("avx512f,avx512bw,popcnt,bmi"), gnu::flatten]]

#else

using SBytesAvx2 = SBytesPortable;
using SBytesAvx512 = SBytesPortable;
#define ORV_BYTES_AVX2
#define ORV_BYTES_AVX512

#endif

enum class ByteIsa
{
    portable,
    avx2,
    avx512,
};

// Whether this machine runs the Bytes type of `isa`.
[[nodiscard]] bool ByteIsaSupported(ByteIsa isa);

// The build of a search for the best instruction set this machine runs.
template <class Function> [[nodiscard]] Function PickByteIsa(Function portable, Function avx2, Function avx512)
{
    if (ByteIsaSupported(ByteIsa::avx512))
        return avx512;
    return ByteIsaSupported(ByteIsa::avx2) ? avx2 : portable;
}

} // namespace orv
