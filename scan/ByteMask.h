// Bit masks of the bytes in a 64-byte block that equal a given byte: the scan's
// searches for line breaks and tag marks test whole blocks instead of calling
// memchr once per hit, since hits are dense in source text.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv
{

inline constexpr std::size_t kByteMaskBlock = 64;

// Bit i is set when p[i] == c, for i in 0..63.
inline std::uint64_t ByteMask(const unsigned char* p, unsigned char c)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kByteMaskBlock; i += 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        mask |= std::uint64_t(
                    static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
                << i;
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kByteMaskBlock; ++i)
        mask |= std::uint64_t(p[i] == c) << i;
    return mask;
#endif
}

} // namespace orv
