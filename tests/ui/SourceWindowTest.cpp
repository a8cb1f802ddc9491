// The source file window: opening from results, going to results, the kept
// split, tagging with undo, rescans and outside changes.
#include "app/SourceFileDoc.h"
#include "app/ui/CommandIds.h"
#include "app/ui/SourceFileFrame.h"
#include "app/ui/SourceResultsView.h"
#include "documents/SearchCriteria.h"
#include "filetypes/FileType.h"
#include "lineeditor/widget/LineEditorWindow.h"
#include "platform/ErrorInfo.h"
#include "scan/ScanEngine.h"
#include "tests/scan/ScanFixture.h"
#include "tests/ui/GuiTestSupport.h"

#include <QLabel>
#include <QMdiArea>
#include <QSplitter>
#include <QSplitterHandle>

#include <chrono>

namespace orv::ui::test
{
namespace
{

using namespace std::chrono_literals;

class SourceWindow : public testing::Test
{
protected:
    // Every test file contains 1998, the one compiled token, so each scan under these Smart
    // criteria with no options finds matches.
    void SetUp() override
    {
        ImportDefaultFileTypes();
        ASSERT_EQ(run.Start(), StartOutcome::run);
        criteria = std::make_shared<CSearchCriteria>(scantypeSmart, 0, run.App().App().FileTypes().Types());
        orv::test::AddCompiledToken(*criteria, "1998");
    }

    // Builds results for one file and fills them with the scan engine directly, without any
    // ScanSet window.
    std::shared_ptr<CResults> Scan(const std::filesystem::path& file)
    {
        auto results = orv::test::ResultsFor(file, criteria);
        CScanEngine().RescanResults(*results, nullptr);
        return results;
    }

    // Processing events lets deferred window work finish before the checks. The result is null
    // when opening is refused, as the rescan test shows.
    CSourceFileFrame* Open(const std::shared_ptr<CResults>& results, const CResult* show = nullptr)
    {
        CSourceFileFrame* frame =
            CSourceFileFrame::OpenResults(run.App(), results->FileName(), results, nullptr, show, nullptr);
        QApplication::processEvents();
        return frame;
    }

    // Counts only the children whose kind is sourceFile.
    size_t SourceWindows()
    {
        size_t count = 0;
        for (CChildFrame* child : run.Frame().Children())
            count += child->Kind() == DocKind::sourceFile;
        return count;
    }

    // The 1 << 30 bound lies far past the end of any file written here, so the whole text comes
    // back.
    static std::string Text(CSourceFileFrame& frame)
    {
        std::string text;
        frame.SourceDoc().Editor()->GetText(0, 0, 1 << 30, 0, &text);
        return text;
    }

    // Selects whole lines from the start of firstLine to column 0 of the line after lastLine.
    // Select(frame, 1, 1) gives {{1, 0}, {2, 0}}.
    static void Select(CSourceFileFrame& frame, int firstLine, int lastLine)
    {
        frame.Editor().SetSelection({{firstLine, 0}, {lastLine + 1, 0}}, false);
    }

    // Tag Code on the first line ends in one message holding `why`, with no dialog.
    void ExpectTagCodeRefused(CSourceFileFrame& frame, const char* why)
    {
        // Any call of the tag dialog fails the test, so the refusal must come before a dialog
        // opens.
        run.App().tagCode = [](QWidget*, CCodeTag&) {
            ADD_FAILURE() << "no dialog for a file that cannot be tagged";
            return false;
        };
        frame.Editor().setFocus();
        Select(frame, 0, 0);
        // One answer is queued for the single refusal message.
        prompt.Answer(IDOK);
        run.Frame().ExecuteCommand(ID_EDIT_TAG_CODE);
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_NE(prompt.Questions()[0].text.find(why), std::string::npos);
    }

    static std::vector<std::string> Descriptions(const CResults& results)
    {
        std::vector<std::string> descriptions;
        for (const CResult* result : results.Items())
            descriptions.emplace_back(result->Description());
        return descriptions;
    }

