// CGrepTextCursor: line and word rules, and the memory of wildcard failures.
#include "expressions/GrepTextCursor.h"

#include "expressions/GrepNodes.h"

#include <algorithm>
#include <cstring>

namespace orv
{

CGrepTextCursor::CGrepTextCursor(const char* buffer, const char* initial, GrepCase textCase)
    : CGrepTextCursor(std::string_view(buffer, std::strlen(buffer)),
                      static_cast<std::size_t>(initial - buffer), textCase)
{
}

CGrepTextCursor::CGrepTextCursor(std::string_view text, std::size_t initialOffset, GrepCase textCase)
    : m_start(text.data()), m_case(textCase)
{
    const std::size_t nul = text.find('\0');
    m_end = m_start + (nul == std::string_view::npos ? text.size() : nul);
    m_current = m_start + std::min(initialOffset, static_cast<std::size_t>(m_end - m_start));
    if (m_current != m_end && *m_current == '\n')
        ++m_current;
}

bool CGrepTextCursor::AtLineStart() const
{
    if (m_current == m_start)
        return true;
    const char previous = m_current[-1];
    return previous == '\r' || (previous == '\n' && m_current - 1 != m_start && m_current[-2] == '\r');
}

bool CGrepTextCursor::AtWordStart() const
{
    if (AtLineStart())
        return true;
    return grepchar::IsWord(Char()) && !grepchar::IsWord(static_cast<unsigned char>(m_current[-1]));
}

bool CGrepTextCursor::AtWordEnd() const
{
    if (AtLineEnd())
        return true;
    if (AtLineStart())
        return false;
    return !grepchar::IsWord(Char()) && grepchar::IsWord(static_cast<unsigned char>(m_current[-1]));
}

// Every position from `first` onward that is not a line feed is reached from
// `first` by Next, and Next sequences merge once they meet; so a position at
// or after a recorded failure that is not a line feed fails with all its
// followers. Line feeds (only reachable in runs of them) are tried for real.
bool CGrepTextCursor::KnownToFail(const CGrepAnyString& wildcard, Position at) const
{
    const std::uint32_t slot = wildcard.Slot();
    if (wildcard.Tree() != m_failureTree || slot >= m_failureFrom.size())
        return false;
    const Position from = m_failureFrom[slot];
    return from != nullptr && at >= from && (at == m_end || *at != '\n');
}

void CGrepTextCursor::RecordFailure(const CGrepAnyString& wildcard, Position first)
{
    const std::uint32_t slot = wildcard.Slot();
    if (slot == CGrepAnyString::kNoSlot)
        return;
    if (wildcard.Tree() != m_failureTree)
    {
        m_failureTree = wildcard.Tree();
        m_failureFrom.clear();
    }
    if (slot >= m_failureFrom.size())
        m_failureFrom.resize(slot + 1, nullptr);
    Position& from = m_failureFrom[slot];
    if (from == nullptr || first < from)
        from = first;
}

} // namespace orv
