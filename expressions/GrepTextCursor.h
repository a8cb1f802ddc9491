// The text that expression nodes match against: a byte buffer with a current
// position, the matcher's line and word rules, and the scratch state of a match.
#pragma once

#include "expressions/GrepCharacters.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orv
{

class CGrepNode;
class CGrepAnyString;

enum class GrepCase : bool
{
    insensitive,
    sensitive,
};

class CGrepTextCursor
{
public:
    using Position = const char*;

    // Over `text`, which ends at its first NUL byte if it holds one (a file read
    // for a scan is cut there), at `initialOffset` or the end if that lies beyond.
    CGrepTextCursor(std::string_view text, std::size_t initialOffset, GrepCase textCase);
    // Over `text` that its caller has already cut at its first NUL, at its
    // start: saves a search through the whole text.
    struct SNulFree
    {
    };
    CGrepTextCursor(std::string_view text, GrepCase textCase, SNulFree);
    CGrepTextCursor(const CGrepTextCursor&) = delete;
    CGrepTextCursor& operator=(const CGrepTextCursor&) = delete;

    [[nodiscard]] Position Text() const { return m_current; }
    [[nodiscard]] std::size_t Offset() const { return static_cast<std::size_t>(m_current - m_start); }
    [[nodiscard]] std::size_t Remaining() const { return static_cast<std::size_t>(m_end - m_current); }
    // Callers guarantee n <= Remaining().
    void Advance(std::size_t n) { m_current += n; }
    [[nodiscard]] unsigned char Char() const { return m_current == m_end ? 0 : static_cast<unsigned char>(*m_current); }
    // One character on, skipping a line feed that lands under the position.
    void Next()
    {
        if (m_current == m_end)
            return;
        ++m_current;
        if (m_current != m_end && *m_current == '\n')
            ++m_current;
    }

    // Inline, as the word edges: the scan's prefilter asks them around the trees it tries.
    [[nodiscard]] bool AtLineStart() const
    {
        if (m_current == m_start)
            return true;
        const char previous = m_current[-1];
        return previous == '\r' || (previous == '\n' && m_current - 1 != m_start && m_current[-2] == '\r');
    }
    [[nodiscard]] bool AtLineEnd() const { return m_current == m_end || *m_current == '\r'; }
    [[nodiscard]] bool AtDocumentStart() const { return m_current == m_start; }
    [[nodiscard]] bool AtDocumentEnd() const { return m_current == m_end; }
    [[nodiscard]] bool AtWordStart() const
    {
        if (AtLineStart())
            return true;
        return grepchar::IsWord(Char()) && !grepchar::IsWord(static_cast<unsigned char>(m_current[-1]));
    }
    [[nodiscard]] bool AtWordEnd() const
    {
        if (AtLineEnd())
            return true;
        if (AtLineStart())
            return false;
        return !grepchar::IsWord(Char()) && grepchar::IsWord(static_cast<unsigned char>(m_current[-1]));
    }
    [[nodiscard]] bool IsCaseSensitive() const { return m_case == GrepCase::sensitive; }

    [[nodiscard]] Position Mark() const { return m_current; }
    void Rewind(Position mark) { m_current = mark; }

private:
    friend class CGrepNode;

    // A `*` that is trying successively longer extensions.
    struct Trial
    {
        const CGrepAnyString* wildcard;
        Position first; // where the first extension ended
        Position current;
    };

    // What is known of the rest of a chain after a wildcard: it fails at every
    // natural position from `natural` on, and at the other positions of
    // [oddFrom, oddTo) (see KnownToFail).
    struct Failures
    {
        Position natural = nullptr;
        Position oddFrom = nullptr;
        Position oddTo = nullptr;
    };

    // Whether the rest of the chain after `wildcard` is already known to fail at `at`.
    [[nodiscard]] bool KnownToFail(const CGrepAnyString& wildcard, Position at) const;
    // Records that the rest of the chain failed at every position reached from `first` by Next.
    void RecordFailure(const CGrepAnyString& wildcard, Position first);
    [[nodiscard]] bool IsNatural(Position at) const;
    void FindLineFeedRun(Position at) const;

    Position m_start;
    Position m_current;
    Position m_end;
    GrepCase m_case;
    std::vector<Trial> m_trials;
    std::uint64_t m_failureTree = 0;
    std::vector<Failures> m_failures;      // per wildcard slot of m_failureTree
    mutable Position m_runStart = nullptr; // the run of line feeds last looked at: [start, end)
    mutable Position m_runEnd = nullptr;
};

} // namespace orv