    orv::test::TempDir dir;
    CScriptedPrompt prompt;
    // prompt comes before run so it exists when run is constructed.
    CGuiRun run{prompt};
    std::shared_ptr<CSearchCriteria> criteria;
};

TEST_F(SourceWindow, OpeningTheSameResultTwiceActivatesOneWindow)
{
    // In "int y = 1998;" the eight characters "int y = " come first, so 1998 spans columns 8 to
    // 12. The pane text then reads Col 13, one past the zero-based 12 where the selection ends.
    const auto results = Scan(dir.Write("a.c", "int y = 1998;\r\n"));
    ASSERT_EQ(results->Count(), 1u);
    CSourceFileFrame* first = Open(results, results->Items().front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Open(results, results->Items().front()), first);
    EXPECT_EQ(SourceWindows(), 1u);
    EXPECT_EQ(run.Frame().MenuResource(), 141);
    EXPECT_EQ(first->Results().Model().rowCount(), 1);
    EXPECT_EQ(first->Editor().Selection(), (LINEEDRANGE{{0, 8}, {0, 12}})) << "the result is shown";
    ComPtr<ILineEdColorScheme> scheme;
    first->SourceDoc().Editor()->get_ColorScheme(scheme.ReleaseAndGetAddressOf());
    EXPECT_TRUE(IsSameObject(scheme.Get(), run.App().App().ColorScheme().Get()))
        << "matches and tags paint in the program's colours";
    run.Frame().UpdateCommandUi();
    EXPECT_EQ(run.Frame().ProgressPaneText()->text(), "Ln 1, Col 13");

    // An edit marks the caption; Insert switches every window to overwrite.
    first->Editor().setFocus();
    QTest::keyClick(&first->Editor(), Qt::Key_X);
    run.Frame().UpdateCommandUi();
    EXPECT_EQ(first->windowTitle(), "a.c *");
    QTest::keyClick(&first->Editor(), Qt::Key_Insert);
    run.Frame().UpdateCommandUi();
    EXPECT_EQ(first->Editor().InsertMode(), insmodeOverwrite);
    EXPECT_TRUE(run.Frame().Indicator("OVR")->isEnabled());
    // Queued for the save question asked when the edited window closes at teardown.
    prompt.Answer(IDNO); // save changes?
}

TEST_F(SourceWindow, AFileTouchedAfterItsScanAsksToRescan)
{
    const auto path = dir.Write("a.c", "int y = 1998;\r\n");
    const auto results = Scan(path);
    // Moving the write time two seconds ahead makes the file newer than its results.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + 2s);

    prompt.Answer(IDNO);
    // No refuses the rescan, so nothing opens.
    EXPECT_EQ(Open(results), nullptr);
    EXPECT_EQ(SourceWindows(), 0u);
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_NE(prompt.Questions()[0].text.find("must be rescanned before being opened"), std::string::npos);

    prompt.Answer(IDYES);
    EXPECT_NE(Open(results), nullptr) << "Yes rescans, then opens";
    EXPECT_EQ(SourceWindows(), 1u);

    // A file gone since its scan cannot be rescanned: the failure message, no second window.
    const auto gone = dir.Write("b.c", "int y = 1998;\r\n");
    const auto goneResults = Scan(gone);
    std::filesystem::remove(gone);
    // Yes goes to the rescan question and OK to the error message. The count of 1 is the window
    // opened above.
    prompt.Answer(IDYES);
    prompt.Answer(IDOK);
    EXPECT_EQ(Open(goneResults), nullptr);
    EXPECT_NE(prompt.Questions().back().text.find("An error occured while rescanning"), std::string::npos);
    EXPECT_EQ(SourceWindows(), 1u);
}

TEST_F(SourceWindow, GotoResultLocationSelectsTheRangeCoveringTheSelectedResults)
{
    std::string text;
    for (int line = 1; line <= 12; ++line)
        text += (line == 4 || line == 7 || line == 10) ? "  y = 1998;\r\n" : "  x = 0;\r\n";
    const auto results = Scan(dir.Write("a.c", text));
    ASSERT_EQ(results->Count(), 3u);
    CSourceFileFrame* frame = Open(results);
    ASSERT_NE(frame, nullptr);
    CSourceResultsView& pane = frame->Results();
    pane.setFocus();
    pane.selectAll();
    run.Frame().ExecuteCommand(ID_GOTO_RESULT);
    EXPECT_EQ(frame->Editor().Selection(), (LINEEDRANGE{{3, 6}, {9, 10}}));

    // F4 steps through the rows and goes to each; past the end it only beeps.
    pane.setCurrentIndex(pane.Model().index(0, 0));
    run.Frame().ExecuteCommand(ID_NEXT_MATCH);
    EXPECT_EQ(frame->Editor().Selection(), (LINEEDRANGE{{6, 6}, {6, 10}}));
    run.Frame().ExecuteCommand(ID_NEXT_MATCH);
    run.Frame().ExecuteCommand(ID_NEXT_MATCH);
    EXPECT_EQ(frame->Editor().Selection(), (LINEEDRANGE{{9, 6}, {9, 10}}));
}

TEST_F(SourceWindow, TheSplitterKeepsItsProportionUntilDragged)
{
    CSourceFileFrame* frame = Open(Scan(dir.Write("a.c", "int y = 1998;\r\n")));
    ASSERT_NE(frame, nullptr);
    frame->showNormal();
    QSplitter& splitter = frame->Splitter();
    // The editor pane's share of the splitter height, which must stay near 0.6 across both
    // resizes.
    const auto editorShare = [&] { return double(splitter.sizes().front()) / splitter.height(); };
    for (int height : {400, 700})
    {
        frame->resize(600, height);
        QApplication::processEvents();
        EXPECT_NEAR(editorShare(), 0.6, 0.01) << height;
    }
    QSplitterHandle* handle = splitter.handle(1);
    const QPoint middle = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    // The handle is dragged up by a fifth of the height. Proportion is compared as
    // ten-thousandths, so a value under 5000 means the editor now holds less than half, and that
    // share must survive the next resize.
    QTest::mouseMove(handle, middle + QPoint(0, -splitter.height() / 5));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, middle + QPoint(0, -splitter.height() / 5));
    const int dragged = frame->Proportion();
    EXPECT_LT(dragged, 5000);
    frame->resize(600, 450);
    QApplication::processEvents();
    EXPECT_NEAR(editorShare(), dragged / 10000.0, 0.01);
}

TEST_F(SourceWindow, TagCodeIsOneUndoStep)
{
    // The text uses bare line feeds, so the undo-and-save check also shows that those endings come
    // through unchanged.
    const std::string original = "int a;\nint y = 1998;\nint b;\n";
    const auto path = dir.Write("a.c", original);
    CSourceFileFrame* frame = Open(Scan(path));
    ASSERT_NE(frame, nullptr);
    // Fills the tag fields and returns true, as OK in the tag dialog would.
    run.App().tagCode = [](QWidget*, CCodeTag& fields) {
        fields.type = tagtypeChecked;
        fields.userName = "jo";
        fields.comment = "ok";
        return true;
    };
    frame->Editor().setFocus();
    Select(*frame, 1, 1);
    run.Frame().ExecuteCommand(ID_EDIT_TAG_CODE);
    const std::string tagged = Text(*frame);
    EXPECT_NE(tagged.find("// Orvane:Line:Checked:jo:"), std::string::npos) << tagged;

    // One undo must bring back the whole original, since tagging counts as a single step.
    run.Frame().ExecuteCommand(ID_EDIT_UNDO);
    ASSERT_TRUE(frame->Save());
    EXPECT_EQ(orv::test::ReadFile(path), original) << "line feeds and all";
    EXPECT_TRUE(run.App().RecentFiles().Files().empty()) << "recent files are ScanSets and TokenSets";
}

TEST_F(SourceWindow, TaggingAFileTypeWithoutCommentsIsRefused)
{
    // Plain has the extension pln and no comment syntax. The criteria are rebuilt from the type
    // list that now holds it.
    CFileType plain("Plain");
    plain.SetExtensions("pln");
    run.App().App().FileTypes().Types().push_back(plain);
    criteria = std::make_shared<CSearchCriteria>(scantypeSmart, 0, run.App().App().FileTypes().Types());
    orv::test::AddCompiledToken(*criteria, "1998");
    CSourceFileFrame* frame = Open(Scan(dir.Write("a.pln", "y = 1998\r\n")));
    ASSERT_NE(frame, nullptr);
    ExpectTagCodeRefused(*frame, "has no comment syntax");
    EXPECT_EQ(Text(*frame), "y = 1998\r\n");
}

TEST_F(SourceWindow, TaggingAUtf16FileIsRefusedAndLeavesItsBytes)
{
    // FF FE is the UTF-16 little-endian byte order mark, and each ASCII character is followed by a
    // zero byte.
    std::string utf16("\xFF\xFE", 2);
    for (char c : std::string("int y = 1998;\n"))
        utf16 += std::string{c, '\0'};
    const auto path = dir.Write("w.c", utf16);
    CSourceFileFrame* frame = Open(Scan(path));
    ASSERT_NE(frame, nullptr);
    ExpectTagCodeRefused(*frame, "stored as UTF-16");
    EXPECT_FALSE(frame->SourceDoc().IsTextModified());
    // The refusal must leave the bytes on disk untouched.
    EXPECT_EQ(orv::test::ReadFile(path), utf16);
}

TEST_F(SourceWindow, UpdateTagChecksumMakesAnEditedTagHoldAgain)
{
    // The Block tag's stored checksum does not match the line it encloses, so the first scan
    // reports the tagged code as modified.
    const auto path = dir.Write("a.c", "int a;\r\n// Orvane:Block:Checked:jo:AAAAAAAF:ok\r\n"
                                       "int y = 1998;\r\n// Orvane:End:\r\n");
    const auto results = Scan(path);
    CSourceFileFrame* frame = Open(results);
    ASSERT_NE(frame, nullptr);
    const auto modified = [&] {
        const auto descriptions = Descriptions(*results);
        return std::count(descriptions.begin(), descriptions.end(),
                          "Tagged code has been modified - will include in scan.");
    };
    ASSERT_EQ(modified(), 1) << "the stored checksum is that of an empty block";

    frame->Editor().setFocus();
    Select(*frame, 2, 2);
    run.Frame().UpdateCommandUi();
    // Checked first so that a disabled command stops the test here.
    ASSERT_TRUE(run.Frame().QueryCommand(ID_EDIT_UPDATE_TAG).enabled);
    run.Frame().ExecuteCommand(ID_EDIT_UPDATE_TAG);
    run.Frame().ExecuteCommand(ID_SCAN_RESCAN); // saves the edited text first
    EXPECT_EQ(modified(), 0);
    // One code line left: the tag becomes a Line tag, keeping type, name and comment.
    const std::string saved = orv::test::ReadFile(path);
    // The line before the tag must stay as it was.
    EXPECT_EQ(saved.substr(0, saved.find('\n') + 1), "int a;\r\n");
    EXPECT_NE(saved.find("// Orvane:Line:Checked:jo:"), std::string::npos) << saved;
    EXPECT_NE(saved.find(":ok\r\nint y = 1998;\r\n"), std::string::npos) << saved;

    // Remove Tag(s) leaves the code and is one undo step too.
    Select(*frame, 2, 2);
    run.Frame().ExecuteCommand(ID_EDIT_REMOVE_TAG);
    EXPECT_EQ(Text(*frame), "int a;\r\nint y = 1998;\r\n");
    prompt.Answer(IDNO); // save changes?
}

TEST_F(SourceWindow, AReadOnlyFileAsksBeforeItsFirstEditAndSavesElsewhere)
{
    const auto path = dir.Write("a.c", "int y = 1998;\r\n");
    // Removing every write permission makes the file read-only to this process.
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    CSourceFileFrame* frame = Open(Scan(path));
    ASSERT_NE(frame, nullptr);
    run.Frame().UpdateCommandUi();
    EXPECT_TRUE(run.Frame().Indicator("READ")->isEnabled());

    frame->Editor().setFocus();
    // No on the first key keeps the text. After Yes, the two keys that follow raise no further
    // question.
    prompt.Answer(IDNO);
    QTest::keyClick(&frame->Editor(), Qt::Key_X);
    EXPECT_EQ(Text(*frame), "int y = 1998;\r\n") << "No keeps the text";
    prompt.Answer(IDYES);
    QTest::keyClick(&frame->Editor(), Qt::Key_X);
    QTest::keyClick(&frame->Editor(), Qt::Key_X);
    EXPECT_EQ(prompt.Questions().size(), 2u) << "asked once for the edits that follow";
    EXPECT_NE(prompt.Questions()[0].text.find("changes won't be able to be saved"), std::string::npos);

    // Saving over the read-only file shows its message, answered with Cancel. Save then fails and
    // the file keeps its bytes.
    prompt.Answer(IDCANCEL);
    EXPECT_FALSE(frame->Save());
    EXPECT_NE(prompt.Questions().back().text.find("must be saved to a different file"), std::string::npos);
    EXPECT_EQ(orv::test::ReadFile(path), "int y = 1998;\r\n");
    prompt.Answer(IDNO); // save changes?
}

TEST_F(SourceWindow, OpeningFromAutomationShowsTheWindowOrRaisesTheError)
{
    const auto path = dir.Write("a.c", "int y = 1998;\r\n");
    const auto results = Scan(path);
    CSourceFileTemplate& sourceFiles = run.App().App().SourceFiles();
    // Opening on behalf of automation returns the document, and a window must exist for it.
    CSourceFileDoc* opened = sourceFiles.Open(path, results, nullptr, OpenCaller::automation).document;
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(CSourceFileFrame::FrameOf(run.App(), *opened), nullptr);
    EXPECT_EQ(SourceWindows(), 1u);

    const auto other = dir.Write("b.c", "int y = 1998;\r\n");
    const auto otherResults = Scan(other);
    std::filesystem::last_write_time(other, std::filesystem::last_write_time(other) + 2s);
    // For a file touched after its scan, opening on behalf of automation throws CComError instead
    // of asking to rescan, and no window opens.
    EXPECT_THROW((void)sourceFiles.Open(other, otherResults, nullptr, OpenCaller::automation), CComError);
    EXPECT_TRUE(prompt.Questions().empty()) << "errors, not questions";
    EXPECT_EQ(SourceWindows(), 1u);
}

TEST_F(SourceWindow, AnOutsideChangeWhileInactiveIsReportedOnceOnActivation)
{
    const auto path = dir.Write("a.c", "int y = 1998;\r\n");
    CSourceFileFrame* frame = Open(Scan(path));
    ASSERT_NE(frame, nullptr);
    CApplication& app = run.App().App();
    // The app is made inactive, the file is rewritten with a later write time, and the watcher
    // gets time for a pass. The change message delivered while inactive must ask nothing.
    app.OnActivateApp(false);
    (void)dir.Write("a.c", "int y = 1998, z = 1998;\r\n");
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + 2s);
    QTest::qWait(1200); // a pass of the watcher's thread, held while inactive
    app.OnFileChangedMessage(false);
    EXPECT_TRUE(prompt.Questions().empty()) << "nothing while inactive";

    prompt.Answer(IDYES);
    // Reactivation reports the held change once. Yes rescans and reloads, so both 1998 matches
    // appear.
    app.OnActivateApp(true);
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_NE(prompt.Questions()[0].text.find("Do you want to rescan and reload it?"), std::string::npos);
    EXPECT_EQ(frame->Results().Model().rowCount(), 2) << "rescanned and reloaded";
    EXPECT_EQ(Text(*frame), "int y = 1998, z = 1998;\r\n");

    // A second deactivate and activate cycle must not report the same change again.
    app.OnActivateApp(false);
    app.OnActivateApp(true);
    EXPECT_EQ(prompt.Questions().size(), 1u) << "reported once";
}

} // namespace
} // namespace orv::ui::test
