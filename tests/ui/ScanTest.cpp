// Scanning from the ScanSet window: results as the command-line scan has
// them, the ends of Next/Previous Match, the refusal to close mid-scan.
#include "app/ui/CommandIds.h"
#include "app/ui/ProjectFrame.h"
#include "app/ui/ProjectView.h"
#include "app/ui/ResultsView.h"
#include "app/ui/SourceFileFrame.h"
#include "app/ui/SourceResultsView.h"
#include "documents/ProjectDoc.h"
#include "lineeditor/widget/LineEditorWindow.h"
#include "tests/ui/GuiTestSupport.h"

#include <QMdiArea>
#include <QProgressBar>
#include <QRegularExpression>

#include <cstdio>
#include <map>

namespace orv::ui::test
{
namespace
{

// Runs the command-line program at ORVANE_CLI_PATH through the shell, with the arguments appended
// as given, and returns all of its standard output. The exit status is ignored. If popen fails the
// result is empty, which the callers catch with their own emptiness asserts.
std::string RunCli(const std::string& arguments)
{
    std::string output;
    FILE* pipe = popen((std::string(ORVANE_CLI_PATH) + " " + arguments).c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    // fread returns 0 at end of stream or on error, which ends the loop. Each chunk is appended
    // with its byte count because the buffer is not null-terminated.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

class GuiScan : public testing::Test
{
protected:
    // Starts the program on the sample ScanSet and takes the active child as its window. It then
    // activates the main window and focuses the tree, so the F4 and F5 key clicks sent to the tree
    // below reach a focused widget in an active window.
    void SetUp() override
    {
        ImportDefaultFileTypes();
        ASSERT_EQ(run.Start({SamplePath().string()}), StartOutcome::run);
        frame = dynamic_cast<CProjectFrame*>(run.Frame().ActiveChild());
        ASSERT_NE(frame, nullptr);
        run.Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&run.Frame()));
        frame->Tree().setFocus();
    }

    // UpdateCommandUi runs before the key so the command state matches the current window. Callers
    // queue the answer to the finished message first, since the scan ends by showing it.
    void ScanWithF5()
    {
        run.Frame().UpdateCommandUi();
        QTest::keyClick(&frame->Tree(), Qt::Key_F5);
        ASSERT_TRUE(CGuiRun::WaitFor([&] { return !frame->ProjectDoc().IsScanning(); }));
    }

    // prompt is declared before run, so it exists when it is passed to run's constructor and
    // outlives run.
    CScriptedPrompt prompt;
    CGuiRun run{prompt};
    CProjectFrame* frame = nullptr;
};

TEST_F(GuiScan, F5GivesTheTreeCountsAndResultsOfTheCommandLineScan)
{
    // PATH:N per file with results, and the match total.
    std::map<std::string, int> expected;
    int expectedRows = 0;
    // The count format prints PATH:N per file with results, plus a Totals line that is skipped.
    // Keys are bare file names because the tree labels show names only. For example, "src/a.c:3"
    // sets expected["a.c"] to 3 and adds 3 to expectedRows.
    const QString counts = QString::fromStdString(RunCli("scan '" + SamplePath().string() + "' --format count"));
    for (const QString& line : counts.split('\n', Qt::SkipEmptyParts))
    {
        // The greedy (.*) splits at the last colon before the digits, so a path that contains
        // colons still parses.
        const auto match = QRegularExpression("^(.*):(\\d+)$").match(line);
        if (match.hasMatch() && !line.startsWith("Totals"))
        {
            expected[std::filesystem::path(match.captured(1).toStdString()).filename().string()] =
                match.captured(2).toInt();
            expectedRows += match.captured(2).toInt();
        }
    }
    const auto json = QString::fromStdString(RunCli("scan '" + SamplePath().string() + "' --format json"));
    // The total comes from the first "matches" field of the JSON output. It must equal the number
    // in the finished message.
    const QString matches = QRegularExpression("\"matches\": (\\d+)").match(json).captured(1);
    ASSERT_FALSE(expected.empty());
    ASSERT_FALSE(matches.isEmpty());

    prompt.Answer(IDOK);
    ScanWithF5();
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(prompt.Questions()[0].text, "Scan Finished - " + matches.toStdString() + " matches found.");

    // Every file node's label carries its count; files without results show (0).
    std::map<std::string, int> shown;
    // Kept in a std::function so the lambda can call itself. Only leaves with a count above zero
    // are recorded, so folder nodes and files showing (0) drop out, matching the command line,
    // which lists only files with results.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
        const auto label = QRegularExpression("^(.*) \\((\\d+)\\)$").match(node->text(0));
        if (label.hasMatch() && node->childCount() == 0 && label.captured(2).toInt() > 0)
            shown[label.captured(1).toStdString()] = label.captured(2).toInt();
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(frame->Tree().topLevelItem(0));
    EXPECT_EQ(shown, expected);
    // The results list holds one row per match, so its row count is the sum of the per-file
    // counts.
    EXPECT_EQ(frame->Results().Model().rowCount(), expectedRows);
}

TEST_F(GuiScan, NextAndPreviousMatchStopAtTheEnds)
{
    // Before a scan the list is empty: both commands only beep.
    run.Frame().ExecuteCommand(ID_NEXT_MATCH);
    // With no results, Next Match leaves no current row.
    EXPECT_FALSE(frame->Results().currentIndex().isValid());

    prompt.Answer(IDOK);
    ScanWithF5();
    CResultsView& list = frame->Results();
    const int rows = list.Model().rowCount();
    ASSERT_GT(rows, 2);
    run.Frame().UpdateCommandUi();
    // F4 is Next Match and Shift+F4 is Previous Match. With no current row, the first F4 lands on
    // row 0.
    QTest::keyClick(&frame->Tree(), Qt::Key_F4);
    EXPECT_EQ(list.currentIndex().row(), 0);
    QTest::keyClick(&frame->Tree(), Qt::Key_F4, Qt::ShiftModifier); // already first
    EXPECT_EQ(list.currentIndex().row(), 0);
    // Starting at the second-to-last row, one F4 reaches the last row and the next tests the end.
    list.selectionModel()->setCurrentIndex(list.Model().index(rows - 2, 0), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(&frame->Tree(), Qt::Key_F4);
    EXPECT_EQ(list.currentIndex().row(), rows - 1);
    QTest::keyClick(&frame->Tree(), Qt::Key_F4); // already last
    EXPECT_EQ(list.currentIndex().row(), rows - 1);
    // Stopping at the end must not widen the selection beyond the single current row.
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 1);
}

TEST_F(GuiScan, EnterOnAResultOpensItsSourceWindowAtTheResult)
{
    prompt.Answer(IDOK);
    ScanWithF5();
    CResultsView& list = frame->Results();
    ASSERT_GT(list.Model().rowCount(), 3);
    // Row 3 is read before Enter so the source window can be checked against it. The ASSERT above
    // ensures that index 3 exists.
    const CResultsModel::SRow row = list.Model().Row(3);
    list.setFocus();
    // Rows selects the whole row, as a click in the list would.
    list.selectionModel()->setCurrentIndex(list.Model().index(3, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    run.Frame().UpdateCommandUi();
    QTest::keyClick(&list, Qt::Key_Return);

    auto* source = dynamic_cast<CSourceFileFrame*>(run.Frame().ActiveChild());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Document().Path(), row.list->FileName());
    const QModelIndex current = source->Results().currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(source->Results().Model().Row(current.row()).result, row.result);
    // The editor's selection must start on the result's start line, so the window opened at the
    // result.
    const LINEEDRANGE shown = source->Editor().Selection();
    EXPECT_EQ(shown.Start.iLine, row.result->Start().line);
}

TEST_F(GuiScan, ClosingWhileScanningIsRefusedWithItsMessages)
{
    run.Frame().UpdateCommandUi();
    QTest::keyClick(&frame->Tree(), Qt::Key_F5);
    ASSERT_TRUE(frame->ProjectDoc().IsScanning()); // the engine's notifications wait for the event loop

    // One answer is queued before each attempt: first the main window's close, then the ScanSet
    // window's. Both must be refused.
    prompt.Answer(IDOK);
    EXPECT_FALSE(run.Frame().close());
    prompt.Answer(IDOK);
    EXPECT_FALSE(frame->close());
    ASSERT_EQ(prompt.Questions().size(), 2u);
    EXPECT_EQ(prompt.Questions()[0].text, "Can't shut down while scan operations are in progress.");
    EXPECT_EQ(prompt.Questions()[1].text, "Can't close document while a scan is in progress.");
    for (const auto& question : prompt.Questions())
        EXPECT_EQ(question.style & MB_ICONMASK, unsigned(MB_ICONINFORMATION)) << question.text;
    EXPECT_TRUE(run.Frame().isVisible());
    EXPECT_EQ(run.Frame().Children().size(), 1u);

    // Queued before waiting, because the scan still ends with its finished message.
    prompt.Answer(IDOK); // the finished message
    ASSERT_TRUE(CGuiRun::WaitFor([&] { return !frame->ProjectDoc().IsScanning(); }));
}

TEST(ScanProgress, IsFilesDoneTimesHundredOverFilesToDo)
{
    // 50/200 gives 25. 1/3 gives 33, so the result is truncated. 0/0 gives 0 without dividing by
    // zero. 9/4 would be 225 and is held at 100.
    const struct
    {
        size_t done, toDo;
        int percent;
    } cases[] = {{50, 200, 25}, {0, 0, 0}, {0, 7, 0}, {7, 7, 100}, {1, 3, 33}, {9, 4, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(ScanProgressPercent(c.done, c.toDo), c.percent) << c.done << "/" << c.toDo;
}

// Right after F5 the ScanSet window is active and scanning, so the bar shows. A new TokenSet
// window then becomes active, and the bar must hide and drop back to 0.
TEST_F(GuiScan, ProgressBarShowsOnlyForTheActiveScanningScanSet)
{
    run.Frame().UpdateCommandUi();
    QTest::keyClick(&frame->Tree(), Qt::Key_F5);
    run.Frame().UpdateCommandUi();
    EXPECT_TRUE(run.Frame().ProgressBar()->isVisible());
    run.App().NewDocument(DocKind::tokenSet); // now the active window scans nothing
    run.Frame().UpdateCommandUi();
    EXPECT_FALSE(run.Frame().ProgressBar()->isVisible());
    EXPECT_EQ(run.Frame().ProgressBar()->value(), 0);
    prompt.Answer(IDOK);
    ASSERT_TRUE(CGuiRun::WaitFor([&] { return !frame->ProjectDoc().IsScanning(); }));
}

TEST(GuiScanTokenSets, AModifiedOpenTokenSetIsSavedBeforeTheScanOrTheScanIsCancelled)
{
    // The source file, the TokenSet with one Y2K expression and the ScanSet naming both are built
    // with the command-line program. showFinishedMessage is set to 0 so that the prompt records
    // only the save questions.
    ImportDefaultFileTypes();
    orv::test::TempDir dir;
    dir.Write("a.c", "int y2k;\n");
    const std::string tokens = (dir / "t.otk").string();
    const std::string scanSet = (dir / "s.ovs").string();
    RunCli("tokenset new '" + tokens + "'");
    RunCli("tokenset add '" + tokens + "' --name Y2K --expr y2k");
    RunCli("scanset new '" + scanSet + "' --item '" + (dir / "a.c").string() + "' --tokenset '" + tokens + "'");
    CScriptedPrompt prompt;
    CGuiRun run{prompt};
    ASSERT_EQ(run.Start({scanSet}), StartOutcome::run);
    auto* project = dynamic_cast<CProjectFrame*>(run.Frame().ActiveChild());
    ASSERT_NE(project, nullptr);
    run.App().App().Settings().showFinishedMessage = 0;
    CChildFrame* tokenSet = run.App().OpenDocumentFile(tokens);
    ASSERT_NE(tokenSet, nullptr);
    // Reactivates the ScanSet window before each start, since the TokenSet window opened after it.
    // It then waits for the scan to end.
    const auto scan = [&] {
        run.Frame().MdiArea()->setActiveSubWindow(project);
        ASSERT_TRUE(run.Frame().ExecuteCommand(ID_SCAN_START));
        ASSERT_TRUE(CGuiRun::WaitFor([&] { return !project->ProjectDoc().IsScanning(); }));
    };
    // True once the ScanSet's only item holds results, that is, after a scan that actually ran.
    const auto results = [&] { return project->ProjectDoc().Items()[0]->Results() != nullptr; };

    tokenSet->Document().SetModified();
    // Cancel on the save question cancels the whole scan: the TokenSet stays modified and the item
    // gets no results.
    prompt.Answer(IDCANCEL); // "Save changes to t.otk?"
    scan();
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_NE(prompt.Questions()[0].text.find("t.otk"), std::string::npos);
    EXPECT_TRUE(tokenSet->Document().IsModified());
    EXPECT_FALSE(results());

    // Yes saves the TokenSet and then scans.
    prompt.Answer(IDYES);
    scan();
    EXPECT_FALSE(tokenSet->Document().IsModified());
    EXPECT_TRUE(results());

    // With the setting on, the save happens without a question.
    run.App().App().Settings().autoSaveTokenFiles = 1;
    tokenSet->Document().SetModified();
    scan();
    // The count stays at 2, so the automatic save added no question.
    EXPECT_EQ(prompt.Questions().size(), 2u);
    EXPECT_FALSE(tokenSet->Document().IsModified());
    // Cleared so that quitting at teardown asks nothing.
    project->ProjectDoc().SetModified(false);
}

} // namespace
} // namespace orv::ui::test
