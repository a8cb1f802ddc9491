// Tree analysis: what each kind of node contributes to the prefix, the second
// bytes, the lead, the shape and the wildcard and word-start flags. That the
// prefilter built on them finds exactly the reference loop's matches is held
// by the differential tests in tests/scan/TreePrefilterTest.cpp.
#include "expressions/GrepAnalysis.h"
#include "expressions/GrepParser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orv
{
namespace
{

// Whole-word matching is off, so each tree's first node comes from the expression itself.
std::unique_ptr<CGrepNode> Parse(const std::string& expression)
{
    return CGrepParser().Parse(expression, GrepWholeWord::off);
}

// Lists the set's bytes in ascending order, writing a line feed as "\n" so rows stay readable; a
// full set prints as "all".
std::string Members(const GrepByteSet& bytes)
{
    if (bytes.all())
        return "all";
    std::string members;
    for (unsigned c = 0; c < 256; ++c)
        if (bytes.test(c))
            members += c == '\n' ? std::string("\\n") : std::string(1, static_cast<char>(c));
    return members;
}

// Each offset's members, joined by '|'.
std::string Lead(const SGrepLead& lead)
{
    // Offsets are joined in order, so "ac|bd" means offset 0 may be a or c and offset 1 may be b
    // or d.
    std::string text;
    for (std::size_t i = 0; i < lead.sets.size(); ++i)
        text += (i == 0 ? "" : "|") + Members(lead.sets[i]);
    return text;
}

TEST(GrepAnalysis, EachKindOfFirstNode)
{
    // A single-character node such as "?x" or "^d^d" puts a line feed into the second bytes beside
    // the following character; case-insensitive "Year" gives prefix "year" and second bytes "Ee".
    const struct
    {
        const char* expression;
        GrepCase textCase;
        const char* prefix;
        const char* second;
        bool wildcard;
        bool wordStart;
        GrepShape shape;
    } cases[] = {
        {"Year", GrepCase::insensitive, "year", "Ee", false, false, GrepShape::literal},
        {"Year", GrepCase::sensitive, "Year", "e", false, false, GrepShape::literal},
        {"y", GrepCase::sensitive, "y", "all", false, false, GrepShape::literal},
        {"?x", GrepCase::sensitive, "", "\\nx", false, false, GrepShape::chain},
        {"*x", GrepCase::sensitive, "", "all", true, false, GrepShape::chain},
        {"^ax", GrepCase::sensitive, "", "\\nx", false, false, GrepShape::chain},
        {"^d^d", GrepCase::sensitive, "", "\\n0123456789", false, false, GrepShape::chain},
        {"^xy", GrepCase::sensitive, "", "\\ny", false, false, GrepShape::chain},
        {"^-{a}b", GrepCase::sensitive, "", "\\nb", false, false, GrepShape::chain},
        {"^+{a*}b", GrepCase::sensitive, "", "all", true, false, GrepShape::chain},
        {"^n", GrepCase::sensitive, "", "all", false, false, GrepShape::chain},
        {"^?{*}x", GrepCase::sensitive, "", "all", true, false, GrepShape::chain},
        {"^+ab", GrepCase::sensitive, "", "all", false, false, GrepShape::chain},
        {"[ab|cd]", GrepCase::sensitive, "", "bd", false, false, GrepShape::chain},
        {"[ab|c*]", GrepCase::sensitive, "", "all", true, false, GrepShape::chain},
        {"<xy>z", GrepCase::sensitive, "", "\\nz", false, false, GrepShape::chain},
        {"<a-c>z", GrepCase::sensitive, "", "\\nz", false, false, GrepShape::chain},
        {"^i(", GrepCase::sensitive, "", "all", false, false, GrepShape::chain},
        {"^wx", GrepCase::sensitive, "", "all", false, false, GrepShape::chain},
        {"^[2038^]", GrepCase::sensitive, "2038", "0", false, true, GrepShape::wordLiteral},
        {"^[^n^]", GrepCase::sensitive, "", "all", false, true, GrepShape::wordInteger},
        {"^]ab", GrepCase::sensitive, "ab", "b", false, false, GrepShape::chain},
        {"^<ab", GrepCase::sensitive, "ab", "b", false, false, GrepShape::chain},
        {"^>ab", GrepCase::sensitive, "ab", "b", false, false, GrepShape::chain},
        {"^(ab", GrepCase::sensitive, "ab", "b", false, false, GrepShape::chain},
        {"^)ab", GrepCase::sensitive, "ab", "b", false, false, GrepShape::chain},
    };
    // Collects the kind of each tree's first node; the closing check requires the rows together to
    // cover all kGrepNodeKinds kinds.
    std::set<GrepNodeKind> firstKinds;
    for (const auto& c : cases)
    {
        const auto tree = Parse(c.expression);
        firstKinds.insert(tree->Kind());
        // The prefix computed here is also passed to ShapeOf, whose result depends on it.
        const std::string prefix = LiteralPrefix(*tree, c.textCase);
        EXPECT_EQ(prefix, c.prefix) << c.expression;
        EXPECT_EQ(Members(SecondBytes(*tree, c.textCase)), c.second) << c.expression;
        EXPECT_EQ(HasWildcard(*tree), c.wildcard) << c.expression;
        EXPECT_EQ(StartsAtWordStart(*tree), c.wordStart) << c.expression;
        EXPECT_EQ(ShapeOf(*tree, prefix), c.shape) << c.expression;
    }
    // A kind added to the language needs a row here, and a place in the analysis.
    EXPECT_EQ(firstKinds.size(), kGrepNodeKinds);
}

TEST(GrepAnalysis, LeadFollowsEveryWayAsFarAsTheShortest)
{
    // steps is a bit mask over lead offsets; for "^dx" only bit 1 is set, the offset after the
    // digit.
    const struct
    {
        const char* expression;
        const char* lead;
        std::uint32_t steps;
    } cases[] = {
        {"abc", "a|b|c", 0},
        // A character matched by Next may step over a line feed after it.
        {"^dx", "0123456789|x", 0b10},
        {"a^?{b}c", "a|bc", 0},
        {"[ab|c]d", "ac|bd", 0},
        // A repeat's length is unknown: the way ends before it.
        {"a^*{b}c", "a", 0},
        {"a^+{b}c", "a|b", 0},
        {"^[ab^]", "a|b", 0},
        {"abcdefghij", "a|b|c|d|e|f|g|h", 0},
    };
    for (const auto& c : cases)
    {
        // No following part is given, matching is case sensitive, and at most 8 offsets are kept,
        // so "abcdefghij" stops at h.
        const SGrepLead lead = LeadOf(*Parse(c.expression), nullptr, GrepCase::sensitive, 8);
        EXPECT_EQ(Lead(lead), c.lead) << c.expression;
        EXPECT_EQ(lead.steps, c.steps) << c.expression;
    }
}

TEST(GrepAnalysis, TopBranchesGoOnWithWhatFollowsTheAlternative)
{
    const auto tree = Parse("[ab|c]de");
    // A leading alternative splits into its branches plus the part after it; with that rest,
    // LeadOf carries each branch on through "de".
    const SGrepBranches top = TopBranches(*tree);
    ASSERT_EQ(top.branches.size(), 2u);
    EXPECT_EQ(Lead(LeadOf(*top.branches[0], top.rest, GrepCase::sensitive, 8)), "a|b|d|e");
    EXPECT_EQ(Lead(LeadOf(*top.branches[1], top.rest, GrepCase::sensitive, 8)), "c|d|e");
    // An expression that does not begin with an alternative has no top branches.
    EXPECT_TRUE(TopBranches(*Parse("a[b|c]")).branches.empty());
}

} // namespace
} // namespace orv
