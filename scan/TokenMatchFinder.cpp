// The matches of a file type's tokens: the prefilter's, or the reference loop's.
#include "scan/TokenMatchFinder.h"

#include "documents/Token.h"
#include "expressions/GrepCharacters.h"
#include "expressions/GrepFirstBytes.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace orv
{
namespace
{

// Prepared tree lists kept per finder; a scan sees two per file type.
constexpr std::size_t kMaxPrepared = 64;

// The reference loop over each tree of `trees`; false once cancelled.
bool FindEach(std::string_view text, const std::vector<SPrefilterTree>& trees,
              std::vector<std::vector<SMatchSpan>>& matches, const std::atomic<std::uint32_t>& cancel)
{
    matches.resize(trees.size());
    for (std::size_t i = 0; i < trees.size(); ++i)
    {
        auto& list = matches[i];
        list.clear();
        if (trees[i].tree != nullptr)
            ForEachMatch(text, *trees[i].tree, trees[i].textCase, [&](std::uint32_t s, std::uint32_t e) {
                list.push_back({s, e});
            });
        if (cancel.load(std::memory_order_relaxed) != 0)
            return false;
    }
    return true;
}

// Trees that may start with more bytes than this are tried at most
// positions of a text; the prefilter skips the others well enough that a
// search of the whole text for their literals costs more than it saves
// (searching for those of the benchmark rules took 60 % more time).
constexpr std::size_t kWideFirstBytes = 32;

// The literals worth a search of the text before `tree` is tried: only for
// trees without a literal prefix that may start with many bytes, and only
// where a plain byte search finds them (no letter to fold).
std::vector<std::string> LiteralsToLookFor(const SPrefilterTree& tree)
{
    if (tree.tree == nullptr || !LiteralPrefix(*tree.tree, tree.textCase).empty() ||
        FirstBytes(*tree.tree, tree.textCase).count() <= kWideFirstBytes)
        return {};
    auto literals = RequiredLiterals(*tree.tree, tree.textCase);
    if (tree.textCase == GrepCase::insensitive)
        for (const auto& literal : literals)
            if (std::any_of(literal.begin(), literal.end(),
                            [](char c) { return grepchar::IsLetter(static_cast<unsigned char>(c)); }))
                return {};
    return literals;
}

bool HoldsAny(std::string_view text, const std::vector<std::string>& literals)
{
    // An empty view may have no storage: memmem must not see its null pointer.
    return std::any_of(literals.begin(), literals.end(), [text](const std::string& literal) {
        return literal.size() <= text.size() &&
               (literal.empty() || memmem(text.data(), text.size(), literal.data(), literal.size()) != nullptr);
    });
}

} // namespace

const CTokenMatchFinder::SPrepared& CTokenMatchFinder::Prepared(const std::vector<SPrefilterTree>& trees)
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
        return *found;
    if (m_prepared.size() >= kMaxPrepared)
        m_prepared.erase(m_prepared.begin());
    std::vector<std::vector<std::string>> literals;
    for (const auto& tree : trees)
        literals.push_back(LiteralsToLookFor(tree));
    m_prepared.push_back({trees, std::move(serials), std::make_unique<CTreePrefilter>(trees), std::move(literals)});
    return m_prepared.back();
}

bool CTokenMatchFinder::Find(std::string_view text, const std::vector<std::shared_ptr<CToken>>& tokens,
                             const std::atomic<std::uint32_t>& cancel, STextPart part)
{
    m_search.clear();
    m_exclude.clear();
    for (const auto& token : tokens)
    {
        const auto textCase = token->CaseSensitive() ? GrepCase::sensitive : GrepCase::insensitive;
        m_search.push_back({token->SearchTree(), textCase});
        // A token that did not compile takes no part, its exclude expression neither.
        m_exclude.push_back({token->SearchTree() ? token->ExcludeTree() : nullptr, textCase});
    }
    if (m_loop == MatchLoop::prefiltered)
        return m_timings != nullptr ? FindTimed(text, tokens, cancel, part) : FindPrefiltered(text, cancel, part);
    // The reference loop searches texts whole.
    assert(part.Whole());
    return FindEach(text, m_search, m_searchMatches, cancel) && FindEach(text, m_exclude, m_excludeMatches, cancel);
}

