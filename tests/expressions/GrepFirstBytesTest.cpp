// First bytes: tight where the expression says so, and never missing the first
// byte of a real match (checked against the plain per-position scan).
#include "expressions/GrepFirstBytes.h"
#include "expressions/GrepParser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace orv
{
namespace
{

// Returns the first-byte set of the parsed expression as raw bytes in ascending order, or "all"
// for a full set.
std::string Members(const std::string& expression, GrepCase textCase)
{
    const GrepByteSet bytes = FirstBytes(*CGrepParser().Parse(expression, GrepWholeWord::off), textCase);
    if (bytes.all())
        return "all";
    std::string members;
    for (unsigned c = 0; c < 256; ++c)
        if (bytes.test(c))
            members += static_cast<char>(c);
    return members;
}

TEST(GrepFirstBytes, BoundedWhereTheExpressionSaysSo)
{
    // Optional or repeated parts let later atoms add bytes: "^*a^+b^*c" gives "ab", because ^* may
    // match nothing while ^+ must match b; zero-width markers such as "^[^<^(" add nothing, and
    // "^<^>" gives an empty set.
    const struct
    {
        const char* expression;
        GrepCase textCase;
        const char* members;
    } cases[] = {
        {"19^d^d", GrepCase::insensitive, "1"},
        {"year", GrepCase::insensitive, "Yy"},
        {"year", GrepCase::sensitive, "y"},
        {"\xe9t\xe9", GrepCase::insensitive, "\xe9"},
        {"^[^<^(^?x^d", GrepCase::sensitive, "0123456789x"},
        {"[ab|^w|<c-e>]", GrepCase::sensitive, "\t\n\r acde"},
        {"^*a^+b^*c", GrepCase::sensitive, "ab"},
        {"^+^?{a}b", GrepCase::sensitive, "ab"},
        {"^+^?ab", GrepCase::sensitive, "a"},
        {"[^?a|b]c", GrepCase::sensitive, "abc"},
        {"^n", GrepCase::sensitive, "0123456789"},
        {"^i", GrepCase::sensitive, "$ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"},
        {"^w", GrepCase::sensitive, "\t\n\r "},
        {"<\xfe-\xff>", GrepCase::sensitive, "\xfe\xff"},
        {"?x", GrepCase::sensitive, "all"},
        {"*x", GrepCase::sensitive, "all"},
        {"^-{a}b", GrepCase::sensitive, "all"},
        {"^<^>", GrepCase::sensitive, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Members(c.expression, c.textCase), c.members) << c.expression;
}

// Builds 1 to 4 pieces; below depth 3 a piece may also be a group, an alternative or a prefixed
// group (7 extra choices), and at depth 3 only atoms are drawn, which ends the recursion.
std::string RandomExpression(std::mt19937& random, int depth = 0)
{
    static const char* const atoms[] = {"a",  "B",  "ab", "1",  "?",  "*",  "^d",    "^a",    "^x", "^n", "^i", "^w",
                                        "^<", "^>", "^[", "^]", "^(", "^)", "<aZ_>", "<0-5>", "\r", "\n", "$"};
    constexpr unsigned kAtoms = std::size(atoms);
    std::string expression;
    const int length = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < length; ++i)
    {
        // Choices kAtoms and kAtoms+1 make a group, the next two an alternative, the last three a
        // prefixed group.
        const unsigned choice = random() % (depth < 3 ? kAtoms + 7 : kAtoms);
        if (choice < kAtoms)
            expression += atoms[choice];
        else if (choice < kAtoms + 2)
            expression += "{" + RandomExpression(random, depth + 1) + "}";
        else if (choice < kAtoms + 4)
            expression += "[" + RandomExpression(random, depth + 1) + "|" + RandomExpression(random, depth + 1) + "]";
        else
        {
            static const char* const prefixes[] = {"^*", "^+", "^?", "^-"};
            expression += prefixes[random() % 4];
            expression += "{" + RandomExpression(random, depth + 1) + "}";
        }
    }
    return expression;
}

TEST(GrepFirstBytes, NoMatchStartsWithAByteOutsideTheSet)
{
    static constexpr std::string_view alphabet = "aAbB1_$ \r\n\xe9z";
    // A fixed seed makes each run draw the same expressions and texts.
    std::mt19937 random(1212);
    int boundedMatches = 0;
    for (int round = 0; round < 20000; ++round)
    {
        const std::string expression = RandomExpression(random);
        std::unique_ptr<CGrepNode> tree;
        try
        {
            tree = CGrepParser().Parse(expression, random() % 2 ? GrepWholeWord::on : GrepWholeWord::off);
        }
        catch (CGrepParser::Error)
        {
            // Random expressions often fail to parse; those rounds are skipped.
            continue;
        }
        const GrepCase textCase = random() % 2 ? GrepCase::sensitive : GrepCase::insensitive;
        const GrepByteSet bytes = FirstBytes(*tree, textCase);
        // Texts are 0 to 15 bytes long, drawn from the alphabet above.
        std::string text(random() % 16, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        CGrepTextCursor cursor(text, 0, textCase);
        for (; !cursor.AtDocumentEnd(); cursor.Next())
        {
            const auto position = cursor.Mark();
            // An empty match has no first byte, so only matches that consumed text are checked.
            if (tree->Match(cursor) && cursor.Text() != position)
            {
                ASSERT_TRUE(bytes.test(static_cast<unsigned char>(*position)))
                    << testing::PrintToString(expression) << " on " << testing::PrintToString(text) << " at "
                    << (position - text.data());
                // Counts only checks against a set smaller than all bytes, the ones that could
                // have failed.
                boundedMatches += bytes.all() ? 0 : 1;
            }
            // Rewinding after each attempt lets Next advance exactly one position from the
            // previous start.
            cursor.Rewind(position);
        }
    }
    EXPECT_GT(boundedMatches, 1000); // the check ran on sets that could have missed
}

} // namespace
} // namespace orv
