// Line starts of a scanned text, for turning byte offsets into line and column.
#include "scan/LineIndex.h"

#include "scan/ByteMask.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace orv
{

template <class Bytes> std::size_t CLineIndex::IndexBlocks(const unsigned char* bytes, std::size_t size)
{
    // Every LF ends a line, and every CR that no LF follows; 64 bytes at a
    // time, since lines are short and a search per line costs more than the
    // line.
    std::size_t at = 0;
    std::uint32_t count = 0;
    for (std::size_t block = 0; at + kByteMaskBlock <= size; at += kByteMaskBlock, ++block)
    {
        if (Bytes::Equal(bytes + at, '\0') != 0)
            break; // the NUL's block is left to the byte loop
        const std::uint64_t lf = Bytes::Equal(bytes + at, '\n');
        const std::uint64_t cr = Bytes::Equal(bytes + at, '\r');
        const std::uint64_t lfNext =
            (lf >> 1) | (std::uint64_t(at + kByteMaskBlock < size && bytes[at + kByteMaskBlock] == '\n') << 63);
        const std::uint64_t ends = lf | (cr & ~lfNext);
        m_ends[block] = ends;
        m_before[block] = count;
        count += static_cast<std::uint32_t>(std::popcount(ends));
    }
    m_count = count;
    return at;
}

std::size_t CLineIndex::IndexBlocksPortable(const unsigned char* bytes, std::size_t size)
{
    return IndexBlocks<SBytesPortable>(bytes, size);
}

ORV_BYTES_AVX2 std::size_t CLineIndex::IndexBlocksAvx2(const unsigned char* bytes, std::size_t size)
{
    return IndexBlocks<SBytesAvx2>(bytes, size);
}

ORV_BYTES_AVX512 std::size_t CLineIndex::IndexBlocksAvx512(const unsigned char* bytes, std::size_t size)
{
    return IndexBlocks<SBytesAvx512>(bytes, size);
}

void CLineIndex::Index(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t size = text.size();
    // The whole blocks and the one after them, whole, partial or empty.
    const std::size_t blocks = size / kByteMaskBlock + 1;
    if (blocks > m_capacity)
    {
        m_ends = std::make_unique_for_overwrite<std::uint64_t[]>(blocks);
        m_before = std::make_unique_for_overwrite<std::uint32_t[]>(blocks);
        m_capacity = blocks;
    }
    using Build = std::size_t (CLineIndex::*)(const unsigned char*, std::size_t);
    static const Build build = PickByteIsa<Build>(&CLineIndex::IndexBlocksPortable, &CLineIndex::IndexBlocksAvx2,
                                                  &CLineIndex::IndexBlocksAvx512);
    const std::size_t at = (this->*build)(bytes, size);
    // The rest is less than a block: a partial last one, or the NUL's.
    std::uint64_t ends = 0;
    std::size_t end = at;
    for (; end < size && bytes[end] != 0; ++end)
        if (bytes[end] == '\n' || (bytes[end] == '\r' && !(end + 1 < size && bytes[end + 1] == '\n')))
            ends |= std::uint64_t{1} << (end - at);
    size = end;
    const std::size_t last = at / kByteMaskBlock;
    m_ends[last] = ends;
    m_before[last] = static_cast<std::uint32_t>(m_count);
    m_count += static_cast<std::size_t>(std::popcount(ends));
    m_blocks = last + 1;
    m_size = size;
    // The last line may end with the text rather than a line break.
    if (size != 0)
    {
        const std::size_t block = (size - 1) / kByteMaskBlock;
        const std::uint64_t bit = std::uint64_t{1} << ((size - 1) % kByteMaskBlock);
        if ((m_ends[block] & bit) == 0)
        {
            m_ends[block] |= bit;
            ++m_count;
            if (block + 1 < m_blocks)
                ++m_before[block + 1];
        }
    }
}

std::uint32_t CLineIndex::EndOffset(std::size_t end, std::size_t near) const
{
    // The block that holds it is the last whose count before it is at most
    // `end`: found by steps that double from `near`, then a binary search.
    const std::uint32_t* const before = m_before.get();
    std::size_t low = std::min(near, m_blocks - 1);
    std::size_t high = low + 1;
    if (before[low] <= end)
    {
        for (std::size_t step = 1; high < m_blocks && before[high] <= end; step *= 2)
        {
            low = high;
            high = std::min(m_blocks, low + step);
        }
    }
    else
    {
        high = low;
        for (std::size_t step = 1; before[low] > end; step *= 2)
        {
            high = low;
            low = low >= step ? low - step : 0;
        }
    }
    const auto block = static_cast<std::size_t>(std::upper_bound(before + low + 1, before + high, end) - before - 1);
    std::uint64_t ends = m_ends[block];
    for (std::size_t skip = end - before[block]; skip > 0; --skip)
        ends &= ends - 1;
    return static_cast<std::uint32_t>(block * kByteMaskBlock + static_cast<std::size_t>(std::countr_zero(ends)));
}

std::uint32_t CLineIndex::LineEnd(std::size_t line) const
{
    // Lines of even length would put it about here.
    return EndOffset(line, line * m_blocks / m_count) + 1;
}

std::string_view CLineIndex::Line(std::string_view text, std::size_t line) const
{
    return LineText(text, LineStart(line), LineEnd(line));
}

std::string_view CLineIndex::LineText(std::string_view text, std::size_t start, std::size_t end)
{
    if (end > start && text[end - 1] == '\n')
        --end;
    if (end > start && text[end - 1] == '\r')
        --end; // a lone CR, or the CR of a CR LF
    return text.substr(start, end - start);
}

CTextPos CLineIndex::PositionOf(std::uint32_t offset) const
{
    SNearLine near;
    return PositionOf(offset, near);
}

CTextPos CLineIndex::Locate(std::uint32_t offset, SNearLine& near) const
{
    if (m_count == 0)
        return {0, static_cast<std::int32_t>(offset)};
    // The last byte always ends a line, so an offset before it has a line
    // end at or after it, and later offsets lie on the last line.
    std::size_t line = m_count - 1;
    std::size_t block = (m_size - 1) / kByteMaskBlock;
    std::uint64_t endsBefore = 0; // in the offset's block
    std::uint64_t endsAfter = 0;
    if (offset < m_size)
    {
        block = offset / kByteMaskBlock;
        const std::uint64_t below = (std::uint64_t{1} << (offset % kByteMaskBlock)) - 1;
        endsBefore = m_ends[block] & below;
        endsAfter = m_ends[block] & ~below;
        line = m_before[block] + static_cast<std::size_t>(std::popcount(endsBefore));
    }
    // Short lines start and end in the offset's block or the blocks beside it.
    const std::size_t blockStart = block * kByteMaskBlock;
    const bool inside = offset < m_size;
    near.line = static_cast<std::int32_t>(line);
    if (endsBefore != 0)
        near.start = static_cast<std::uint32_t>(blockStart + 64 - std::countl_zero(endsBefore));
    else if (line == 0)
        near.start = 0;
    else if (inside && block > 0 && m_ends[block - 1] != 0)
        near.start = static_cast<std::uint32_t>(blockStart - std::countl_zero(m_ends[block - 1]));
    else
        near.start = EndOffset(line - 1, block) + 1;
    if (line + 1 == m_count)
        near.end = std::numeric_limits<std::uint32_t>::max();
    else if (endsAfter != 0)
        near.end = static_cast<std::uint32_t>(blockStart + 1 + std::countr_zero(endsAfter));
    else if (block + 1 < m_blocks && m_ends[block + 1] != 0)
        near.end = static_cast<std::uint32_t>(blockStart + 65 + std::countr_zero(m_ends[block + 1]));
    else
        near.end = EndOffset(line, block) + 1;
    return {near.line, static_cast<std::int32_t>(offset - near.start)};
}

std::string_view LineWithoutTerminator(std::string_view text, std::size_t start, std::size_t maxLength)
{
    // Two memchr calls: find_first_of would call memchr once per byte.
    const auto rest = text.substr(start, maxLength);
    if (rest.empty())
        return rest;
    std::size_t end = rest.size();
    if (const void* lf = std::memchr(rest.data(), '\n', end))
        end = static_cast<std::size_t>(static_cast<const char*>(lf) - rest.data());
    if (const void* cr = std::memchr(rest.data(), '\r', end))
        end = static_cast<std::size_t>(static_cast<const char*>(cr) - rest.data());
    return rest.substr(0, end);
}

} // namespace orv
