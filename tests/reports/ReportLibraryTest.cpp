// The built-in report library run through the object model: every catalogue
// report on a scanned ScanSet with nested folders and an unknown file type.
#include "reports/ReportCatalogue.h"
#include "reports/ReportEngine.h"

#include "app/Application.h"
#include "automation/AutomationServer.h"
#include "documents/ProjectDoc.h"
#include "documents/TokenDoc.h"
#include "platform/UiDispatch.h"
#include "scan/ScanEngine.h"
#include "tests/automation/ScannedScanSet.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace orv
{
namespace
{

using namespace std::chrono_literals;

// Resolves a member by name and invokes it as either a method or a property get, so "Documents"
// and "Item" with an index both work; the result is turned into an IDispatch, and any failure is
// reported through EXPECT and gives a null pointer.
ComPtr<IDispatch> Member(IDispatch* object, const char* name, std::vector<Variant> args = {})
{
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(object->GetIDsOfNames(name, id), S_OK) << name;
    Variant result;
    EXPECT_EQ(object->Invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, &result, nullptr), S_OK) << name;
    ComPtr<IDispatch> dispatch;
    EXPECT_EQ(result.ToDispatch(dispatch), S_OK);
    return dispatch;
}

// Counts occurrences that do not overlap, resuming after the end of each match; counting "aa" in
// "aaaa" gives 2, not 3.
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

class ReportLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the C type is known, so b.txt is scanned as an unknown file type.
        test::UseOnlyCFileType(app);

        // CRLF line ends and markup-like text in a.c let the reports' line splitting and escaping
        // be checked.
        dir.Write("src/a.c", "int y = 1998; /* <b>&amp; */\r\nshort yr = 99;\r\n");
        dir.Write("src/b.txt", "1997");
        dir.Write("src/sub/c.c", "x = 1999;\n");
        tokenSet = std::make_unique<CTokenDoc>();
        // "Year" is a case-sensitive Warning in both Strict and Smart scans, while "Short year" is
        // a Critical token in Strict scans only.
        tokenSet->InsertToken(
            0, test::MakeToken("Year", "19^d^d", alertWarning, scantypeStrict | scantypeSmart, tokflagCaseSensitive));
        tokenSet->InsertToken(1, test::MakeToken("Short year", "short yr", alertCritical, scantypeStrict, 0));
        // The description "rules <1>" is later expected escaped in the ScanSet listing.
        tokenSet->SetProperties("me", "rules <1>", false, {"C"});
        tokenSet->Save(dir / "rules.otk");

        // Building the scanned ScanSet may fail an assertion, and the rest of the setup must then
        // be skipped.
        test::MakeScannedScanSet(scanSet, app, loop, dir / "rules.otk", dir / "src");
        if (HasFatalFailure())
            return;

        // The engine is attached to the application before its temp folder is set, and the
        // application's automation object becomes the global object of every report.
        app.SetReportEngine(&engine);
        engine.SetTempFolder(dir.path());
        application = app.AutomationObject();
    }

    // Runs the catalogue entry with the object and returns the report's HTML.
    std::string Run(const std::string& function, const ComPtr<IDispatch>& object)
    {
        // The list is cleared so that the count below covers only this run.
        shown.clear();
        // The library text is run with the catalogue function as its entry point and the object as
        // its single argument.
        engine.RunReport(ReportLibraryText(), function, application, &OrvaneTypeLib(), Variant(object));
        EXPECT_EQ(shown.size(), 1u) << function;
        // An empty page on failure lets the later find checks fail instead of indexing an empty
        // list.
        return shown.empty() ? "" : test::ReadFile(shown.back());
    }

    CEventLoop loop;
    test::TempDir dir;
    CApplication app;
    std::vector<std::filesystem::path> shown;
    // The callback captures this and records into shown, which is declared just above.
    CReportEngine engine{[this](const std::filesystem::path& file) { shown.push_back(file); }};
    std::unique_ptr<CTokenDoc> tokenSet;
    std::unique_ptr<CProjectDoc> scanSet;
    ComPtr<IDispatch> application;
};

