// Comments by file type, and the scan option that leaves out matches inside them.
#include "scan/CommentRanges.h"

#include "filetypes/FileType.h"
#include "scan/FileScanner.h"
#include "tests/scan/ScanFixture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace orv
{
namespace
{

std::string Comments(const char* start, const char* end, std::string_view text)
{
    CFileType type("T");
    type.SetStartComment(start);
    type.SetEndComment(end);
    std::vector<SCommentRange> comments;
    FindComments(text, CommentSyntaxOf(type), comments);
    std::string shown;
    for (const auto& c : comments)
        shown += "[" + std::string(text.substr(c.start, c.end - c.start)) + "]";
    return shown;
}

TEST(CommentRanges, EachFamilyFindsItsCommentsOutsideStrings)
{
    const struct
    {
        const char* start;
        const char* end;
        std::string_view text;
        const char* comments;
    } cases[] = {
        // C family: line and block comments; quotes and escapes hide them.
        {"//", "", "a; // x 1998\r\nb /* y\n 1999 */ c", "[// x 1998\r\n][/* y\n 1999 */]"},
        {"//", "", R"(s = "// no \" /* no"; c = '"'; // yes)", "[// yes]"},
        {"//", "", "x = \"unclosed // no\n// yes", "[// yes]"},
        {"//", "", "/* never ended 1998", "[/* never ended 1998]"},
        // Pascal: braces, (* *) and //; strings double their quote.
        {"{", "}", "a := 'it''s {no}'; {yes} (* too *) // also", "[{yes}][(* too *)][// also]"},
        // SQL, shell-like, COBOL, Visual Basic.
        {"--", "", "x = '--no' -- yes\n/* block */", "[-- yes\n][/* block */]"},
        {"#", "", "s = '# no' # yes", "[# yes]"},
        {"*>", "", "MOVE \"*> no\" TO X *> yes", "[*> yes]"},
        {"'", "'", "s = \"'no\" ' yes", "[' yes]"},
        // HTML comments; a type of its own gets its tag comment only.
        {"", "--->", "<p>it's</p><!-- 1998 -->", "[<!-- 1998 -->]"},
        {";", "", "mov ax, 1 ; 1998", "[; 1998]"},
        {"", "", "nothing here", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Comments(c.start, c.end, c.text), c.comments) << c.text;
}

TEST(CommentRanges, TheScanLeavesOutMatchesWhollyInsideCommentsOnlyWhenAsked)
{
    // A match reaching out of a comment stays; one in a string stays.
    const std::string text = "y = 1998; // was 1997\r\n/* 1996 */ s = \"// 1995\";\r\n";
    const auto criteria = [](uint32_t options) {
        return test::MakeCriteria({{"19^d^d", ""}, {"; // was", "", alertWarning}}, options);
    };
    const auto scan = [&](uint32_t options) {
        const auto c = criteria(options);
        std::atomic<std::uint32_t> cancel{0};
        CFileScanner scanner(cancel);
        auto results = CResults::Create(c);
        scanner.ScanContents(text, *c->FileTypes()[0], *c, *results);
        return test::Describe(*results);
    };
    const auto all = scan(scanoptRemoveObstructed);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(scan(scanoptRemoveObstructed | scanoptLeaveOutComments),
              (std::vector<std::string>{all[0], all[1], all[4]}));
}

} // namespace
} // namespace orv
