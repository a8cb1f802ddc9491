// Line starts of a scanned text, for turning byte offsets into line and column.
#include "scan/LineIndex.h"

#include "scan/ByteMask.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orv
{
namespace
{
// Line ends written per step, whether or not a block has that many.
constexpr std::size_t kWrittenAtOnce = 8;
} // namespace

template <class Bytes>
std::size_t CLineIndex::IndexBlocks(const unsigned char* bytes, std::size_t size)
{
    // Every LF ends a line, and every CR that no LF follows; 64 bytes at a
    // time, since lines are short and a search per line costs more than the
    // line.
    std::size_t at = 0;
    for (; at + kByteMaskBlock <= size; at += kByteMaskBlock)
    {
        const std::uint64_t lf = Bytes::Equal(bytes + at, '\n');
        const std::uint64_t cr = Bytes::Equal(bytes + at, '\r');
        if ((lf | cr) == 0)
            continue;
        const std::uint64_t lfNext =
            (lf >> 1) |
            (std::uint64_t(at + kByteMaskBlock < size && bytes[at + kByteMaskBlock] == '\n') << 63);
        std::uint64_t ends = lf | (cr & ~lfNext);
        const auto found = static_cast<std::size_t>(std::popcount(ends));
        MakeRoom(kByteMaskBlock + kWrittenAtOnce);
        // A block's line ends are written eight at a time whether or not
        // there are eight, with the count added after: a loop per line end
        // would mispredict its exit in nearly every block.
        std::uint32_t* out = m_nextLineStarts.get() + m_count;
        const auto next = static_cast<std::uint32_t>(at + 1);
        for (std::size_t written = 0; written < found; written += kWrittenAtOnce)
            for (std::size_t k = 0; k < kWrittenAtOnce; ++k, ends &= ends - 1)
                *out++ = next + static_cast<std::uint32_t>(std::countr_zero(ends));
        m_count += found;
    }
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

ORV_BYTES_AVX512 std::size_t CLineIndex::IndexBlocksAvx512(const unsigned char* bytes,
                                                           std::size_t size)
{
    return IndexBlocks<SBytesAvx512>(bytes, size);
}

CLineIndex::CLineIndex(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // Room for lines of typical length; a longer-lined text wastes a little.
    MakeRoom(size / 32 + kByteMaskBlock + kWrittenAtOnce);
    using Build = std::size_t (CLineIndex::*)(const unsigned char*, std::size_t);
    static const Build build = PickByteIsa<Build>(
        &CLineIndex::IndexBlocksPortable, &CLineIndex::IndexBlocksAvx2, &CLineIndex::IndexBlocksAvx512);
    std::size_t at = (this->*build)(bytes, size);
    MakeRoom(size - at + 1);
    const auto endsAfter = [&](std::size_t end)
    { m_nextLineStarts[m_count++] = static_cast<std::uint32_t>(end + 1); };
    for (; at < size; ++at)
        if (bytes[at] == '\n' || (bytes[at] == '\r' && !(at + 1 < size && bytes[at + 1] == '\n')))
            endsAfter(at);
    // The last line may end with the text rather than a line break.
    if (size != 0 && (m_count == 0 || m_nextLineStarts[m_count - 1] != size))
        endsAfter(size - 1);
}

void CLineIndex::MakeRoom(std::size_t count)
{
    if (m_count + count <= m_capacity)
        return;
    const std::size_t capacity = std::max(m_count + count, m_capacity * 2);
    auto grown = std::make_unique_for_overwrite<std::uint32_t[]>(capacity);
    std::copy_n(m_nextLineStarts.get(), m_count, grown.get());
    m_nextLineStarts = std::move(grown);
    m_capacity = capacity;
}

std::string_view CLineIndex::Line(std::string_view text, std::size_t line) const
{
    const std::size_t start = LineStart(line);
    std::size_t end = LineEnd(line);
    if (end > start && text[end - 1] == '\n')
        --end;
    if (end > start && text[end - 1] == '\r')
        --end; // a lone CR, or the CR of a CR LF
    return text.substr(start, end - start);
}

CTextPos CLineIndex::PositionOf(std::uint32_t offset) const
{
    if (m_count == 0)
        return {0, static_cast<std::int32_t>(offset)};
    const std::uint32_t* const begin = m_nextLineStarts.get();
    const auto* it = std::upper_bound(begin, begin + m_count, offset);
    const auto line = std::min<std::size_t>(static_cast<std::size_t>(it - begin), m_count - 1);
    return {static_cast<std::int32_t>(line), static_cast<std::int32_t>(offset - LineStart(line))};
}

CTextPos CLineIndex::PositionAfter(std::uint32_t offset, std::int32_t near) const
{
    const auto line = static_cast<std::size_t>(near);
    if (near < 0 || line >= LineCount() || offset < LineStart(line))
        return PositionOf(offset);
    // Matches come mostly in order, so the line is usually a few after
    // `near`: steps that double find a short range to search.
    const std::size_t count = m_count;
    std::size_t low = line + 1; // every line end before `low` is at or before offset
    std::size_t high = low;
    for (std::size_t step = 1; high < count && m_nextLineStarts[high] <= offset; step *= 2)
    {
        low = high + 1;
        high = low + step;
    }
    const std::uint32_t* const begin = m_nextLineStarts.get();
    const auto* it = std::upper_bound(begin + low, begin + std::min(high, count), offset);
    const auto found = std::min<std::size_t>(static_cast<std::size_t>(it - begin), count - 1);
    return {static_cast<std::int32_t>(found), static_cast<std::int32_t>(offset - LineStart(found))};
}

std::string_view LineWithoutTerminator(std::string_view text, std::size_t start,
                                       std::size_t maxLength)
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
