// Reports in the program: the Select Report choices, report windows with and
// without recycling and their temporary files, the stylesheet setting, and
// the external browser when the web view component is missing.
#include "app/ReportDoc.h"
#include "app/ui/CommandIds.h"
#include "app/ui/GuiReports.h"
#include "app/ui/ProjectFrame.h"
#include "app/ui/ProjectView.h"
#include "app/ui/ReportFrame.h"
#include "app/ui/ReportView.h"
#include "app/ui/ResultsView.h"
#include "app/ui/SelectReportDialog.h"
#include "tests/ui/GuiTestSupport.h"
#include "webview/WebViewInterfaces.h"

#include <QClipboard>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QPrinter>

namespace orv::ui::test
{
namespace
{

using orv::test::TempDir;

// Only the titles of the offered entries, in their order, are kept, so that offers can be compared
// as string lists.
std::vector<std::string> Titles(const std::vector<ReportEntry>& entries)
{
    std::vector<std::string> titles;
    for (const auto& entry : entries)
        titles.push_back(entry.title);
    return titles;
}

// The paths are sorted so that comparing them with an expected vector does not depend on the order
// of the directory listing.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Each test starts a run on the sample ScanSet, sends report files to its own temp folder and
// replaces the report chooser and the external opener with recorders. Tests can then choose a
// report by title and inspect what was offered, written and opened.
class GuiReport : public testing::Test
{
protected:
    void SetUp() override
    {
#ifndef ORVANE_HAVE_WEBVIEW
        // Only subclasses whose NeedsWebView returns false run in a build without the web view.
        if (NeedsWebView())
            GTEST_SKIP() << "built without Qt WebEngine: no report window";
#endif
        ImportDefaultFileTypes();
        ASSERT_EQ(run.Start({SamplePath().string()}), StartOutcome::run);
        scanSet = dynamic_cast<CProjectFrame*>(run.Frame().ActiveChild());
        ASSERT_NE(scanSet, nullptr);
        // With a folder of its own for each test, FilesIn(temp) sees nothing but this run's report
        // files.
        Reports().Engine().SetTempFolder(temp.path());
        // The chooser records every offer, then picks the entry whose title equals choice. When
        // nothing matches, as with an empty choice, it returns nullopt, which works like a
        // cancelled dialog.
        Reports().chooser = [this](const std::vector<ReportEntry>& offered, std::optional<size_t> preselect) {
            offers.push_back({Titles(offered), preselect});
            const auto found =
                std::find_if(offered.begin(), offered.end(), [&](const ReportEntry& e) { return e.title == choice; });
            return found == offered.end() ? std::nullopt : std::optional<size_t>(found - offered.begin());
        };
        // Files are recorded here instead of being handed to a browser.
        Reports().openExternally = [this](const std::filesystem::path& file) { opened.push_back(file); };
    }

    CGuiReports& Reports()
    {
        return run.App().Reports();
    }
    // Tests that open no report window run without the component too.
    virtual bool NeedsWebView() const
    {
        return true;
    }

    // The chosen report from the main menu, on the ScanSet window.
    void ReportFromMenu(const std::string& title)
    {
        // The ScanSet window is activated so that ID_REPORT acts on it and not on a report window
        // left active by an earlier call.
        run.Frame().MdiArea()->setActiveSubWindow(scanSet);
        choice = title;
        ASSERT_TRUE(run.Frame().ExecuteCommand(ID_REPORT));
    }

    // Runs events until every report window has loaded its page.
    bool WaitForPages()
    {
        // When there are no report windows the check is true at once. Otherwise WaitFor keeps
        // running events until every frame has loaded its page.
        return CGuiRun::WaitFor([&] {
            for (CReportFrame* frame : Reports().Frames())
                if (!frame->View().IsLoaded())
                    return false;
            return true;
        });
    }

    struct SOffer
    {
        std::vector<std::string> titles;
        std::optional<size_t> preselect;
    };

