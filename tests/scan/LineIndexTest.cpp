// Line index: line ends of every kind and the offset-to-position rule.
#include "scan/LineIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The line ends and positions of a byte at a time, for texts long enough to
// cross the index's 64-byte blocks with CR LF pairs split between two
// blocks, some of them ended early by a NUL. Offsets are looked up in order,
// backwards and at random through one near line, as the scan does.
TEST(LineIndex, LongTextsEndTheirLinesAsByteByByte)
{
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 300; ++round)
    {
        std::string text(next() % 300, 'a');
        for (auto& c : text)
            c = "a\r\n"[next() % (round % 2 ? 3 : 12) % 3];
        if (round % 5 == 0 && !text.empty())
            text[next() % text.size()] = '\0';
        const std::size_t size = std::min(text.find('\0'), text.size());
        std::vector<std::uint32_t> expected;
        for (std::size_t i = 0; i < size; ++i)
            if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == size || text[i + 1] != '\n')))
                expected.push_back(static_cast<std::uint32_t>(i + 1));
        if (size != 0 && (expected.empty() || expected.back() != size))
            expected.push_back(static_cast<std::uint32_t>(size));
        const auto name = testing::PrintToString(text);
        ASSERT_EQ(Ends(text), expected) << name;
        const CLineIndex index(text);
        ASSERT_EQ(index.Size(), size) << name;
        for (std::size_t line = 0; line < index.LineCount(); ++line)
            ASSERT_EQ(index.Line(text, line),
                      LineWithoutTerminator(std::string_view(text).substr(0, size), index.LineStart(line)))
                << name << " line " << line;

        std::vector<std::uint32_t> offsets(size + 3);
        for (std::uint32_t i = 0; i < offsets.size(); ++i)
            offsets[i] = i;
        for (int order = 0; order < 3; ++order)
        {
            if (order == 1)
                std::reverse(offsets.begin(), offsets.end());
            if (order == 2)
                for (std::size_t i = offsets.size(); i > 1; --i)
                    std::swap(offsets[i - 1], offsets[next() % i]);
            CLineIndex::SNearLine near;
            for (const std::uint32_t offset : offsets)
            {
                // The line holds the offset when a line end follows it, else the last line.
                const auto after = std::upper_bound(expected.begin(), expected.end(), offset);
                const auto line =
                    static_cast<std::int32_t>(std::min<std::size_t>(after - expected.begin(), expected.size() - 1));
                const CTextPos want =
                    expected.empty()
                        ? CTextPos{0, static_cast<std::int32_t>(offset)}
                        : CTextPos{line, static_cast<std::int32_t>(offset - (line == 0 ? 0 : expected[line - 1]))};
                ASSERT_EQ(index.PositionOf(offset), want) << name << " offset " << offset;
                ASSERT_EQ(index.PositionOf(offset, near), want) << name << " offset " << offset;
                if (!expected.empty())
                {
                    ASSERT_EQ(index.Line(text, near), index.Line(text, want.line)) << name;
                }
            }
        }
    }
    // A CR ending one block and its LF beginning the next make one line end.
    EXPECT_EQ(Ends(std::string(63, 'a') + "\r\nb"), (std::vector<std::uint32_t>{65, 66}));
}

TEST(LineIndex, OffsetsToPositions)
{
    const CLineIndex index("ab\r\ncd\nef");
    const std::pair<std::uint32_t, CTextPos> cases[] = {
        {0, {0, 0}}, {2, {0, 2}}, {3, {0, 3}}, {4, {1, 0}}, {6, {1, 2}}, {7, {2, 0}}, {9, {2, 2}}, {20, {2, 13}},
    };
    for (const auto& [offset, pos] : cases)
        EXPECT_EQ(index.PositionOf(offset), pos) << offset;

    // The end of a text that ends with a line break stays on the last line.
    EXPECT_EQ(CLineIndex("ab\n").PositionOf(3), (CTextPos{0, 3}));
    EXPECT_EQ(CLineIndex("").PositionOf(0), (CTextPos{0, 0}));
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
