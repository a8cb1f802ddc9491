// Text model: storage, splitting, loading and saving, tabs, padding, range text, navigation.
#include "lineeditor/TextDocument.h"

#include "platform/Exceptions.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv
{
namespace
{

// Each line's text without its break.
std::vector<std::string> Lines(const CTextDocument& doc)
{
    std::vector<std::string> lines;
    for (int i = 0; i < doc.LineCount(); ++i)
        lines.emplace_back(doc.Line(i).View());
    return lines;
}

TEST(EditLine, CapacityGrowsInSteps_SentinelFollowsText_ColoursRestartZeroed)
{
    // The four expected capacities all fit the length plus two, rounded up to a multiple of 16: 14
    // gives 16, 15 gives 32, 100 gives 112.
    EXPECT_EQ(CEditLine::CapacityFor(0), 16);
    EXPECT_EQ(CEditLine::CapacityFor(14), 16);
    EXPECT_EQ(CEditLine::CapacityFor(15), 32);
    EXPECT_EQ(CEditLine::CapacityFor(100), 112);

    CEditLine line("abc");
    EXPECT_EQ(line.Capacity(), 16);
    // A '\r' sentinel follows the text in the buffer, and it moves with every edit below.
    EXPECT_EQ(line.Text()[3], '\r');
    line.Colors()[0] = 7;
    line.m_dwStateFlags = 5;
    // Appending within capacity keeps the colours but resets the state to unknown.
    line.Append("defghijklmn"); // 14 characters: still fits
    EXPECT_EQ(line.Capacity(), 16);
    EXPECT_EQ(line.Colors()[0], 7);
    EXPECT_EQ(line.m_dwStateFlags, CEditLine::dwStateUnknown);
    // Growing past capacity reallocates, and the new colour buffer starts zeroed.
    line.Insert(1, "X"); // 15: the buffers move
    EXPECT_EQ(line.Capacity(), 32);
    EXPECT_EQ(line.View(), "aXbcdefghijklmn");
    EXPECT_EQ(line.Text()[15], '\r');
    EXPECT_EQ(line.Colors()[0], 0);
    line.Erase(1, 10);
    EXPECT_EQ(line.View(), "aklmn");
    EXPECT_EQ(line.Text()[5], '\r');
}

TEST(TextDocument, SplitsTextIntoLines)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> lines;
        bool bareLineFeeds;
    };
    // CRLF, a lone CR and a lone LF each end one line, so "\n\r" makes two breaks. A final break
    // leaves an empty last line. A NUL ends the text: "ab\0c" keeps only "ab". Only a lone LF sets
    // the bare-line-feed flag.
    const Case cases[] = {
        {"", {""}, false},
        {"abc", {"abc"}, false},
        {"a\r\nb\r\n", {"a", "b", ""}, false},
        {"a\nb", {"a", "b"}, true},
        {"a\r\rb", {"a", "", "b"}, false},
        {"a\n\rb", {"a", "", "b"}, true},
        {"a\r", {"a", ""}, false},
        {std::string("ab\0c\nd", 6), {"ab"}, false},
    };
    for (const Case& c : cases)
    {
        CTextDocument doc;
        doc.SetText(c.text);
        EXPECT_EQ(Lines(doc), c.lines) << c.text;
        EXPECT_EQ(doc.HasBareLineFeeds(), c.bareLineFeeds) << c.text;
    }
}

TEST(TextDocument, SaveWritesBackTheLoadedLineBreaks)
{
    test::TempDir dir;
    // CRLF and LF files must come back byte for byte, including an empty file. The extra load
    // checks that a trailing CRLF yields a third, empty line.
    const std::string files[] = {"a\r\nb\r\n", "a\nb", "x\r\n\r\ny", ""};
    for (const std::string& bytes : files)
    {
        const auto path = dir.Write("in.txt", bytes);
        CTextDocument doc;
        doc.Load(path);
        doc.Save(dir / "out.txt", ClearModified::yes);
        EXPECT_EQ(test::ReadFile(dir / "out.txt"), bytes);
    }
    CTextDocument doc;
    doc.Load(dir.Write("in.txt", "a\r\nb\r\n"));
    EXPECT_EQ(doc.LineCount(), 3);
}

TEST(TextDocument, NulByteCutsTheLoadedText)
{
    test::TempDir dir;
    CTextDocument doc;
    // The NUL inside "tw\0o" ends the text there, so the line "three" is lost too.
    doc.Load(dir.Write("nul.txt", std::string("one\r\ntw\0o\r\nthree", 16)));
    EXPECT_EQ(Lines(doc), (std::vector<std::string>{"one", "tw"}));
}

TEST(TextDocument, LoadOfMissingFileThrowsAndKeepsText)
{
    test::TempDir dir;
    CTextDocument doc;
    doc.SetText("keep");
    // A failed load throws CFileException and keeps the current text.
    EXPECT_THROW(doc.Load(dir / "missing.txt"), CFileException);
    EXPECT_EQ(Lines(doc), std::vector<std::string>{"keep"});
}

