// Finding every match of many expression trees in one text with a first-byte
// prefilter that gives exactly the reference loop's results (ForEachMatch).
#pragma once

#include "expressions/GrepAnalysis.h"
#include "expressions/GrepNode.h"
#include "scan/CandidateFilter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

// A match as the scan records it: offsets into the text, end exclusive.
struct SMatchSpan
{
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    friend bool operator==(const SMatchSpan&, const SMatchSpan&) = default;
};

struct SPrefilterTree
{
    const CGrepNode* tree = nullptr; // null takes no part and finds nothing
    GrepCase textCase = GrepCase::sensitive;
};

// The start positions [from, to) of a text that a search tries. Searching a
// text whole gives what searching its parts one after another gives, for
// parts cut at SplitPoint.
struct STextPart
{
    std::size_t from = 0;
    std::size_t to = std::string_view::npos;

    [[nodiscard]] bool Whole() const { return from == 0 && to == std::string_view::npos; }
};

// Trees prepared for one pass per 64: the candidate filter and the exact
// byte tables that say where each tree may start, and for each tree the
// literal every match must begin with.
class CTreePrefilter
{
public:
    // `level` picks the candidate filter's instruction set (tests run each one).
    explicit CTreePrefilter(std::span<const SPrefilterTree> trees, FilterLevel level = FilterLevel::best);
    CTreePrefilter(const CTreePrefilter&) = delete;
    CTreePrefilter& operator=(const CTreePrefilter&) = delete;

    [[nodiscard]] std::size_t Size() const { return m_trees.size(); }

    // Fills matches[i] with what ForEachMatch finds for tree i, in the same
    // order. Returns false, with the lists incomplete, once `cancel` is set.
    // Only the positions of `part`, when it is not the whole text, which must
    // then hold no NUL. With `active`, only the trees i whose active[i] is
    // set are searched; the others' lists are left empty. With `tried`, adds
    // the number of positions where a tree was tried to it.
    bool FindAll(std::string_view text, std::vector<std::vector<SMatchSpan>>& matches,
                 const std::atomic<std::uint32_t>* cancel, STextPart part = {},
                 std::span<const std::uint8_t> active = {}, std::uint64_t* tried = nullptr) const;

    // Where `text`, which holds no NUL, can be cut in two about its middle:
    // at a candidate block's start, not right after a line feed (the cursor
    // treats a run of them as one). 0 when it cannot.
    [[nodiscard]] static std::size_t SplitPoint(std::string_view text);

private:
    struct STree
    {
        const CGrepNode* tree;
        GrepCase textCase;
        GrepShape shape = GrepShape::chain; // the shapes other than chain are matched here
        std::string prefix;                 // folded to lower case when the case is ignored
        // The prefix's first 8 bytes as one word compare: (text | fold) & mask == head.
        std::uint64_t head = 0;
        std::uint64_t headMask = 0;
        std::uint64_t fold = 0; // 0x20 under the letters of a case-blind prefix
        bool wordStart = false; // the first node wants a word start
        bool wildcard = false;  // holds a `*`, which keeps state on its cursor
    };
    using Mask = std::uint64_t;
    static constexpr std::size_t kGroup = 64;
    // The most branches of a top-level alternative that get a bit each.
    static constexpr std::size_t kMaxBranches = 16;
    // How many bytes from a position on the trees' lead tables look at.
    static constexpr std::size_t kLead = 8;

    // One group of up to 64 trees, matched in one pass over the text.
    struct SGroup
    {
        std::vector<std::size_t> members; // the tree of each bit
        // A tree whose top is an alternative takes one bit per branch; a
        // bit's siblings are all the bits of its tree, itself included.
        std::vector<Mask> siblings;
        std::vector<SFilterTree> sets;  // what the filter knows of each bit
        std::array<Mask, 256> trees{};  // by byte
        std::array<Mask, 256> second{}; // by the byte after the first one
        // By the byte before: a word character there rules out a word start.
        std::array<Mask, 256> after{};
        // By the bytes 2, 3, ... after the position.
        std::array<std::array<Mask, 256>, kLead - 2> lead{};
        // While the group is built: the bits that allow a word character
        // before (no word start), and by offset 2, 3, ... those that allow
        // any byte; the set-up folds them into `after` and `lead` once.
        Mask afterWord = 0;
        std::array<Mask, kLead - 2> leadAny{};
        // By offset: the trees that step over a line feed there (one follows
        // a character matched by Next), after which the lead tables no longer
        // apply to them.
        std::array<Mask, kLead> steps{};
        std::array<bool, 256> stop{}; // a byte some tree may start with, or a line feed
        // Only for groups none of whose trees starts with a line feed: then
        // the reference loop visits every position worth trying, and the
        // filter can find them 64 at a time.
        std::unique_ptr<CCandidateFilter> candidates;
    };

    struct SPart
    {
        SFilterTree sets;
        std::vector<GrepByteSet> lead; // the bytes at the first offsets, see LeadOf
        std::uint32_t steps = 0;       // bit i: a line feed at offset i may be stepped over
    };
    // What the filter and the exact check know of a chain: a whole tree, or
    // one branch with `rest` what follows its alternative.
    [[nodiscard]] static SPart PartOf(const CGrepNode& chain, GrepCase textCase, const CGrepNode* rest);
    // Adds tree `index`, one bit per part, to the last group of `groups`, or
    // to a new one when there is no room for all of them.
    void AddToGroup(std::vector<SGroup>& groups, std::size_t index, std::span<const SPart> parts);
    // Narrows `mask`, the trees that fit the first two bytes at `position`,
    // by the lead tables.
    [[nodiscard]] static Mask LeadFits(const SGroup& group, const unsigned char* bytes, std::size_t size,
                                       std::size_t position, Mask mask);
    static void PrepareHead(STree& tree);
    // Whether the tree's literal prefix is at `at`.
    [[nodiscard]] static bool PrefixAt(const STree& tree, const char* at, std::size_t remaining);
    // Whether the tree matches at `position` (its first two bytes are known
    // to fit); the match's end goes to `end`.
    [[nodiscard]] bool MatchAt(const STree& tree, CGrepTextCursor& cursor, std::string_view text, std::size_t position,
                               std::size_t& end) const;
    // How many of the candidate filter's blocks fit in a text of `size` bytes.
    [[nodiscard]] static std::size_t BlockCount(std::size_t size);
    // The offset of the first NUL of `text`, or its size. With `group`, whose
    // filter the first blocks are then run through on the way: `filled` of
    // them, into `blocks`.
    [[nodiscard]] static std::size_t FirstNul(std::string_view text, const SGroup* group,
                                              std::vector<std::uint64_t>& blocks, std::size_t& filled);
    struct SGroupSearch;
    // `blocks`: the filter's candidates, for groups that have one.
    // `firstBlock`: the number of blocks[0] among the text's blocks.
    // `enabled`: the group's bits of the trees searched.
    bool FindGroup(const SGroup& group, Mask enabled, std::string_view text, std::span<const std::uint64_t> blocks,
                   std::size_t firstBlock, STextPart part, std::span<CGrepTextCursor* const> cursors,
                   std::vector<std::vector<SMatchSpan>>& matches, const std::atomic<std::uint32_t>* cancel,
                   std::uint64_t* tried) const;

    std::vector<STree> m_trees;
    std::vector<SGroup> m_groups;
};

} // namespace orv
