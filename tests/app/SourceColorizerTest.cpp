// Colouring source lines: tag structure colours and match highlights by level.
#include "app/SourceColorizer.h"

#include "documents/Token.h"
#include "scan/CodeTag.h"

#include <gtest/gtest.h>

#include <string>

namespace orv
{
namespace
{

SSourceColors Palette()
{
    // Each colour is a distinct digit from 1 to 9, so Paint's string shows which colour every
    // character got.
    SSourceColors colors;
    colors.normal = 1;
    colors.tagLine = 2;
    colors.taggedCode = 3;
    colors.match[alertCritical] = 4;
    colors.match[alertWarning] = 5;
    colors.match[alertInformation] = 6;
    colors.taggedMatch[alertCritical] = 7;
    colors.taggedMatch[alertWarning] = 8;
    colors.taggedMatch[alertInformation] = 9;
    return colors;
}

// The colours of a line as one digit each, for readable expectations.
std::string Paint(int line, std::string_view text, std::vector<SHighlight> highlights,
                  TagLineStateConstants previous = tagstateNone, TagLineStateConstants* state = nullptr)
{
    // One slot more than the text, though only text.size() digits are read back.
    std::vector<uint8_t> colors(text.size() + 1);
    // "//" is the start comment with no end comment; the returned state is the tag state for the
    // next line.
    const auto next = ColorSourceLine(line, text, previous, {"//", ""}, highlights, Palette(), colors.data());
    if (state)
        *state = next;
    std::string digits;
    for (size_t i = 0; i < text.size(); ++i)
        digits += char('0' + colors[i]);
    return digits;
}

TEST(SourceColorizerTest, MatchesAreHighlightedByLevelAndTheMostSevereWins)
{
    // The columns are zero-based with an exclusive end: {1,2}-{1,5} paints columns 2 to 4. A range
    // that spans the line paints all of it, an end column past the text stops at the text's end,
    // and where ranges overlap the critical colour 4 covers the information colour 6.
    const struct
    {
        int line;
        std::vector<SHighlight> highlights;
        std::string expected;
    } cases[] = {
        {0, {}, "11111111"},
        {0, {{{{1, 2}, {1, 5}}, alertWarning}}, "11111111"},
        {1, {{{{1, 2}, {1, 5}}, alertWarning}}, "11555111"},
        {1, {{{{0, 2}, {2, 5}}, alertInformation}}, "66666666"},
        {1, {{{{0, 2}, {1, 3}}, alertInformation}}, "66611111"},
        {1, {{{{1, 6}, {3, 0}}, alertCritical}}, "11111144"},
        {1, {{{{1, 0}, {1, 4}}, alertInformation}, {{{1, 2}, {1, 6}}, alertCritical}}, "66444411"},
        {1, {{{{1, 2}, {1, 99}}, alertWarning}}, "11555555"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Paint(c.line, "y = 1998", c.highlights), c.expected) << c.expected;
}

TEST(SourceColorizerTest, TagLinesAndTaggedCodeTakeTheirColours)
{
    CCodeTag tag;
    tag.kind = tagkindBlock;
    tag.type = tagtypeChecked;
    tag.userName = "me";
    std::string start = tag.Format("//", "");
    start.resize(start.size() - 2); // the editor's line has no break
    TagLineStateConstants state = tagstateNone;
    EXPECT_EQ(Paint(0, start, {}, tagstateNone, &state), std::string(start.size(), '2'));
    ASSERT_EQ(state, tagstateBlockStart);
    TagLineStateConstants inside = tagstateNone;
    // After a block start, the rest of the line takes the tagged code colour 3 and the match takes
    // the tagged critical colour 7.
    EXPECT_EQ(Paint(1, "y = 1998", {{{{1, 4}, {1, 8}}, alertCritical}}, state, &inside), "33337777");
    // The state carries on as inside the block for the following lines.
    EXPECT_EQ(inside, tagstateInsideBlock);
}

} // namespace
} // namespace orv
