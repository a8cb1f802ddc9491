// Line starts of a scanned text, for turning byte offsets into line and column.
#include "scan/LineIndex.h"

#include "scan/ByteMask.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orv
{

CLineIndex::CLineIndex(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const auto endsAfter = [&](std::size_t at)
    { m_nextLineStarts.push_back(static_cast<std::uint32_t>(at + 1)); };
    // Every LF ends a line, and every CR that no LF follows; 64 bytes at a
    // time, since lines are short and a search per line costs more than the
    // line. Wider instruction sets gain nothing here: the pass waits for memory.
    std::size_t at = 0;
    for (; at + kByteMaskBlock <= size; at += kByteMaskBlock)
    {
        const std::uint64_t lf = SBytesPortable::Equal(bytes + at, '\n');
        const std::uint64_t cr = SBytesPortable::Equal(bytes + at, '\r');
        if ((lf | cr) == 0)
            continue;
        const std::uint64_t lfNext =
            (lf >> 1) |
            (std::uint64_t(at + kByteMaskBlock < size && bytes[at + kByteMaskBlock] == '\n') << 63);
        for (std::uint64_t ends = lf | (cr & ~lfNext); ends != 0; ends &= ends - 1)
            endsAfter(at + static_cast<std::size_t>(std::countr_zero(ends)));
    }
    for (; at < size; ++at)
        if (bytes[at] == '\n' || (bytes[at] == '\r' && !(at + 1 < size && bytes[at + 1] == '\n')))
            endsAfter(at);
    // The last line may end with the text rather than a line break.
    if (size != 0 && (m_nextLineStarts.empty() || m_nextLineStarts.back() != size))
        m_nextLineStarts.push_back(static_cast<std::uint32_t>(size));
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
    if (m_nextLineStarts.empty())
        return {0, static_cast<std::int32_t>(offset)};
    const auto it = std::upper_bound(m_nextLineStarts.begin(), m_nextLineStarts.end(), offset);
    const auto line = std::min<std::size_t>(static_cast<std::size_t>(it - m_nextLineStarts.begin()),
                                            LineCount() - 1);
    return {static_cast<std::int32_t>(line), static_cast<std::int32_t>(offset - LineStart(line))};
}

CTextPos CLineIndex::PositionAfter(std::uint32_t offset, std::int32_t near) const
{
    const auto line = static_cast<std::size_t>(near);
    if (near < 0 || line >= LineCount() || offset < LineStart(line))
        return PositionOf(offset);
    // Matches come mostly in order, so the line is usually a few after
    // `near`: steps that double find a short range to search.
    const std::size_t count = m_nextLineStarts.size();
    std::size_t low = line + 1; // every line end before `low` is at or before offset
    std::size_t high = low;
    for (std::size_t step = 1; high < count && m_nextLineStarts[high] <= offset; step *= 2)
    {
        low = high + 1;
        high = low + step;
    }
    const auto begin = m_nextLineStarts.begin();
    const auto it =
        std::upper_bound(begin + static_cast<std::ptrdiff_t>(low),
                         begin + static_cast<std::ptrdiff_t>(std::min(high, count)), offset);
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
