// CGrepNode: one node of a compiled expression chain. A node owns its
// successor; matching is anchored at a text cursor.
#pragma once

#include "expressions/GrepTextCursor.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orv
{

// A set of byte values, one bit each.
using GrepByteSet = std::bitset<256>;

// Every kind of node. Analyses of a tree (GrepAnalysis.h) switch over it
// without a default, and the library builds with -Werror=switch, so a new
// kind cannot be left out of one unnoticed.
enum class GrepNodeKind : std::uint8_t
{
    string,           // a literal run
    anyCharacter,     // `?`
    anyString,        // `*`, the only kind that tries several lengths
    letter,           // `^a`
    digit,            // `^d`
    characterOrDigit, // `^x`
    notOf,            // `^-` op
    integer,          // `^n`
    optional,         // `^?` op
    repeat,           // `^*` op, `^+` op
    either,           // `[a|b]`
    oneOf,            // `<abc>`
    between,          // `<x-y>`
    identifier,       // `^i`
    whiteSpace,       // `^w`
    wordBoundary,     // `^[`, `^]`; this and the kinds below consume nothing
    lineStart,        // `^<`
    lineEnd,          // `^>`
    documentStart,    // `^(`
    documentEnd,      // `^)`, the last kind
};
inline constexpr std::size_t kGrepNodeKinds = static_cast<std::size_t>(GrepNodeKind::documentEnd) + 1;

class CGrepNode
{
public:
    virtual ~CGrepNode();
    CGrepNode(const CGrepNode&) = delete;
    CGrepNode& operator=(const CGrepNode&) = delete;

    // Matches this node and the rest of its chain at the cursor. On success the
    // cursor stands after the match; on failure it is where it was. Iterative
    // over the chain: only operands (bounded by the parser's nesting limit) recurse.
    [[nodiscard]] bool Match(CGrepTextCursor& cursor) const;

    // Whether the node always consumes exactly one character.
    [[nodiscard]] virtual bool IsSingleCharacter() const = 0;

    // Appends the description of this node and of the rest of its chain.
    void Describe(std::string& text) const;

    // Adds the bytes that a match of the node's own part that consumes
    // something can start with (a superset will do) and returns whether the
    // own part can match without consuming. See FirstBytes (GrepFirstBytes.h).
    [[nodiscard]] virtual bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const;

    [[nodiscard]] GrepNodeKind Kind() const { return m_kind; }
    [[nodiscard]] const CGrepNode* Successor() const { return m_successor.get(); }
    // Never shared by two nodes of one process, even when one is made at the
    // address of another one that is gone: caches of compiled trees key on it.
    [[nodiscard]] std::uint64_t Serial() const { return m_serial; }
    void SetSuccessor(std::unique_ptr<CGrepNode> successor) { m_successor = std::move(successor); }

protected:
    explicit CGrepNode(GrepNodeKind kind);

    // Matches the node's own part, consuming what it covers. On false the
    // cursor must be where it was.
    [[nodiscard]] virtual bool MatchOwn(CGrepTextCursor& cursor) const = 0;
    virtual void DescribeOwn(std::string& text) const = 0;

private:
    [[nodiscard]] static const CGrepNode* NextTrial(CGrepTextCursor& cursor, std::size_t base);
    [[nodiscard]] static std::uint64_t NextSerial();

    std::unique_ptr<CGrepNode> m_successor;
    const std::uint64_t m_serial;
    const GrepNodeKind m_kind;
};

} // namespace orv
