// Start-up paths, and what one run leaves for the next.
#include "app/ui/ChildFrame.h"
#include "documents/ProjectDoc.h"
#include "platform/FontDescription.h"
#include "platform/Registry.h"
#include "platform/qt/FontConversion.h"
#include "tests/ui/GuiTestSupport.h"

#include <QTimer>

#include <QMdiArea>

namespace orv::ui::test
{
namespace
{

// Drives whole start-ups of the GUI through CGuiRun with a scripted prompt. It checks which first
// window opens for each mix of stored settings and command line, and that the getting-started
// choice, fonts, recent files and settings written by one run are read back by the next. It also
// checks that the registration switches end before any main frame exists. The recent-file list and
// the stored font layout are tested on their own, with the font bytes converted to a QFont and
// back.
struct SStartCase
{
    const char* name;
    bool showGettingStartedOff; // the hive says ShowGettingStarted = 0
    bool withFile;              // the sample on the command line
    bool gettingStartedShown;
    const char* documentTitle; // the one window opened; null: none
};

TEST(GuiStartup, OpensTheFirstDocumentAsTheSettingsAndCommandLineSay)
{
    // With no file and the dialog on, the hooked dialog returns a default choice, which opens
    // nothing. Turning the dialog off opens a blank Untitled document instead, and a file on the
    // command line skips the dialog and opens just that file.
    const SStartCase cases[] = {
        {"first start", false, false, true, nullptr},
        {"dialog turned off", true, false, false, "Untitled"},
        {"file given", false, true, false, "sample.ovs"},
    };
    for (const SStartCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own empty hive, set before ImportDefaultFileTypes so the file types
        // and the ShowGettingStarted value land in it and nothing carries over from the previous
        // case.
        orv::test::TempDir hive;
        setenv("ORVANE_REGISTRY_DIR", hive.path().c_str(), 1);
        ImportDefaultFileTypes();
        if (c.showGettingStartedOff)
        {
            CRegKey settings;
            ASSERT_EQ(settings.Create(HKEY_CURRENT_USER, kSettingsKey), ERROR_SUCCESS);
            settings.SetDword("ShowGettingStarted", 0);
        }
        CScriptedPrompt prompt;
        CGuiRun run(prompt);
        int shown = 0;
        // Replaces the real dialog so the case can count how often start-up asks for a choice.
        run.App().gettingStarted = [&](CGuiApp&) {
            ++shown;
            return SGettingStartedChoice{};
        };
        std::vector<std::string> arguments;
        if (c.withFile)
            arguments.push_back(SamplePath().string());
        ASSERT_EQ(run.Start(arguments), StartOutcome::run);
        EXPECT_EQ(shown, c.gettingStartedShown ? 1 : 0);
        const auto children = run.Frame().Children();
        ASSERT_EQ(children.size(), c.documentTitle ? 1u : 0u);
        if (c.documentTitle)
            EXPECT_EQ(children[0]->Document().Title(), c.documentTitle);
        EXPECT_TRUE(run.Frame().isVisible());
    }
}

TEST(GuiStartup, FirstStartShowsGettingStartedAndItsTickOpensABlankScanSetNextTime)
{
    ImportDefaultFileTypes();
    CScriptedPrompt prompt;
    {
        CGuiRun run(prompt, true);
        QString shownTitle;
        // A zero-delay timer fires once the event loop runs, which happens inside Start while the
        // modal dialog is up; it records the dialog's title and rejects it as a cancel would.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = dynamic_cast<CGettingStartedDialog*>(QApplication::activeModalWidget()))
            {
                shownTitle = dialog->windowTitle();
                dialog->reject();
            }
        });
        ASSERT_EQ(run.Start(), StartOutcome::run);
        EXPECT_EQ(shownTitle, QStringLiteral("Getting Started with Orvane"));
        EXPECT_TRUE(run.Frame().Children().empty()); // cancelled: nothing opens

        // The true is the tick; applying it here opens the blank TokenSet now, and it is also what
        // the second run must find stored.
        run.App().ApplyGettingStarted({GettingStartedAction::blankTokenSet, true});
        ASSERT_EQ(run.Frame().Children().size(), 1u);
        EXPECT_EQ(run.Frame().Children()[0]->Kind(), DocKind::tokenSet);
    }
    // The block above has ended the first run, so this run starts from only what that one left
    // behind: no dialog, a blank scan set, and ShowGettingStarted stored as 0.
    CGuiRun run(prompt);
    int asked = 0;
    run.App().gettingStarted = [&](CGuiApp&) {
        ++asked;
        return SGettingStartedChoice{};
    };
    ASSERT_EQ(run.Start(), StartOutcome::run);
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(run.Frame().Children().size(), 1u);
    EXPECT_EQ(run.Frame().Children()[0]->Kind(), DocKind::scanSet);
    EXPECT_EQ(run.App().App().Settings().showGettingStarted, 0);
}

