// The results list's column layout: the stored bytes and the round trip
// through a restart.
#include "app/ui/ProjectFrame.h"
#include "app/ui/ResultsView.h"
#include "platform/Registry.h"
#include "tests/ui/GuiTestSupport.h"

#include <QHeaderView>

namespace orv::ui::test
{
namespace
{

// Packs each 32-bit word as four bytes, lowest byte first, so Layout({4}) gives 04 00 00 00 and
// Layout({4, 200}) gives eight bytes. The expected and the malformed layouts below are written as
// word lists through this helper.
std::vector<uint8_t> Layout(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t word : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(word >> shift));
    return bytes;
}

CResultsView& ResultsOf(CGuiRun& run)
{
    // The active child is cast to CProjectFrame and dereferenced at once, so callers use this only
    // after Start has opened the sample ScanSet.
    return dynamic_cast<CProjectFrame*>(run.Frame().ActiveChild())->Results();
}

TEST(ResultsListLayout, LocationMovedToTheEndSurvivesARestart)
{
    CScriptedPrompt prompt;
    {
        // The block ends the first run before the registry is read, so the layout that run saves
        // is in the registry by the time it is queried below.
        CGuiRun run(prompt);
        ASSERT_EQ(run.Start({SamplePath().string()}), StartOutcome::run);
        QHeaderView* header = ResultsOf(run).header();
        // Moves the Location column from wherever it sits to the last visual position; the saved
        // order array then has Location's logical index last.
        header->moveSection(header->visualIndex(resultsLocation), resultsColumnCount - 1);
        header->resizeSection(resultsText, 345);
    }
    CRegKey format;
    ASSERT_EQ(format.Open(HKEY_CURRENT_USER, kFormatKey), ERROR_SUCCESS);
    std::vector<uint8_t> stored;
    ASSERT_EQ(format.QueryBinary("ResultsViewColumnLayout", stored), ERROR_SUCCESS);
    // n, then width and order entry per column: the order array lists Location last.
    EXPECT_EQ(stored, Layout({4, 200, 1, 200, 2, 345, 3, 200, 0}));

    // A second run on the same registry must restore the layout the first one stored.
    CGuiRun run(prompt);
    ASSERT_EQ(run.Start({SamplePath().string()}), StartOutcome::run);
    QHeaderView* header = ResultsOf(run).header();
    EXPECT_EQ(header->visualIndex(resultsLocation), resultsColumnCount - 1);
    EXPECT_EQ(header->logicalIndex(0), resultsDescription);
    EXPECT_EQ(header->sectionSize(resultsText), 345);
}

TEST(ResultsListLayout, StoredValuesThatDoNotFitAreIgnored)
{
    CScriptedPrompt prompt;
    CGuiRun run(prompt);
    ASSERT_EQ(run.Start({SamplePath().string()}), StartOutcome::run);
    CResultsView& list = ResultsOf(run);
    // Snapshot taken before any bad input, so each refused case can be checked for having left the
    // layout exactly as it was.
    const std::vector<uint8_t> before = list.SaveLayout();
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"no columns", Layout({0})},
        {"other column count", Layout({3, 10, 0, 10, 1, 10, 2})},
        {"too short", Layout({4, 10, 0, 10, 1, 10, 2, 10})},
        {"order out of range", Layout({4, 10, 0, 10, 1, 10, 2, 10, 4})},
        {"order repeats a column", Layout({4, 10, 0, 10, 0, 10, 2, 10, 3})},
    };
    for (const auto& c : cases)
    {
        // Four columns need nine words. "other column count" gives 3, "too short" stops at eight
        // words, "order out of range" names column 4, and "order repeats a column" lists 0 twice,
        // so each must be refused.
        EXPECT_FALSE(list.ApplyLayout(c.bytes)) << c.name;
        EXPECT_EQ(list.SaveLayout(), before) << c.name;
    }
    // A width keeps its low 16 bits; extra bytes after the columns are allowed.
    auto bytes = Layout({4, 0x10000 + 150, 3, 60, 2, 70, 1, 80, 0, 0xDEAD});
    EXPECT_TRUE(list.ApplyLayout(bytes));
    // The first width, 0x10000 + 150, lands on logical column 0, Location, as 150; the order words
    // 3, 2, 1, 0 put logical column 3, which the next check names resultsExpression, first.
    EXPECT_EQ(list.header()->sectionSize(resultsLocation), 150);
    EXPECT_EQ(list.header()->logicalIndex(0), resultsExpression);
}

} // namespace
} // namespace orv::ui::test
