// Tree analysis. Every question about a node goes through RoleOf, the one
// switch over the node kinds, so a new kind must say how it is seen here.
#include "expressions/GrepAnalysis.h"

#include "expressions/GrepFirstBytes.h"
#include "expressions/GrepNodes.h"

#include <algorithm>

namespace orv
{
namespace
{

enum class Role : std::uint8_t
{
    literal,      // a literal run: its bytes are known one by one
    position,     // consumes nothing
    alternatives, // one of several chains
    optional,     // its operand or nothing
    operand,      // consumes by an operand chain, as its first bytes say
    wildcard,     // `*`
    consumer,     // consumes as its first bytes and single-character flag say
};

Role RoleOf(const CGrepNode& node)
{
    switch (node.Kind())
    {
    case GrepNodeKind::string:
        return Role::literal;
    case GrepNodeKind::wordBoundary:
    case GrepNodeKind::lineStart:
    case GrepNodeKind::lineEnd:
    case GrepNodeKind::documentStart:
    case GrepNodeKind::documentEnd:
        return Role::position;
    case GrepNodeKind::either:
        return Role::alternatives;
    case GrepNodeKind::optional:
        return Role::optional;
    case GrepNodeKind::notOf:
    case GrepNodeKind::repeat:
        return Role::operand;
    case GrepNodeKind::anyString:
        return Role::wildcard;
    case GrepNodeKind::anyCharacter:
    case GrepNodeKind::letter:
    case GrepNodeKind::digit:
    case GrepNodeKind::characterOrDigit:
    case GrepNodeKind::integer:
    case GrepNodeKind::oneOf:
    case GrepNodeKind::between:
    case GrepNodeKind::identifier:
    case GrepNodeKind::whiteSpace:
        return Role::consumer;
    }
    return Role::consumer; // not reached: the switch names every kind
}

const std::string& LiteralText(const CGrepNode& node)
{
    return static_cast<const CGrepString&>(node).Text();
}

const std::vector<std::unique_ptr<CGrepNode>>& AlternativesOf(const CGrepNode& node)
{
    return static_cast<const CGrepEither&>(node).Alternatives();
}

const CGrepNode& OperandOf(const CGrepNode& node)
{
    return static_cast<const CGrepOperatorNode&>(node).Operand();
}

bool IsWordEdge(const CGrepNode* node, GrepWordEdge edge)
{
    return node != nullptr && node->Kind() == GrepNodeKind::wordBoundary &&
           static_cast<const CGrepWordBoundary&>(*node).IsStart() == (edge == GrepWordEdge::start);
}

// The first node of the chain that consumes something, or null.
const CGrepNode* SkipPositions(const CGrepNode* node)
{
    while (node != nullptr && RoleOf(*node) == Role::position)
        node = node->Successor();
    return node;
}

// The bytes a literal's character matches.
GrepByteSet LiteralBytes(unsigned char c, GrepCase textCase)
{
    GrepByteSet bytes;
    bytes.set(c);
    if (textCase == GrepCase::insensitive && grepchar::IsLetter(c))
        bytes.set(c ^ 0x20);
    return bytes;
}

// One way through the front of a chain, as far as its nodes have known lengths.
struct SWay
{
    SGrepLead lead;
    bool open = true; // the chain was followed to its end: what follows may be added
};

// More ways than this through alternatives and optional parts are cut short.
constexpr std::size_t kMaxWays = 16;

void ExtendWays(const CGrepNode* node, GrepCase textCase, std::vector<SWay>& ways, std::size_t limit);

// Forks every open way into one per chain of `chains`, and one that skips
// them all when `skippable`.
void ForkWays(std::span<const CGrepNode* const> chains, bool skippable, GrepCase textCase, std::vector<SWay>& ways,
              std::size_t limit)
{
    std::vector<SWay> forked;
    for (const SWay& way : ways)
    {
        if (!way.open || skippable)
            forked.push_back(way);
        if (!way.open)
            continue;
        for (const CGrepNode* chain : chains)
        {
            std::vector<SWay> branch{way};
            ExtendWays(chain, textCase, branch, limit);
            forked.insert(forked.end(), branch.begin(), branch.end());
        }
    }
    ways = std::move(forked);
}

void AppendLiteral(const std::string& text, GrepCase textCase, std::vector<SWay>& ways, std::size_t limit)
{
    for (SWay& way : ways)
    {
        if (!way.open)
            continue;
        for (const char c : text)
        {
            if (way.lead.sets.size() >= limit)
                break;
            way.lead.sets.push_back(LiteralBytes(static_cast<unsigned char>(c), textCase));
        }
        way.open = way.lead.sets.size() < limit;
    }
}

// A node known only by its first bytes: a single character adds its set and
// keeps the way open; anything else adds its set when it cannot match empty
// and ends the way, its length unknown.
void AppendNode(const CGrepNode& node, GrepCase textCase, std::vector<SWay>& ways, std::size_t limit)
{
    GrepByteSet bytes;
    const bool mayBeEmpty = node.AddFirstBytes(bytes, textCase);
    for (SWay& way : ways)
    {
        if (!way.open)
            continue;
        auto& sets = way.lead.sets;
        if (sets.size() < limit && (node.IsSingleCharacter() || !mayBeEmpty))
            sets.push_back(bytes);
        if (node.IsSingleCharacter())
            way.lead.steps |= std::uint32_t{1} << sets.size();
        way.open = node.IsSingleCharacter() && sets.size() < limit;
    }
}

// Follows one node on every open way; alternatives and optional parts fork them.
void ExtendWaysByNode(const CGrepNode& node, GrepCase textCase, std::vector<SWay>& ways, std::size_t limit)
{
    switch (RoleOf(node))
    {
    case Role::position:
        return;
    case Role::alternatives:
    {
        std::vector<const CGrepNode*> chains;
        for (const auto& alternative : AlternativesOf(node))
            chains.push_back(alternative.get());
        ForkWays(chains, false, textCase, ways, limit);
        return;
    }
    case Role::optional:
    {
        const CGrepNode* const operand = &OperandOf(node);
        ForkWays(std::span(&operand, 1), true, textCase, ways, limit);
        return;
    }
    case Role::literal:
        AppendLiteral(LiteralText(node), textCase, ways, limit);
        return;
    case Role::operand:
    case Role::wildcard:
    case Role::consumer:
        AppendNode(node, textCase, ways, limit);
        return;
    }
}

// Follows the chain from `node` on every open way of `ways`. When there are
// too many ways, all of them end where the shortest one does.
void ExtendWays(const CGrepNode* node, GrepCase textCase, std::vector<SWay>& ways, std::size_t limit)
{
    for (; node != nullptr; node = node->Successor())
    {
        if (std::none_of(ways.begin(), ways.end(), [](const SWay& way) { return way.open; }))
            return;
        ExtendWaysByNode(*node, textCase, ways, limit);
        if (ways.size() > kMaxWays)
        {
            std::size_t shortest = limit;
            for (const SWay& way : ways)
                shortest = std::min(shortest, way.lead.sets.size());
            for (SWay& way : ways)
            {
                way.lead.sets.resize(shortest);
                way.open = false;
            }
        }
    }
}

} // namespace

std::string LiteralPrefix(const CGrepNode& first, GrepCase textCase)
{
    const CGrepNode* node = SkipPositions(&first);
    if (node == nullptr || RoleOf(*node) != Role::literal)
        return {};
    std::string prefix = LiteralText(*node);
    if (textCase == GrepCase::insensitive)
        for (char& c : prefix)
            c = static_cast<char>(grepchar::FoldCase(static_cast<unsigned char>(c)));
    return prefix;
}

GrepByteSet SecondBytes(const CGrepNode& first, GrepCase textCase)
{
    GrepByteSet any;
    any.set();
    const CGrepNode* node = SkipPositions(&first);
    if (node == nullptr)
        return any;
    const Role role = RoleOf(*node);
    if (role == Role::alternatives)
    {
        // What the alternative that matched leaves; each alternative's own
        // chain ends where the alternatives do, which gives every byte.
        GrepByteSet bytes;
        for (const auto& alternative : AlternativesOf(*node))
            bytes |= SecondBytes(*alternative, textCase);
        return bytes;
    }
    if (role == Role::literal && LiteralText(*node).size() >= 2)
        return LiteralBytes(static_cast<unsigned char>(LiteralText(*node)[1]), textCase);
    if (!node->IsSingleCharacter())
        return any;
    // The rest of the chain must consume the second byte, unless it may
    // match empty, which lets a one-byte match through.
    GrepByteSet bytes;
    if (node->Successor() == nullptr || AddChainFirstBytes(*node->Successor(), bytes, textCase))
        return any;
    if (role != Role::literal)
        bytes.set('\n');
    return bytes;
}

SGrepLead LeadOf(const CGrepNode& chain, const CGrepNode* rest, GrepCase textCase, std::size_t limit)
{
    std::vector<SWay> ways(1);
    ExtendWays(&chain, textCase, ways, limit);
    ExtendWays(rest, textCase, ways, limit);
    SGrepLead lead;
    if (ways.empty())
        return lead;
    std::size_t shortest = limit;
    for (const SWay& way : ways)
        shortest = std::min(shortest, way.lead.sets.size());
    lead.sets.resize(shortest);
    for (const SWay& way : ways)
    {
        for (std::size_t i = 0; i < shortest; ++i)
            lead.sets[i] |= way.lead.sets[i];
        lead.steps |= way.lead.steps;
    }
    return lead;
}

bool HasWildcard(const CGrepNode& first)
{
    for (const CGrepNode* node = &first; node != nullptr; node = node->Successor())
    {
        switch (RoleOf(*node))
        {
        case Role::wildcard:
            return true;
        case Role::optional:
        case Role::operand:
            if (HasWildcard(OperandOf(*node)))
                return true;
            break;
        case Role::alternatives:
            for (const auto& alternative : AlternativesOf(*node))
                if (HasWildcard(*alternative))
                    return true;
            break;
        case Role::literal:
        case Role::position:
        case Role::consumer:
            break;
        }
    }
    return false;
}

bool StartsAtWordStart(const CGrepNode& first)
{
    return IsWordEdge(&first, GrepWordEdge::start);
}

GrepShape ShapeOf(const CGrepNode& tree, const std::string& prefix)
{
    const CGrepNode* second = tree.Successor();
    if (IsWordEdge(&tree, GrepWordEdge::start) && second != nullptr && second->Kind() == GrepNodeKind::integer &&
        IsWordEdge(second->Successor(), GrepWordEdge::end) && second->Successor()->Successor() == nullptr)
        return GrepShape::wordInteger;
    if (prefix.empty())
        return GrepShape::chain;
    if (RoleOf(tree) == Role::literal && second == nullptr)
        return GrepShape::literal;
    if (IsWordEdge(&tree, GrepWordEdge::start) && second != nullptr && RoleOf(*second) == Role::literal &&
        IsWordEdge(second->Successor(), GrepWordEdge::end) && second->Successor()->Successor() == nullptr)
        return GrepShape::wordLiteral;
    return GrepShape::chain;
}

SGrepBranches TopBranches(const CGrepNode& tree)
{
    if (RoleOf(tree) != Role::alternatives)
        return {};
    return {AlternativesOf(tree), tree.Successor()};
}

} // namespace orv