TEST(GuiStartup, RegistrationSwitchesEndWithoutAWindow)
{
    // Both the slash and the dash spelling are tried; each must end the run successfully before a
    // main frame is built.
    for (const char* option : {"/RegServer", "-UnregServer"})
    {
        SCOPED_TRACE(option);
        CScriptedPrompt prompt;
        CGuiRun run(prompt);
        EXPECT_EQ(run.Start({option}), StartOutcome::endedOk);
        EXPECT_FALSE(run.App().HasMainFrame());
    }
}

TEST(GuiStartup, FontsRecentFilesAndSettingsSurviveARestart)
{
    ImportDefaultFileTypes();
    CScriptedPrompt prompt;
    // 13.5 points is 18 pixels at 96 dpi (13.5 × 96 / 72); after the round trip, pointSize()
    // reports the whole number 14.
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(13.5);
    chosen.setWeight(QFont::Bold);
    chosen.setItalic(true);
    {
        CGuiRun run(prompt);
        ASSERT_EQ(run.Start({SamplePath().string()}), StartOutcome::run);
        run.App().SetFont(fontResults, chosen);
        run.App().App().Settings().recursiveResults = 0;
    }
    CGuiRun run(prompt);
    ASSERT_EQ(run.Start({SamplePath().string()}), StartOutcome::run);
    const QFont& read = run.App().Font(fontResults);
    EXPECT_EQ(read.family(), chosen.family());
    EXPECT_EQ(read.pointSize(), 14); // 18 pixels at 96 dpi
    EXPECT_TRUE(read.bold());
    EXPECT_TRUE(read.italic());
    // The source-code font was never set in the first run, yet it must still read Courier next to
    // the changed one.
    EXPECT_EQ(run.App().Font(fontSourceCode).family(), QStringLiteral("Courier"));
    ASSERT_FALSE(run.App().RecentFiles().Files().empty());
    // Opening the sample from the command line is what put it at the top of the recent list.
    EXPECT_EQ(run.App().RecentFiles().Files()[0], SamplePath().string());
    EXPECT_EQ(run.App().App().Settings().recursiveResults, 0);
}

TEST(GuiStartup, RecentFileListKeepsSixteenNewestFirst)
{
    CRecentFileList list;
    for (int i = 0; i < 20; ++i)
        list.Add("/p/file" + std::to_string(i) + ".ovs");
    // After 20 adds the list holds file19 down to file4. This add matches file5 regardless of
    // case, drops the old entry and puts the new spelling first, so file4 stays as the sixteenth.
    list.Add("/P/FILE5.ovs"); // the same file in another case moves up
    list.Write();
    CRecentFileList read;
    read.Read();
    ASSERT_EQ(read.Files().size(), CRecentFileList::kSize);
    EXPECT_EQ(read.Files()[0], "/P/FILE5.ovs");
    EXPECT_EQ(read.Files()[1], "/p/file19.ovs");
    EXPECT_EQ(std::count(read.Files().begin(), read.Files().end(), "/p/file5.ovs"), 0);
}

TEST(FontDescription, StoredBytesMatchTheLayoutAndConvertToQFont)
{
    SFontDescription d;
    d.lfHeight = -13;
    d.lfWeight = 700;
    d.lfItalic = 1;
    SetFaceName(d, u"Courier");
    const auto bytes = DescriptionBytes(d);
    // The 92 bytes are 28 bytes of fixed fields followed by 32 UTF-16 units of face name, so byte
    // 28 is the low byte of 'C' and byte 29 is its zero high byte.
    ASSERT_EQ(bytes.size(), 92u);
    EXPECT_EQ(bytes[0], 0xF3); // -13, little-endian
    EXPECT_EQ(bytes[3], 0xFF);
    // 700 is 0x02BC, stored low byte first at the weight offset.
    EXPECT_EQ(bytes[16], 0xBC); // 700
    EXPECT_EQ(bytes[17], 0x02);
    EXPECT_EQ(bytes[20], 1); // italic
    EXPECT_EQ(bytes[28], 'C');
    EXPECT_EQ(bytes[29], 0);
    const QFont font = FontFromDescription(*DescriptionFromBytes(bytes));
    EXPECT_EQ(font.family(), QStringLiteral("Courier"));
    // 13 pixels at 96 dpi read as the 10 points that make them, not 9.75.
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 10.0);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    // Converting back must give -13 again, so the 10-point reading does not shift the stored
    // height.
    EXPECT_EQ(DescriptionFromFont(font).lfHeight, -13);

    // Empty input, and input one byte short of or one byte over the layout, give no value.
    for (size_t size : {0u, 91u, 93u})
        EXPECT_FALSE(DescriptionFromBytes(std::vector<uint8_t>(size)).has_value()) << size;
}

} // namespace
} // namespace orv::ui::test
