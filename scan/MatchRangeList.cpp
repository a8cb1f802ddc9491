// Match ranges of one file: a token's own ranges and exclude ranges (the
// insertion rule) and the file's merged list (the merge rule with obstruction).
#include "scan/MatchRangeList.h"

#include "documents/Token.h"

#include <algorithm>

namespace orv
{

void CMatchRangeList::Insert(const CMatchRange& range)
{
    // Ranges arrive from left to right, so every entry begins before the new
    // one and the rule comes down to "drop it when an entry reaches its end".
    if (!m_ranges.empty() && range.start > m_maxStart)
    {
        if (m_maxEnd >= range.end)
            return;
        m_ranges.push_back(range);
        m_maxStart = range.start;
        m_maxEnd = range.end;
        return;
    }

    std::size_t i = 0;
    while (i < m_ranges.size() && m_ranges[i].start <= range.end)
    {
        const auto& entry = m_ranges[i];
        if (entry.start < range.start && entry.end >= range.end)
            return;
        if (entry.start == range.start && entry.end > range.end)
            return;
        if (range.start <= entry.start && range.end >= entry.end)
        {
            m_ranges.erase(m_ranges.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    m_ranges.insert(m_ranges.begin() + static_cast<std::ptrdiff_t>(i), range);
    m_maxStart = m_maxEnd = 0;
    for (const auto& entry : m_ranges)
    {
        m_maxStart = std::max(m_maxStart, entry.start);
        m_maxEnd = std::max(m_maxEnd, entry.end);
    }
}

void CMatchRangeList::Clear()
{
    m_ranges.clear();
    m_maxStart = m_maxEnd = 0;
}

bool CExcludeFilter::Excludes(std::uint32_t start, std::uint32_t end)
{
    // The list is ordered by start; keep the furthest end among ranges starting at or before
    // `start`.
    while (m_next < m_ranges.size() && m_ranges[m_next].start <= start)
    {
        m_maxEnd = std::max(m_maxEnd, m_ranges[m_next].end);
        m_any = true;
        ++m_next;
    }
    return m_any && end <= m_maxEnd;
}

bool IsObstructedBy(const CMatchRange& a, const CMatchRange& b)
{
    const CToken& tokenA = **a.token;
    const CToken& tokenB = **b.token;
    if (tokenA.PreventObstruction() || b.start > a.start || a.end > b.end)
        return false;
    if (a.start != b.start || a.end != b.end)
        return true;
    const auto levelA = tokenA.AlertLevel();
    const auto levelB = tokenB.AlertLevel();
    if (levelA == levelB || levelA == alertIgnore)
        return false;
    return levelB == alertIgnore || levelA > levelB;
}

void CFileMatchList::MergeToken(const CMatchRangeList& ranges, const std::shared_ptr<CToken>& token)
{
    // A token's ranges begin further right one after another, so entries that
    // end before a range begins can neither obstruct it nor be obstructed by
    // it, nor stop its walk: the walk may start past them.
    auto from = m_ranges.begin();
    for (auto range : ranges.Ranges())
    {
        range.token = &token;
        Merge(range, from);
    }
}

void CFileMatchList::Merge(const CMatchRange& range, std::pmr::list<CMatchRange>::iterator& from)
{
    while (from != m_ranges.end() && from->end <= range.start)
        ++from;
    auto it = from;
    while (it != m_ranges.end() && it->start <= range.end)
    {
        if (m_obstruction && IsObstructedBy(*it, range))
        {
            const bool atFrom = it == from;
            it = m_ranges.erase(it);
            if (atFrom)
                from = it;
            continue;
        }
        if (m_obstruction && IsObstructedBy(range, *it))
            return;
        ++it;
    }
    const auto inserted = m_ranges.insert(it, range);
    if (it == from)
        from = inserted;
}

} // namespace orv
