// Text cursor: the line-feed rules of moving, and the line and word positions.
#include "expressions/GrepTextCursor.h"

#include <gtest/gtest.h>

#include <string>

namespace orv
{
namespace
{

TEST(GrepTextCursor, NextSkipsOneLineFeedUnderThePosition)
{
    const std::string text = "a\r\nb\nc\n\nd";
    CGrepTextCursor cursor(text, 0, GrepCase::sensitive);
    std::string visited;
    for (; !cursor.AtDocumentEnd(); cursor.Next())
        visited += std::to_string(cursor.Offset()) + ",";
    EXPECT_EQ(visited, "0,1,3,5,7,8,");
}

TEST(GrepTextCursor, ConstructorMovesOffALineFeed)
{
    using namespace std::string_view_literals;
    EXPECT_EQ(CGrepTextCursor("\nab"sv, 0, GrepCase::sensitive).Offset(), 1u);
    EXPECT_EQ(CGrepTextCursor("a\r\nb"sv, 2, GrepCase::sensitive).Offset(), 3u);
    EXPECT_EQ(CGrepTextCursor("ab"sv, 9, GrepCase::sensitive).Offset(), 2u);
}

TEST(GrepTextCursor, TextEndsAtFirstNul)
{
    const std::string text("ab\0cd", 5);
    CGrepTextCursor cursor(text, 0, GrepCase::sensitive);
    EXPECT_EQ(cursor.Remaining(), 2u);
    CGrepTextCursor fromBuffer(std::string_view("xyz"), 1, GrepCase::insensitive);
    EXPECT_EQ(fromBuffer.Remaining(), 2u);
    EXPECT_FALSE(fromBuffer.IsCaseSensitive());
    fromBuffer.Advance(2);
    EXPECT_TRUE(fromBuffer.AtDocumentEnd());
    EXPECT_EQ(fromBuffer.Char(), 0);
}

// Positions are raw offsets (the cursor is built there, so a line feed moves it on).
TEST(GrepTextCursor, LineAndWordPositions)
{
    const struct
    {
        const char* text;
        std::size_t offset;
        bool lineStart, lineEnd, wordStart, wordEnd;
    } cases[] = {
        {"ab", 0, true, false, true, false},     {"ab", 1, false, false, false, false},
        {"ab", 2, false, true, false, true},     {"", 0, true, true, true, true},
        {" a", 0, true, false, true, false},   // a line start is a word start whatever stands there
        {"a\rb", 1, false, true, false, true}, // a carriage return ends the line
        {"a\rb", 2, true, false, true, false},   {"a\r\nb", 3, true, false, true, false},
        {"a\nb", 2, false, false, true, false}, // a lone line feed starts no line
        {"\r\n", 2, true, true, true, true},     {"a b", 1, false, false, false, true},
        {"a b", 2, false, false, true, false},   {"$x_1+", 4, false, false, false, true},
        {"x\xe9", 1, false, false, false, true}, // bytes 128-255 are not word characters
        {"\xe9x", 1, false, false, true, false},
    };
    for (const auto& c : cases)
    {
        const CGrepTextCursor cursor(std::string_view(c.text), c.offset, GrepCase::sensitive);
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.offset);
        EXPECT_EQ(cursor.AtLineStart(), c.lineStart);
        EXPECT_EQ(cursor.AtLineEnd(), c.lineEnd);
        EXPECT_EQ(cursor.AtWordStart(), c.wordStart);
        EXPECT_EQ(cursor.AtWordEnd(), c.wordEnd);
    }
}

} // namespace
} // namespace orv