    TempDir temp;
    CScriptedPrompt prompt;
    CGuiRun run{prompt};
    CProjectFrame* scanSet = nullptr;
    std::string choice;
    std::vector<SOffer> offers;
    std::vector<std::filesystem::path> opened;
};

TEST_F(GuiReport, TheOffersFollowTheObjectAndTheLastChoicePerObjectType)
{
    ReportFromMenu(""); // cancelled: nothing runs
    ASSERT_EQ(offers.size(), 1u);
    // Eleven general reports are offered, with nothing preselected.
    EXPECT_EQ(offers[0].titles.front(), "File Definitions") << "the main menu offers the general reports";
    EXPECT_EQ(offers[0].titles.size(), 11u);
    EXPECT_EQ(offers[0].preselect, std::nullopt);
    EXPECT_TRUE(Reports().Frames().empty());

    // The tree's root: the ScanSet's reports without the general ones; the
    // last title chosen for a ScanSet comes preselected.
    ReportFromMenu("ScanSet Listing");
    ASSERT_TRUE(WaitForPages());
    scanSet->Tree().setFocus();
    run.Frame().MdiArea()->setActiveSubWindow(scanSet);
    // With choice empty, the third offer is cancelled and only recorded.
    choice.clear();
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_VIEW_REPORT));
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[2].titles.size(), 10u);
    EXPECT_EQ(offers[2].titles.front(), "ScanSet Listing");
    ASSERT_TRUE(offers[2].preselect);
    EXPECT_EQ(offers[2].titles[*offers[2].preselect], "ScanSet Listing");
    // The last choice is stored in the settings under "ScanSetDocument".
    EXPECT_EQ(run.App().App().Settings().reportChoices.at("ScanSetDocument"), "ScanSet Listing");
}

TEST_F(GuiReport, RecyclingKeepsOneWindowAndDeletesTheReportItReplaces)
{
    // With recycling set to 1, later reports reuse the single report window.
    run.App().App().Settings().recycleReportsWindow = 1;
    ReportFromMenu("ScanSet Listing");
    ASSERT_TRUE(WaitForPages());
    ASSERT_EQ(Reports().Frames().size(), 1u);
    CReportFrame* window = Reports().Frames()[0];
    const std::filesystem::path first = window->ReportDoc().File();
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(window->windowTitle().startsWith("Report: ScanSet Item Listing for "))
        << window->windowTitle().toStdString();
    QStringList menus;
    for (QAction* menu : run.Frame().menuBar()->actions())
        menus << menu->text();
    // The menu bar the report window shows, listed by the top-level titles.
    EXPECT_EQ(menus.join(' ').toStdString(), "&File &Edit &View &Tools &Window &Help");

    ReportFromMenu("File Definitions");
    ASSERT_TRUE(WaitForPages());
    ASSERT_EQ(Reports().Frames().size(), 1u);
    EXPECT_EQ(Reports().Frames()[0], window);
    EXPECT_TRUE(window->windowTitle().startsWith("Report: Orvane File Type Defini"))
        << window->windowTitle().toStdString();
    // Reusing the window deletes the first report's file, so only the new report's file is left in
    // the temp folder.
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(window->ReportDoc().File()));
    EXPECT_EQ(FilesIn(temp.path()), std::vector{window->ReportDoc().File()});
    EXPECT_TRUE(prompt.Questions().empty());

    window->close();
    // The file is deleted after the close rather than during it, so the test waits for the folder
    // to be empty.
    EXPECT_TRUE(CGuiRun::WaitFor([&] { return FilesIn(temp.path()).empty(); })) << "closing deletes the file";
}

TEST_F(GuiReport, APageWithoutATitleIsUntitledAndCopyTakesTheSelection)
{
    ReportFromMenu("ScanSet Listing");
    ASSERT_TRUE(WaitForPages());
    CReportFrame* window = Reports().Frames().at(0);
    const auto page = temp.Write("page.htm", "<html><body><p>Plain words</p></body></html>");
    window->LoadDocument(page);
    ASSERT_TRUE(WaitForPages());
    // The window title is "<untitled>" for a page that has no title element.
    EXPECT_EQ(window->windowTitle().toStdString(), "Report: <untitled>");

    QApplication::clipboard()->clear();
    run.Frame().MdiArea()->setActiveSubWindow(window);
    window->View().setFocus();
    // Ctrl+A goes to the page's focus widget, so the page makes its own selection before the
    // frame's Copy command runs.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier); // the page's own Select All
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_EDIT_COPY));
    // Filling the clipboard is awaited, because the copy does not finish within ExecuteCommand.
    EXPECT_TRUE(CGuiRun::WaitFor([] { return QApplication::clipboard()->text().contains("Plain words"); }))
        << QApplication::clipboard()->text().toStdString();
}

