// What a tree tells about its matches before any text is seen: the bytes and
// literals they begin with, the ways through their front, their whole shape.
// A scan uses it to skip positions where a tree cannot match; every answer
// may be looser than the truth but never tighter.
#pragma once

#include "expressions/GrepNode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orv
{

// The literal that every match must begin with at its start position: a
// literal run reached through positions only, folded to lower case when the
// case is ignored. Empty when there is none.
[[nodiscard]] std::string LiteralPrefix(const CGrepNode& first, GrepCase textCase);

// The bytes that can follow the first byte of a match that starts with a byte
// of the first-byte set: what the first consuming node leaves to the rest of
// the chain. Every byte when that is not bounded. A character matched by Next
// may land past a line feed, so after one a line feed is let through; a
// literal is compared in place and lets none through that it does not hold.
[[nodiscard]] GrepByteSet SecondBytes(const CGrepNode& first, GrepCase textCase);

// The bytes at the first offsets of every match.
struct SGrepLead
{
    std::vector<GrepByteSet> sets; // sets[i]: the byte i after the start
    // Bit i: offset i follows a character matched by Next, which steps over a
    // line feed there and so shifts the rest by one.
    std::uint32_t steps = 0;
};

// The lead over every way through the front of `chain` and, where that was
// followed to its end, of `rest` (what follows the alternative `chain` is a
// branch of, or null): each offset's set is the union of the ways', as far as
// the shortest way goes and at most `limit` offsets.
[[nodiscard]] SGrepLead LeadOf(const CGrepNode& chain, const CGrepNode* rest, GrepCase textCase, std::size_t limit);

// Whether the tree holds a `*`, which keeps state on its cursor: such trees
// need a cursor of their own, the others leave it as they found it.
[[nodiscard]] bool HasWildcard(const CGrepNode& first);

// Whether the chain's first node asks for a word start.
[[nodiscard]] bool StartsAtWordStart(const CGrepNode& first);

// Whole trees simple enough to be matched without the node chain.
enum class GrepShape : std::uint8_t
{
    chain,       // anything else
    literal,     // its literal prefix and nothing more
    wordLiteral, // ^[ literal ^]
    wordInteger, // ^[^n^]
};

// The shape of the tree whose literal prefix is `prefix` (LiteralPrefix).
[[nodiscard]] GrepShape ShapeOf(const CGrepNode& tree, const std::string& prefix);

// The branches of the alternative a tree begins with, and what follows it;
// no branches when the tree does not begin with one.
struct SGrepBranches
{
    std::span<const std::unique_ptr<CGrepNode>> branches;
    const CGrepNode* rest = nullptr;
};
[[nodiscard]] SGrepBranches TopBranches(const CGrepNode& tree);

} // namespace orv
