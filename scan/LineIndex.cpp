// Line starts of a scanned text, for turning byte offsets into line and column.
#include "scan/LineIndex.h"

#include <algorithm>
#include <cstring>

namespace orv
{

CLineIndex::CLineIndex(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // The next LF and the next CR are each looked for again only once passed,
    // so every byte is searched about once whatever the mix of line breaks.
    const auto next = [end](const char* from, char c)
    {
        // An empty view may have no storage: memchr must not see a null pointer.
        const void* found =
            from == end ? nullptr : std::memchr(from, c, static_cast<std::size_t>(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    const char* p = begin;
    const char* lf = next(p, '\n');
    const char* cr = next(p, '\r');
    while (p < end)
    {
        if (lf < p)
            lf = next(p, '\n');
        if (cr < p)
            cr = next(p, '\r');
        const char* lineEnd = end;
        if (cr < lf)
            lineEnd = (cr + 1 < end && cr[1] == '\n') ? cr + 2 : cr + 1;
        else if (lf != end)
            lineEnd = lf + 1;
        m_nextLineStarts.push_back(static_cast<std::uint32_t>(lineEnd - begin));
        p = lineEnd;
    }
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

CTextPos CLineIndex::PositionOf(std::uint32_t offset, std::int32_t near) const
{
    const auto line = static_cast<std::size_t>(near);
    if (near < 0 || line >= LineCount() || offset < LineStart(line))
        return PositionOf(offset);
    if (offset < LineEnd(line) || line + 1 == LineCount())
        return {near, static_cast<std::int32_t>(offset - LineStart(line))};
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
