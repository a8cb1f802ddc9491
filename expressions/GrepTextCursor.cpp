// CGrepTextCursor: line and word rules, and the memory of wildcard failures.
#include "expressions/GrepTextCursor.h"

#include "expressions/GrepNodes.h"

#include <algorithm>

namespace orv
{

CGrepTextCursor::CGrepTextCursor(std::string_view text, std::size_t initialOffset, GrepCase textCase)
    : CGrepTextCursor(text.substr(0, text.find('\0')), textCase, SNulFree{})
{
    m_current = m_start + std::min(initialOffset, static_cast<std::size_t>(m_end - m_start));
    if (m_current != m_end && *m_current == '\n')
        ++m_current;
}

CGrepTextCursor::CGrepTextCursor(std::string_view text, GrepCase textCase, SNulFree)
    : m_start(text.data()), m_current(m_start), m_end(m_start + text.size()), m_case(textCase)
{
    if (m_current != m_end && *m_current == '\n')
        ++m_current;
}

// Next visits every position that is not a line feed; inside a run of line
// feeds it steps by two, so a run has two kinds of positions: the natural
// ones (second, fourth, ... line feed of the run), where Next lands coming
// from before the run, and the others, only reachable from inside the run.
// So from a natural position Next visits exactly the natural positions after
// it; from another one, the others up to the end of its run, then the natural
// positions after that run. Failures are recorded in those terms, which lets
// a wildcard skip every extension already known to fail and keeps nested
// wildcards from trying the same positions again and again.
bool CGrepTextCursor::KnownToFail(const CGrepAnyString& wildcard, Position at) const
{
    const std::uint32_t slot = wildcard.Slot();
    if (wildcard.Tree() != m_failureTree || slot >= m_failures.size())
        return false;
    const Failures& failures = m_failures[slot];
    if (IsNatural(at))
        return failures.natural != nullptr && at >= failures.natural;
    return failures.oddFrom != nullptr && at >= failures.oddFrom && at < failures.oddTo;
}

void CGrepTextCursor::RecordFailure(const CGrepAnyString& wildcard, Position first)
{
    const std::uint32_t slot = wildcard.Slot();
    if (slot == CGrepAnyString::kNoSlot)
        return;
    if (wildcard.Tree() != m_failureTree)
    {
        m_failureTree = wildcard.Tree();
        m_failures.clear();
    }
    if (slot >= m_failures.size())
        m_failures.resize(slot + 1);
    Failures& failures = m_failures[slot];
    Position naturalFrom = first;
    if (!IsNatural(first))
    {
        FindLineFeedRun(first);
        naturalFrom = m_runEnd;
        if (failures.oddFrom == nullptr || failures.oddTo != m_runEnd || first < failures.oddFrom)
        {
            failures.oddFrom = first;
            failures.oddTo = m_runEnd;
        }
    }
    if (failures.natural == nullptr || naturalFrom < failures.natural)
        failures.natural = naturalFrom;
}

bool CGrepTextCursor::IsNatural(Position at) const
{
    if (at == m_end || *at != '\n')
        return true;
    FindLineFeedRun(at);
    return ((at - m_runStart) & 1) == 1;
}

// Finds the run of line feeds around `at` (a line feed); remembers the last
// one so walking through a long run costs its length once.
void CGrepTextCursor::FindLineFeedRun(Position at) const
{
    if (m_runStart != nullptr && at >= m_runStart && at < m_runEnd)
        return;
    m_runStart = at;
    while (m_runStart != m_start && m_runStart[-1] == '\n')
        --m_runStart;
    m_runEnd = at;
    while (m_runEnd != m_end && *m_runEnd == '\n')
        ++m_runEnd;
}

} // namespace orv