TEST(TextDocument, ResetLeavesOneEmptyUnmodifiedLine)
{
    CTextDocument doc;
    doc.SetText("a\nb");
    ASSERT_TRUE(doc.InsertText({0, 0}, "x"));
    doc.Reset();
    EXPECT_EQ(Lines(doc), std::vector<std::string>{""});
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.HasBareLineFeeds());
    EXPECT_FALSE(doc.CanUndo());
}

TEST(TextDocument, DisplayColumnsExpandTabsBothWays)
{
    CTextDocument doc;
    doc.SetText("\tab\tc\n\n  \t");
    struct Case
    {
        int line, pos, column;
    };
    // pos -> column, and column -> pos for the columns that start a character.
    const Case cases[] = {{0, 0, 0},  {0, 1, 4}, {0, 3, 6}, {0, 4, 8}, {0, 5, 9},
                          {0, 7, 11}, {1, 3, 3}, {2, 2, 2}, {2, 3, 4}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(doc.DisplayColumn(c.line, c.pos), c.column) << c.line << ":" << c.pos;
        EXPECT_EQ(doc.PositionFromDisplay(c.line, c.column), c.pos) << c.line << ":" << c.column;
    }
    EXPECT_EQ(doc.DisplayColumn(0, -2), 0);
    // Negative positions give column 0, and a column inside a tab maps back to the tab's own
    // position.
    EXPECT_EQ(doc.PositionFromDisplay(0, 2), 0); // inside the first tab
    ASSERT_TRUE(doc.SetTabSize(8));
    EXPECT_EQ(doc.DisplayColumn(0, 4), 16);
    // A tab size of 0 is refused and the old size stays.
    EXPECT_FALSE(doc.SetTabSize(0));
    EXPECT_EQ(doc.TabSize(), 8);
}

TEST(TextDocument, TextOfARangeJoinsLinesWithCrLf)
{
    CTextDocument doc;
    doc.SetText("abc\nde\nfghi");
    struct Case
    {
        LINEEDRANGE range;
        std::string text;
    };
    // Ranges are normalized. An end past the line end takes in the break. A start past the end
    // begins at the break. A range wholly past the end is empty. Lines below 0 and beyond the last
    // line are clamped.
    const Case cases[] = {
        {{{0, 1}, {0, 2}}, "b"},
        {{{0, 2}, {0, 1}}, "b"},      // reversed
        {{{0, 1}, {0, 9}}, "bc\r\n"}, // end beyond the line end
        {{{0, 5}, {0, 9}}, ""},       // wholly in virtual space
        {{{0, 2}, {2, 2}}, "c\r\nde\r\nfg"},
        {{{0, 7}, {1, 1}}, "\r\nd"},
        {{{1, 0}, {1, 9}}, "de\r\n"},
        {{{1, 1}, {9, 9}}, "e\r\nfghi"}, // clamped to the document end
        {{{-3, 0}, {0, 3}}, "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.GetText(c.range), c.text) << c.text;
}

TEST(TextDocument, MatchesBracketsAcrossLines)
{
    CTextDocument doc;
    doc.SetText("f(a[1], {\n (b)})\n)");
    struct Case
    {
        LINEEDPOSITION from;
        std::optional<LINEEDPOSITION> to;
    };
    const Case cases[] = {
        {{0, 1}, LINEEDPOSITION{1, 5}}, {{1, 5}, LINEEDPOSITION{0, 1}}, {{0, 3}, LINEEDPOSITION{0, 5}},
        {{0, 8}, LINEEDPOSITION{1, 4}}, {{1, 1}, LINEEDPOSITION{1, 3}}, {{0, 0}, std::nullopt},
        {{2, 0}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.MatchingBracket(c.from), c.to) << c.from.iLine << ":" << c.from.iPos;
}

TEST(TextDocument, MovesByWords)
{
    CTextDocument doc;
    doc.SetText("int a_1 = b+c;   \n\t  next #if");
    struct Case
    {
        LINEEDPOSITION from, next, prev;
    };
    const Case cases[] = {
        {{0, 0}, {0, 4}, {0, 0}},   {{0, 4}, {0, 8}, {0, 0}},   {{0, 5}, {0, 8}, {0, 4}},  {{0, 11}, {0, 12}, {0, 10}},
        {{0, 13}, {1, 3}, {0, 12}}, {{0, 17}, {1, 3}, {0, 13}}, {{1, 0}, {1, 3}, {0, 17}}, {{1, 3}, {1, 8}, {1, 0}},
        {{1, 9}, {1, 11}, {1, 8}},  {{1, 11}, {1, 11}, {1, 9}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(doc.NextWordStart(c.from), c.next) << c.from.iLine << ":" << c.from.iPos;
        EXPECT_EQ(doc.PrevWordStart(c.from), c.prev) << c.from.iLine << ":" << c.from.iPos;
    }
    EXPECT_EQ(doc.WordAround({1, 10}), (LINEEDRANGE{{1, 8}, {1, 11}})); // "#if"
    // A position just after a word still selects that word, but '=' at position 8 gives an empty
    // range.
    EXPECT_EQ(doc.WordAround({0, 7}), (LINEEDRANGE{{0, 4}, {0, 7}}));   // just after "a_1"
    EXPECT_TRUE(doc.WordAround({0, 8}).IsEmpty());
}

} // namespace
} // namespace orv
