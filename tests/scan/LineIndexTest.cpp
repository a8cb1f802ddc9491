// Line index: line ends of every kind and the offset-to-position rule.
#include "scan/LineIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv
{
namespace
{

std::vector<std::uint32_t> Ends(std::string_view text)
{
    const CLineIndex index(text);
    std::vector<std::uint32_t> ends;
    for (std::size_t i = 0; i < index.LineCount(); ++i)
        ends.push_back(index.LineEnd(i));
    return ends;
}

TEST(LineIndex, LineEndsOfEveryKind)
{
    using V = std::vector<std::uint32_t>;
    EXPECT_EQ(Ends(""), V{});
    EXPECT_EQ(Ends("a"), V{1});
    EXPECT_EQ(Ends("a\r\nb\rc\nd"), (V{3, 5, 7, 8}));
    EXPECT_EQ(Ends("\n\n"), (V{1, 2}));
    EXPECT_EQ(Ends("\r\r\n\n\r"), (V{1, 3, 4, 5}));
    EXPECT_EQ(Ends("\n\r"), (V{1, 2}));                        // LF CR is two line ends
    EXPECT_EQ(Ends("a\nb\nc\rd\r\ne\n"), (V{2, 4, 6, 9, 11})); // CR after LF lines and back
}

// The line ends of a byte at a time, for texts long enough to cross the
// index's 64-byte blocks with CR LF pairs split between two blocks.
TEST(LineIndex, LongTextsEndTheirLinesAsByteByByte)
{
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 300; ++round)
    {
        std::string text(next() % 300, 'a');
        for (auto& c : text)
            c = "a\r\n"[next() % (round % 2 ? 3 : 12) % 3];
        std::vector<std::uint32_t> expected;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n' ||
                (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
                expected.push_back(static_cast<std::uint32_t>(i + 1));
        if (!text.empty() && (expected.empty() || expected.back() != text.size()))
            expected.push_back(static_cast<std::uint32_t>(text.size()));
        ASSERT_EQ(Ends(text), expected) << testing::PrintToString(text);
        const CLineIndex index(text);
        for (std::size_t line = 0; line < index.LineCount(); ++line)
            ASSERT_EQ(index.Line(text, line), LineWithoutTerminator(text, index.LineStart(line)))
                << testing::PrintToString(text) << " line " << line;
    }
    // A CR ending one block and its LF beginning the next make one line end.
    EXPECT_EQ(Ends(std::string(63, 'a') + "\r\nb"), (std::vector<std::uint32_t>{65, 66}));
}

TEST(LineIndex, OffsetsToPositions)
{
    const CLineIndex index("ab\r\ncd\nef");
    const std::pair<std::uint32_t, CTextPos> cases[] = {
        {0, {0, 0}}, {2, {0, 2}}, {3, {0, 3}}, {4, {1, 0}},
        {6, {1, 2}}, {7, {2, 0}}, {9, {2, 2}}, {20, {2, 13}},
    };
    for (const auto& [offset, pos] : cases)
        EXPECT_EQ(index.PositionOf(offset), pos) << offset;

    // The end of a text that ends with a line break stays on the last line.
    EXPECT_EQ(CLineIndex("ab\n").PositionOf(3), (CTextPos{0, 3}));
    EXPECT_EQ(CLineIndex("").PositionOf(0), (CTextPos{0, 0}));
}

TEST(LineIndex, AHintedLineGivesTheSamePositions)
{
    // Lines of 0 to 6 bytes and mixed ends, far more than a hint's first steps.
    std::string many;
    for (int i = 0; i < 60; ++i)
        many += std::string(static_cast<std::size_t>(i % 7), 'x') + (i % 5 == 0 ? "\r\n" : "\n");
    for (const std::string_view text :
         {std::string_view("ab\r\ncd\nef"), std::string_view("ab\n"), std::string_view("\n\r\r\nx"),
          std::string_view(), std::string_view(many)})
    {
        const CLineIndex index(text);
        const auto lines = static_cast<std::int32_t>(index.LineCount());
        for (std::uint32_t offset = 0; offset <= text.size() + 2; ++offset)
            for (std::int32_t near = -1; near <= lines; ++near)
                EXPECT_EQ(index.PositionOf(offset, near), index.PositionOf(offset))
                    << '"' << text << "\" offset " << offset << " near " << near;
    }
}

TEST(LineIndex, LoneCarriageReturnsStayLinear)
{
    // A regression guard for a rescan of the whole text per line: one million
    // CR-only lines must index in one pass (this runs in milliseconds).
    const std::string text(1'000'000, '\r');
    EXPECT_EQ(CLineIndex(text).LineCount(), 1'000'000u);
}

TEST(LineIndex, LineWithoutTerminator)
{
    EXPECT_EQ(LineWithoutTerminator("ab\r\ncd", 0), "ab");
    EXPECT_EQ(LineWithoutTerminator("ab\r\ncd", 4), "cd");
    EXPECT_EQ(LineWithoutTerminator("ab\ncd", 2), "");
    EXPECT_EQ(LineWithoutTerminator("ab\rc\n", 0), "ab"); // the earlier of CR and LF ends it
    EXPECT_EQ(LineWithoutTerminator("ab\nc\r", 0), "ab");
    EXPECT_EQ(LineWithoutTerminator("abcdef\n", 1, 3), "bcd"); // cut before any line end
    EXPECT_EQ(LineWithoutTerminator("ab\r", 0, 2), "ab");
    EXPECT_EQ(LineWithoutTerminator("", 0), "");
}

} // namespace
} // namespace orv
