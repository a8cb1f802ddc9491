// The matches of a file type's tokens: the prefilter's, or the reference loop's.
#include "scan/TokenMatchFinder.h"

#include "documents/Token.h"

#include <algorithm>
#include <cassert>

namespace orv
{
namespace
{

// Prepared token lists kept per finder; a scan sees one per file type.
constexpr std::size_t kMaxPrepared = 32;

} // namespace

const CTreePrefilter& CTokenMatchFinder::Prepared(const std::vector<SPrefilterTree>& trees)
{
    std::vector<std::uint64_t> serials;
    serials.reserve(trees.size());
    for (const auto& tree : trees)
        serials.push_back(tree.tree != nullptr ? tree.tree->Serial() : 0);
    const auto same = [&](const SPrepared& prepared) {
        return prepared.serials == serials &&
               std::equal(prepared.trees.begin(), prepared.trees.end(), trees.begin(), trees.end(),
                          [](const SPrefilterTree& a, const SPrefilterTree& b) { return a.textCase == b.textCase; });
    };
    const auto found = std::find_if(m_prepared.begin(), m_prepared.end(), same);
    if (found != m_prepared.end())
        return *found->prefilter;
    if (m_prepared.size() >= kMaxPrepared)
        m_prepared.erase(m_prepared.begin());
    m_prepared.push_back({trees, std::move(serials), std::make_unique<CTreePrefilter>(trees)});
    return *m_prepared.back().prefilter;
}

bool CTokenMatchFinder::Find(std::string_view text, const std::vector<std::shared_ptr<CToken>>& tokens,
                             const std::atomic<std::uint32_t>& cancel, STextPart part)
{
    m_trees.clear();
    for (const auto& token : tokens)
    {
        const auto textCase = token->CaseSensitive() ? GrepCase::sensitive : GrepCase::insensitive;
        m_trees.push_back({token->SearchTree(), textCase});
        // A token that did not compile takes no part, its exclude expression neither.
        m_trees.push_back({token->SearchTree() ? token->ExcludeTree() : nullptr, textCase});
    }

    if (m_loop == MatchLoop::prefiltered)
        return Prepared(m_trees).FindAll(text, m_matches, &cancel, part);
    // The reference loop searches texts whole.
    assert(part.Whole());

    m_matches.resize(m_trees.size());
    for (std::size_t i = 0; i < m_trees.size(); ++i)
    {
        auto& list = m_matches[i];
        list.clear();
        if (m_trees[i].tree != nullptr)
            ForEachMatch(text, *m_trees[i].tree, m_trees[i].textCase, [&](std::uint32_t s, std::uint32_t e) {
                list.push_back({s, e});
            });
        if (cancel.load(std::memory_order_relaxed) != 0)
            return false;
    }
    return true;
}

void CTokenMatchFinder::Trim(std::size_t token, std::size_t count)
{
    for (auto& matches : {&m_matches[2 * token], &m_matches[2 * token + 1]})
        if (matches->capacity() > count)
            *matches = std::vector<SMatchSpan>();
}

} // namespace orv
