// Match ranges of one file: a token's own ranges and exclude ranges (the
// insertion rule) and the file's merged list (the merge rule with obstruction).
#include "scan/MatchRangeList.h"

#include "documents/Token.h"

#include <algorithm>

namespace orv
{

void CMatchRangeList::InsertAnywhere(const CMatchRange& range)
{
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

bool IsObstructedBy(const CMatchRange& a, const CToken& tokenA, const CMatchRange& b, const CToken& tokenB)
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

CFileMatchList::CFileMatchList(bool obstructionUsed, std::span<const std::shared_ptr<CToken>> tokens, SStorage& storage)
    : m_list(storage.list), m_spare(storage.spare), m_tokens(tokens), m_obstruction(obstructionUsed)
{
    m_list.clear();
    m_spare.clear();
}

bool CFileMatchList::Obstructs(const CMatchRange& b, const CMatchRange& a) const
{
    return m_obstruction && IsObstructedBy(a, *m_tokens[a.token], b, *m_tokens[b.token]);
}

bool CFileMatchList::MakesResult(std::uint32_t token) const
{
    return m_tokens[token]->AlertLevel() != alertIgnore;
}

// A token's merge, which writes the merged list out afresh in one pass: `out`
// up to `settled` lies before the walk's start, then come entries already
// walked, then the old list from `in`.
struct CFileMatchList::SWalk
{
    std::vector<CMatchRange>& out;
    const CMatchRange* in;
    const CMatchRange* const inEnd;
    std::size_t settled = 0;
};

void CFileMatchList::Settle(SWalk& walk, const CMatchRange& range)
{
    auto& out = walk.out;
    for (;;)
    {
        if (walk.settled == out.size())
        {
            const CMatchRange* run = walk.in;
            while (run != walk.inEnd && run->end <= range.start)
                ++run;
            out.insert(out.end(), walk.in, run);
            walk.in = run;
            walk.settled = out.size();
            return;
        }
        if (out[walk.settled].end > range.start)
            return;
        ++walk.settled;
    }
}

std::size_t CFileMatchList::Place(SWalk& walk, const CMatchRange& range)
{
    // The walk looks at the old list's entries where they are and takes
    // them over only once past them, so that most ranges go on the end.
    auto& out = walk.out;
    std::size_t at = walk.settled;
    for (;;)
    {
        const bool taken = at < out.size();
        const CMatchRange* next = taken ? &out[at] : walk.in;
        if (next == walk.inEnd || next->start > range.end)
            return at;
        if (Obstructs(range, *next))
        {
            m_resultCount -= MakesResult(next->token);
            if (taken)
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(at));
            else
                ++walk.in;
            continue; // the walk goes on from the same place
        }
        if (Obstructs(*next, range))
            return kObstructed;
        if (!taken)
            out.push_back(*walk.in++);
        ++at;
    }
}

void CFileMatchList::MergeToken(const CMatchRangeList& ranges, std::uint32_t token)
{
    if (ranges.Empty())
        return;
    const bool makesResult = MakesResult(token);
    if (m_list.size() == m_windowStart)
    {
        // Nothing to meet but each other, and none of a token's ranges holds
        // another (the insertion rule), so none obstructs another: in order.
        m_list.insert(m_list.end(), ranges.Ranges().begin(), ranges.Ranges().end());
        m_resultCount += makesResult ? ranges.Ranges().size() : 0;
        return;
    }
    // Each range's walk starts past the entries in front that end before it
    // begins (they can neither obstruct it nor be obstructed by it), and a
    // token's ranges begin further right one after another, so the walk's
    // start only moves on.
    auto& out = m_spare;
    out.clear();
    out.reserve(m_list.size() - m_windowStart + ranges.Ranges().size());
    SWalk walk{out, m_list.data() + m_windowStart, m_list.data() + m_list.size()};
    for (const auto& range : ranges.Ranges())
    {
        Settle(walk, range);
        const std::size_t at = Place(walk, range);
        if (at == kObstructed)
            continue;
        // When `at` is the walk's start, the new range becomes the next one's
        // start, as an erased entry's successor does.
        if (at == out.size())
            out.push_back(range);
        else
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), range);
        m_resultCount += makesResult;
    }
    out.insert(out.end(), walk.in, walk.inEnd);
    // Swapping keeps the room reserved for every window only when the
    // scratch list has as much.
    if (m_windowStart == 0 && out.capacity() >= m_list.capacity())
    {
        m_list.swap(out);
        return;
    }
    m_list.resize(m_windowStart);
    m_list.insert(m_list.end(), out.begin(), out.end());
}

} // namespace orv
