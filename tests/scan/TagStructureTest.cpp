// Tag structure of editor lines and the Tag Code / Update Tag Checksum /
// Remove Tag(s) decisions and edits, checked back through the tag pass.
#include "scan/TagStructure.h"
#include "scan/TagChecksum.h"
#include "scan/TagPass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv
{
namespace
{

// Comment syntax for C-style line comments with no end marker; every test passes it as the syntax
// unless it builds a Pascal one of its own.
const CCommentSyntax kSlashes{"//", ""};

// Appends CRLF to each text, so each entry is a whole editor line as the tag pass and the checksum
// see it; Joined rebuilds the file text by plain concatenation.
std::vector<std::string> Lines(std::initializer_list<std::string> texts)
{
    std::vector<std::string> lines;
    for (const auto& text : texts)
        lines.push_back(text + "\r\n");
    return lines;
}

// 0-4 a Block, 5-6 a Line tag, 8 an unended Block.
const std::vector<std::string> kDoc = Lines({
    "int a;",                                 // 0
    "// Orvane:Block:Checked:jo:AAAAAAAF:ok", // 1
    "x = 1;",                                 // 2
    "y = 2;",                                 // 3
    "// Orvane:End:",                         // 4
    "// Orvane:Line:Tested:al:AAAAAAAF:note", // 5
    "z = 3;",                                 // 6
    "w = 4;",                                 // 7
    "// Orvane:Block:NoIssues:jo:AAAAAAAF:",  // 8
    "q;",                                     // 9
});

// Selects from column 0 of the first line to column 1 of the last, so the last line counts as
// selected; a selection ending at column 0, like {0, 0, 1, 0} below, leaves that last line out.
CLineSelection Sel(std::int32_t first, std::int32_t last)
{
    return {first, 0, last, 1};
}

TEST(TagStructure, LineStates)
{
    // The Line tag at 3 inside the open Block leaves c2 and the End at 6 outside any tag; of the
    // two Block lines in a row, both count as starts, and the End at 9 is the only one read as a
    // block end.
    const auto lines =
        Lines({"a", "// Orvane:Block:Checked:jo:AAAAAAAF:", "c", "// Orvane:Line:Checked:jo:AAAAAAAF:", "t", "c2",
               "// Orvane:End:", "// Orvane:Block:Checked:jo:AAAAAAAF:", "// Orvane:Block:Checked:jo:AAAAAAAF:",
               "// Orvane:End:", "x"});
    const std::vector<TagLineStateConstants> expected = {
        tagstateNone, tagstateBlockStart, tagstateInsideBlock, tagstateLineTag,  tagstateTaggedLine, tagstateNone,
        tagstateNone, tagstateBlockStart, tagstateBlockStart,  tagstateBlockEnd, tagstateNone,
    };
    EXPECT_EQ(TagLineStates(lines, kSlashes), expected);
}

// One expected decision: the selection and command, the outcome, and the first and last lines of
// the range, which are checked only when the outcome is not tagrangeNothing.
struct DecisionCase
{
    CLineSelection selection;
    TagCommandConstants command;
    TagRangeOutcomeConstants outcome;
    std::int32_t first;
    std::int32_t last;
};

TEST(TagStructure, RangeDecisions)
{
    // Against kDoc: a selection partly inside the Block asks to widen to the whole of it (2..2
    // gives 1..4). A selection spanning the Block and the Line tag widens to 1..6. Lines after the
    // unended Block at 8 give tagrangeUnended. Update Checksum on untagged code gives nothing.
    // Remove Tags reports touched tags instead of asking to widen.
    const DecisionCase cases[] = {
        {Sel(0, 0), tagcmdTagCode, tagrangeNewTag, 0, 0},
        {Sel(7, 7), tagcmdTagCode, tagrangeNewTag, 7, 7},
        {{0, 0, 1, 0}, tagcmdTagCode, tagrangeNewTag, 0, 0}, // ends at column 0 of the Block line
        {{0, 0, 0, 0}, tagcmdTagCode, tagrangeNewTag, 0, 0},
        {Sel(5, 5), tagcmdTagCode, tagrangeExistingLine, 5, 6},
        {Sel(5, 6), tagcmdTagCode, tagrangeExistingLine, 5, 6},
        {Sel(6, 6), tagcmdTagCode, tagrangeExistingLine, 5, 6},
        {Sel(2, 3), tagcmdTagCode, tagrangeExistingBlock, 1, 4},
        {Sel(1, 4), tagcmdTagCode, tagrangeExistingBlock, 1, 4},
        {{4, 3, 2, 1}, tagcmdTagCode, tagrangeExistingBlock, 1, 4}, // selected bottom-up
        {Sel(2, 2), tagcmdTagCode, tagrangeAskWiden, 1, 4},
        {Sel(0, 2), tagcmdTagCode, tagrangeAskWiden, 0, 4},
        {Sel(3, 6), tagcmdTagCode, tagrangeAskWiden, 1, 6},
        {Sel(9, 9), tagcmdTagCode, tagrangeUnended, 9, 9},
        {Sel(7, 9), tagcmdTagCode, tagrangeUnended, 7, 9},
        {Sel(0, 0), tagcmdUpdateChecksum, tagrangeNothing, 0, 0},
        {Sel(2, 3), tagcmdUpdateChecksum, tagrangeExistingBlock, 1, 4},
        {Sel(2, 2), tagcmdUpdateChecksum, tagrangeAskWiden, 1, 4},
        {Sel(0, 0), tagcmdRemoveTags, tagrangeNothing, 0, 0},
        {Sel(6, 6), tagcmdRemoveTags, tagrangeExistingLine, 5, 6},
        {Sel(2, 3), tagcmdRemoveTags, tagrangeExistingBlock, 1, 4},
        {Sel(2, 2), tagcmdRemoveTags, tagrangeTouchedTags, 1, 4},
        {Sel(3, 6), tagcmdRemoveTags, tagrangeTouchedTags, 1, 4},
        // A first line outside any tag starts the range; the Block at 1 is not reached from above.
        {Sel(0, 2), tagcmdRemoveTags, tagrangeTouchedTags, 0, 4},
        {Sel(9, 9), tagcmdRemoveTags, tagrangeNothing, 0, 0},
    };
    for (const auto& c : cases)
    {
        // The label names the selection and command, so a failing case can be found in the table.
        const auto d = DecideTagRange(kDoc, c.selection, c.command, kSlashes);
        const auto label = std::to_string(c.selection.startLine) + ".." + std::to_string(c.selection.endLine) +
                           " command " + std::to_string(c.command);
        EXPECT_EQ(d.outcome, c.outcome) << label;
        if (d.outcome != tagrangeNothing)
        {
            EXPECT_EQ(d.first, c.first) << label;
            EXPECT_EQ(d.last, c.last) << label;
        }
    }
    // An empty document gives tagrangeNothing whatever the selection.
    EXPECT_EQ(DecideTagRange({}, Sel(0, 0), tagcmdTagCode, kSlashes).outcome, tagrangeNothing);
}

TEST(TagStructure, ExistingTagsFillTheDialog)
{
    const auto line = DecideTagRange(kDoc, Sel(6, 6), tagcmdTagCode, kSlashes);
    ASSERT_TRUE(line.existing);
    EXPECT_EQ(line.existing->type, tagtypeTested);
    EXPECT_EQ(line.existing->userName, "al");
    EXPECT_EQ(line.existing->comment, "note");
    const auto block = DecideTagRange(kDoc, Sel(2, 2), tagcmdTagCode, kSlashes);
    // A decision that must ask to widen carries no existing tag.
    EXPECT_FALSE(block.existing);
    // Only the first 53 characters of the message are compared.
    EXPECT_EQ(TagRangeMessage(block.outcome).substr(0, 53), "Orvane does not support overlapped or nested code tag");
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line;
    return text;
}

// Runs the edit and scans the result: the tag written must be intact, that
// is, a tagged region must start at its line.
std::vector<std::string> ApplyAndCheck(std::vector<std::string> lines, const CTagEdit& edit,
                                       const CCommentSyntax& syntax = kSlashes)
{
    // The edit's steps change the copied lines in place; the tag line is then found as the tag
    // formats itself with this syntax.
    ApplyLineEdit(lines, edit.steps);
    const auto text = Joined(lines);
    const auto tagLine = edit.tag.Format(syntax.startComment, syntax.endComment);
    const auto at = text.find(tagLine);
    EXPECT_NE(at, std::string::npos) << text;
    const auto outcome = RunTagPass(text, CLineIndex(text), syntax.startComment, syntax.endComment);
    bool intact = false;
    // The tag counts as intact when any tagged region starts at the byte offset of its tag line; a
    // wrong checksum or a broken structure would leave no such region.
    for (const auto& region : outcome.tagged.Regions())
        intact = intact || region.start == at;
    EXPECT_TRUE(intact) << text;
    return lines;
}

TEST(TagStructure, TagCodeWritesIntactTags)
{
    // The kind and the zero checksum given here are not kept: BuildTagEdit picks a Line or Block
    // kind from the range and computes the checksum over the covered code.
    const CCodeTag fields{tagkindNone, tagtypeChecked, "jo", 0, "ok"};
    const auto one = DecideTagRange(kDoc, Sel(0, 0), tagcmdTagCode, kSlashes);
    const auto lineTag = BuildTagEdit(kDoc, one, fields, kSlashes);
    EXPECT_EQ(lineTag.tag.kind, tagkindLine);
    auto lines = ApplyAndCheck(kDoc, lineTag);
    EXPECT_EQ(lines[0], "// Orvane:Line:Checked:jo:" + EncodeTagChecksum(lineTag.tag.checksum) + ":ok\r\n");
    EXPECT_EQ(lines[1], "int a;\r\n");

    // Widening over the Block and the Line tag: their tag lines go, one Block covers the code.
    const auto widen = DecideTagRange(kDoc, Sel(3, 6), tagcmdTagCode, kSlashes);
    // Over 1..6, the old Block, End and Line tag lines are removed; the new Block covers x, y and
    // z, and its End comes before w. Only the first seven lines are compared.
    const auto block = BuildTagEdit(kDoc, widen, fields, kSlashes);
    EXPECT_EQ(block.tag.kind, tagkindBlock);
    lines = ApplyAndCheck(kDoc, block);
    const auto expected =
        Lines({"int a;", "// Orvane:Block:Checked:jo:" + EncodeTagChecksum(block.tag.checksum) + ":ok", "x = 1;",
               "y = 2;", "z = 3;", "// Orvane:End:", "w = 4;"});
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), expected);
}

