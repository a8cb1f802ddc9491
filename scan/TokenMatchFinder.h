// The matches of a file type's tokens in one text, and the plain per-token,
// per-position loop that any faster way of finding them must equal.
#pragma once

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
    [[nodiscard]] MatchLoop Loop() const { return m_loop; }

    // Returns false once `cancel` is set. A part other than the whole text
    // is searched only by the prefiltered loop, in a text without NUL.
    bool Find(std::string_view text, const std::vector<std::shared_ptr<CToken>>& tokens,
              const std::atomic<std::uint32_t>& cancel, STextPart part = {});

    [[nodiscard]] const std::vector<SMatchSpan>& SearchMatches(std::size_t token) const { return m_matches[2 * token]; }
    [[nodiscard]] const std::vector<SMatchSpan>& ExcludeMatches(std::size_t token) const
    {
        return m_matches[2 * token + 1];
    }
    // Every list of matches, found and excluded alike: list 2 t holds token
    // t's SearchMatches, list 2 t + 1 its ExcludeMatches.
    [[nodiscard]] const std::vector<SMatchSpan>& Matches(std::size_t list) const { return m_matches[list]; }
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
    };

    const CTreePrefilter& Prepared(const std::vector<SPrefilterTree>& trees);

    MatchLoop m_loop = MatchLoop::prefiltered;
    std::vector<SPrefilterTree> m_trees;            // search, exclude per token
    std::vector<std::vector<SMatchSpan>> m_matches; // in the order of m_trees
    std::vector<SPrepared> m_prepared;
};

} // namespace orv
