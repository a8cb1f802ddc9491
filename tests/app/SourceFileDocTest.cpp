// The source file document: results kept on the text as bookmarks, saving,
// rescans, outside changes and the questions around an edited text.
#include "app/SourceFileDoc.h"

#include "app/Application.h"
#include "documents/SearchCriteria.h"
#include "lineeditor/TextDocument.h"
#include "platform/ComRuntime.h"
#include "platform/ErrorInfo.h"
#include "scan/ScanEngine.h"
#include "tests/scan/ScanFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace orv
{
namespace
{

using namespace std::chrono_literals;

class SourceFileDocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registers the line editor module, which the document's editor needs.
        ASSERT_EQ(RegisterModule(VNKLED_PATH), S_OK);
        CFileType c("C");
        c.SetExtensions("c");
        c.SetStartComment("//");
        c.SetTabSize(8);
        // One file type with tab size 8 is used for the document's start comment and tab size.
        app.FileTypes().Types() = {c};
        path = dir.Write("a.c", "x\r\nint y = 1998;\r\n");

        auto criteria = std::make_shared<CSearchCriteria>(scantypeSmart, 0, app.FileTypes().Types());
        test::AddCompiledToken(*criteria, "19^d^d", alertWarning);
        test::AddCompiledToken(*criteria, "1998", alertCritical);
        test::AddCompiledToken(*criteria, "int", alertInformation);
        // Three tokens with three alert levels give one result each after the rescan.
        results = test::ResultsFor(path, criteria);
        CScanEngine().RescanResults(*results, nullptr);
        ASSERT_EQ(results->Count(), 3u);
        doc.Open(path, results);
    }

    // Returns the first result with that level, or null.
    std::shared_ptr<CResult> ResultOf(AlertLevelConstants level) const
    {
        for (std::size_t i = 0; i < results->Count(); ++i)
            if (results->Items()[i]->AlertLevel() == level)
                return results->Item(i);
        return nullptr;
    }

    int32_t Lines() const
    {
        int32_t lines = 0;
        doc.Editor()->get_TotalLines(&lines);
        return lines;
    }

    // Rewrites the file as another program would, with a later time stamp.
    void ChangeOnDisk(std::string_view text)
    {
        // Moving the time stamp two seconds later ensures the watcher sees a newer time even when
        // the write lands in the same tick.
        const auto before = std::filesystem::last_write_time(path);
        dir.Write("a.c", text);
        std::filesystem::last_write_time(path, before + 2s);
    }

    test::TempDir dir;
    CApplication app;
    std::filesystem::path path;
    std::shared_ptr<CResults> results;
    // Declared last, so the document is built after app, which it takes by reference.
    CSourceFileDoc doc{app};
};

TEST_F(SourceFileDocTest, ResultsArePaintedLeastSevereFirstAndFollowTheFileType)
{
    // Least severe first, so the more severe highlights are painted over the others.
    const auto order = doc.ResultsInOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->AlertLevel(), alertInformation);
    EXPECT_EQ(order[1]->AlertLevel(), alertWarning);
    EXPECT_EQ(order[2]->AlertLevel(), alertCritical);
    EXPECT_EQ(doc.StartComment(), "//");
    EXPECT_EQ(doc.TabSize(), 8);
    int32_t editorTab = 0;
    doc.Editor()->get_TabSize(&editorTab);
    EXPECT_EQ(editorTab, 8);
}

TEST_F(SourceFileDocTest, TheEditorColoursMatchesThroughTheDocumentsColorizer)
{
    const auto text = doc.Editor().As<ILineEdDocumentInternal>();
    ASSERT_TRUE(text);
    const uint8_t* colors = text->TextDocument()->Line(1).Colors();
    // Column 7 is the space and column 12 the semicolon, both plain, around the highlighted year.
    EXPECT_NE(colors[8], colors[7]) << "the year is highlighted";
    EXPECT_EQ(colors[8], colors[11]);
    EXPECT_EQ(colors[12], colors[7]);
}

TEST_F(SourceFileDocTest, HighlightsFollowEachEditOfTheMatchLine)
{
    const auto text = doc.Editor().As<ILineEdDocumentInternal>();
    ASSERT_TRUE(text);
    const uint8_t plain = text->TextDocument()->Line(1).Colors()[7];
    // Each edit recolours the line from the bookmarks as they have just moved.
    for (int shift = 1; shift <= 3; ++shift)
    {
        // Each insert at column 0 moves the year one column to the right.
        ASSERT_EQ(doc.Editor()->InsertText(1, 0, "a"), S_OK);
        const uint8_t* colors = text->TextDocument()->Line(1).Colors();
        EXPECT_EQ(colors[7 + shift], plain) << shift;
        EXPECT_NE(colors[8 + shift], plain) << shift;
        EXPECT_EQ(colors[12 + shift], plain) << shift;
    }
}

