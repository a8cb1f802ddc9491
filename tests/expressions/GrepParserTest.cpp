// Parser: the errors of the syntax, the shape of the trees it builds, and its limits.
#include "expressions/GrepParser.h"
#include "expressions/ExpandedText.h"
#include "expressions/GrepNodes.h"

#include <gtest/gtest.h>

#include <string>

namespace orv
{
namespace
{

using Error = CGrepParser::Error;

// Returns the Error thrown by Parse, or Error::None when parsing succeeds; the tree is thrown
// away.
Error ParseError(const std::string& expression)
{
    try
    {
        (void)CGrepParser().Parse(expression, GrepWholeWord::off);
    }
    catch (Error error)
    {
        return error;
    }
    return Error::None;
}

// Describe appends a text form of the tree: "19^d^d" becomes "'19' then <Digit> then <Digit>".
std::string Shape(const std::string& expression, GrepWholeWord wholeWord = GrepWholeWord::off)
{
    std::string text;
    CGrepParser().Parse(expression, wholeWord)->Describe(text);
    return text;
}

// Each row gives the error reported first. "a|b" fails with ExpectedEndOfExpression because a bar
// outside brackets ends the top-level chain. "ab^" fails because a trailing caret has no escape
// character.
TEST(GrepParser, SyntaxErrors)
{
    const struct
    {
        const char* expression;
        Error error;
    } cases[] = {
        {"", Error::ExpectedExpression},
        {"{}", Error::ExpectedExpression},
        {"[]", Error::ExpectedExpression},
        {"[a|]", Error::ExpectedExpression},
        {"abc}", Error::ExpectedEndOfExpression},
        {"a]", Error::ExpectedEndOfExpression},
        {"a|b", Error::ExpectedEndOfExpression},
        {"{abc", Error::ExpectedCloseBrace},
        {"{a]", Error::ExpectedCloseBrace},
        {"[a|b", Error::ExpectedBar},
        {"[a}", Error::ExpectedBar},
        {"a>b", Error::UnexpectedCloseSpecification},
        {"<abc", Error::ExpectedCloseSpecification},
        {"<a-bc>", Error::ExpectedCloseSpecification},
        {"<>", Error::ExpectedCloseSpecification},
        {"<a-", Error::ExpectedCloseSpecification},
        {"<ab\\", Error::ExpectedCloseSpecification},
        {"^", Error::UnknownEscapeCharacter},
        {"^q", Error::UnknownEscapeCharacter},
        {"^A", Error::UnknownEscapeCharacter},
        {"^D", Error::UnknownEscapeCharacter},
        {"^-ab", Error::NotOperatorNeedsSingleCharacter},
        {"^-^n", Error::NotOperatorNeedsSingleCharacter},
        {"^-[a|bc]", Error::NotOperatorNeedsSingleCharacter},
        {"^+", Error::UnexpectedEndOfExpression},
        {"^*", Error::UnexpectedEndOfExpression},
        {"^*}", Error::UnexpectedCloseBrace},
        {"^?]", Error::UnexpectedCloseSquareBracket},
        {"[^*|a]", Error::UnexpectedBar},
        {"ab^", Error::UnknownEscapeCharacter},
    };
    // Each failure streams the expression, so a bad row can be found among the table.
    for (const auto& c : cases)
        EXPECT_EQ(ParseError(c.expression), c.error) << c.expression;
}

// A backslash quotes the next character and a trailing one is dropped ("a\\" gives 'a'). Adjacent
// literal characters merge into one string. A range is read only when '-' is the second character
// of a specification, so "<ab-z>" is a plain set while "<a-bc>" is an error.
TEST(GrepParser, TreeShapes)
{
    const struct
    {
        const char* expression;
        const char* shape;
    } cases[] = {
        {"a b", "'a b'"},
        {"\\*\\?", "'*?'"},
        {"a\\", "'a'"},
        {"a\\\\b", "'a\\b'"},
        {"19^d^d", "'19' then <Digit> then <Digit>"},
        {"{ab^d}c", "'ab' then <Digit> then 'c'"},
        {"[19|20]^d^d", "Either(('19') or ('20')) then <Digit> then <Digit>"},
        {"<a-z>", "<Between a and z>"},
        {"<az>", "<One Of:az>"},
        {"<a\\-z>", "<One Of:a-z>"},
        {"<ab-z>", "<One Of:ab-z>"},
        {"<->", "<One Of:->"},
        {"<\\>>", "<One Of:>>"},
        {"<>>", "<One Of:>>"},
        {"<^?*{}[]|<>", "<One Of:^?*{}[]|<>"},
        {"<\\a-\\z>", "<Between a and z>"},
        {"^?abc", "Optional('abc')"},
        {"^*^-a", "ZeroOrMore(not('a'))"},
        {"^-{a}b", "not('a') then 'b'"},
        {"^-<ab>", "not(<One Of:ab>)"},
        {"^-[{a}b|c]", "not(Either(('a' then 'b') or ('c')))"},
        {"^-?", "not(<AnyCharacter>)"},
        {"^+{a^d}x", "OneOrMore('a' then <Digit>) then 'x'"},
        {"^(^)^<^>^[^]^a^x^n^i^w*?",
         "<Start Of Document> then <End Of Document> then <Begining of Line> then <End of Line> "
         "then "
         "<Start Of Word> then <End Of Word> then <Letter> then <Character Or Digit> then "
         "<Integer> then "
         "<Identifier> then <WhiteSpace> then <Any String> then <AnyCharacter>"},
        {"(a+b).-'x'", "'(a+b).-'x''"},
        {"\xe9t\xe9", "'\xe9t\xe9'"},
    };
    // Rows compare whole Describe strings, so any change in spacing or wording of a node's text
    // shows up here.
    for (const auto& c : cases)
        EXPECT_EQ(Shape(c.expression), c.shape) << c.expression;
}

// Parsing stops at the first NUL: the "c}" after it would otherwise be a syntax error.
TEST(GrepParser, ExpressionEndsAtItsFirstNul)
{
    std::string text;
    // The explicit length 5 makes the NUL and the tail part of the view handed to Parse.
    CGrepParser().Parse(std::string_view("ab\0c}", 5), GrepWholeWord::off)->Describe(text);
    EXPECT_EQ(text, "'ab'");
}

// With the flag on, the word checks enclose the whole top-level chain, including an either.
TEST(GrepParser, WholeWordEnclosesTheChain)
{
    EXPECT_EQ(Shape("19^d^d", GrepWholeWord::on),
              "<Start Of Word> then '19' then <Digit> then <Digit> then <End Of Word>");
    EXPECT_EQ(Shape("[a|b]", GrepWholeWord::on), "<Start Of Word> then Either(('a') or ('b')) then <End Of Word>");
}

// Only the first node of a chain is judged: "{a}bc" splices into 'a' then 'bc' and counts as
// single, while "ab" is one two-character literal and does not. The false kinds are the ones the
// syntax errors show ^- rejecting.
TEST(GrepParser, SingleCharacterKinds)
{
    const struct
    {
        const char* expression;
        bool single;
    } cases[] = {
        {"a", true},    {"ab", false},    {"?", true},       {"*", false},    {"^a", true},   {"^d", true},
        {"^x", true},   {"^-a", true},    {"^n", false},     {"^?a", false},  {"^*a", false}, {"^+a", false},
        {"<ab>", true}, {"<a-b>", true},  {"^i", false},     {"^[", false},   {"^w", false},  {"^<", false},
        {"^)", false},  {"[a|^d]", true}, {"[a|bc]", false}, {"{a}bc", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGrepParser().Parse(c.expression, GrepWholeWord::off)->IsSingleCharacter(), c.single) << c.expression;
}

// Values outside the enumeration, above or below, give an empty string rather than a text.
TEST(GrepParser, ErrorTexts)
{
    EXPECT_STREQ(CGrepParser::ErrorText(Error::None), "None");
    EXPECT_STREQ(CGrepParser::ErrorText(Error::UnexpectedCloseBrace), "Unexpected close breace '}'");
    EXPECT_STREQ(CGrepParser::ErrorText(Error::UnknownEscapeCharacter), "Unknown escape character");
    EXPECT_STREQ(CGrepParser::ErrorText(Error::ExpressionTooDeep), "Expression nested too deeply");
    EXPECT_STREQ(CGrepParser::ErrorText(static_cast<Error>(99)), "");
    EXPECT_STREQ(CGrepParser::ErrorText(static_cast<Error>(-1)), "");
}

// ErrorPosition is the offset where parsing stood when it threw. "ab{cd" runs to the end (5)
// looking for '}', while "ab>" stops at the '>' (2).
TEST(GrepParser, ErrorPositionIsWhereParsingStood)
{
    CGrepParser parser;
    EXPECT_THROW((void)parser.Parse("ab{cd", GrepWholeWord::off), Error);
    EXPECT_EQ(parser.ErrorPosition(), 5u);
    EXPECT_THROW((void)parser.Parse("ab>", GrepWholeWord::off), Error);
    EXPECT_EQ(parser.ErrorPosition(), 2u);
}

// Concatenates count copies of piece; a count of zero or less gives an empty string.
std::string Repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// kMaxNesting levels of braces parse and one more throws ExpressionTooDeep. Unclosed brackets and
// chained ^- prefixes count too, and hit the limit before any other error is reported.
TEST(GrepParser, NestingIsLimited)
{
    const int limit = CGrepParser::kMaxNesting;
    EXPECT_EQ(ParseError(Repeated("{", limit) + "a" + Repeated("}", limit)), Error::None);
    EXPECT_EQ(ParseError(Repeated("{", limit + 1) + "a" + Repeated("}", limit + 1)), Error::ExpressionTooDeep);
    EXPECT_EQ(ParseError(Repeated("^-", 5000) + "a"), Error::ExpressionTooDeep);
    EXPECT_EQ(ParseError(Repeated("[", 100000)), Error::ExpressionTooDeep);
    // Mixing prefix, group and either openers adds them to the same depth count.
    EXPECT_EQ(ParseError(Repeated("^*{[x|", 70) + "y"), Error::ExpressionTooDeep);
    // Long chains and many siblings are not nesting.
    EXPECT_EQ(ParseError(Repeated("{a}", 100000)), Error::None);
    EXPECT_EQ(ParseError("[" + Repeated("a|", 100000) + "b]"), Error::None);
}

// ExpandedExpressionText gives the tree's description, or "Error: " followed by the error text.
// The empty expression gives an empty string, although Parse throws ExpectedExpression for it.
TEST(ExpandedText, Examples)
{
    const struct
    {
        const char* expression;
        const char* expanded;
    } cases[] = {
        {"", ""},
        {"19^d^d", "'19' then <Digit> then <Digit>"},
        {"^+[ab|^d]x", "OneOrMore(Either(('ab') or (<Digit>))) then 'x'"},
        {"<0-9>", "<Between 0 and 9>"},
        {"<xyz>", "<One Of:xyz>"},
        {"^-{a}^?b", "not('a') then Optional('b')"},
        {"a>", "Error: Unexpected close of character specification '>'"},
        {"[a|b", "Error: Expected bar '|'"},
        {"^-ab", "Error: Not operator '^-' works only with single character expressions"},
        {"^*^*^<", "ZeroOrMore(ZeroOrMore(<Begining of Line>))"},
        {"a^]", "'a' then <End Of Word>"},
    };
    // Each row's expression is streamed on failure.
    for (const auto& c : cases)
        EXPECT_EQ(ExpandedExpressionText(c.expression), c.expanded) << c.expression;
}

} // namespace
} // namespace orv