TEST(TagStructure, UpdateChecksumAfterAnEditKeepsTheFields)
{
    auto edited = kDoc;
    edited[2] = "x = 2000;\r\n";
    const auto range = DecideTagRange(edited, Sel(2, 3), tagcmdUpdateChecksum, kSlashes);
    ASSERT_TRUE(range.existing);
    const auto edit = BuildTagEdit(edited, range, *range.existing, kSlashes);
    const auto lines = ApplyAndCheck(edited, edit);
    // The expected checksum covers just the two lines between the Block and End lines, as edited;
    // the line count stays the same because only the tag line is rewritten.
    CTagChecksum sum;
    sum.Add("x = 2000;\r\ny = 2;\r\n");
    EXPECT_EQ(lines[1], "// Orvane:Block:Checked:jo:" + EncodeTagChecksum(sum.Value()) + ":ok\r\n");
    EXPECT_EQ(lines[4], "// Orvane:End:\r\n");
    EXPECT_EQ(lines.size(), kDoc.size());

    // An existing Line tag stays a Line tag.
    const auto line = DecideTagRange(kDoc, Sel(5, 5), tagcmdUpdateChecksum, kSlashes);
    EXPECT_EQ(BuildTagEdit(kDoc, line, *line.existing, kSlashes).tag.kind, tagkindLine);
}

