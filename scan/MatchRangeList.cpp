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

void CMatchRangeList::Trim(std::size_t count)
{
    if (m_ranges.capacity() > count)
    {
        Clear();
        m_ranges.shrink_to_fit();
    }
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

bool IsObstructedBy(const CMatchRange& a, const CToken& tokenA, const CMatchRange& b,
                    const CToken& tokenB)
{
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

CFileMatchList::CFileMatchList(bool obstructionUsed,
                               std::span<const std::shared_ptr<CToken>> tokens,
                               std::vector<SNode>& nodes)
    : m_nodes(nodes), m_tokens(tokens), m_obstruction(obstructionUsed)
{
    m_nodes.clear();
    m_nodes.push_back({{}, kEnd});
}

bool CFileMatchList::Obstructs(const CMatchRange& b, const CMatchRange& a) const
{
    return m_obstruction && IsObstructedBy(a, *m_tokens[a.token], b, *m_tokens[b.token]);
}

void CFileMatchList::MergeToken(const CMatchRangeList& ranges, std::uint32_t token)
{
    // A token's ranges begin further right one after another, so entries that
    // end before a range begins can neither obstruct it nor be obstructed by
    // it, nor stop its walk: the walk may start past them. Positions are kept
    // as the node before, which erasing and inserting need.
    std::uint32_t beforeFrom = kHead;
    const bool makesResult = MakesResult(token);
    for (auto range : ranges.Ranges())
    {
        range.token = token;
        Merge(range, makesResult, beforeFrom);
    }
}

bool CFileMatchList::MakesResult(std::uint32_t token) const
{
    return m_tokens[token]->AlertLevel() != alertIgnore;
}

void CFileMatchList::Merge(const CMatchRange& range, bool makesResult, std::uint32_t& beforeFrom)
{
    const auto next = [this](std::uint32_t node) { return m_nodes[node].next; };
    while (next(beforeFrom) != kEnd && m_nodes[next(beforeFrom)].range.end <= range.start)
        beforeFrom = next(beforeFrom);
    auto before = beforeFrom;
    while (next(before) != kEnd && m_nodes[next(before)].range.start <= range.end)
    {
        const auto at = next(before);
        if (Obstructs(range, m_nodes[at].range))
        {
            m_nodes[before].next = next(at); // erased; the walk goes on from the same place
            m_resultCount -= MakesResult(m_nodes[at].range.token);
            continue;
        }
        if (Obstructs(m_nodes[at].range, range))
            return;
        before = at;
    }
    // Inserted right after `before`: when that is beforeFrom, the new node
    // becomes the walk's start, as the erased ones' successors did.
    const auto inserted = static_cast<std::uint32_t>(m_nodes.size());
    m_nodes.push_back({range, next(before)});
    m_nodes[before].next = inserted;
    m_resultCount += makesResult;
}

} // namespace orv