TEST_F(ReportLibraryTest, EveryCatalogueReportRunsOnItsObject)
{
    // Document 1 is the token set and document 2 the scanned ScanSet, as this test uses them.
    const auto documents = Member(application.Get(), "Documents");
    const auto tokenSetDoc = Member(documents.Get(), "Item", {1});
    const auto scanSetDoc = Member(documents.Get(), "Item", {2});
    const auto folder = Member(Member(scanSetDoc.Get(), "Items").Get(), "Item", {1});
    const auto fileA = Member(Member(folder.Get(), "SubItems").Get(), "Item", {1});
    // Maps each catalogue object type to the object its reports take; "*" reports get a null
    // object.
    const std::map<std::string, ComPtr<IDispatch>> objects = {
        {"*", nullptr},
        {"TokenSetDocument", tokenSetDoc},
        {"Tokens", Member(tokenSetDoc.Get(), "Tokens")},
        {"ScanSetDocument", scanSetDoc},
        {"ScanItem", folder},
        {"Results", Member(fileA.Get(), "Results")},
    };
    for (const ReportEntry& entry : ReportCatalogue())
    {
        SCOPED_TRACE(entry.function);
        // at throws for an object type missing from the map, so a catalogue entry with a new type
        // fails the test.
        const std::string html = Run(entry.function, objects.at(entry.objectType));
        EXPECT_NE(html.find("<h3>"), std::string::npos);
        // Each opening table and row tag has to have its closing tag.
        EXPECT_EQ(Count(html, "<table"), Count(html, "</table>"));
        EXPECT_EQ(Count(html, "<tr>"), Count(html, "</tr>"));
    }
}

TEST_F(ReportLibraryTest, SummaryByFileWalksTheFolderTree)
{
    const auto scanSetDoc = Member(Member(application.Get(), "Documents").Get(), "Item", {2});
    const std::string html = Run("ScanSetResultsSummaryByFile", scanSetDoc);
    EXPECT_NE(html.find("<h4>src</h4>"), std::string::npos) << html;
    EXPECT_NE(html.find("<h4>src/sub</h4>"), std::string::npos) << html;
    // A Smart scan: a.c has one Warning (the Strict-only token stays out), the
    // unknown b.txt one Informational; the folder's own row is left out.
    const auto row = [](std::string label, std::initializer_list<int> counts) {
        for (int n : counts)
            label += "</td><td style=\"text-align:right\">" + std::to_string(n);
        return "<tr><td>" + label + "</td></tr>";
    };
    EXPECT_NE(html.find(row("a.c", {0, 1, 0, 1})), std::string::npos) << html;
    EXPECT_NE(html.find(row("b.txt", {0, 0, 1, 1})), std::string::npos) << html;
    EXPECT_NE(html.find(row("c.c", {0, 1, 0, 1})), std::string::npos) << html;
    EXPECT_NE(html.find(row("Total", {0, 2, 1, 3})), std::string::npos) << html;
    // The folder's own result list gets no row of its own.
    EXPECT_EQ(html.find("<tr><td>src</td>"), std::string::npos);
    EXPECT_NE(html.find("<h4>Total</h4>"), std::string::npos);
}