bool CTokenMatchFinder::FindPrefiltered(std::string_view text, const std::atomic<std::uint32_t>& cancel, STextPart part)
{
    // A tree none of whose required literals is in the text cannot match
    // in it, in any part of it.
    const SPrepared& search = Prepared(m_search);
    m_searching.assign(m_search.size(), 1);
    for (std::size_t i = 0; i < m_search.size(); ++i)
        if (!search.literals[i].empty() && !HoldsAny(text, search.literals[i]))
            m_searching[i] = 0;
    if (!search.prefilter->FindAll(text, m_searchMatches, &cancel, part, m_searching))
        return false;
    // An exclude match counts only where it covers a match of its token, so
    // the exclude tree of a token that has none in the text is not searched
    // (an exclude tree such as `^i...` would be tried nearly everywhere). A
    // part of a text cannot tell: its token may match in the other part.
    m_excluding.assign(m_exclude.size(), 0);
    bool excluding = false;
    for (std::size_t i = 0; i < m_exclude.size(); ++i)
    {
        m_excluding[i] = m_exclude[i].tree != nullptr && (!part.Whole() || !m_searchMatches[i].empty());
        excluding = excluding || m_excluding[i] != 0;
    }
    if (!excluding)
    {
        m_excludeMatches.resize(m_exclude.size());
        for (auto& list : m_excludeMatches)
            list.clear();
        return true;
    }
    return Prepared(m_exclude).prefilter->FindAll(text, m_excludeMatches, &cancel, part, m_excluding);
}

bool CTokenMatchFinder::FindTimed(std::string_view text, const std::vector<std::shared_ptr<CToken>>& tokens,
                                  const std::atomic<std::uint32_t>& cancel, STextPart part)
{
    // The lists and the skipping of FindPrefiltered, one token at a time.
    // Preparing the trees is no token's cost: done first, found again below.
    static_cast<void>(Prepared(m_search));
    static_cast<void>(Prepared(m_exclude));
    m_searchMatches.resize(m_search.size());
    m_excludeMatches.resize(m_exclude.size());
    std::vector<std::uint8_t> active(m_search.size(), 0);
    for (std::size_t i = 0; i < m_search.size(); ++i)
    {
        m_searchMatches[i].clear();
        m_excludeMatches[i].clear();
        if (m_search[i].tree == nullptr)
            continue;
        STokenTiming timing;
        const auto started = std::chrono::steady_clock::now();
        active[i] = 1;
        const SPrepared& search = Prepared(m_search);
        if (search.literals[i].empty() || HoldsAny(text, search.literals[i]))
        {
            if (!search.prefilter->FindAll(text, m_timedScratch, &cancel, part, active, &timing.tried))
                return false;
            m_searchMatches[i].swap(m_timedScratch[i]);
        }
        if (m_exclude[i].tree != nullptr && (!part.Whole() || !m_searchMatches[i].empty()))
        {
            if (!Prepared(m_exclude).prefilter->FindAll(text, m_timedScratch, &cancel, part, active, &timing.tried))
                return false;
            m_excludeMatches[i].swap(m_timedScratch[i]);
        }
        active[i] = 0;
        timing.matches = m_searchMatches[i].size();
        timing.excludeRanges = m_excludeMatches[i].size();
        timing.time = std::chrono::steady_clock::now() - started;
        m_timings->Add(tokens[i].get(), timing);
    }
    return true;
}

void CTokenMatchFinder::Trim(std::size_t token, std::size_t count)
{
    for (auto* matches : {&m_searchMatches[token], &m_excludeMatches[token]})
        if (matches->capacity() > count)
            *matches = std::vector<SMatchSpan>();
}

} // namespace orv
