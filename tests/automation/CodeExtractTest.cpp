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
    EXPECT_EQ(BuildCodeExtract(*pastEnd, Lines(), 0, 0), "");
}

TEST(CodeExtractTest, OtherResultsShowTheirLinesWithoutHighlightOrContext)
{
    const auto tag = CResult::MakeMessage(alertWarning, rescodeTagError, "Unended tag block", {2, 0}, {3, 4});
    EXPECT_EQ(BuildCodeExtract(*tag, Lines(), 5, 5), "000003: line 03 text\r\n000004: line 04 text\r\n");
    const auto error = CResult::MakeError(alertCritical, rescodeFileOpenError, "cannot open");
    EXPECT_EQ(BuildCodeExtract(*error, Lines(), 5, 5), "");
}

TEST(CodeExtractTest, EscapingHasNoSemicolonsAndNormalisesLineBreaks)
{
    const struct
    {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"a < b && c > \"d\"", "a &lt b &amp&amp c &gt &quotd&quot"},
        {"one\r\ntwo\nthree\r", "one\r\ntwo\r\nthree"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeExtractHtml(c.text), c.escaped) << c.text;

    const auto result = Match({0, 2}, {0, 3});
    EXPECT_EQ(BuildCodeExtract(*result, {"if (a<b) x &= 1;\n"}, 0, 0),
              "000001: if<u><strong> </strong></u>(a&ltb) x &amp= 1;\r\n");
}

TEST(CodeExtractTest, SourceBytesThatLookLikeMarksStayText)
{
    // 0xFE and 0xFF are letters in single-byte code pages.
    const auto result = Match({0, 1}, {0, 2});
    EXPECT_EQ(BuildCodeExtract(*result, {"\xFE\xFFx\xFF"}, 0, 0), "000001: \xFE<u><strong>\xFF</strong></u>x\xFF");
}

} // namespace
} // namespace orv