TEST_F(GuiReport, WithoutRecyclingEachReportHasItsWindowAndClosingOneDeletesItsFile)
{
    run.App().App().Settings().recycleReportsWindow = 0;
    ReportFromMenu("ScanSet Listing");
    ReportFromMenu("ScanSet Listing");
    ASSERT_TRUE(WaitForPages());
    const auto windows = Reports().Frames();
    ASSERT_EQ(windows.size(), 2u);
    const std::filesystem::path first = windows[0]->ReportDoc().File();
    const std::filesystem::path second = windows[1]->ReportDoc().File();
    // Each window has its own temporary file.
    EXPECT_NE(first, second);
    windows[0]->close();
    // Closing the first window deletes only its own file.
    EXPECT_TRUE(CGuiRun::WaitFor([&] { return FilesIn(temp.path()) == std::vector{second}; }));
    ReportFromMenu("ScanSet Listing");
    windows[1]->close();
    EXPECT_EQ(Reports().Frames().size(), 1u);
    // After the third report opens and the second window closes, one window and one file remain.
    EXPECT_TRUE(CGuiRun::WaitFor([&] { return FilesIn(temp.path()).size() == 1; }));
    run.Quit();
    // Quitting the run closes the last report window and deletes its file.
    EXPECT_TRUE(FilesIn(temp.path()).empty()) << "the program's end closes the last report";
}

TEST_F(GuiReport, TheStyleSheetSettingReachesEachNewReport)
{
    const TempDir styles;
    const auto sheet = styles.Write("mine.css", "h3 { color: teal; }\n");
    run.App().App().Settings().recycleReportsWindow = 0;
    run.App().App().Settings().selectedStyleSheet = sheet.string();
    // The setting is read when each report is made. The first report contains the stylesheet's
    // rule text, and the second, made after the setting was cleared, has no trace of it.
    ReportFromMenu("ScanSet Listing");
    run.App().App().Settings().selectedStyleSheet.clear();
    ReportFromMenu("ScanSet Listing");
    ASSERT_EQ(Reports().Frames().size(), 2u);
    EXPECT_NE(orv::test::ReadFile(Reports().Frames()[0]->ReportDoc().File()).find("h3 { color: teal; }"),
              std::string::npos);
    EXPECT_EQ(orv::test::ReadFile(Reports().Frames()[1]->ReportDoc().File()).find("teal"), std::string::npos);

    // A stylesheet that has gone is said, and the report comes without it.
    run.App().App().Settings().selectedStyleSheet = (styles / "gone.css").string();
    prompt.Answer(IDOK);
    ReportFromMenu("ScanSet Listing");
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_NE(prompt.Questions()[0].text.find("does not exist"), std::string::npos);
    ASSERT_EQ(Reports().Frames().size(), 3u);
    EXPECT_EQ(orv::test::ReadFile(Reports().Frames()[2]->ReportDoc().File()).find("gone.css"), std::string::npos);
}

TEST_F(GuiReport, SaveAsWritesTheReportAndPrintWritesAPdf)
{
    ReportFromMenu("ScanSet Listing");
    ASSERT_TRUE(WaitForPages());
    CReportFrame* window = Reports().Frames().at(0);
    const TempDir out;
    const auto saved = out / "saved.htm";
    // The chooser stands in for the save dialog. It checks that a save of a report was asked for,
    // then returns the target path.
    run.App().fileChooser = [&](CGuiApp::FileChoice asked, DocKind kind, const std::string&) {
        EXPECT_EQ(asked, CGuiApp::FileChoice::save);
        EXPECT_EQ(kind, DocKind::report);
        return std::optional(saved);
    };
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    // The saved file must equal the report's temporary file byte for byte.
    EXPECT_EQ(orv::test::ReadFile(saved), orv::test::ReadFile(window->ReportDoc().File()));

    const auto pdf = out / "report.pdf";
    // printSetup stands in for the print dialog: it points the printer at a PDF file and returns
    // true to go ahead.
    Reports().printSetup = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    };
    run.Frame().UpdateCommandUi();
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_FILE_PRINT));
    // The test waits until Print is enabled again before checking that the PDF was written.
    ASSERT_TRUE(CGuiRun::WaitFor([&] { return run.Frame().QueryCommand(ID_FILE_PRINT).enabled; }));
    EXPECT_TRUE(orv::test::ReadFile(pdf).starts_with("%PDF"));
}

class GuiReportNoWindow : public GuiReport
{
protected:
    // These tests open no report window, so they also run in a build without the web view.
    bool NeedsWebView() const override { return false; }
};