TEST_F(ReportLibraryTest, ResultsWithCodeShowTheMatchInItsSource)
{
    const auto scanSetDoc = Member(Member(application.Get(), "Documents").Get(), "Item", {2});
    const auto folder = Member(Member(scanSetDoc.Get(), "Items").Get(), "Item", {1});
    const auto fileA = Member(Member(folder.Get(), "SubItems").Get(), "Item", {1});
    const std::string html = Run("ResultsWithCode", Member(fileA.Get(), "Results"));
    EXPECT_NE(html.find("<h3>Result Items Listing</h3>"), std::string::npos);
    // The match is underlined and bold after a six-digit line number, and the source's "<b>&amp;"
    // is escaped, so its & becomes "&amp;amp;".
    EXPECT_NE(html.find("<PRE><BLOCKQUOTE>000001: int y = <u><strong>1998</strong></u>; /* &lt;b&gt;&amp;amp; */"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<h4>Totals</h4>"), std::string::npos);
}

TEST_F(ReportLibraryTest, ASourceFileChangedSinceItsScanIsShownInItsExtractAndToldAfterTheReport)
{
    // Each change is made to a.c after its scan, so the stored results no longer fit the file.
    const struct
    {
        const char* change;
        std::function<void(const std::filesystem::path&)> apply;
    } cases[] = {
        {"vanished", [](const std::filesystem::path& file) { std::filesystem::remove(file); }},
        {"truncated",
         [](const std::filesystem::path& file) {
             std::filesystem::resize_file(file, 4);
             // A coarse clock could leave the time of the scan on the file.
             std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + 2s);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        // a.c is written again and rescanned in each case, because the previous case removed or
        // truncated it.
        dir.Write("src/a.c", "int y = 1998; /* <b>&amp; */\r\nshort yr = 99;\r\n");
        test::MakeScannedScanSet(scanSet, app, loop, dir / "rules.otk", dir / "src");
        c.apply(dir / "src/a.c");
        CScriptedPrompt prompt{IDOK};
        const auto scanSetDoc = Member(Member(application.Get(), "Documents").Get(), "Item", {2});
        const std::string html = Run("ScanSetResultsWithCode", scanSetDoc);
        // a.c's extract becomes a placeholder, while the other files' extracts still appear.
        EXPECT_NE(html.find("*** UNABLE TO OPEN SOURCE FILE DOCUMENT ***"), std::string::npos) << html;
        EXPECT_NE(html.find("000001: x = <u><strong>1999</strong></u>;"), std::string::npos)
            << "c.c is still extracted";
        // Exactly one notice follows the report, however many files failed.
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_TRUE(prompt.Questions()[0].text.starts_with("Code sections could not be extracted"));
    }
}

TEST_F(ReportLibraryTest, TokenSetByScanTypeListsEachTokenUnderItsTypes)
{
    const auto tokenSetDoc = Member(Member(application.Get(), "Documents").Get(), "Item", {1});
    const std::string html = Run("TokenSetByScanType", tokenSetDoc);
    // The three sections must appear in the order Strict, Smart, Fast, and the slices between
    // their headings are searched separately.
    const size_t strict = html.find("<h4>Strict Tokens</h4>");
    const size_t smart = html.find("<h4>Smart Tokens</h4>");
    const size_t fast = html.find("<h4>Fast Tokens</h4>");
    ASSERT_TRUE(strict < smart && smart < fast && fast != std::string::npos) << html;
    // "Year" is listed once under each type it has; "Short year", being Strict only, is absent
    // from Smart.
    EXPECT_EQ(Count(html.substr(strict, smart - strict), "<td>Year</td>"), 1u);
    EXPECT_EQ(Count(html.substr(smart, fast - smart), "<td>Year</td>"), 1u);
    EXPECT_EQ(Count(html.substr(smart, fast - smart), "<td>Short year</td>"), 0u);
    // The search starts at the Fast heading, and since no token has that type, the section shows
    // the empty note.
    EXPECT_NE(html.find("<em>No tokens.</em>", fast), std::string::npos);
}

TEST_F(ReportLibraryTest, ScanSetListingEscapesTheDocumentsTexts)
{
    const auto scanSetDoc = Member(Member(application.Get(), "Documents").Get(), "Item", {2});
    const std::string html = Run("ScanSetList", scanSetDoc);
    EXPECT_NE(html.find("<td>rules &lt;1&gt;</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<h4>Items</h4>"), std::string::npos);
    // The item row shows the name, then the full path of the scanned folder.
    EXPECT_NE(html.find("<tr><td>src</td><td>" + (dir / "src").string() + "</td></tr>"), std::string::npos) << html;
}

} // namespace
} // namespace orv
