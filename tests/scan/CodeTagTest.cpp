// Tag lines and their checksums: the stored format that users' files carry.
#include "scan/CodeTag.h"
#include "scan/TagChecksum.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace orv
{
namespace
{

// Runs the whole text through a single Add and reads the value. The tests below compare this
// against zlib's CRC-32 and against the same text split over several Adds.
std::uint32_t Checksum(std::string_view text)
{
    CTagChecksum sum;
    sum.Add(text);
    return sum.Value();
}

// zlib CRC-32 seeded with 0. It is the reference the folding checksum must equal once each run of
// space bytes is written as one blank.
std::uint32_t PlainCrc32(std::string_view text)
{
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

TEST(TagChecksum, KnownValuesAndTexts)
{
    // The empty text sums to 0, which encodes as seven A digits followed by the check character F.
    EXPECT_EQ(Checksum(""), 0u);
    EXPECT_EQ(EncodeTagChecksum(0), "AAAAAAAF");
    EXPECT_EQ(Checksum("abc\r\n"), 0xCC9F2EADu);
    EXPECT_EQ(EncodeTagChecksum(0xCC9F2EADu), "DGJ6LVNB");
}

TEST(TagChecksum, RunsOfTheFourSpaceBytesCountAsOneBlank)
{
    // The letter n belongs to the set: existing tags were computed that way.
    EXPECT_EQ(Checksum("int x;\r\n"), PlainCrc32("i t x; \n"));
    // Space, tab, CR and space form one run, so the whole run becomes a single blank. The line
    // feed stays as it is.
    EXPECT_EQ(Checksum("a \t\r b\n"), PlainCrc32("a b\n"));
    EXPECT_EQ(Checksum("a  b"), Checksum("a \t b"));
    // n is one of the space bytes, so these two texts collide.
    EXPECT_EQ(Checksum("an"), Checksum("a "));
    // Line feeds, vertical tabs and form feeds are ordinary bytes.
    EXPECT_NE(Checksum("a\nb"), Checksum("a b"));
    // A vertical tab is not folded, just like the line feed above.
    EXPECT_NE(Checksum("a\vb"), Checksum("a b"));
    // Text with no space bytes gives exactly zlib's CRC-32.
    EXPECT_EQ(Checksum("x\ny"), PlainCrc32("x\ny"));
}

TEST(TagChecksum, TheSpaceRunCarriesAcrossAdds)
{
    // The run state lasts between Adds. "a " ends inside a run, and "\tb\r" continues it, so the
    // split text sums like one Add.
    CTagChecksum sum;
    sum.Add("a ");
    sum.Add("\tb\r");
    sum.Add("\n");
    EXPECT_EQ(sum.Value(), Checksum("a \tb\r\n"));
    // Reset clears the pending run along with the sum, so the value matches a new sum.
    sum.Reset();
    EXPECT_EQ(sum.Value(), 0u);
    sum.Add("abc\r\n");
    EXPECT_EQ(sum.Value(), 0xCC9F2EADu);
}

TEST(TagChecksum, TextRoundTrips)
{
    // Values around the 5-bit digit edge (31, 32), the top bit, and the extremes.
    for (std::uint32_t value : {0u, 1u, 31u, 32u, 0x7FFFFFFFu, 0x80000000u, 0xCC9F2EADu, 0xFFFFFFFFu, 0x12345678u})
    {
        const auto text = EncodeTagChecksum(value);
        ASSERT_EQ(text.size(), 8u);
        // Seven 5-bit digits hold 35 bits, so the top digit of a 32-bit value is 0 to 3, which
        // means A to D.
        EXPECT_LE(text[0], 'D') << text;
        EXPECT_EQ(DecodeTagChecksum(text), value) << text;
    }
}

TEST(TagChecksum, DecodeRejectsMalformedTexts)
{
    const char* bad[] = {
        "", "AAAAAAA", "AAAAAAAFA", // wrong length
        "AAAAAAAG", "DGJ6LVNC",     // check character does not fit
        // characters outside A-Z, a-z, 2-7 (check characters fit)
        "AAAAAA1V", "AAAAAA84", "AAAAAA@E",
        "AAAAAA\x80"
        "E",
        "EAAAAAAJ", // top digit above 3 (check character fits)
    };
    // Every text here must decode to nothing.
    for (const char* text : bad)
        EXPECT_FALSE(DecodeTagChecksum(text)) << text;
}

TEST(TagChecksum, LowerCaseDigitsCountButTheCheckCharacterComesFromTheTextAsWritten)
{
    // Digits decode in either case, but the check character must fit the text as written: B
    // passes, while b and J fail.
    EXPECT_EQ(DecodeTagChecksum("dgj6lvnB"), 0xCC9F2EADu);
    EXPECT_FALSE(DecodeTagChecksum("dgj6lvnb"));
    EXPECT_FALSE(DecodeTagChecksum("dgj6lvnJ"));
}

// One row: the line, the file type's start and end comment markers, whether it is a tag, and the
// expected tag.
struct ParseCase
{
    const char* line;
    const char* start;
    const char* end;
    bool isTag;
    CCodeTag tag;
};

TEST(CodeTag, ParseTable)
{
    // Names match in any case. The comment runs up to the end marker, keeping any colons and the
    // space before the marker, and text after the marker is ignored. A colon in the user name
    // shifts the fields so that the checksum field no longer decodes.
    const ParseCase cases[] = {
        {"// Orvane:Block:Checked:jo:DGJ6LVNB:ok",
         "//",
         "",
         true,
         {tagkindBlock, tagtypeChecked, "jo", 0xCC9F2EADu, "ok"}},
        {"// ORVANE:block:checked:jo:DGJ6LVNB:ok",
         "//",
         "",
         true,
         {tagkindBlock, tagtypeChecked, "jo", 0xCC9F2EADu, "ok"}},
        {" \t//\t Orvane:Line:NoIssues::AAAAAAAF:", "//", "", true, {tagkindLine, tagtypeNoIssues, "", 0, ""}},
        {"/* Orvane:Line:Tested:jo:AAAAAAAF:see note */",
         "/*",
         "*/",
         true,
         {tagkindLine, tagtypeTested, "jo", 0, "see note "}},
        {"/* Orvane:Line:Tested:jo:AAAAAAAF:a:b:c */ tail",
         "/*",
         "*/",
         true,
         {tagkindLine, tagtypeTested, "jo", 0, "a:b:c "}},
        {"{ Orvane:Block:RequiresReview:x:AAAAAAAF:}",
         "{",
         "}",
         true,
         {tagkindBlock, tagtypeRequiresReview, "x", 0, ""}},
        {" Orvane:Block:Tested:x:AAAAAAAF:c--->", "", "--->", true, {tagkindBlock, tagtypeTested, "x", 0, "c"}},
        {"// Orvane:End:", "//", "", true, {tagkindEnd, tagtypeNone, "", 0, ""}},
        {"' Orvane:END:' anything after", "'", "'", true, {tagkindEnd, tagtypeNone, "", 0, ""}},
        {"Orvane:End:", "", "", true, {tagkindEnd, tagtypeNone, "", 0, ""}},
        // Not tag lines: ordinary text.
        {"// Orvane:End: ", "/*", "*/", false, {}}, // wrong start comment
        {"' Orvane:End: '", "'", "'", false, {}},   // end comment must follow at once
        {"// Orvane :Block:Checked:jo:DGJ6LVNB:ok", "//", "", false, {}},
        {"// Orvane:Block :Checked:jo:DGJ6LVNB:ok", "//", "", false, {}},
        {"// Orvane:Blocks:Checked:jo:DGJ6LVNB:ok", "//", "", false, {}},
        {"// Orvane:Block:Check:jo:DGJ6LVNB:ok", "//", "", false, {}},
        {"// Orvane:Block:Checked:jo:DGJ6LVN:ok", "//", "", false, {}},  // seven characters
        {"// Orvane:Block:Checked:jo:DGJ6LVNC:ok", "//", "", false, {}}, // check character
        {"// Orvane:Block:Checked:jo:DGJ6LVNB", "//", "", false, {}},    // ":" missing after checksum
        {"// Orvane:Block:Checked:jo", "//", "", false, {}},
        {"// Orvane:Block", "//", "", false, {}},
        {"// Orvane", "//", "", false, {}},
        {"//", "//", "", false, {}},
        {"", "", "", false, {}},
        {"\xff\xfe Orvane:End:", "", "", false, {}},
        {"// Orvane:Line:Checked:j:o:AAAAAAAF:", "//", "", false, {}}, // user name with ":"
    };
    for (const auto& c : cases)
    {
        // Only a line that parses is compared against the expected tag.
        const auto tag = CCodeTag::Parse(c.line, c.start, c.end);
        ASSERT_EQ(tag.has_value(), c.isTag) << c.line;
        if (tag)
        {
            EXPECT_EQ(*tag, c.tag) << c.line;
        }
    }
}

TEST(CodeTag, HostileLinesNeverCrash)
{
    // 1 MiB of high bytes as the user name plus a 1 MiB comment. The parse must still succeed and
    // keep the name whole.
    std::string huge =
        "// Orvane:Block:Checked:" + std::string(1 << 20, '\xe9') + ":DGJ6LVNB:" + std::string(1 << 20, 'c');
    const auto tag = CCodeTag::Parse(huge, "//", "");
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->userName.size(), 1u << 20);
    std::string high;
    // All 128 bytes from 0x80 up. Used as the comment markers and as the kind name, they must give
    // no tag.
    for (int b = 128; b < 256; ++b)
        high += static_cast<char>(b);
    EXPECT_FALSE(CCodeTag::Parse(high, high.substr(0, 3), high.substr(3)));
    EXPECT_FALSE(CCodeTag::Parse("// Orvane:" + high + ":", "//", ""));
}

// The first "Orvane:" in any case starting at or after `from`, byte by byte.
std::size_t NaiveTagMark(std::string_view text, std::size_t from)
{
    const std::string_view name = "orvane";
    // The bound leaves room for the six letters and the colon after them.
    for (std::size_t at = from; at + name.size() < text.size(); ++at)
    {
        // The colon is tested first, so most positions fail before the letter loop.
        bool same = text[at + name.size()] == ':';
        for (std::size_t i = 0; same && i < name.size(); ++i)
            same = (text[at + i] | 0x20) == name[i];
        if (same)
            return at;
    }
    return std::string_view::npos;
}

TEST(CodeTag, TagMarksAreFoundAcrossBlocksAmongLookalikes)
{
    // Texts dense in colons and e's, with marks and near-misses at random
    // offsets, so marks fall on and across every 64-byte block edge.
    std::mt19937 random(20261212);
    // Pieces can join into marks. For example, "Orvane" followed by "::" forms "Orvane:" across a
    // piece edge, while "Orvan:" and "Orvane :" must never match.
    const std::vector<std::string> pieces{"::",      "e:",     "E:",       "ne:", "Orvane", "Orvane:", "ORVANE:",
                                          "oRvAnE:", "Orvan:", "Orvane :", "x",   "abc",    "\n",      " "};
    for (int round = 0; round < 300; ++round)
    {
        std::string text;
        const std::size_t length = random() % 400;
        while (text.size() < length)
            text += pieces[random() % pieces.size()];
        // Steps of 1 to 40 can land on from == size, where both must find nothing.
        for (std::size_t from = 0; from <= text.size(); from += 1 + random() % 40)
            ASSERT_EQ(FindTagMark(text, from), NaiveTagMark(text, from)) << "from " << from << " in \"" << text << '"';
    }
}

TEST(CodeTag, FormatMatchesTheStoredForm)
{
    const CCodeTag block{tagkindBlock, tagtypeChecked, "jo", 0xCC9F2EADu, "ok"};
    // Format writes the start marker, a blank, and the fields, then the end marker straight after
    // the comment, then CR LF.
    EXPECT_EQ(block.Format("//", ""), "// Orvane:Block:Checked:jo:DGJ6LVNB:ok\r\n");
    EXPECT_EQ(block.Format("/*", "*/"), "/* Orvane:Block:Checked:jo:DGJ6LVNB:ok*/\r\n");
    const CCodeTag end{tagkindEnd, tagtypeNone, "", 0, ""};
    EXPECT_EQ(end.Format("//", ""), "// Orvane:End:\r\n");
    // An empty start marker still leaves the leading blank.
    EXPECT_EQ(end.Format("", "--->"), " Orvane:End:--->\r\n");
    const CCodeTag line{tagkindLine, tagtypeRequiresReview, "", 0, ""};
    // An empty user name keeps its field, and checksum 0 encodes as AAAAAAAF.
    EXPECT_EQ(line.Format("", ""), " Orvane:Line:RequiresReview::AAAAAAAF:\r\n");
}

TEST(CodeTag, FormattedLinesParseBackEvenWithAwkwardTexts)
{
    const CCodeTag tag{tagkindLine, tagtypeTested, "a:b\r\nc", 0x12345678u, "x:y\nz"};
    const auto line = tag.Format("{", "}");
    // The only line break left is the trailing CR LF; the embedded ones were replaced.
    EXPECT_EQ(line.find_first_of("\r\n"), line.size() - 2);
    // The trailing CR LF is cut off before the line is parsed again.
    const auto parsed = CCodeTag::Parse(line.substr(0, line.size() - 2), "{", "}");
    ASSERT_TRUE(parsed);
    // In the user name the colon, the CR and the LF each become a blank: "a:b\r\nc" turns into "a
    // b  c". The comment keeps its colon.
    EXPECT_EQ(parsed->userName, "a b  c");
    EXPECT_EQ(parsed->comment, "x:y z");
    EXPECT_EQ(parsed->checksum, 0x12345678u);
}

} // namespace
} // namespace orv
