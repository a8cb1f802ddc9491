// Drives the object model only by member names through late binding, as a
// report script does: documents, file types, tokens, a scanned ScanSet with
// its items, criteria and results, and the model's errors.
#include "tests/automation/Script.h"

#include "app/Application.h"
#include "automation/AutomationIds.h"
#include "documents/ProjectDoc.h"
#include "documents/TokenDoc.h"
#include "expressions/ExpandedText.h"
#include "platform/ComRuntime.h"
#include "platform/EnumVariant.h"
#include "platform/UiDispatch.h"
#include "scan/ScanEngine.h"
#include "tests/automation/ScannedScanSet.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <chrono>

namespace orv
{
namespace
{

using namespace std::chrono_literals;
using test::Bool;
using test::Get;
using test::GetObject;
using test::Int;
using test::Item;
using test::Text;
using test::TryCall;

// These are the exact codes the model raises for the cases named. Each test compares them exactly,
// so a change in the model's numbering fails here.
constexpr HRESULT kReportNotStarted = HRESULT(0x80041388);
constexpr HRESULT kReportCreateFailed = HRESULT(0x80041389);
constexpr HRESULT kNotInCriteria = HRESULT(0x80041390);
constexpr HRESULT kNotAFile = HRESULT(0x8004138B);
constexpr HRESULT kModifiedSinceScan = HRESULT(0x8004138D);

class ObjectModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Leaves C as the program's only file type; FileTypesOfTheProgram shows what that type
        // holds.
        test::UseOnlyCFileType(app);

        source = dir.Write("src/a.c", "int y = 1998;\r\nif (a < b && c) y = 99;\r\n");
        dir.Write("src/b.txt", "1997");
        tokenSet = std::make_unique<CTokenDoc>();
        // The flags set here come back as text ("Strict; Smart", "Case Sensitive; Prevent
        // Obstruction") in TokenSetDocumentWithItsTokens.
        tokenSet->InsertToken(0, test::MakeToken("Year", "19^d^d", alertWarning, scantypeStrict | scantypeSmart,
                                                 tokflagCaseSensitive | tokflagPreventObstruction));
        // "Two" matches any two digits under all scan types, so it can add results beside "Year".
        tokenSet->InsertToken(1, test::MakeToken("Two", "^d^d", alertInformation, scantypeAll, 0));
        tokenSet->SetProperties("me", "rules", false, {"C"});
        // Saving gives the document the file name and title later read through "FileName" and
        // "Title".
        tokenSet->Save(dir / "rules.otk");

        test::MakeScannedScanSet(scanSet, app, loop, dir / "rules.otk", dir / "src");
        // An ASSERT inside the helper only returns from the helper, so this check stops SetUp
        // before the application object is fetched.
        if (HasFatalFailure())
            return;

        application = app.AutomationObject();
    }

    // Members are destroyed in reverse order. The automation pointer goes first, and the documents
    // go before the application that lists them; the temporary folder and the event loop outlast
    // them all.
    CEventLoop loop;
    test::TempDir dir;
    CApplication app;
    std::filesystem::path source;
    std::unique_ptr<CTokenDoc> tokenSet;
    std::unique_ptr<CProjectDoc> scanSet;
    ComPtr<IDispatch> application;
};