TEST_F(SourceFileDocTest, EditsMoveResultsAndSavingStoresTheMovedPositions)
{
    const auto critical = ResultOf(alertCritical);
    ASSERT_EQ(doc.ResultPosition(*critical)->Start.iLine, 1);
    ASSERT_EQ(doc.Editor()->InsertText(0, 0, "// new\r\n"), S_OK);
    EXPECT_EQ(doc.ResultPosition(*critical)->Start.iLine, 2);
    // The editor's bookmark moves at once, but the result's stored line changes only when the file
    // is saved.
    EXPECT_EQ(critical->Start().line, 1) << "stored positions change only when saved";

    doc.SaveSource(path);
    EXPECT_EQ(critical->Start().line, 2);
    // Column 8 is unchanged because the new line came before the match line.
    EXPECT_EQ(critical->Start().column, 8);
    EXPECT_FALSE(doc.IsTextModified());
    EXPECT_EQ(test::ReadFile(path), "// new\r\nx\r\nint y = 1998;\r\n");
}

TEST_F(SourceFileDocTest, SavingWithRescanOnSaveRescansTheFile)
{
    app.Settings().rescanOnSave = 1;
    ASSERT_EQ(doc.Editor()->ReplaceText(1, 8, 1, 12, "2024"), S_OK);
    doc.SaveSource(path);
    // The document keeps the same results object, rescanned in place.
    EXPECT_EQ(doc.Results(), results);
    ASSERT_EQ(results->Count(), 1u); // only "int" is left
    EXPECT_EQ(doc.ResultsInOrder().size(), 1u);
}

TEST_F(SourceFileDocTest, SavingUnderAnotherNameDropsTheResults)
{
    // The results stay with the original file, so the copy has none and the set itself is
    // untouched.
    doc.SaveSource(dir / "copy.c");
    EXPECT_FALSE(doc.Results());
    EXPECT_TRUE(doc.ResultsInOrder().empty());
    EXPECT_EQ(doc.Path(), dir / "copy.c");
    EXPECT_EQ(results->Count(), 3u);
}

TEST_F(SourceFileDocTest, OutsideChangeAsksOnceThenRescansAndReloads)
{
    ChangeOnDisk("x\r\n\r\nint y = 1998;\r\n");
    CScriptedPrompt prompt{IDYES};
    app.Watcher().Process();
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(prompt.Questions()[0].text, path.string() +
                                              "\r\n\r\nThis file has been modified by another application.  Do you "
                                              "want to rescan and reload it?");
    EXPECT_EQ(Lines(), 4);
    EXPECT_EQ(ResultOf(alertCritical)->Start().line, 2);
    EXPECT_EQ(doc.ResultPosition(*ResultOf(alertCritical))->Start.iLine, 2);
    // Once the new time is taken, a second Process asks nothing.
    app.Watcher().Process();
    EXPECT_EQ(prompt.Questions().size(), 1u);
}

TEST_F(SourceFileDocTest, OutsideChangeOfAnEditedTextWarnsOfLosingChanges)
{
    ASSERT_EQ(doc.Editor()->InsertText(0, 0, "edit"), S_OK);
    ChangeOnDisk("x\r\n");
    CScriptedPrompt prompt{IDNO};
    app.Watcher().Process();
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_NE(prompt.Questions()[0].text.find("Do you want to reload it and lose all changes made in the source "
                                              "editor?"),
              std::string::npos);
    // Answering No keeps the edits and the old results.
    EXPECT_TRUE(doc.IsTextModified());
    EXPECT_EQ(results->Count(), 3u);
}

TEST_F(SourceFileDocTest, ResultsForAnEditedTextAreRefusedFromAutomationAndAskedAboutOtherwise)
{
    ASSERT_EQ(doc.Editor()->InsertText(0, 0, "edit"), S_OK);
    auto other = CResults::Create(results->SearchCriteria());
    other->SetFileTime(results->FileTime());
    try
    {
        (void)doc.AttachResults(other, false, true);
        ADD_FAILURE() << "no error";
    }
    catch (const CComError& error)
    {
        EXPECT_EQ(error.Code(), HRESULT(0x8004138F));
        EXPECT_EQ(std::string(error.what()), path.string() + "\r\n\r\nThis file is already open in an editor, has "
                                                             "been modified and is incompatible with the current "
                                                             "result set");
    }

    CScriptedPrompt prompt{IDNO};
    EXPECT_FALSE(doc.AttachResults(other, false, false));
    ASSERT_EQ(prompt.Questions().size(), 1u);
    // The question defaults to the second button, so a hasty Enter does not discard the edits.
    EXPECT_EQ(prompt.Questions()[0].style & MB_DEFMASK, unsigned(MB_DEFBUTTON2));
    EXPECT_EQ(doc.Results(), results);
    EXPECT_TRUE(doc.IsTextModified());
}

TEST_F(SourceFileDocTest, ResultsOlderThanTheFileAskForARescan)
{
    auto stale = CResults::Create(results->SearchCriteria());
    stale->SetFileTime(results->FileTime() - 10'000'000); // scanned a second before the file's last write
    // The stale set is accepted, yet the document still holds its earlier results object.
    EXPECT_TRUE(doc.AttachResults(stale, true, false));
    EXPECT_EQ(doc.Results(), results);
}

} // namespace
} // namespace orv