TEST(TagStructure, EmptyBlockAndOtherCommentSyntax)
{
    const CCommentSyntax pascal{"{", "}"};
    // The tag lines here differ only in the checksum field; with AAAAAAAG they are not read as
    // tags, so the range is new code.
    const auto doc = Lines({"{ Orvane:Block:Tested:a:AAAAAAAG:}", "{ Orvane:End:}"}); // bad checksum: not a tag
    EXPECT_EQ(DecideTagRange(doc, Sel(0, 1), tagcmdTagCode, pascal).outcome, tagrangeNewTag);
    const auto empty = Lines({"{ Orvane:Block:Tested:a:AAAAAAAF:}", "{ Orvane:End:}"});
    const auto range = DecideTagRange(empty, Sel(0, 1), tagcmdTagCode, pascal);
    ASSERT_EQ(range.outcome, tagrangeExistingBlock);
    const auto edit = BuildTagEdit(empty, range, *range.existing, pascal);
    // A valid empty Block, retagged with its own fields, is written back unchanged.
    EXPECT_EQ(ApplyAndCheck(empty, edit, pascal), Lines({"{ Orvane:Block:Tested:a:AAAAAAAF:}", "{ Orvane:End:}"}));
}

TEST(TagStructure, LineTagWithoutACodeLineBecomesAnEmptyBlock)
{
    // Regression: a Line tag over nothing would claim the next line with a wrong checksum.
    const std::pair<std::vector<std::string>, std::int32_t> cases[] = {
        {Lines({"// Orvane:Line:Tested:al:AAAAAAAF:", "// Orvane:End:", "next"}), 1}, // tagged line is a tag line
        {Lines({"a", "// Orvane:Line:Tested:al:AAAAAAAF:"}), 1},                      // no line after the tag
    };
    // In both cases the Line tag has no code line to cover: the next line is a tag line, or there
    // is none. The edit must write a Block instead.
    for (const auto& [doc, line] : cases)
    {
        const auto range = DecideTagRange(doc, Sel(line, line), tagcmdTagCode, kSlashes);
        ASSERT_EQ(range.outcome, tagrangeExistingLine);
        const auto edit = BuildTagEdit(doc, range, *range.existing, kSlashes);
        EXPECT_EQ(edit.tag.kind, tagkindBlock);
        // The returned lines are discarded; only the checks inside ApplyAndCheck matter here.
        static_cast<void>(ApplyAndCheck(doc, edit));
    }
}