TEST_F(ObjectModelTest, ApplicationListsDocumentsInCreationOrder)
{
    EXPECT_EQ(Text(application.Get(), "Name"), "Orvane");
    EXPECT_EQ(Text(application.Get(), "Version"), "1.0");
    EXPECT_EQ(Int(application.Get(), "ObjectType"), objtypeApplication);

    const auto documents = GetObject(application.Get(), "Documents");
    EXPECT_EQ(documents, GetObject(application.Get(), "Documents")) << "the same object each time";
    EXPECT_EQ(Int(documents.Get(), "ObjectType"), objtypeDocuments);
    // The token set was created before the ScanSet, so it is item 1 and the ScanSet is item 2.
    ASSERT_EQ(Int(documents.Get(), "Count"), 2);
    EXPECT_EQ(Int(Item(documents.Get(), 1).Get(), "ObjectType"), objtypeTokenSetDocument);
    EXPECT_EQ(Int(Item(documents.Get(), 2).Get(), "ObjectType"), objtypeScanSetDocument);
    EXPECT_EQ(Item(documents.Get(), 1), Item(documents.Get(), 1));
    // Item is one-based. 0, one past the end and a negative index all give E_INVALIDARG.
    for (int32_t outside : {0, 3, -1})
        EXPECT_EQ(TryCall(documents.Get(), "Item", {Variant(outside)}).hr, E_INVALIDARG) << outside;

    // _NewEnum gives the same items in the same order.
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(Get(documents.Get(), "_NewEnum").ToUnknown(unknown), S_OK);
    auto items = unknown.As<IEnumVARIANT>();
    ASSERT_TRUE(items);
    Variant next[3];
    uint32_t fetched = 0;
    // Asking for 3 items when only 2 remain returns S_FALSE and reports 2 fetched.
    EXPECT_EQ(items->Next(3, next, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(test::Object(next[0]), Item(documents.Get(), 1));
    EXPECT_EQ(test::Object(next[1]), Item(documents.Get(), 2));

    // Before any document is made active, either an empty variant or a null object is accepted.
    EXPECT_TRUE(Get(application.Get(), "ActiveDocument").IsEmpty() ||
                !test::Object(Get(application.Get(), "ActiveDocument")));
    app.SetActiveDocument(scanSet.get());
    EXPECT_EQ(GetObject(application.Get(), "ActiveDocument"), Item(documents.Get(), 2));
}

TEST_F(ObjectModelTest, FileTypesOfTheProgram)
{
    const auto types = GetObject(application.Get(), "FileTypes");
    EXPECT_EQ(Int(types.Get(), "Count"), 1);
    EXPECT_EQ(Text(types.Get(), "TypesToExclude"), "obj;exe");
    const auto c = Item(types.Get(), 1);
    EXPECT_EQ(Int(c.Get(), "ObjectType"), objtypeFileType);
    EXPECT_EQ(Text(c.Get(), "Name"), "C");
    EXPECT_EQ(Text(c.Get(), "Extensions"), "c;h");
    EXPECT_EQ(Text(c.Get(), "StartComment"), "//");
    EXPECT_EQ(Text(c.Get(), "EndComment"), "");
    EXPECT_EQ(Int(c.Get(), "TabSize"), 4);
    // The program's own C type lists no tokens; the criteria's copy of C at the ScanSet lists 2.
    EXPECT_EQ(Int(GetObject(c.Get(), "Tokens").Get(), "Count"), 0);
}

TEST_F(ObjectModelTest, TokenSetDocumentWithItsTokens)
{
    const auto doc = Item(GetObject(application.Get(), "Documents").Get(), 1);
    EXPECT_EQ(Text(doc.Get(), "Author"), "me");
    EXPECT_EQ(Text(doc.Get(), "Comment"), "rules");
    EXPECT_EQ(Text(doc.Get(), "FileName"), (dir / "rules.otk").string());
    EXPECT_EQ(Text(doc.Get(), "Title"), "rules.otk");
    const auto applicable = GetObject(doc.Get(), "ApplicableFileTypes");
    EXPECT_EQ(Int(applicable.Get(), "ObjectType"), objtypeApplicableFileTypes);
    EXPECT_FALSE(Bool(applicable.Get(), "AllFileTypes"));
    EXPECT_EQ(Int(applicable.Get(), "Count"), 1);
    // ApplicableFileTypes.Item returns the type's name as a string, not an object.
    EXPECT_EQ(Get(applicable.Get(), "Item", {Variant(int32_t(1))}), Variant("C"));
    EXPECT_EQ(TryCall(applicable.Get(), "Item", {Variant(int32_t(2))}).hr, E_INVALIDARG);

    const auto tokens = GetObject(doc.Get(), "Tokens");
    ASSERT_EQ(Int(tokens.Get(), "Count"), 2);
    const auto year = Item(tokens.Get(), 1);
    EXPECT_EQ(Int(year.Get(), "ObjectType"), objtypeToken);
    EXPECT_EQ(Text(year.Get(), "Name"), "Year");
    EXPECT_EQ(Text(year.Get(), "Expression"), "19^d^d");
    EXPECT_EQ(Int(year.Get(), "AlertLevel"), alertWarning);
    EXPECT_EQ(Text(year.Get(), "AlertLevelAsString"), "Warning");
    EXPECT_EQ(Int(year.Get(), "ScanTypes"), int32_t(scantypeStrict | scantypeSmart));
    EXPECT_EQ(Text(year.Get(), "ScanTypesAsString"), "Strict; Smart");
    EXPECT_EQ(Text(year.Get(), "FlagsAsString"), "Case Sensitive; Prevent Obstruction");
    EXPECT_TRUE(Bool(year.Get(), "CaseSensitive"));
    EXPECT_FALSE(Bool(year.Get(), "WholeWord"));
    EXPECT_EQ(Text(year.Get(), "ExpandedExpression"), ExpandedExpressionText("19^d^d"));
    EXPECT_EQ(Text(Item(tokens.Get(), 2).Get(), "ScanTypesAsString"), "All");
    EXPECT_EQ(Text(Item(tokens.Get(), 2).Get(), "FlagsAsString"), "");

    // A token read from a token set has no criteria to answer from. The call fails with a
    // description, and CLSID_Token is the error source.
    const auto outcome = TryCall(year.Get(), "IsApplicableToAllFileTypes");
    EXPECT_EQ(outcome.hr, kNotInCriteria);
    EXPECT_EQ(outcome.description,
              "This property is only applicable for tokens maintained by the search criteria object.");
    EXPECT_EQ(outcome.source, CLSID_Token);
}

TEST_F(ObjectModelTest, ScannedScanSetWithItemsCriteriaAndResults)
{
    const auto doc = Item(GetObject(application.Get(), "Documents").Get(), 2);
    EXPECT_EQ(Text(doc.Get(), "Author"), "auditor");
    const auto references = GetObject(doc.Get(), "TokenSetReferences");
    ASSERT_EQ(Int(references.Get(), "Count"), 1);
    EXPECT_EQ(Text(Item(references.Get(), 1).Get(), "Name"), (dir / "rules.otk").string());
    EXPECT_FALSE(Bool(Item(references.Get(), 1).Get(), "IsCommon"));
    EXPECT_EQ(Text(Item(references.Get(), 1).Get(), "Comment"), "rules");

    const auto items = GetObject(doc.Get(), "Items");
    // The only top-level item is the src folder; the files are its SubItems, a.c first and b.txt
    // second.
    ASSERT_EQ(Int(items.Get(), "Count"), 1);
    const auto folder = Item(items.Get(), 1);
    EXPECT_FALSE(Bool(folder.Get(), "IsFile"));
    EXPECT_TRUE(Bool(folder.Get(), "IsTopLevel"));
    EXPECT_TRUE(Bool(folder.Get(), "IsFinished"));
    EXPECT_EQ(Int(items.Get(), "CheckScanStateConsistency"), consistencyOK);

    const auto subItems = GetObject(folder.Get(), "SubItems");
    ASSERT_EQ(Int(subItems.Get(), "Count"), 2);
    const auto a = Item(subItems.Get(), 1);
    EXPECT_EQ(Text(a.Get(), "DisplayName"), "a.c");
    EXPECT_EQ(Text(a.Get(), "PathName"), source.string());
    EXPECT_TRUE(Bool(a.Get(), "IsGenerated"));
    EXPECT_TRUE(Bool(a.Get(), "IsScanned"));
    EXPECT_FALSE(Bool(a.Get(), "AnyErrors"));

    const auto criteria = GetObject(a.Get(), "SearchCriteria");
    EXPECT_EQ(Int(criteria.Get(), "ObjectType"), objtypeSearchCriteria);
    EXPECT_EQ(Int(criteria.Get(), "ScanType"), int32_t(scantypeSmart));
    EXPECT_EQ(Text(criteria.Get(), "ScanTypeAsString"), "Smart");
    EXPECT_TRUE(Bool(criteria.Get(), "ObstructionUsed"));
    bool equal = false;
    EXPECT_EQ(Get(criteria.Get(), "IsEqualTo", {Variant(criteria)}).ToBool(equal), S_OK);
    EXPECT_TRUE(equal);
    const auto criteriaTokens = GetObject(criteria.Get(), "Tokens");
    ASSERT_EQ(Int(criteriaTokens.Get(), "Count"), 2);
    // The same question asked of a criteria token answers, unlike the token-set token above.
    EXPECT_FALSE(Bool(Item(criteriaTokens.Get(), 1).Get(), "IsApplicableToAllFileTypes"));
    const auto criteriaC = Item(GetObject(criteria.Get(), "FileTypes").Get(), 1);
    EXPECT_EQ(Text(criteriaC.Get(), "Name"), "C");
    EXPECT_EQ(Int(GetObject(criteriaC.Get(), "Tokens").Get(), "Count"), 2);
    EXPECT_EQ(Text(GetObject(criteria.Get(), "FileTypes").Get(), "TypesToExclude"), "obj;exe");

    const auto results = GetObject(a.Get(), "Results");
    // Results gives the same wrapper on each call, so the identity checks on ScanItem,
    // SearchCriteria and Owner below can use ==.
    EXPECT_EQ(results, GetObject(a.Get(), "Results"));
    EXPECT_EQ(Text(results.Get(), "FileName"), source.string());
    EXPECT_EQ(Text(results.Get(), "ItemName"), "a.c");
    EXPECT_EQ(GetObject(results.Get(), "ScanItem"), a);
    EXPECT_EQ(GetObject(results.Get(), "SearchCriteria"), criteria);
    // At least one result is required because "Two" may add matches too; the first result is taken
    // to be the "Year" match.
    ASSERT_GE(Int(results.Get(), "Count"), 1);

    const auto year = Item(results.Get(), 1);
    EXPECT_EQ(Int(year.Get(), "Code"), int32_t(rescodeWarningMatch));
    EXPECT_EQ(Text(year.Get(), "AlertLevelAsString"), "Warning");
    EXPECT_EQ(Int(year.Get(), "StartLine"), 1);
    // "1998" sits at zero-based columns 8 to 11 of "int y = 1998;". StartPos is 9 and EndPos is 12
    // (one-based, last digit included), while PositionAsString shows "Col 13", one past it.
    EXPECT_EQ(Int(year.Get(), "StartPos"), 9);
    EXPECT_EQ(Int(year.Get(), "EndLine"), 1);
    EXPECT_EQ(Int(year.Get(), "EndPos"), 12);
    EXPECT_EQ(Text(year.Get(), "PositionAsString"), "Line 1, Col 9 to Line 1, Col 13");
    EXPECT_EQ(Text(year.Get(), "LocationString"), source.string() + "(1)");
    // LineText drops the line break.
    EXPECT_EQ(Text(year.Get(), "LineText"), "int y = 1998;");
    EXPECT_EQ(Text(GetObject(year.Get(), "Token").Get(), "Name"), "Year");
    EXPECT_EQ(GetObject(year.Get(), "Owner"), results);
    EXPECT_EQ(Text(year.Get(), "GetCodeExtract"),
              "000001: int y = <u><strong>1998</strong></u>;\r\n000002: if (a &lt; b &amp;&amp; c) y = 99;\r\n");

    // The text file has no known type: an error result without a position.
    const auto bResults = GetObject(Item(subItems.Get(), 2).Get(), "Results");
    // The error result for b.txt has zeroed positions, no position text and no token, and its
    // location is just the file name.
    const auto unknown = Item(bResults.Get(), 1);
    EXPECT_EQ(Int(unknown.Get(), "StartLine"), 0);
    EXPECT_EQ(Int(unknown.Get(), "EndPos"), 0);
    EXPECT_EQ(Text(unknown.Get(), "PositionAsString"), "");
    EXPECT_EQ(Text(unknown.Get(), "LocationString"), Text(bResults.Get(), "FileName"));
    EXPECT_EQ(Text(unknown.Get(), "GetCodeExtract"), "");
    EXPECT_FALSE(test::Object(Get(unknown.Get(), "Token")));

    // The folder item cannot be opened. Its display name "src" goes into the description, and
    // CLSID_ScanItem is the source.
    const auto open = TryCall(folder.Get(), "OpenSourceFile");
    EXPECT_EQ(open.hr, kNotAFile);
    EXPECT_EQ(open.description, "src is not a file and cannot be opened");
    EXPECT_EQ(open.source, CLSID_ScanItem);
}

TEST_F(ObjectModelTest, CodeExtractOfAFileChangedSinceItsScanSaysWhy)
{
    const auto folder =
        Item(GetObject(Item(GetObject(application.Get(), "Documents").Get(), 2).Get(), "Items").Get(), 1);
    const auto results = GetObject(Item(GetObject(folder.Get(), "SubItems").Get(), 1).Get(), "Results");
    const auto year = Item(results.Get(), 1);
    // A write time 10 s later makes the file newer than its scan. GetCodeExtract then returns an
    // explanation as its text instead of failing.
    std::filesystem::last_write_time(source, std::filesystem::last_write_time(source) + 10s);
    EXPECT_EQ(Text(year.Get(), "GetCodeExtract"), "*** UNABLE TO OPEN SOURCE FILE DOCUMENT ***\r\n\r\n" +
                                                      source.string() +
                                                      "\r\n\r\nThis file has been modified since being scanned");
}

TEST_F(ObjectModelTest, OpenSourceFileGivesTheSourceFileDocument)
{
    // The module is registered here as in SourceFileTemplateTest's setup, before any source file
    // is opened.
    ASSERT_EQ(RegisterModule(VNKLED_PATH), S_OK);
    const auto documents = GetObject(application.Get(), "Documents");
    const auto folder = Item(GetObject(Item(documents.Get(), 2).Get(), "Items").Get(), 1);
    const auto a = Item(GetObject(folder.Get(), "SubItems").Get(), 1);
    const auto opened = GetObject(a.Get(), "OpenSourceFile");
    EXPECT_EQ(Int(opened.Get(), "ObjectType"), objtypeSourceFileDocument);
    // A second OpenSourceFile returns the same document, and it becomes the third entry in
    // Documents.
    EXPECT_EQ(GetObject(a.Get(), "OpenSourceFile"), opened) << "an open file is reused";
    EXPECT_EQ(Int(documents.Get(), "Count"), 3);
    EXPECT_EQ(Item(documents.Get(), 3), opened);
    EXPECT_EQ(Text(opened.Get(), "FileName"), source.string());
    EXPECT_EQ(Text(opened.Get(), "Title"), "a.c");
    EXPECT_EQ(GetObject(opened.Get(), "Results"), GetObject(a.Get(), "Results"));
    EXPECT_EQ(GetObject(opened.Get(), "ScanItem"), a);
    EXPECT_EQ(GetObject(opened.Get(), "SearchCriteria"), GetObject(a.Get(), "SearchCriteria"));
    EXPECT_EQ(Get(opened.Get(), "GetTextAt",
                  {Variant(int32_t(2)), Variant(int32_t(1)), Variant(int32_t(2)), Variant(int32_t(3))}),
              Variant("if"));
    // Two lines each ending in CR LF are counted as 3 lines by the editor document.
    EXPECT_EQ(Int(GetObject(opened.Get(), "EditorDocument").Get(), "TotalLines"), 3);
}

TEST_F(ObjectModelTest, OpenSourceFileRefusesAFileChangedSinceItsScan)
{
    ASSERT_EQ(RegisterModule(VNKLED_PATH), S_OK);
    const auto folder =
        Item(GetObject(Item(GetObject(application.Get(), "Documents").Get(), 2).Get(), "Items").Get(), 1);
    const auto a = Item(GetObject(folder.Get(), "SubItems").Get(), 1);
    // The same 10 s shift makes the open itself fail. The description holds the path and the
    // reason, with CLSID_ScanItem as the source.
    std::filesystem::last_write_time(source, std::filesystem::last_write_time(source) + 10s);
    const auto open = TryCall(a.Get(), "OpenSourceFile");
    EXPECT_EQ(open.hr, kModifiedSinceScan);
    EXPECT_EQ(open.description, source.string() + "\r\n\r\nThis file has been modified since being scanned");
    EXPECT_EQ(open.source, CLSID_ScanItem);
}

TEST_F(ObjectModelTest, ReportFailsOutsideAReport)
{
    const auto report = TryCall(application.Get(), "Report");
    EXPECT_EQ(report.hr, kReportNotStarted);
    EXPECT_EQ(report.description, "Report has not been started");
    EXPECT_EQ(report.source, CLSID_Application);
    // EndReport without a started report returns S_FALSE, not an error.
    EXPECT_EQ(TryCall(application.Get(), "EndReport").hr, S_FALSE);
    const auto start = TryCall(application.Get(), "StartReport", {Variant("Title")});
    // No engine is set, so creation fails and Report stays not started afterwards.
    EXPECT_EQ(start.hr, kReportCreateFailed); // no report engine yet
    EXPECT_EQ(start.description, "Failed to create report object");
    EXPECT_EQ(TryCall(application.Get(), "Report").hr, kReportNotStarted);
}

// Records each title passed to BeginReport and each writer passed to EndReport, and hands out the
// preset writer.
struct CFakeReportEngine : IReportEngine
{
    HRESULT BeginReport(std::string_view title, ComPtr<IDispatch>& out) override
    {
        titles.emplace_back(title);
        out = writer;
        return S_OK;
    }
    void EndReport(const ComPtr<IDispatch>& ended) override { endedWriters.push_back(ended); }

    ComPtr<IDispatch> writer;
    std::vector<std::string> titles;
    std::vector<ComPtr<IDispatch>> endedWriters;
};

// Only the first StartReport reaches BeginReport, and only the EndReport that matches it reaches
// EndReport; the inner pair changes nothing in the engine.
TEST_F(ObjectModelTest, ReportsNestAndOnlyTheOutermostPairReachesTheEngine)
{
    CFakeReportEngine engine;
    engine.writer = GetObject(application.Get(), "Documents"); // any object stands in for the writer
    app.SetReportEngine(&engine);
    EXPECT_EQ(TryCall(application.Get(), "StartReport", {Variant("Outer")}).hr, S_OK);
    EXPECT_EQ(TryCall(application.Get(), "StartReport", {Variant("Inner")}).hr, S_OK);
    EXPECT_EQ(GetObject(application.Get(), "Report"), engine.writer);
    EXPECT_EQ(TryCall(application.Get(), "EndReport").hr, S_OK);
    EXPECT_TRUE(engine.endedWriters.empty());
    EXPECT_EQ(TryCall(application.Get(), "EndReport").hr, S_OK);
    EXPECT_EQ(engine.titles, std::vector<std::string>{"Outer"});
    ASSERT_EQ(engine.endedWriters.size(), 1u);
    EXPECT_EQ(TryCall(application.Get(), "Report").hr, kReportNotStarted);
    EXPECT_EQ(TryCall(application.Get(), "EndReport").hr, S_FALSE);
    // The engine is a local of this test, so it is unset before the application outlives it in
    // teardown.
    app.SetReportEngine(nullptr);
}

TEST_F(ObjectModelTest, MessageBoxAsksThroughThePrompt)
{
    // The scripted IDNO becomes MessageBox's return value, and the style reaches the prompt
    // unchanged.
    CScriptedPrompt prompt{IDNO};
    EXPECT_EQ(Int(application.Get(), "MessageBox", {Variant("Go on?"), Variant(int32_t(MB_YESNO))}), IDNO);
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(prompt.Questions()[0].text, "Go on?");
    EXPECT_EQ(prompt.Questions()[0].style, unsigned(MB_YESNO));
}

TEST_F(ObjectModelTest, ClosedDocumentsLeaveTheirWrappersFailing)
{
    const auto documents = GetObject(application.Get(), "Documents");
    const auto doc = Item(documents.Get(), 1);
    const auto tokens = GetObject(doc.Get(), "Tokens");
    const auto token = Item(tokens.Get(), 1);
    // Destroying the token set leaves the wrappers held above alive. Calls that need the document
    // fail with E_UNEXPECTED, while ObjectType still answers and Documents drops to 1.
    tokenSet.reset();
    EXPECT_EQ(TryCall(doc.Get(), "Author").hr, E_UNEXPECTED);
    EXPECT_EQ(TryCall(tokens.Get(), "Count").hr, E_UNEXPECTED);
    EXPECT_EQ(TryCall(token.Get(), "Name").hr, E_UNEXPECTED);
    EXPECT_EQ(Int(documents.Get(), "Count"), 1);
    EXPECT_EQ(Int(doc.Get(), "ObjectType"), objtypeTokenSetDocument);
}

TEST(ScanStateConsistencyTest, TwelveReasonsListTenAndMore)
{
    CEventLoop loop;
    CApplication app;
    CProjectDoc doc;
    // Twelve items are never scanned, so each one gives a reason.
    for (int i = 0; i < 12; ++i)
        doc.InsertItem(size_t(i), std::make_shared<CScanItem>(
                                      CreateItemComponent("/nowhere/f" + std::to_string(i) + ".c", false)));
    const auto application = app.AutomationObject();
    const auto items = GetObject(Item(GetObject(application.Get(), "Documents").Get(), 1).Get(), "Items");

    // IDYES answers the list check and yields consistencyBadContinueAnyway; IDNO answers the
    // single-item check and yields consistencyBadQuit.
    CScriptedPrompt prompt{IDYES, IDNO};
    EXPECT_EQ(Int(items.Get(), "CheckScanStateConsistency"), consistencyBadContinueAnyway);
    std::string expected =
        "While you may continue with this operation it is not recommended.  The current scan state of this item(s) "
        "is inconsistent for the following reasons:\r\n\r\n";
    // Only the first ten reasons are listed, followed by a "<more reasons>" line.
    for (int i = 0; i < 10; ++i)
        expected += "    - 'f" + std::to_string(i) + ".c' has not been scanned.\r\n";
    expected += "    <more reasons>\r\n\r\nDo you want to continue with this operation anyway?";
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(prompt.Questions()[0].text, expected);
    EXPECT_EQ(prompt.Questions()[0].style & MB_TYPEMASK, unsigned(MB_YESNO));

    EXPECT_EQ(Int(Item(items.Get(), 1).Get(), "CheckScanStateConsistency"), consistencyBadQuit);
    // The single item has one reason, so its message has no "<more reasons>" line.
    EXPECT_EQ(prompt.Questions()[1].text.find("    <more reasons>"), std::string::npos);
}

} // namespace
} // namespace orv