TEST_F(GuiReportNoWindow, WithoutTheWebViewTheReportGoesToTheExternalBrowserIfWanted)
{
    Reports().webViewModule.clear(); // the fresh hive does not know the component either
    prompt.Answer(IDNO);
    ReportFromMenu("ScanSet Listing");
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_TRUE(prompt.Questions()[0].text.starts_with("An error ocurred creating the web browser control."));
    EXPECT_EQ(prompt.Questions()[0].style, unsigned(MB_YESNO | MB_ICONEXCLAMATION));
    // Answering No deletes the report that was written and opens nothing.
    EXPECT_TRUE(FilesIn(temp.path()).empty()) << "No deletes the report";
    EXPECT_TRUE(opened.empty());

    prompt.Answer(IDYES);
    ReportFromMenu("ScanSet Listing");
    const auto files = FilesIn(temp.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].filename().string().starts_with("ovr"));
    // Answering Yes keeps a single file, named ovr…tmp.htm, hands it to the external opener and
    // opens no report window.
    EXPECT_TRUE(files[0].string().ends_with(".tmp.htm")) << files[0];
    EXPECT_EQ(opened, files);
    EXPECT_TRUE(Reports().Frames().empty());
}

TEST_F(GuiReport, TheResultsListReportsItsSelectedResults)
{
    // The finished message is turned off so that the scan adds no question to the prompt.
    run.App().App().Settings().showFinishedMessage = 0;
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_SCAN_START));
    ASSERT_TRUE(CGuiRun::WaitFor([&] { return !scanSet->ProjectDoc().IsScanning(); }));
    CResultsView& list = scanSet->Results();
    ASSERT_GT(list.Model().rowCount(), 3);
    list.setFocus();
    list.selectionModel()->select(list.Model().index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Rows 2 and 0 are selected in that order, yet ResultsAt returns the results in row order, 0
    // then 2.
    list.selectionModel()->select(list.Model().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const auto selected = list.Model().ResultsAt(list.selectionModel()->selectedRows());
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].get(), list.Model().Row(0).result);
    EXPECT_EQ(selected[1].get(), list.Model().Row(2).result);

    choice = "Results Detailed";
    // From the results list, ID_VIEW_REPORT offers the three results reports, and "Results
    // Detailed" is chosen.
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_VIEW_REPORT));
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].titles,
              (std::vector<std::string>{"Results List", "Results Detailed", "Results with Source Code"}));
    ASSERT_EQ(Reports().Frames().size(), 1u);
    const std::string html = orv::test::ReadFile(Reports().Frames()[0]->ReportDoc().File());
    const auto position = [](const CResult& r) { return "<td>" + r.PositionAsString() + "</td>"; };
    EXPECT_NE(html.find(position(*selected[0])), std::string::npos) << html;
    EXPECT_NE(html.find(position(*selected[1])), std::string::npos);
    // The report holds position cells for the two selected results only; unselected row 1 must not
    // appear.
    EXPECT_EQ(html.find(position(*list.Model().Row(1).result)), std::string::npos);
}

TEST_F(GuiReportNoWindow, AReportThatCannotBeWrittenSaysWhyAndLeavesNothingBehind)
{
    // A temp folder that does not exist makes writing the report fail.
    Reports().Engine().SetTempFolder(temp / "gone");
    prompt.Answer(IDOK);
    ReportFromMenu("ScanSet Listing");
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_TRUE(prompt.Questions()[0].text.starts_with("OnScriptError: Failed to create report file\r\nLine: "))
        << prompt.Questions()[0].text;
    EXPECT_TRUE(Reports().Frames().empty());
    // The failure shows one message, opens no window and leaves no file behind.
    EXPECT_TRUE(FilesIn(temp.path()).empty());
}

TEST(SelectReportDialog, ListsTheOffersWithThePreselectedOneCurrent)
{
    const std::vector<ReportEntry> offered = OfferedReports("ScanItem", false);
    // The dialog gets the offers for a ScanItem and preselects index 2.
    CSelectReportDialog dialog(offered, 2);
    ASSERT_EQ(dialog.List()->count(), int(offered.size()));
    EXPECT_EQ(dialog.List()->item(0)->text().toStdString(), offered[0].title);
    EXPECT_EQ(dialog.Selected(), std::optional<size_t>(2));
    // With no current row, Selected gives nullopt.
    dialog.List()->setCurrentRow(-1);
    EXPECT_EQ(dialog.Selected(), std::nullopt);
}

} // namespace
} // namespace orv::ui::test