TEST(TagStructure, TagLinesSwallowedByALineTagAboveJoinTheRange)
{
    // Found by fuzzing: the scan takes a tag line right after a Line tag as
    // that tag's tagged line, so a tag rewritten there would go unseen.
    const auto doc =
        Lines({"// Orvane:Line:Tested:a:AAAAAAAF:", "// Orvane:Block:Checked:b:AAAAAAAF:", "x", "// Orvane:End:", "y"});
    // Selecting x inside the Block also takes in the Line tag at 0 that swallows the Block line,
    // so the range starts at 0. The existing fields come from the Block, user b.
    const auto range = DecideTagRange(doc, Sel(2, 2), tagcmdTagCode, kSlashes);
    EXPECT_EQ(range.outcome, tagrangeExistingBlock);
    EXPECT_EQ(range.first, 0);
    EXPECT_EQ(range.existing->userName, "b");
    const auto edit = BuildTagEdit(doc, range, *range.existing, kSlashes);
    EXPECT_EQ(ApplyAndCheck(doc, edit).size(), 3u); // a Line tag over x, then y
}

TEST(TagStructure, RemoveTagsDeletesOnlyTagLines)
{
    const auto range = DecideTagRange(kDoc, Sel(0, 2), tagcmdRemoveTags, kSlashes);
    auto lines = kDoc;
    ApplyLineEdit(lines, BuildRemoveTagsEdit(kDoc, range, kSlashes).steps);
    EXPECT_EQ(lines, Lines({"int a;", "x = 1;", "y = 2;", "// Orvane:Line:Tested:al:AAAAAAAF:note", "z = 3;", "w = 4;",
                            "// Orvane:Block:NoIssues:jo:AAAAAAAF:", "q;"}));
    // A default decision, or an unended one, yields an edit with no steps, so nothing is changed.
    const CTagRangeDecision nothing;
    EXPECT_TRUE(BuildRemoveTagsEdit(kDoc, nothing, kSlashes).steps.empty());
    EXPECT_TRUE(BuildTagEdit(kDoc, {tagrangeUnended, 9, 9, {}}, {}, kSlashes).steps.empty());
}

} // namespace
} // namespace orv
