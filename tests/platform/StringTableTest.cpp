// The string table: lookups across registered tables, duplicate detection and
// the printf-style formatter.
#include "platform/StringTable.h"

#include <gtest/gtest.h>

namespace orv
{
namespace
{

// Both tables hold ID 900002 to exercise duplicate detection. Both are registered during static
// initialisation, the first table before the second in this file.
constexpr StringEntry kFirst[] = {{900001, "Scan Finished - %i matches found."}, {900002, "%s\n\nCan't open file."}};
constexpr StringEntry kSecond[] = {{900003, "Other"}, {900002, "clash"}};
const CStringTableRegistration kFirstTable{"first", kFirst};
const CStringTableRegistration kSecondTable{"second", kSecond};

TEST(StringTable, LooksUpAcrossTablesAndReportsDuplicates)
{
    EXPECT_EQ(LoadString(900001), "Scan Finished - %i matches found.");
    EXPECT_EQ(LoadString(900003), "Other");
    EXPECT_EQ(LoadString(900002), "%s\n\nCan't open file."); // the first registration wins
    EXPECT_TRUE(HasString(900003));
    EXPECT_FALSE(HasString(900004));
    // An unknown ID gives an empty string.
    EXPECT_EQ(LoadString(900004), "");
    // Each duplicate is listed once, as the ID followed by the names of the tables defining it, in
    // registration order.
    EXPECT_EQ(DuplicateStringIds(), std::vector<std::string>{"900002 (first, second)"});
    EXPECT_EQ(FormatMessageId(900001, 12), "Scan Finished - 12 matches found.");
}

TEST(StringTable, FormatFillsPlaceholdersAndNeverReadsPastTheArguments)
{
    // With too few arguments, the placeholder stays as written. An argument of a different type
    // from the one the placeholder asks for is printed in its own form. Unknown conversions and a
    // lone trailing '%' are copied unchanged, while '%%' gives one '%'.
    const struct
    {
        std::string result;
        const char* expected;
    } cases[] = {
        {FormatText("%s: %i of %u", std::string("a.c"), -3, 7u), "a.c: -3 of 7"},
        {FormatText("%d%%", 50), "50%"},
        {FormatText("%s and %s", "one"), "one and %s"},
        {FormatText("%i"), "%i"},
        {FormatText("%05i|%-4s|%4s|%x|%X|%ld", 42, "ab", "cd", 255, 255, 9), "00042|ab  |  cd|ff|FF|9"},
        {FormatText("%i", "text"), "text"},
        {FormatText("%s", 5), "5"},
        {FormatText("%q %", 1), "%q %"},
        {FormatText("%c", 'x'), "x"},
        {FormatText("100%"), "100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected);
}

} // namespace
} // namespace orv
