// The tag pass over whole texts: tag results, tag errors and tagged regions.
#include "scan/TagPass.h"
#include "scan/TagChecksum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv
{
namespace
{

std::string Sum(std::string_view covered)
{
    CTagChecksum sum;
    sum.Add(covered);
    return EncodeTagChecksum(sum.Value());
}

struct CPassRun
{
    std::vector<std::string> results; // "code level (l,c)-(l,c) text"
    std::vector<std::pair<std::uint32_t, std::uint32_t>> regions;
};

CPassRun Pass(const std::string& text, std::string_view start = "//", std::string_view end = "")
{
    const CLineIndex lines(text);
    const auto outcome = RunTagPass(text, lines, start, end);
    CPassRun run;
    for (const auto& r : outcome.results)
        run.results.push_back(std::to_string(r.code) + " " + std::to_string(r.alertLevel) + " (" +
                              std::to_string(r.start.line) + "," + std::to_string(r.start.column) + ")-(" +
                              std::to_string(r.end.line) + "," + std::to_string(r.end.column) + ") " +
                              ScanText(r.text));
    for (const auto& region : outcome.tagged.Regions())
        run.regions.emplace_back(region.start, region.end);
    return run;
}

using Strings = std::vector<std::string>;
using Regions = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

const std::string kCode = "x = 1998;\r\n";

TEST(TagPass, IntactBlockTagsItsCode)
{
    const std::string text =
        "a\r\n// Orvane:Block:Checked:jo:" + Sum(kCode) + ":ok\r\n" + kCode + "// Orvane:End:\r\nz\r\n";
    const auto run = Pass(text);
    EXPECT_EQ(run.results, Strings{"33554432 3 (1,0)-(4,0) Tagged Code - Checked"});
    const auto blockStart = static_cast<std::uint32_t>(text.find("// Orvane:Block"));
    const auto afterEnd = static_cast<std::uint32_t>(text.rfind("z\r\n"));
    EXPECT_EQ(run.regions, (Regions{{blockStart, afterEnd}}));
}

TEST(TagPass, ChangedCodeWarnsAndIsNotTagged)
{
    const auto tagLine = "// Orvane:Block:NoIssues:jo:" + Sum(kCode) + ":\r\n";
    const auto run = Pass(tagLine + "x = 1997;\r\n// Orvane:End:\r\nz");
    EXPECT_EQ(run.results, (Strings{"134217728 3 (0,0)-(3,0) Tagged Code - No Issues",
                                    "8 1 (0,0)-(3,0) Tagged code has been modified - will include in scan."}));
    EXPECT_TRUE(run.regions.empty());

    // Blanks and tabs added inside a run of blanks, or an n turned blank, change nothing.
    for (const char* edited : {"x \t =\t1998;\r\n", "x  =  1998;\r\n", "x = 1998;\r \r\n"})
    {
        const auto same = Pass(tagLine + edited + "// Orvane:End:\r\n");
        EXPECT_EQ(same.results.size(), 1u) << edited;
        EXPECT_EQ(same.regions.size(), 1u) << edited;
    }
    const auto nToBlank = Pass("// Orvane:Line:Tested:jo:" + Sum("int a;\n") + ":\r\ni t a;\n");
    EXPECT_EQ(nToBlank.regions.size(), 1u);
}

TEST(TagPass, RequiresReviewIsCriticalAndNeverProtects)
{
    for (const auto& checksum : {Sum(kCode), Sum("other\r\n")})
    {
        const auto run =
            Pass("// Orvane:Block:RequiresReview:jo:" + checksum + ":\r\n" + kCode + "// Orvane:End:\r\n\r\n");
        EXPECT_EQ(run.results, Strings{"256 0 (0,0)-(3,0) Tagged Code - Requires Review"});
        EXPECT_TRUE(run.regions.empty());
    }
}

TEST(TagPass, LineTagCoversTheNextLineWhateverItHolds)
{
    const auto text = "// Orvane:Line:Tested:jo:" + Sum(kCode) + ":\r\n" + kCode + "tail\r\n";
    const auto run = Pass(text);
    EXPECT_EQ(run.results, Strings{"67108864 3 (0,0)-(2,0) Tagged Code - Tested"});
    EXPECT_EQ(run.regions, (Regions{{0, static_cast<std::uint32_t>(text.find("tail"))}}));

    // A tag line as the tagged line is not a tag and adds nothing.
    const auto overTag = Pass("// Orvane:Line:Tested:jo:AAAAAAAF:\r\n// Orvane:End:\r\n");
    EXPECT_EQ(overTag.results, Strings{"67108864 3 (0,0)-(2,0) Tagged Code - Tested"});
    EXPECT_EQ(overTag.regions.size(), 1u);
}

TEST(TagPass, StructureErrors)
{
    const std::string block = "// Orvane:Block:Checked:jo:AAAAAAAF:\r\n";
    const std::string line = "// Orvane:Line:Checked:jo:AAAAAAAF:\r\n";
    const std::string end = "// Orvane:End:\r\n";
    struct Case
    {
        std::string text;
        Strings results;
    } cases[] = {
        {"code\r\n" + end, {"4 0 (1,0)-(2,0) Unexpected end of tag block"}},
        {block + "code\r\n", {"4 0 (0,0)-(1,0) Unended tag block"}},
        {"a\r\n// Orvane:Line:Checked:jo:AAAAAAAF:", {"4 0 (1,0)-(2,0) Unended tag block"}},
        {block + block + end + "x",
         {"4 0 (1,0)-(2,0) Invalid nested/overlapped tag block", "33554432 3 (1,0)-(3,0) Tagged Code - Checked"}},
        // The Line tag takes the End line as its tagged line.
        {block + line + end,
         {"4 0 (1,0)-(2,0) Invalid nested/overlapped tag block", "33554432 3 (1,0)-(3,0) Tagged Code - Checked"}},
        // A bad checksum field makes the Block line ordinary text.
        {"// Orvane:Block:Checked:jo:AAAAAAAG:\r\ncode\r\n" + end, {"4 0 (2,0)-(3,0) Unexpected end of tag block"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pass(c.text).results, c.results) << c.text;
}

TEST(TagPass, TagsAmongLinesWithColonsAndTheProductName)
{
    // Lines the pass skips on its way to a tag: colons near the start of the
    // text, the product name without a colon, and with one on no tag line.
    const std::string before = ":\r\na::b\r\norvane\r\nx: orvane: y\r\n";
    const std::string text =
        before + "// ORVANE:Block:Checked:jo:" + Sum(kCode) + ":ok\r\n" + kCode + "// orvane:End:\r\n";
    const auto run = Pass(text);
    EXPECT_EQ(run.results, Strings{"33554432 3 (4,0)-(7,0) Tagged Code - Checked"});
    EXPECT_EQ(run.regions,
              (Regions{{static_cast<std::uint32_t>(before.size()), static_cast<std::uint32_t>(text.size())}}));
}

TEST(TagPass, EmptyBlockAndEndOnTheLastLine)
{
    // An End line that ends the text ends the block just after itself: at
    // the next line's start after a line break, as anywhere else, never at a
    // column past the line's end; without one, after its last character.
    const std::pair<std::string, std::string> ends[] = {{"", "(1,14)"}, {"\r\n", "(2,0)"}, {"\n", "(2,0)"}};
    for (const auto& [eol, end] : ends)
    {
        const auto run = Pass("// Orvane:Block:Checked:jo:AAAAAAAF:\r\n// Orvane:End:" + eol);
        EXPECT_EQ(run.results, Strings{"33554432 3 (0,0)-" + end + " Tagged Code - Checked"});
        EXPECT_EQ(run.regions, (Regions{{0, static_cast<std::uint32_t>(52 + eol.size())}}));
    }
}

TEST(TagPass, CommentSyntaxesAndLoneLineEnds)
{
    const std::string code = "y2k\n";
    const auto pascal = Pass("{ Orvane:Block:Tested:a:" + Sum(code) + ":note}\n" + code + "{ Orvane:End:}\n", "{", "}");
    EXPECT_EQ(pascal.regions.size(), 1u);
    const auto html = Pass(" Orvane:Line:Tested:a:" + Sum("y\r") + ":--->\ry\r", "", "--->");
    EXPECT_EQ(html.results, Strings{"67108864 3 (0,0)-(2,0) Tagged Code - Tested"});
    EXPECT_EQ(html.regions.size(), 1u);
}

TEST(TaggedRegions, ContainmentIsWhole)
{
    CTaggedRegions regions;
    regions.Add({10, 20, 0});
    regions.Add({30, 40, 1});
    EXPECT_TRUE(regions.Contains(10, 20));
    EXPECT_TRUE(regions.Contains(32, 35));
    EXPECT_FALSE(regions.Contains(9, 12));
    EXPECT_FALSE(regions.Contains(15, 21));
    EXPECT_FALSE(regions.Contains(25, 28));
    EXPECT_FALSE(regions.Contains(39, 41));
    EXPECT_FALSE(CTaggedRegions().Contains(0, 0));
}

} // namespace
} // namespace orv
