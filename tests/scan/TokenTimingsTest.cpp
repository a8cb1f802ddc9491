// Timing each token alone: the same matches as the shared search, and each
// token's counts its own.
#include "scan/TokenMatchFinder.h"

#include "documents/Token.h"
#include "tests/scan/ScanFixture.h"

#include <gtest/gtest.h>

namespace orv
{
namespace
{

TEST(TokenTimings, EachTokenAloneFindsWhatTheSharedSearchFindsAndCountsItsOwn)
{
    // A literal, a tree with an exclude expression, one whose required
    // literal is missing (never tried), and one that matches nowhere.
    const auto criteria =
        test::MakeCriteria({{"19^d^d", "1900"}, {"year"}, {"^i = 2038", ""}, {"zzz", ""}, {"^[^n^]", "", alertIgnore}});
    const auto& tokens = criteria->Tokens();
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "int year = 19" + std::to_string(10 + i % 90) + "; x = 1900;\n";
    const std::atomic<std::uint32_t> cancel{0};

    CTokenMatchFinder shared;
    ASSERT_TRUE(shared.Find(text, tokens, cancel));
    CTokenTimings timings;
    CTokenMatchFinder timed;
    timed.SetTimings(&timings);
    for (int file = 0; file < 2; ++file)
        ASSERT_TRUE(timed.Find(text, tokens, cancel));
    for (std::size_t t = 0; t < tokens.size(); ++t)
    {
        EXPECT_EQ(timed.SearchMatches(t).size(), shared.SearchMatches(t).size()) << t;
        EXPECT_EQ(timed.ExcludeMatches(t).size(), shared.ExcludeMatches(t).size()) << t;
    }

    const auto sorted = timings.Sorted();
    ASSERT_EQ(sorted.size(), tokens.size());
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
        EXPECT_GE(sorted[i].second.time, sorted[i + 1].second.time);
    const auto of = [&](std::size_t t) {
        for (const auto& [token, timing] : sorted)
            if (token == tokens[t].get())
                return timing;
        ADD_FAILURE() << "token " << t << " not timed";
        return STokenTiming{};
    };
    // Two files: twice each token's own counts (two years a line, one of them 1900).
    EXPECT_EQ(of(0).matches, 2 * 400u);
    EXPECT_EQ(of(0).excludeRanges, 2 * 200u);
    EXPECT_GE(of(0).tried, of(0).matches + of(0).excludeRanges);
    EXPECT_EQ(of(1).matches, 2 * 200u);
    EXPECT_EQ(of(2).tried, 0u);
    EXPECT_EQ(of(3).matches, 0u);
}

} // namespace
} // namespace orv
