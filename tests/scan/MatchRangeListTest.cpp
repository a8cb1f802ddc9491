// The insertion rule of a range list in any order, and the obstruction relation.
#include "scan/MatchRangeList.h"
#include "documents/Token.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace orv
{
namespace
{

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Pairs InsertAll(const Pairs& ranges)
{
    CMatchRangeList list;
    for (const auto& [s, e] : ranges)
        list.Insert({s, e});
    Pairs out;
    for (const auto& r : list.Ranges())
        out.emplace_back(r.start, r.end);
    return out;
}

TEST(MatchRangeList, InsertionRule)
{
    const std::pair<Pairs, Pairs> cases[] = {
        {{{0, 4}, {1, 4}, {2, 4}, {3, 4}}, {{0, 4}}},         // left to right: contained ranges dropped
        {{{0, 2}, {1, 3}, {2, 4}}, {{0, 2}, {1, 3}, {2, 4}}}, // partial overlaps stay
        {{{5, 6}, {0, 10}}, {{0, 10}}},                       // a later range holding an entry deletes it
        {{{0, 5}, {0, 3}}, {{0, 5}}},                         // same start, entry longer: dropped
        {{{0, 3}, {0, 5}}, {{0, 5}}},                         // same start, new one longer: replaces
        {{{8, 9}, {0, 2}}, {{0, 2}, {8, 9}}},                 // goes before the first entry beginning after its end
        {{{4, 6}, {0, 5}}, {{4, 6}, {0, 5}}},                 // an entry beginning inside it stays ahead of it
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(InsertAll(input), expected);
}

TEST(MatchRangeList, ExcludeFilterHoldsWholeMatchesOnly)
{
    CMatchRangeList excludes;
    excludes.Insert({0, 4});
    excludes.Insert({2, 10});
    CExcludeFilter filter(excludes);
    EXPECT_TRUE(filter.Excludes(0, 4));
    EXPECT_TRUE(filter.Excludes(3, 9));
    EXPECT_FALSE(filter.Excludes(5, 11));
    EXPECT_FALSE(CExcludeFilter(CMatchRangeList()).Excludes(0, 1));
}

std::shared_ptr<CToken> MakeToken(AlertLevelConstants level, uint32_t flags = 0)
{
    auto token = std::make_shared<CToken>();
    token->SetAlertLevel(level);
    token->SetFlags(flags);
    return token;
}

TEST(MatchRangeList, ObstructionRelation)
{
    const auto critical = MakeToken(alertCritical);
    const auto warning = MakeToken(alertWarning);
    const auto info = MakeToken(alertInformation);
    const auto ignore = MakeToken(alertIgnore);
    const auto preventing = MakeToken(alertInformation, tokflagPreventObstruction);
    struct Case
    {
        std::uint32_t as, ae;
        const std::shared_ptr<CToken>* a;
        std::uint32_t bs, be;
        const std::shared_ptr<CToken>* b;
        bool obstructed;
    } cases[] = {
        {2, 4, &critical, 0, 6, &info, true},        // strictly inside: always, whatever the levels
        {2, 4, &preventing, 0, 6, &critical, false}, // unless a prevents obstruction
        {0, 6, &info, 2, 4, &critical, false},       // b must hold a
        {0, 4, &info, 2, 6, &critical, false},       // partial overlap
        {0, 4, &warning, 0, 4, &critical, true},     // equal: the less severe goes
        {0, 4, &critical, 0, 4, &warning, false},    {0, 4, &warning, 0, 4, &warning, false}, // equal levels both stay
        {0, 4, &critical, 0, 4, &ignore, true}, // Ignore suppresses what it covers
        {0, 4, &ignore, 0, 4, &critical, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsObstructedBy({c.as, c.ae}, **c.a, {c.bs, c.be}, **c.b), c.obstructed)
            << c.as << "-" << c.ae << " by " << c.bs << "-" << c.be;
}

// Token 0 is Critical, 1 Warning, 2 Information; each token's ranges come in position order.
TEST(FileMatchList, MergeRuleTokenByToken)
{
    using Ranges = std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>>;
    const std::vector<std::shared_ptr<CToken>> tokens = {MakeToken(alertCritical), MakeToken(alertWarning),
                                                         MakeToken(alertInformation), MakeToken(alertIgnore)};
    struct Case
    {
        std::vector<Pairs> byToken;
        bool obstruction;
        Ranges expected;
    } const cases[] = {
        // An entry that begins inside a later range stays ahead of it.
        {{{{0, 4}, {10, 14}}, {{2, 12}}}, true, {{0, 4, 0}, {10, 14, 0}, {2, 12, 1}}},
        // Entries inside a new range go, one after another from the walk's start.
        {{{{0, 2}, {3, 5}, {6, 8}}, {{0, 9}}}, true, {{0, 9, 1}}},
        {{{{0, 2}, {3, 5}, {6, 8}}, {{0, 9}}}, false, {{0, 2, 0}, {3, 5, 0}, {6, 8, 0}, {0, 9, 1}}},
        // New ranges inside an entry go; one past it is still added after it.
        {{{{0, 10}}, {}, {{2, 4}, {5, 7}, {12, 14}}}, true, {{0, 10, 0}, {12, 14, 2}}},
        // Equal ranges: the less severe goes, whichever came first.
        {{{{0, 4}}, {{0, 4}}}, true, {{0, 4, 0}}},
        {{{}, {{0, 4}}, {{1, 2}, {3, 5}}}, true, {{0, 4, 1}, {3, 5, 2}}},
        // An entry erased at the walk's start: the walk goes on from the next one.
        {{{}, {{0, 3}, {5, 7}}, {{0, 6}, {8, 9}}}, true, {{5, 7, 1}, {0, 6, 2}, {8, 9, 2}}},
        // Ignore ranges only obstruct: they stay in the list but make no result.
        {{{{0, 4}, {10, 12}}, {}, {}, {{0, 4}, {6, 8}}}, true, {{0, 4, 3}, {6, 8, 3}, {10, 12, 0}}},
        {{{{0, 4}}, {}, {}, {{0, 4}}}, false, {{0, 4, 0}, {0, 4, 3}}},
    };
    for (const auto& c : cases)
    {
        CFileMatchList::SStorage storage;
        CFileMatchList list(c.obstruction, tokens, storage);
        for (std::uint32_t t = 0; t < c.byToken.size(); ++t)
        {
            CMatchRangeList ranges;
            for (const auto& [s, e] : c.byToken[t])
                ranges.Insert({s, e, t});
            list.MergeToken(ranges, t);
        }
        Ranges merged;
        for (const auto& r : list)
            merged.emplace_back(r.start, r.end, r.token);
        EXPECT_EQ(merged, c.expected) << &c - cases;
        const auto results =
            std::count_if(c.expected.begin(), c.expected.end(), [](const auto& r) { return std::get<2>(r) != 3; });
        EXPECT_EQ(list.ResultCount(), static_cast<std::size_t>(results)) << &c - cases;
    }
}

// The merge rule as first written: a linked list, each token's walk from its head.
std::vector<CMatchRange> ModelMerge(const std::vector<std::vector<CMatchRange>>& byToken,
                                    const std::vector<std::shared_ptr<CToken>>& tokens, bool obstruction)
{
    struct SNode
    {
        CMatchRange range;
        int next;
    };
    std::vector<SNode> nodes{{{}, -1}};
    const auto obstructs = [&](const CMatchRange& b, const CMatchRange& a) {
        return obstruction && IsObstructedBy(a, *tokens[a.token], b, *tokens[b.token]);
    };
    for (std::uint32_t t = 0; t < byToken.size(); ++t)
    {
        int beforeFrom = 0;
        for (const auto& range : byToken[t])
        {
            while (nodes[beforeFrom].next >= 0 && nodes[nodes[beforeFrom].next].range.end <= range.start)
                beforeFrom = nodes[beforeFrom].next;
            int before = beforeFrom;
            bool obstructed = false;
            while (nodes[before].next >= 0 && nodes[nodes[before].next].range.start <= range.end)
            {
                const int at = nodes[before].next;
                if (obstructs(range, nodes[at].range))
                    nodes[before].next = nodes[at].next;
                else if ((obstructed = obstructs(nodes[at].range, range)))
                    break;
                else
                    before = at;
            }
            if (obstructed)
                continue;
            nodes.push_back({range, nodes[before].next});
            nodes[before].next = static_cast<int>(nodes.size() - 1);
        }
    }
    std::vector<CMatchRange> merged;
    for (int at = nodes[0].next; at >= 0; at = nodes[at].next)
        merged.push_back(nodes[at].range);
    return merged;
}

TEST(FileMatchList, MergesAsTheLinkedListWalkDoes)
{
    // Short ranges crowded into a small text, so that they nest, touch and
    // overlap in every way; each token's ranges pass the insertion rule as a
    // scan's do.
    std::mt19937 random(20261212);
    const AlertLevelConstants levels[] = {alertCritical, alertWarning, alertInformation, alertIgnore};
    for (int round = 0; round < 3000; ++round)
    {
        std::vector<std::shared_ptr<CToken>> tokens;
        std::vector<CMatchRangeList> lists(1 + random() % 6);
        std::vector<std::vector<CMatchRange>> byToken;
        for (auto& list : lists)
        {
            const auto token = static_cast<std::uint32_t>(tokens.size());
            tokens.push_back(
                MakeToken(levels[random() % 4], random() % 5 == 0 ? std::uint32_t{tokflagPreventObstruction} : 0u));
            std::uint32_t start = 0;
            for (auto count = random() % 12; count-- > 0;)
            {
                start += random() % 4;
                list.Insert({start, start + static_cast<std::uint32_t>(random() % 9), token});
            }
            byToken.push_back(list.Ranges());
        }
        const bool obstruction = random() % 4 != 0;
        CFileMatchList::SStorage storage;
        CFileMatchList list(obstruction, tokens, storage);
        for (std::uint32_t t = 0; t < lists.size(); ++t)
            list.MergeToken(lists[t], t);
        const auto expected = ModelMerge(byToken, tokens, obstruction);
        using Triple = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
        std::vector<Triple> got, want;
        for (const auto& r : list)
            got.emplace_back(r.start, r.end, r.token);
        for (const auto& r : expected)
            want.emplace_back(r.start, r.end, r.token);
        ASSERT_EQ(got, want) << "round " << round;
        const auto results = std::count_if(expected.begin(), expected.end(),
                                           [&](const auto& r) { return tokens[r.token]->AlertLevel() != alertIgnore; });
        ASSERT_EQ(list.ResultCount(), static_cast<std::size_t>(results)) << "round " << round;
    }
}

} // namespace
} // namespace orv
