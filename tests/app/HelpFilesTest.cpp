// The help pages: which folder is used, and the What's This texts read from
// them by element id.
#include "app/HelpFiles.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv
{
namespace
{

TEST(HelpFiles, ElementTextIsTheElementsContentWithoutLinks)
{
    const std::string page = "<h2 id=\"wizard\">The <i>ScanSet</i> Wizard</h2>\n"
                             "<p class=\"control\" id=\"path\"><b>Path</b>\n   The file, see\n"
                             "<a href=\"../options.htm#x\">settings</a>.</p>\n"
                             "<p id=\"path-more\">Other</p><p id=\"open\">never closed";
    struct Case
    {
        const char* id;
        const char* expected;
    };
    const Case cases[] = {
        {"path", "<b>Path</b> The file, see settings."}, // not "path-more": the whole id must match
        {"wizard", "The <i>ScanSet</i> Wizard"},         {"path-more", "Other"}, {"missing", ""}, {"open", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpElementText(page, c.id), c.expected) << c.id;
}

TEST(HelpFiles, TheDataFolderThenTheInstalledLayoutThenTheSourceTree)
{
    const test::TempDir data;
    const test::TempDir install;
    data.Write("help/index.htm", "<html></html>");
    install.Write("data/help/index.htm", "<html></html>");
    const auto program = install / "bin";
    const auto source = test::SourceDir() / "data" / "help";

    ASSERT_EQ(setenv("ORVANE_DATA_DIR", data.path().c_str(), 1), 0);
    EXPECT_EQ(FindHelpFolder(program), data / "help");
    unsetenv("ORVANE_DATA_DIR");
    EXPECT_EQ(FindHelpFolder(program), install / "data" / "help");
    // A folder without the default topic does not count.
    EXPECT_EQ(FindHelpFolder(data / "bin"), source);
    EXPECT_TRUE(std::filesystem::exists(source / kHelpScanSetTopic));
}

} // namespace
} // namespace orv
