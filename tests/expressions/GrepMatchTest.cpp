// Matching: each node kind, the continuation and its only backtracking (`*`),
// greedy kinds that never give back, line, word and case rules.
#include "expressions/GrepParser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orv
{
namespace
{

// Expected value for a failing row; it compares equal to an empty Span, so rows can mix spans and
// kNoMatch.
constexpr auto kNoMatch = std::nullopt;
using Span = std::optional<std::pair<std::size_t, std::size_t>>;

// One anchored attempt; the span matched, or nullopt (then the cursor must not have moved).
Span MatchAt(const std::string& expression, const std::string& text, std::size_t offset = 0,
             GrepCase textCase = GrepCase::insensitive, GrepWholeWord wholeWord = GrepWholeWord::off)
{
    // Parse throws CGrepParser::Error on bad syntax, so every expression used with this helper
    // must be valid.
    const auto tree = CGrepParser().Parse(expression, wholeWord);
    // The constructor may move the cursor away from the requested offset (off a line feed, or back
    // to the text end), so the start is read back from the cursor rather than taken from offset.
    CGrepTextCursor cursor(text, offset, textCase);
    const std::size_t start = cursor.Offset();
    // Match advances the cursor on success. The non-fatal EXPECT_EQ records a moved cursor on
    // failure but lets the remaining rows run.
    if (!tree->Match(cursor))
    {
        EXPECT_EQ(cursor.Offset(), start) << "a failed match moved the cursor";
        return kNoMatch;
    }
    // The span is half-open in byte offsets: "abc" on "abcd" gives (0, 3).
    return std::make_pair(start, cursor.Offset());
}

Span At(std::size_t start, std::size_t end)
{
    return std::make_pair(start, end);
}

// One row of a match table. The offset is the raw offset handed to the cursor, before any
// line-feed adjustment.
struct MatchCase
{
    const char* expression;
    const char* text;
    std::size_t offset;
    Span expected;
};

// A macro rather than a function, so a failing EXPECT_EQ reports the line of the calling test, and
// the streamed text names the row that failed.
#define EXPECT_SPANS(cases, textCase)                                                                                  \
    for (const auto& c : cases)                                                                                        \
    EXPECT_EQ(MatchAt(c.expression, c.text, c.offset, textCase), c.expected)                                           \
        << c.expression << " on \"" << c.text << "\" at " << c.offset

// Worked rows: "^n" on "2000x" stops before x, giving (0, 4). "^w" takes all five whitespace bytes
// of " \t\r\n x". "^?x" on "y" succeeds with an empty span.
TEST(GrepMatch, SimpleKinds)
{
    const MatchCase cases[] = {
        {"abc", "abcd", 0, At(0, 3)},
        {"abc", "ABC", 0, At(0, 3)},
        {"abc", "ab", 0, kNoMatch},
        {"a\r\nb", "a\r\nb", 0, At(0, 4)},
        {"?", "x", 0, At(0, 1)},
        {"?", "", 0, kNoMatch},
        {"??", "\r\nx", 0, At(0, 3)}, // after the carriage return the line feed is skipped
        {"^a", "q", 0, At(0, 1)},
        {"^a", "1", 0, kNoMatch},
        {"^a", "\xe9", 0, kNoMatch},
        {"^d", "7", 0, At(0, 1)},
        {"^x", "_", 0, kNoMatch},
        {"^x", "Z", 0, At(0, 1)},
        {"^n", "2000x", 0, At(0, 4)},
        {"^n", "x", 0, kNoMatch},
        {"^i", "$var_1+", 0, At(0, 6)},
        {"^i", "1abc", 0, kNoMatch},
        {"^w", " \t\r\n x", 0, At(0, 5)},
        {"^w", "x", 0, kNoMatch},
        {"<abc>", "b", 0, At(0, 1)},
        {"<abc>", "B", 0, kNoMatch},
        {"<a-c>", "A", 0, kNoMatch},
        {"<a-c>", "c", 0, At(0, 1)},
        {"<\x80-\xff>", "\xe9", 0, At(0, 1)},
        {"<a-\xff>", "\xe9", 0, At(0, 1)}, // bounds compare as byte values 0-255
        {"<\xe9-z>", "1", 0, kNoMatch},
        {"^-a", "b", 0, At(0, 1)},
        {"^-a", "a", 0, kNoMatch},
        {"^-a", "", 0, kNoMatch},
        {"^-a", "x", 1, kNoMatch},
        {"^?x", "y", 0, At(0, 0)},
        {"^?abc", "abx", 0, At(0, 0)},
        {"1^*^d", "1999", 0, At(0, 4)},
        {"1^*^d", "1", 0, At(0, 1)},
        {"1^+^d", "1x", 0, kNoMatch},
        {"^+<ab>", "abba!", 0, At(0, 4)},
        {"[19|20]^d^d", "2001", 0, At(0, 4)},
        {"[19|20]^d^d", "2101", 0, kNoMatch},
    };
    // Literals fold ASCII case here ("abc" matches "ABC"), but "<abc>" still rejects "B": sets
    // compare exact bytes.
    EXPECT_SPANS(cases, GrepCase::insensitive);
}

// Case sensitivity changes literal comparison only. The set row "<a-z>" on "a" behaves as it does
// without it.
TEST(GrepMatch, CaseSensitivityAffectsLiteralsOnly)
{
    const MatchCase cases[] = {
        {"abc", "ABC", 0, kNoMatch},
        {"abc", "abc", 0, At(0, 3)},
        {"\xe9", "\xc9", 0, kNoMatch},
        {"<a-z>", "a", 0, At(0, 1)},
    };
    // The byte pair below stays unequal in both modes, because only ASCII letters fold.
    EXPECT_SPANS(cases, GrepCase::sensitive);
    // Without case sensitivity only ASCII letters fold.
    EXPECT_EQ(MatchAt("\xe9", "\xc9"), kNoMatch);
}

// "*x" on "abxcx" stops at the first x, giving (0, 3) rather than (0, 5). A wildcard with nothing
// after it runs to the document end, even across "\r\n".
TEST(GrepMatch, WildcardTakesTheShortestExtension)
{
    const MatchCase cases[] = {
        {"*x", "abxcx", 0, At(0, 3)},
        {"*", "abc\r\ndef", 0, At(0, 8)},
        {"*", "", 0, At(0, 0)},
        {"*x", "abxcx", 4, kNoMatch}, // the wildcard covers at least one character
        {"a*b*c", "a1b2b3c", 0, At(0, 7)},
        {"a*^)", "abc", 0, At(0, 3)},
        {"*^>", "ab\rc", 0, At(0, 2)},
        {"[a*|c]x", "abcx", 0, kNoMatch}, // a `*` that ends an alternative takes the rest
        {"[a*|c]x", "cx", 0, At(0, 2)},
        {"^?{a*}", "abc", 0, At(0, 3)},
        {"{a*}b", "axxbyb", 0, At(0, 4)}, // a group in a sequence is spliced: like a*b
        {"^*{*a}b", "xaxab", 0, At(0, 5)},
        {"*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac", 0, kNoMatch},
    };
    // The long last row has no b at all, so every extension of each wildcard fails and the match
    // reports no match.
    EXPECT_SPANS(cases, GrepCase::insensitive);
}

// "^n^d" on "1999" fails because ^n takes all four digits and is never asked to return one for ^d.
TEST(GrepMatch, GreedyKindsNeverGiveBack)
{
    const MatchCase cases[] = {
        {"^n^d", "1999", 0, kNoMatch},   {"^*^d1", "21", 0, kNoMatch},
        {"[a|ab]c", "abc", 0, kNoMatch}, // the first alternative that matches is kept
        {"[ab|a]c", "abc", 0, At(0, 3)}, {"^i^d", "ab1", 0, kNoMatch},
        {"^?{ab}b", "ab", 0, kNoMatch},  {"^?{ab}b", "abb", 0, At(0, 3)},
        {"^w ", "  ", 0, kNoMatch},
    };
    // "[ab|a]c" succeeds only because "ab" is tried first; in "[a|ab]c" the rest fails after "a"
    // and "ab" is never tried.
    EXPECT_SPANS(cases, GrepCase::insensitive);
}

// "^*^?a" on "bbb": ^?a matches empty, so the loop stops at once with span (0, 0). On "aab" two
// iterations consume a, then b ends it at (0, 2).
TEST(GrepMatch, RepeatEndsWhenAnIterationConsumesNothing)
{
    const MatchCase cases[] = {
        {"^*^?a", "bbb", 0, At(0, 0)},       {"^*^?a", "aab", 0, At(0, 2)},  {"^*^<", "abc", 0, At(0, 0)},
        {"^+^<x", "x", 0, At(0, 1)},         {"^*^*a", "aaab", 0, At(0, 3)}, {"^+^*a", "b", 0, At(0, 0)},
        {"^*[^?a|b]c", "abbc", 0, kNoMatch}, // `^?a` matches empty before b and ends the loop
    };
    // The last row shows that an empty iteration ends the loop even when a later alternative could
    // still have consumed.
    EXPECT_SPANS(cases, GrepCase::insensitive);
}

// A line starts after "\r" or "\r\n" but not after a lone "\n". A line ends before "\r" or at the
// document end. ^( and ^) are the document bounds.
TEST(GrepMatch, LineRules)
{
    const MatchCase cases[] = {
        {"^<b", "a\r\nb", 3, At(3, 4)},      {"^<b", "a\rb", 2, At(2, 3)},
        {"^<b", "a\nb", 2, kNoMatch}, // a lone line feed starts no line
        {"^<a", "a", 0, At(0, 1)},           {"a^>", "a\r\n", 0, At(0, 1)},
        {"a^>", "a\n", 0, kNoMatch},         {"a^>", "a", 0, At(0, 1)},
        {"^(a", "ba", 1, kNoMatch},          {"^)", "ab", 2, At(2, 2)},
        {"a^)", "ab", 0, kNoMatch},          {"a?b", "a\rb", 0, At(0, 3)}, // `?` runs across a line end
        {"a^wb", "a\r\n\r\nb", 0, At(0, 6)},
    };
    // "a^wb" shows ^w consuming a run of line breaks, four bytes from offset 1, so the span is (0,
    // 6).
    EXPECT_SPANS(cases, GrepCase::insensitive);
}

// A word start is a line start or a word character after a non-word one. "x1998 y" at 1 fails
// because the 1 continues the word begun by x.
TEST(GrepMatch, WordRules)
{
    const MatchCase cases[] = {
        {"^[19^d^d^]", "x 1998 y", 2, At(2, 6)},
        {"^[19^d^d^]", "x1998 y", 1, kNoMatch},
        {"^[19^d^d^]", "1998x", 0, kNoMatch},
        {"^[ x", " x", 0, At(0, 2)}, // a line start is a word start
        {"^]", "ab", 0, kNoMatch},   // the first position of a line is never a word end
        {"a^]", "a\rb", 0, At(0, 1)},
        {"^]", "", 0, At(0, 0)},
    };
    EXPECT_SPANS(cases, GrepCase::insensitive);
    // With GrepWholeWord::on the parser wraps the whole chain in word-start and word-end checks,
    // so "1998" matches as a word.
    EXPECT_EQ(MatchAt("19^d^d", "1998", 0, GrepCase::insensitive, GrepWholeWord::on), At(0, 4));
    // Fails because the trailing 0 continues the word, so there is no word end after "1998".
    EXPECT_EQ(MatchAt("19^d^d", "19980", 0, GrepCase::insensitive, GrepWholeWord::on), kNoMatch);
    EXPECT_EQ(MatchAt("19^d^d", "x1998", 1, GrepCase::insensitive, GrepWholeWord::on), kNoMatch);
}

// A parsed tree keeps nothing between calls: it matches again from where the cursor stopped, and
// also on a second cursor.
TEST(GrepMatch, OneTreeMatchesManyTimes)
{
    const auto tree = CGrepParser().Parse("*b", GrepWholeWord::off);
    const std::string text = "aab aab";
    CGrepTextCursor first(text, 0, GrepCase::insensitive);
    ASSERT_TRUE(tree->Match(first));
    EXPECT_EQ(first.Offset(), 3u);
    // From offset 3 the wildcard covers " aa" and b ends at 7.
    ASSERT_TRUE(tree->Match(first));
    EXPECT_EQ(first.Offset(), 7u);
    // A fresh cursor at 4 ends at the same place, 7, as the continued one.
    CGrepTextCursor second(text, 4, GrepCase::insensitive);
    ASSERT_TRUE(tree->Match(second));
    EXPECT_EQ(second.Offset(), 7u);
}

} // namespace
} // namespace orv
