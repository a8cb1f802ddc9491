// Code extracts: line numbers, the underlined match across lines, context
// lines and the escaping the reports rely on.
#include "automation/CodeExtract.h"

#include "documents/Results.h"

#include <gtest/gtest.h>

namespace orv
{
namespace
{

// Twenty lines "line 01 text" ... "line 20 text", each ended by CR LF.
std::vector<std::string> Lines()
{
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i)
        lines.push_back((i < 10 ? "line 0" : "line ") + std::to_string(i) + " text\r\n");
    return lines;
}

// The token is default-made, and positions are zero-based line and column with an exclusive end
// column.
std::shared_ptr<CResult> Match(SResultPosition start, SResultPosition end)
{
    auto token = std::make_shared<CToken>();
    return CResult::MakeMatch(token, start, end, "", false);
}

TEST(CodeExtractTest, OneLineMatchIsUnderlinedBetweenItsColumns)
{
    // Columns 5 to 9 of line 12, shown one-based; stored zero-based with an exclusive end.
    const auto result = Match({11, 4}, {11, 8});
    EXPECT_EQ(BuildCodeExtract(*result, Lines(), 0, 0), "000012: line<u><strong> 12 </strong></u>text\r\n");
}

TEST(CodeExtractTest, MultiLineMatchContinuesWithTheClosingAndReopeningPrefix)
{
    const auto result = Match({11, 5}, {13, 2});
    EXPECT_EQ(BuildCodeExtract(*result, Lines(), 1, 1), "000011: line 11 text\r\n"
                                                        "000012: line <u><strong>12 text\r\n"
                                                        "</strong></u>000013: <u><strong>line 13 text\r\n"
                                                        "</strong></u>000014: <u><strong>li</strong></u>ne 14 text\r\n"
                                                        "000015: line 15 text\r\n");
}

TEST(CodeExtractTest, EndColumnZeroEndsOnThePreviousLine)
{
    const auto result = Match({12, 0}, {14, 0});
    const std::string extract = BuildCodeExtract(*result, Lines(), 0, 0);
    EXPECT_EQ(extract, "000013: <u><strong>line 13 text\r\n"
                       "</strong></u>000014: <u><strong>line 14 text\r\n"
                       "</strong></u>");
}

TEST(CodeExtractTest, ContextIsClampedToTheText)
{
    const auto atTop = Match({0, 0}, {0, 4});
    EXPECT_EQ(BuildCodeExtract(*atTop, {"abcdef\r\n", "second"}, 5, 5),
              "000001: <u><strong>abcd</strong></u>ef\r\n000002: second");
    const auto pastEnd = Match({30, 0}, {30, 1});
    // A start at line index 30 lies past the 20 lines and gives an empty extract.
    EXPECT_EQ(BuildCodeExtract(*pastEnd, Lines(), 0, 0), "");
}

TEST(CodeExtractTest, OtherResultsShowTheirLinesWithoutHighlightOrContext)
{
    // A message result spans line indexes 2 to 3, shown one-based as 3 and 4. It gets no
    // underline, and the context of 5 is ignored.
    const auto tag = CResult::MakeMessage(alertWarning, rescodeTagError, "Unended tag block", {2, 0}, {3, 4});
    EXPECT_EQ(BuildCodeExtract(*tag, Lines(), 5, 5), "000003: line 03 text\r\n000004: line 04 text\r\n");
    const auto error = CResult::MakeError(alertCritical, rescodeFileOpenError, "cannot open");
    // An error made without positions has no lines to show.
    EXPECT_EQ(BuildCodeExtract(*error, Lines(), 5, 5), "");
}

TEST(CodeExtractTest, EscapingWritesWholeEntitiesAndNormalisesLineBreaks)
{
    const struct
    {
        std::string text;
        std::string escaped;
    } cases[] = {
        // A ";" after an entity stays the source's own: `+ ")";` keeps both.
        {"a < b && c > \"d\"", "a &lt; b &amp;&amp; c &gt; &quot;d&quot;"},
        {"+ \")\";", "+ &quot;)&quot;;"},
        {"one\r\ntwo\nthree\r", "one\r\ntwo\r\nthree"},
        {"plain", "plain"},
    };
    // Each case is reported with its input text on failure.
    for (const auto& c : cases)
        EXPECT_EQ(EscapeExtractHtml(c.text), c.escaped) << c.text;

    // Columns 2 to 3 cover the space after "if". The marks go around it while "<" and "&" become
    // entities, and the lone "\n" becomes "\r\n".
    const auto result = Match({0, 2}, {0, 3});
    EXPECT_EQ(BuildCodeExtract(*result, {"if (a<b) x &= 1;\n"}, 0, 0),
              "000001: if<u><strong> </strong></u>(a&lt;b) x &amp;= 1;\r\n");
}

TEST(CodeExtractTest, LinesThatAreNotUtf8AreShownAsWindows1252)
{
    // 0xFE and 0xFF are letters in single-byte code pages; the marks keep their place.
    const auto result = Match({0, 1}, {0, 2});
    // Each single byte becomes two bytes of output, yet the marks still surround the second source
    // byte: columns count source bytes, not output bytes.
    EXPECT_EQ(BuildCodeExtract(*result, {"\xFE\xFFx\xFF"}, 0, 0),
              "000001: \xC3\xBE<u><strong>\xC3\xBF</strong></u>x\xC3\xBF");
    // Counting source bytes, "Ann", one byte, "e ", one byte and a space put "1999" at columns 8
    // to 12.
    const auto year = Match({0, 8}, {0, 12});
    EXPECT_EQ(BuildCodeExtract(*year,
                               {"Ann\xE9"
                                "e \x80 1999\n"},
                               0, 0),
              "000001: Ann\xC3\xA9"
              "e \xE2\x82\xAC <u><strong>1999</strong></u>\r\n");
}

TEST(CodeExtractTest, LongLinesShowAWindowAroundTheMatch)
{
    // Each filler is 200,000 bytes, so the match line is 400,005 bytes long.
    const std::string filler(200'000, 'x');
    const std::string line = filler + "1999" + filler + "\n";
    const auto result = Match({1, 200'000}, {1, 200'004});
    const std::string extract = BuildCodeExtract(*result, {filler + "\n", line, "short\n"}, 1, 1);
    const std::string ellipsis = "\xE2\x80\xA6";
    // Three lines, each cut near kMaxExtractLine, plus prefixes and markup must stay under this
    // bound.
    EXPECT_LT(extract.size(), 3 * kMaxExtractLine + 200);
    // The match line is cut at its start and shows an ellipsis right after its prefix.
    EXPECT_NE(extract.find("000002: " + ellipsis + "x"), std::string::npos) << "the match line starts cut";
    EXPECT_NE(extract.find("<u><strong>1999</strong></u>xx"), std::string::npos) << "the match is shown";
    EXPECT_NE(extract.find("x" + ellipsis + "\r\n000003: short\r\n"), std::string::npos) << "lines end cut";
    // The first context line has no match to centre on, so its window starts at column 0.
    EXPECT_EQ(extract.substr(0, 9), "000001: x") << "a context line shows its start";
}

} // namespace
} // namespace orv
