// The report catalogue, the report writer's HTML and the report life cycle.
#include "reports/ReportEngine.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportWriter.h"

#include "platform/ComRuntime.h"
#include "platform/StringTable.h"
#include "tests/reports/ScriptTestObjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv
{
namespace
{

// Formats each entry as its id, a space and its title, so a whole offered list can be compared
// with one vector; an entry with id 3040 and title "Results List" becomes "3040 Results List".
std::vector<std::string> Titles(const std::vector<ReportEntry>& entries)
{
    std::vector<std::string> titles;
    for (const auto& e : entries)
        titles.push_back(std::to_string(e.id) + " " + e.title);
    return titles;
}

TEST(ReportCatalogueTest, EntriesAndObjectTypes)
{
    const auto catalogue = ReportCatalogue();
    // The catalogue holds 28 entries, and the last of them runs the ResultsWithCode function on a
    // Results object.
    ASSERT_EQ(catalogue.size(), 28u);
    EXPECT_EQ(catalogue.back().title, "Results with Source Code");
    EXPECT_EQ(catalogue.back().objectType, "Results");
    EXPECT_EQ(catalogue.back().function, "ResultsWithCode");
    EXPECT_EQ(ObjectTypeName(2), "ScanSetDocument");
    EXPECT_EQ(ObjectTypeName(17), "Results");
    // Type ids 0 and 18 both fall back to "Unknown", while 2 and 17 name real object types.
    EXPECT_EQ(ObjectTypeName(0), "Unknown");
    EXPECT_EQ(ObjectTypeName(18), "Unknown");
    // An empty list means no two catalogue entries share a string id.
    EXPECT_TRUE(DuplicateStringIds().empty());
}

TEST(ReportCatalogueTest, OfferedReportsFollowTheObjectType)
{
    // From the main menu without a document only the general report is offered;
    // views never offer it.
    EXPECT_EQ(Titles(OfferedReports("", true)), (std::vector<std::string>{"3000 File Definitions"}));
    // A view with no document gets nothing, not even the general report.
    EXPECT_TRUE(OfferedReports("", false).empty());
    // The lower-case "results" still finds the three Results reports, so the object type is
    // matched without regard to case.
    EXPECT_EQ(
        Titles(OfferedReports("results", false)),
        (std::vector<std::string>{"3040 Results List", "3041 Results Detailed", "3042 Results with Source Code"}));
    EXPECT_EQ(OfferedReports("ScanSetDocument", false).size(), 10u);
    // With the general report allowed, File Definitions comes first in the offered list.
    const auto withGeneral = OfferedReports("ScanItem", true);
    EXPECT_EQ(withGeneral.size(), 10u);
    EXPECT_EQ(withGeneral.front().title, "File Definitions");
}

TEST(ReportCatalogueTest, TheLastChoiceIsRememberedPerObjectType)
{
    CReportChoices choices;
    const auto offered = OfferedReports("ScanItem", false);
    // Nothing has been remembered for ScanItem yet, so there is no preselection.
    EXPECT_FALSE(choices.Preselect("ScanItem", offered));
    choices.Remember("ScanItem", "Results List");
    choices.Remember("Results", "Results Detailed");
    // "Results List" sits at index 3 of the ScanItem list; the choice stored under "Results" has
    // no effect here, because choices are kept per object type.
    EXPECT_EQ(choices.Preselect("ScanItem", offered), 3u);
    EXPECT_FALSE(choices.Preselect("ScanSetDocument", OfferedReports("ScanSetDocument", false)));
}

TEST(ReportWriterTest, WritesAnEscapedHtmlPageWithTheDefinedTables)
{
    // The class has to be registered before CoCreateInstance can build a writer from its class id.
    RegisterReportWriterClass();
    test::TempDir dir;
    ComPtr<IReportWriter> writer;
    ASSERT_EQ(CoCreateInstance(CLSID_ReportWriter, writer), S_OK);
    const std::string css = "/styles/my report.css";
    ASSERT_EQ(writer->Create((dir / "r.html").string(), "Orvane", "A <b> & \"c\"", &css), S_OK);

    // Resolves the member name to a DISPID and invokes it as a method; failures are EXPECTs, so
    // the calls after a failing one still run and the HTML is still checked.
    auto call = [&](const char* name, std::vector<Variant> args) {
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(writer->GetIDsOfNames(name, id), S_OK) << name;
        Variant result;
        EXPECT_EQ(writer->Invoke(id, DISPATCH_METHOD, args, &result, nullptr), S_OK) << name;
        return result;
    };
    // Defining a table is accepted the first time and returns true.
    EXPECT_EQ(call("DefineTable", {"Totals", 75}), Variant(true));
    call("DefineColumn", {"Item", 40, 0});
    // Alignment 2 makes both the header and the column's cells right-aligned, as the expected HTML
    // shows.
    call("DefineColumn", {"Critical", 60, 2});
    // A second definition of the same name returns false and leaves the first in place; the
    // expected table keeps its 75% width.
    EXPECT_EQ(call("DefineTable", {"Totals", 50}), Variant(false));
    call("WriteHeading", {"Head <1>", 3});
    call("StartTable", {"Totals", true});
    call("StartRow", {});
    call("WriteCell", {"x<y&z"});
    call("WriteCell", {7});
    call("EndRow", {});
    call("StartRow", {});
    // An explicit StartCell and EndCell let escaped text and raw HTML share one cell, giving
    // "a&gt;b<br>".
    call("StartCell", {});
    call("WriteText", {"a>b"});
    call("WriteHtml", {"<br>"});
    call("EndCell", {});
    call("EndRow", {});
    call("EndTable", {});
    // Close has to come before the file is read, because the closing tags and the end of the page
    // are written by then.
    ASSERT_EQ(writer->Close(), S_OK);

    const std::string html = test::ReadFile(dir / "r.html");
    // Each fragment is searched for separately; a miss prints the fragment and the whole page.
    for (const char* expected :
         {"<!DOCTYPE html>", "<title>A &lt;b&gt; &amp; &quot;c&quot;</title>",
          "<link rel=\"stylesheet\" href=\"file:///styles/my%20report.css\">", "<h3>Head &lt;1&gt;</h3>",
          "<table class=\"Totals\" style=\"width:75%\">", "<col style=\"width:40%\"><col style=\"width:60%\">",
          "<thead><tr><th>Item</th><th style=\"text-align:right\">Critical</th></tr></thead>",
          "<tr><td>x&lt;y&amp;z</td><td style=\"text-align:right\">7</td></tr>", "<tr><td>a&gt;b<br></td></tr>",
          "</table>\n</body>\n</html>\n"})
        EXPECT_NE(html.find(expected), std::string::npos) << expected << "\n" << html;
}

// The engine's show callback only records the file it would display, and its temp folder is the
// test's own directory, so a test can check what was shown and what was left behind.
struct ReportRunTest : ::testing::Test
{
    test::TempDir dir;
    std::vector<std::filesystem::path> shown;
    CReportEngine engine{[this](const std::filesystem::path& file) { shown.push_back(file); }};
    // The test application gives scripts StartReport, EndReport, Report and FailExtraction on top
    // of this engine, and counts report nesting.
    ComPtr<test::CTestReportApp> app = MakeComObject<test::CTestReportApp>(engine);

    ReportRunTest() { engine.SetTempFolder(dir.path()); }
    void Run(std::string_view script)
    {
        // Runs the script's Main with the test application as the global object, the test type
        // library for names and no argument.
        engine.RunReport(script, "Main", ComPtr<IDispatch>(app), &test::TestTypeLib(), std::nullopt);
    }
};

TEST_F(ReportRunTest, AReportLeftOpenIsEndedAndShownOnce)
{
    // Only the outer StartReport begins a report, hence the title "Outer"; one EndReport leaves
    // the nesting at 1, so the engine must end the report that is still open and show it exactly
    // once.
    Run(R"(function Main() {
        StartReport("Outer"); StartReport("Inner");
        Report.WriteHeading("Body", 3);
        EndReport();
    })");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].parent_path(), dir.path());
    // Reports are temp files named with an "ovr" prefix and a .tmp extension.
    EXPECT_EQ(shown[0].filename().string().substr(0, 3), "ovr");
    EXPECT_EQ(shown[0].extension(), ".tmp");
    const std::string html = test::ReadFile(shown[0]);
    EXPECT_NE(html.find("<title>Outer</title>"), std::string::npos);
    // The heading sits straight before </body>, so the page was closed after the body was written.
    EXPECT_NE(html.find("<h3>Body</h3>\n</body>"), std::string::npos);
    EXPECT_EQ(app->nesting, 0);
}

TEST_F(ReportRunTest, AFailedRunShowsNothingAndLeavesNoFile)
{
    CScriptedPrompt prompt{IDOK};
    EXPECT_THROW(Run("function Main() {\n StartReport('T');\n Report.NoSuchMethod();\n}"), CScriptError);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(app->nesting, 0);
    // The folder is empty, so the started report's file was removed rather than shown.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_NE(prompt.Questions()[0].text.find("Line: 3"), std::string::npos);
}

TEST_F(ReportRunTest, AnExtractionFailureIsToldAfterTheReport)
{
    CScriptedPrompt prompt{IDOK};
    // The extraction failure only sets a mark, and the notice comes after the report has been
    // shown.
    Run("function Main() { StartReport('T'); FailExtraction(); EndReport(); }");
    EXPECT_EQ(shown.size(), 1u);
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_TRUE(prompt.Questions()[0].text.starts_with(
        "Code sections could not be extracted from one or more source files.  This is normally"));
    EXPECT_EQ(prompt.Questions()[0].style, unsigned(MB_OK | MB_ICONEXCLAMATION));
    // A clean run adds no prompt, because the mark does not carry over from the previous report.
    Run("function Main() { StartReport('T'); EndReport(); }");
    EXPECT_EQ(prompt.Questions().size(), 1u) << "the mark is cleared for the next report";

    // orvane-cli takes the notice as a warning instead of a message box.
    std::vector<std::string> notices;
    // Once a notice callback is set, it receives the text and no message box is asked.
    engine.SetNotice([&](const std::string& text) { notices.push_back(text); });
    Run("function Main() { StartReport('T'); FailExtraction(); EndReport(); }");
    EXPECT_EQ(prompt.Questions().size(), 1u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].starts_with("Code sections could not be extracted"));
}

TEST_F(ReportRunTest, ReportOutsideAReportFails)
{
    CScriptedPrompt prompt{IDOK};
    // Report throws while no report is started, and the error is shown through OnScriptError.
    EXPECT_THROW(Run("function Main() { Report.WriteText('x'); }"), CScriptError);
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(prompt.Questions()[0].text.substr(0, 42), "OnScriptError: Report has not been started");
}

} // namespace
} // namespace orv
