// The prefilter: one pass per 64 trees that tries a tree only where the bytes
// around the position allow it and its literal prefix is present.
#include "scan/TreePrefilter.h"

#include "expressions/GrepAnalysis.h"
#include "expressions/GrepFirstBytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orv
{
namespace
{

bool LiteralAt(const char* at, std::size_t remaining, const std::string& prefix, GrepCase textCase)
{
    if (remaining < prefix.size())
        return false;
    if (textCase == GrepCase::sensitive)
        return std::memcmp(at, prefix.data(), prefix.size()) == 0;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (grepchar::FoldCase(static_cast<unsigned char>(at[i])) != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

} // namespace

CTreePrefilter::CTreePrefilter(std::span<const SPrefilterTree> trees, FilterLevel level)
{
    // Trees that may start with a line feed need the walk through runs of
    // line feeds; the others are grouped apart, so their groups can use the
    // candidate filter.
    std::vector<SGroup> filtered;
    std::vector<SGroup> walked;
    m_trees.reserve(trees.size());
    for (std::size_t i = 0; i < trees.size(); ++i)
    {
        const auto& tree = trees[i];
        m_trees.push_back({tree.tree, tree.textCase, GrepShape::chain, {}});
        // Null trees (most exclude expressions) take no place in a group, so
        // a token list of up to 64 expressions costs one pass.
        if (tree.tree == nullptr)
            continue;
        STree& prepared = m_trees.back();
        prepared.prefix = LiteralPrefix(*tree.tree, tree.textCase);
        prepared.wordStart = StartsAtWordStart(*tree.tree);
        prepared.wildcard = HasWildcard(*tree.tree);
        prepared.shape = ShapeOf(*tree.tree, prepared.prefix);
        PrepareHead(prepared);
        // A large alternative at the top lets nearly every byte through as a
        // whole; each branch is filtered on its own instead. The tree is
        // tried where any branch may match: the first branch that matches
        // decides, and one the filter rules out cannot match. Only where no
        // branch may match empty, which would leave the start to what follows.
        std::vector<SPart> parts;
        const SGrepBranches top = TopBranches(*tree.tree);
        if (top.branches.size() <= kMaxBranches)
            for (const auto& branch : top.branches)
            {
                GrepByteSet unused;
                if (AddChainFirstBytes(*branch, unused, tree.textCase))
                {
                    parts.clear();
                    break;
                }
                parts.push_back(PartOf(*branch, tree.textCase, top.rest));
            }
        if (parts.empty())
            parts.push_back(PartOf(*tree.tree, tree.textCase, nullptr));
        const bool lineFeedFirst =
            std::any_of(parts.begin(), parts.end(), [](const SPart& part) { return part.sets.bytes[0].test('\n'); });
        AddToGroup(lineFeedFirst ? walked : filtered, i, parts);
    }
    for (SGroup& group : filtered)
        group.candidates = std::make_unique<CCandidateFilter>(group.sets, level);
    m_groups = std::move(filtered);
    for (SGroup& group : walked)
        m_groups.push_back(std::move(group));
    for (SGroup& group : m_groups)
    {
        const Mask members = group.members.size() == kGroup ? ~Mask{0} : (Mask{1} << group.members.size()) - 1;
        for (unsigned c = 0; c < 256; ++c)
        {
            group.stop[c] = group.trees[c] != 0;
            group.after[c] = grepchar::IsWord(static_cast<unsigned char>(c)) ? group.afterWord : members;
            for (std::size_t at = 0; at < kLead - 2; ++at)
                group.lead[at][c] |= group.leadAny[at];
        }
        group.stop['\n'] = true;
    }
}

CTreePrefilter::SPart CTreePrefilter::PartOf(const CGrepNode& chain, GrepCase textCase, const CGrepNode* rest)
{
    SPart part;
    SGrepLead chainLead = LeadOf(chain, rest, textCase, kLead);
    part.lead = std::move(chainLead.sets);
    part.steps = chainLead.steps;
    auto& bytes = part.sets.bytes;
    bytes[0] = FirstBytes(chain, textCase);
    bytes[1] = SecondBytes(chain, textCase);
    for (std::size_t at = 1; at < kFilterBytes; ++at)
    {
        GrepByteSet lead;
        if (at < part.lead.size())
            lead = part.lead[at];
        else
            lead.set();
        if ((part.steps >> at & 1) != 0)
            lead.set('\n');
        bytes[at] = at == 1 ? bytes[1] & lead : lead;
    }
    part.sets.wordStart = StartsAtWordStart(chain);
    return part;
}

void CTreePrefilter::AddToGroup(std::vector<SGroup>& groups, std::size_t index, std::span<const SPart> parts)
{
    if (groups.empty() || groups.back().members.size() + parts.size() > kGroup)
        groups.emplace_back();
    SGroup& group = groups.back();
    const std::size_t first = group.members.size();
    static_assert(kMaxBranches < kGroup);
    const Mask siblings = ((Mask{1} << parts.size()) - 1) << first;
    for (std::size_t p = 0; p < parts.size(); ++p)
    {
        const Mask bit = Mask{1} << (first + p);
        const SFilterTree& sets = parts[p].sets;
        const auto& lead = parts[p].lead;
        group.members.push_back(index);
        group.siblings.push_back(siblings);
        group.sets.push_back(sets);
        ForEachByteIn(sets.bytes[0], [&](unsigned c) { group.trees[c] |= bit; });
        ForEachByteIn(sets.bytes[1], [&](unsigned c) { group.second[c] |= bit; });
        if (!sets.wordStart)
            group.afterWord |= bit;
        for (std::size_t at = 2; at < kLead; ++at)
            if (at >= lead.size() || lead[at].all())
                group.leadAny[at - 2] |= bit;
            else
                ForEachByteIn(lead[at], [&](unsigned c) { group.lead[at - 2][c] |= bit; });
        for (std::size_t at = 1; at < kLead; ++at)
            if ((parts[p].steps >> at & 1) != 0)
                group.steps[at] |= bit;
    }
}

CTreePrefilter::Mask CTreePrefilter::LeadFits(const SGroup& group, const unsigned char* bytes, std::size_t size,
                                              std::size_t position, Mask mask)
{
    // Without a branch per byte: the trees that stay are mostly the ones to try.
    // A tree that steps over a line feed sees the rest one byte later; the
    // lead tables no longer apply to it.
    const unsigned char* at = bytes + position;
    const std::size_t window = std::min(size - position, kLead);
    const auto lineFeed = [at](std::size_t i) { return Mask{0} - Mask{at[i] == '\n'}; };
    Mask shifted = window > 1 ? group.steps[1] & lineFeed(1) : 0;
    for (std::size_t i = 2; i < window; ++i)
    {
        shifted |= group.steps[i] & lineFeed(i);
        mask &= group.lead[i - 2][at[i]] | shifted;
    }
    return mask;
}

void CTreePrefilter::PrepareHead(STree& tree)
{
    const std::size_t size = std::min<std::size_t>(tree.prefix.size(), sizeof(std::uint64_t));
    unsigned char head[8] = {};
    unsigned char mask[8] = {};
    unsigned char fold[8] = {};
    for (std::size_t i = 0; i < size; ++i)
    {
        head[i] = static_cast<unsigned char>(tree.prefix[i]);
        mask[i] = 0xFF;
        // Setting 0x20 turns exactly A-Z into a-z among the bytes that can then equal a-z.
        if (tree.textCase == GrepCase::insensitive && head[i] >= 'a' && head[i] <= 'z')
            fold[i] = 0x20;
    }
    std::memcpy(&tree.head, head, sizeof head);
    std::memcpy(&tree.headMask, mask, sizeof mask);
    std::memcpy(&tree.fold, fold, sizeof fold);
}

bool CTreePrefilter::PrefixAt(const STree& tree, const char* at, std::size_t remaining)
{
    if (remaining < sizeof(std::uint64_t))
        return LiteralAt(at, remaining, tree.prefix, tree.textCase);
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    if (((word | tree.fold) & tree.headMask) != tree.head)
        return false;
    return tree.prefix.size() <= sizeof word || LiteralAt(at, remaining, tree.prefix, tree.textCase);
}

bool CTreePrefilter::FindAll(std::string_view text, std::vector<std::vector<SMatchSpan>>& matches,
                             const std::atomic<std::uint32_t>* cancel, STextPart part,
                             std::span<const std::uint8_t> active, std::uint64_t* tried) const
{
    const auto searched = [&](std::size_t i) {
        return m_trees[i].tree != nullptr && (active.empty() || active[i] != 0);
    };
    std::vector<Mask> enabled(m_groups.size(), ~Mask{0});
    if (!active.empty())
        for (std::size_t g = 0; g < m_groups.size(); ++g)
        {
            enabled[g] = 0;
            for (std::size_t bit = 0; bit < m_groups[g].members.size(); ++bit)
                if (searched(m_groups[g].members[bit]))
                    enabled[g] |= Mask{1} << bit;
        }
    // The candidate filter's blocks of each group; one per thread, kept for the next text.
    thread_local std::vector<std::uint64_t> blocks;
    // The matcher's cursor ends the text at its first NUL; the first group's
    // filter looks for it on the way. A part is of a text without one.
    const SGroup* first =
        !part.Whole() || m_groups.empty() || !m_groups[0].candidates || enabled[0] == 0 ? nullptr : &m_groups[0];
    std::size_t filled = 0;
    if (part.Whole())
        text = text.substr(0, FirstNul(text, first, blocks, filled));
    part.to = std::min(part.to, text.size());
    matches.resize(m_trees.size());
    for (auto& list : matches)
        list.clear();

    // One cursor per case for the trees without `*`, one of their own for the others.
    std::vector<std::unique_ptr<CGrepTextCursor>> cursors(m_trees.size());
    std::unique_ptr<CGrepTextCursor> shared[2];
    const auto cursorFor = [&](GrepCase textCase) {
        return std::make_unique<CGrepTextCursor>(text, textCase, CGrepTextCursor::SNulFree{});
    };
    for (std::size_t i = 0; i < m_trees.size(); ++i)
    {
        const auto& tree = m_trees[i];
        if (!searched(i))
            continue;
        if (tree.wildcard)
        {
            cursors[i] = cursorFor(tree.textCase);
            continue;
        }
        auto& cursor = shared[static_cast<int>(tree.textCase)];
        if (!cursor)
            cursor = cursorFor(tree.textCase);
    }
    std::vector<CGrepTextCursor*> byTree(m_trees.size(), nullptr);
    for (std::size_t i = 0; i < m_trees.size(); ++i)
        if (searched(i))
            byTree[i] = cursors[i] ? cursors[i].get() : shared[static_cast<int>(m_trees[i].textCase)].get();

    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // The part's blocks: block k holds positions 1 + 64 k to 64 + 64 k.
    const std::size_t count = BlockCount(text.size());
    const std::size_t firstBlock = part.from == 0 ? 0 : (part.from - 1) / 64;
    const std::size_t endBlock = part.to == text.size() ? count : (part.to - 1) / 64;
    blocks.resize(std::max(blocks.size(), count));
    for (std::size_t g = 0; g < m_groups.size(); ++g)
    {
        const SGroup& group = m_groups[g];
        if (enabled[g] == 0)
            continue;
        if (group.candidates && &group != first && endBlock > firstBlock)
            filled = group.candidates->Blocks(bytes + 1 + 64 * firstBlock, endBlock - firstBlock, blocks.data());
        // The first group's blocks run on up to the NUL, further than the cut text's.
        const std::size_t used = group.candidates ? std::min(filled, endBlock - std::min(firstBlock, endBlock)) : 0;
        if (!FindGroup(group, enabled[g], text, std::span(blocks.data(), used), firstBlock, part, byTree, matches,
                       cancel, tried))
            return false;
    }
    return true;
}

std::size_t CTreePrefilter::SplitPoint(std::string_view text)
{
    const std::size_t count = BlockCount(text.size());
    if (count < 4)
        return 0;
    for (std::size_t block = count / 2; block < count; ++block)
        if (const std::size_t point = 1 + 64 * block; text[point - 1] != '\n')
            return point;
    return 0;
}

std::size_t CTreePrefilter::BlockCount(std::size_t size)
{
    // The filter's blocks start at 1 (it reads a byte before them) and read
    // kFilterBytes - 1 bytes past their end.
    return size >= 64 + kFilterBytes ? (size - 64 - kFilterBytes) / 64 + 1 : 0;
}

std::size_t CTreePrefilter::FirstNul(std::string_view text, const SGroup* group, std::vector<std::uint64_t>& blocks,
                                     std::size_t& filled)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t count = BlockCount(text.size());
    blocks.resize(std::max(blocks.size(), count));
    filled = 0;
    // An empty view may have no storage, and memchr must not see a null
    // pointer even for 0 bytes.
    std::size_t from = 0;
    if (group != nullptr && count > 0 && bytes[0] != 0)
    {
        filled = group->candidates->Blocks(bytes + 1, count, blocks.data());
        from = 1 + 64 * filled;
    }
    if (from >= text.size())
        return text.size();
    const void* nul = std::memchr(bytes + from, 0, text.size() - from);
    return nul == nullptr ? text.size() : static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - bytes);
}

bool CTreePrefilter::MatchAt(const STree& tree, CGrepTextCursor& cursor, std::string_view text, std::size_t position,
                             std::size_t& end) const
{
    if (!tree.prefix.empty() && !PrefixAt(tree, text.data() + position, text.size() - position))
        return false;
    cursor.Rewind(text.data() + position);
    if (tree.wordStart && !cursor.AtWordStart())
        return false;
    switch (tree.shape)
    {
    case GrepShape::literal:
        end = position + tree.prefix.size();
        return true;
    case GrepShape::wordLiteral:
        end = position + tree.prefix.size();
        cursor.Rewind(text.data() + end);
        return cursor.AtWordEnd();
    case GrepShape::wordInteger:
        // As the integer node steps: by Next, over a line feed under a digit's successor.
        if (!grepchar::IsDigit(cursor.Char()))
            return false;
        do
            cursor.Next();
        while (!cursor.AtDocumentEnd() && grepchar::IsDigit(cursor.Char()));
        end = cursor.Offset();
        return cursor.AtWordEnd();
    case GrepShape::chain:
        break;
    }
    if (!tree.tree->Match(cursor) || cursor.Offset() <= position)
        return false;
    end = cursor.Offset();
    return true;
}

// One group's search of one text: what its two passes share.
struct CTreePrefilter::SGroupSearch
{
    // Candidates are checked this many at a time.
    static constexpr std::size_t kBatch = 1024;
    struct SBatch
    {
        std::array<std::size_t, kBatch> positions;
        std::array<Mask, kBatch> fits;
    };

    const CTreePrefilter& prefilter;
    const SGroup& group;
    Mask enabled;
    std::string_view text;
    std::span<CGrepTextCursor* const> cursors;
    std::vector<std::vector<SMatchSpan>>& matches;
    const std::atomic<std::uint32_t>* cancel;
    std::uint64_t* tried; // null unless counted
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t size = text.size();

    // The trees that may match at `position`, by its byte and the ones around it.
    [[nodiscard]] Mask TreesAt(std::size_t position) const
    {
        Mask mask = group.trees[bytes[position]] & enabled;
        if (position + 1 < size)
            mask &= group.second[bytes[position + 1]];
        if (position > 0)
            mask &= group.after[bytes[position - 1]];
        return mask != 0 ? LeadFits(group, bytes, size, position, mask) : mask;
    }

    void TryAt(std::size_t position, Mask mask) const
    {
        while (mask != 0)
        {
            const auto bit = static_cast<std::size_t>(std::countr_zero(mask));
            const std::size_t index = group.members[bit];
            mask &= ~group.siblings[bit]; // the tree is tried once, whichever branches fit
            if (tried != nullptr)
                ++*tried;
            std::size_t end = 0;
            if (prefilter.MatchAt(prefilter.m_trees[index], *cursors[index], text, position, end))
                matches[index].push_back({static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(end)});
        }
    }

    // A tree may take long at one position (a `*` runs to the end of the
    // text), so cancellation is looked at before every position that is tried.
    [[nodiscard]] bool Cancelled() const { return cancel != nullptr && cancel->load(std::memory_order_relaxed) != 0; }

    // Tries the trees that fit at `position`; false once cancelled.
    [[nodiscard]] bool TryIfFits(std::size_t position) const
    {
        const Mask mask = TreesAt(position);
        if (mask == 0)
            return true;
        if (Cancelled())
            return false;
        TryAt(position, mask);
        return true;
    }

    // The next batch of the blocks' candidates from `block` on, checked
    // without a branch per position: by the tables of the bytes around each,
    // then by the lead tables, so that only the positions to try take a
    // branch. Returns how many are left in `batch`.
    std::size_t NextBatch(std::span<const std::uint64_t> blocks, std::size_t firstBlock, std::size_t& block,
                          SBatch& batch) const
    {
        std::size_t left = 0;
        for (; block < blocks.size() && left <= kBatch - 64; ++block)
        {
            const std::size_t base = 1 + 64 * (firstBlock + block);
            for (Mask found = blocks[block]; found != 0; found &= found - 1)
            {
                // Inside a block a position has a byte before it and bytes after it.
                const std::size_t position = base + static_cast<std::size_t>(std::countr_zero(found));
                const Mask mask = group.trees[bytes[position]] & enabled & group.second[bytes[position + 1]] &
                                  group.after[bytes[position - 1]];
                batch.positions[left] = position;
                batch.fits[left] = mask;
                left += mask != 0 ? 1 : 0;
            }
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < left; ++i)
        {
            const Mask mask = LeadFits(group, bytes, size, batch.positions[i], batch.fits[i]);
            batch.positions[kept] = batch.positions[i];
            batch.fits[kept] = mask;
            kept += mask != 0 ? 1 : 0;
        }
        return kept;
    }

    // With the candidate filter: no tree starts with a line feed, so every
    // position to try is one the reference loop visits. The filter reads a
    // byte before its block.
    [[nodiscard]] bool Filtered(std::span<const std::uint64_t> blocks, std::size_t firstBlock, STextPart part) const
    {
        if (part.from == 0 && size > 0 && !TryIfFits(0))
            return false;
        SBatch batch;
        std::size_t block = 0;
        while (block < blocks.size())
        {
            const std::size_t kept = NextBatch(blocks, firstBlock, block, batch);
            for (std::size_t i = 0; i < kept; ++i)
            {
                if (Cancelled())
                    return false;
                TryAt(batch.positions[i], batch.fits[i]);
            }
        }
        // The positions after the last whole block, in the part that ends the text.
        if (part.to == size)
            for (std::size_t position = 1 + 64 * (firstBlock + blocks.size()); position < size; ++position)
                if (!TryIfFits(position))
                    return false;
        return !Cancelled();
    }

    // Without it: position by position, as the reference loop visits them.
    // A part never ends inside a run of line feeds, so the runs it holds are whole.
    [[nodiscard]] bool Walked(STextPart part) const
    {
        std::size_t position = part.from;
        while (position < part.to)
        {
            while (position < part.to && !group.stop[bytes[position]])
                ++position;
            if (position >= part.to)
                break;
            if (bytes[position] == '\n')
            {
                // The cursor visits the second, fourth, ... line feed of a run.
                std::size_t runEnd = position;
                while (runEnd < size && bytes[runEnd] == '\n')
                    ++runEnd;
                if (group.trees['\n'] != 0)
                    for (std::size_t at = position + 1; at < runEnd; at += 2)
                    {
                        if (Cancelled())
                            return false;
                        TryAt(at, TreesAt(at));
                    }
                position = runEnd;
                continue;
            }
            if (Cancelled())
                return false;
            TryAt(position, TreesAt(position));
            ++position;
        }
        return !Cancelled();
    }
};

bool CTreePrefilter::FindGroup(const SGroup& group, Mask enabled, std::string_view text,
                               std::span<const std::uint64_t> blocks, std::size_t firstBlock, STextPart part,
                               std::span<CGrepTextCursor* const> cursors, std::vector<std::vector<SMatchSpan>>& matches,
                               const std::atomic<std::uint32_t>* cancel, std::uint64_t* tried) const
{
    const SGroupSearch search{*this, group, enabled, text, cursors, matches, cancel, tried};
    return group.candidates ? search.Filtered(blocks, firstBlock, part) : search.Walked(part);
}

} // namespace orv
