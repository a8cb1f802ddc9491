// The matches of a file type's tokens in one text, and the plain per-token,
// per-position loop that any faster way of finding them must equal.
#pragma once

#include "scan/TokenTimings.h"
#include "scan/TreePrefilter.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace orv
{

class CToken;

// The reference: tries the tree at every position the matcher's cursor visits
// from the start (a line feed after a position is skipped) and hands each match
// of at least one character to `found`, in position order.
template <class Found> void ForEachMatch(std::string_view text, const CGrepNode& tree, GrepCase textCase, Found&& found)
{
    CGrepTextCursor cursor(text, 0, textCase);
    while (!cursor.AtDocumentEnd())
    {
        const auto position = cursor.Mark();
        const auto start = static_cast<std::uint32_t>(cursor.Offset());
        if (tree.Match(cursor) && cursor.Offset() > start)
            found(start, static_cast<std::uint32_t>(cursor.Offset()));
        cursor.Rewind(position);
        cursor.Next();
    }
}

enum class MatchLoop : bool
{
    prefiltered,
    reference, // the plain per-token, per-position loop
};

// The matches of a file type's tokens in one text: for each token its search
// and exclude matches, in position order. Keeps the prepared prefilter of the
// token lists it has seen, keyed by their trees' serials.
class CTokenMatchFinder
{
public:
    void SetLoop(MatchLoop loop) { m_loop = loop; }
    // With timings, the prefiltered loop searches each token alone and adds
    // what it cost to `timings`; the matches are the same.
    void SetTimings(CTokenTimings* timings) { m_timings = timings; }
    [[nodiscard]] MatchLoop Loop() const { return m_loop; }

    // Returns false once `cancel` is set. A part other than the whole text
    // is searched only by the prefiltered loop, in a text without NUL.
    bool Find(std::string_view text, const std::vector<std::shared_ptr<CToken>>& tokens,
              const std::atomic<std::uint32_t>& cancel, STextPart part = {});

    [[nodiscard]] const std::vector<SMatchSpan>& SearchMatches(std::size_t token) const
    {
        return m_searchMatches[token];
    }
    // A token's exclude matches. The prefiltered loop leaves them out for a
    // token without search matches in a text searched whole: they could
    // exclude nothing there.
    [[nodiscard]] const std::vector<SMatchSpan>& ExcludeMatches(std::size_t token) const
    {
        return m_excludeMatches[token];
    }
    // Every list of matches, found and excluded alike: list 2 t holds token
    // t's SearchMatches, list 2 t + 1 its ExcludeMatches.
    [[nodiscard]] const std::vector<SMatchSpan>& Matches(std::size_t list) const
    {
        return list % 2 == 0 ? m_searchMatches[list / 2] : m_excludeMatches[list / 2];
    }
    // Gives back the storage of token number `token`'s lists when they can
    // hold more than `count` matches.
    void Trim(std::size_t token, std::size_t count);

private:
    struct SPrepared
    {
        std::vector<SPrefilterTree> trees;
        // The trees' serials: a tree compiled anew may reuse an old one's address.
        std::vector<std::uint64_t> serials;
        std::unique_ptr<CTreePrefilter> prefilter;
        // Per tree: literals of which each match holds one, for the trees the
        // prefilter finds no literal prefix for; empty for the others.
        std::vector<std::vector<std::string>> literals;
    };

    const SPrepared& Prepared(const std::vector<SPrefilterTree>& trees);
    bool FindPrefiltered(std::string_view text, const std::atomic<std::uint32_t>& cancel, STextPart part);
    bool FindTimed(std::string_view text, const std::vector<std::shared_ptr<CToken>>& tokens,
                   const std::atomic<std::uint32_t>& cancel, STextPart part);

    MatchLoop m_loop = MatchLoop::prefiltered;
    // Per token: its search tree, its exclude tree, and their matches.
    std::vector<SPrefilterTree> m_search;
    std::vector<SPrefilterTree> m_exclude;
    std::vector<std::vector<SMatchSpan>> m_searchMatches;
    std::vector<std::vector<SMatchSpan>> m_excludeMatches;
    std::vector<std::uint8_t> m_searching; // the tokens whose search tree is searched
    std::vector<std::uint8_t> m_excluding; // the tokens whose exclude tree is searched
    std::vector<SPrepared> m_prepared;
    CTokenTimings* m_timings = nullptr;
    std::vector<std::vector<SMatchSpan>> m_timedScratch;
};

} // namespace orv
