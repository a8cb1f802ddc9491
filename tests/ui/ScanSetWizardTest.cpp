// The ScanSet wizard in the running program: the component kept or replaced
// when going back, Cancel leaving nothing behind, Finish with and without
// the first scan, and the new window out of sight while the wizard runs.
#include "app/ui/ScanSetWizard.h"
#include "app/ui/CommandIds.h"
#include "app/ui/ProjectFrame.h"
#include "app/ui/TokenSetsPage.h"
#include "documents/ScanSetStrings.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/SheetTestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace orv::ui::test
{
namespace
{

using orv::test::Child;
using orv::test::WithModal;

CScanSetWizard& WizardOf(QDialog& dialog)
{
    auto* wizard = qobject_cast<CScanSetWizard*>(&dialog);
    EXPECT_NE(wizard, nullptr);
    return *wizard;
}

void Click(CScanSetWizard& wizard, QWizard::WizardButton which)
{
    QTest::mouseClick(wizard.button(which), Qt::LeftButton);
}

// The ScanSet windows the wizard's run left, once closed windows are gone.
std::vector<CChildFrame*> Windows(CGuiRun& run)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return run.Frame().Children();
}

TEST(ScanSetWizard, GoingBackKeepsTheComponentUnlessTheKindChangesAndCancelLeavesNothing)
{
    CScriptedPrompt prompt; // Cancel must ask nothing
    CGuiRun run(prompt);
    run.App().gettingStarted = [](CGuiApp&) {
        return SGettingStartedChoice{GettingStartedAction::scanSetWizard, false};
    };
    bool hiddenWhileRunning = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        CScanSetWizard& wizard = WizardOf(*dialog);
        EXPECT_EQ(wizard.windowTitle(), "ScanSet Wizard");
        const auto children = run.Frame().Children();
        hiddenWhileRunning = children.size() == 1 && children[0]->isHidden();

        Click(wizard, QWizard::NextButton);
        ASSERT_EQ(wizard.currentId(), CScanSetWizard::pageSelectItem);
        IScanItemComponent* folder = wizard.State().Component().Get();
        ASSERT_NE(folder, nullptr);
        EXPECT_TRUE(wizard.State().Component().As<IFolderItemOptions>());

        Click(wizard, QWizard::BackButton);
        Click(wizard, QWizard::NextButton);
        EXPECT_EQ(wizard.State().Component().Get(), folder); // same kind: kept

        Click(wizard, QWizard::BackButton);
        Child<QRadioButton>(wizard, "kindFile")->click();
        Click(wizard, QWizard::NextButton);
        ASSERT_NE(wizard.State().Component().Get(), folder); // other kind: replaced
        bool isFile = false;
        wizard.State().Component()->GetIsFile(isFile);
        EXPECT_TRUE(isFile);
        EXPECT_FALSE(Child<QCheckBox>(wizard, "recurse")->isEnabled());

        Click(wizard, QWizard::CancelButton);
    });
    ASSERT_EQ(run.Start(), StartOutcome::run);
    EXPECT_TRUE(hiddenWhileRunning);
    EXPECT_TRUE(Windows(run).empty());
    EXPECT_TRUE(prompt.Questions().empty());
}

// Runs the wizard from its command on `folder` (chosen with Browse) with one
// TokenSet, recursion off and the start choice given; returns the new
// ScanSet window.
CProjectFrame* RunWizard(CGuiRun& run, const std::filesystem::path& folder, bool startNow)
{
    WithModal([&] { run.Frame().ExecuteCommand(ID_FILE_SCANSET_WIZARD); },
              [&](QDialog& dialog) {
                  CScanSetWizard& wizard = WizardOf(dialog);
                  Click(wizard, QWizard::NextButton);
                  Click(wizard, QWizard::NextButton); // empty path: the message, and the page stays
                  EXPECT_EQ(wizard.currentId(), CScanSetWizard::pageSelectItem);
                  wizard.browse = [&](bool forFolder, const std::string&) {
                      EXPECT_TRUE(forFolder); // the folder browser, not the file dialog
                      return std::optional<std::string>(folder.string());
                  };
                  Child<QPushButton>(wizard, "browseItem")->click();
                  Child<QCheckBox>(wizard, "recurse")->setChecked(false);
                  Click(wizard, QWizard::NextButton);
                  ASSERT_EQ(wizard.currentId(), CScanSetWizard::pageTokenSets);
                  wizard.findChild<CTokenSetsPage*>()->AddFile(
                      (orv::test::SourceDir() / "data" / "Common TokenSets" / "C and C++.otk").string());
                  Click(wizard, QWizard::NextButton);
                  Child<QRadioButton>(wizard, startNow ? "startYes" : "startNo")->click();
                  Click(wizard, QWizard::FinishButton);
              });
    const auto windows = Windows(run);
    return windows.empty() ? nullptr : dynamic_cast<CProjectFrame*>(windows.back());
}

TEST(ScanSetWizard, FinishInsertsOneModifiedItemAndScansOnlyWhenAsked)
{
    ImportDefaultFileTypes();
    const auto folder = orv::test::SourceDir() / "data" / "sample" / "src";
    for (const bool startNow : {false, true})
    {
        SCOPED_TRACE(startNow);
        CScriptedPrompt prompt{IDOK}; // the empty path's message
        if (startNow)
            prompt.Answer(IDOK); // "Scan Finished"
        CGuiRun run(prompt);
        ASSERT_EQ(run.Start(), StartOutcome::run);
        CProjectFrame* frame = RunWizard(run, folder, startNow);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(prompt.Questions()[0].text, ScanSetText(idsItemPathEmpty));
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(run.Frame().ActiveChild(), frame);

        CProjectDoc& document = frame->ProjectDoc();
        ASSERT_EQ(document.Items().size(), 1u);
        const auto& item = document.Items()[0];
        EXPECT_TRUE(item->IsTopLevel());
        EXPECT_EQ(item->PathName(), folder.string());
        bool recursive = true;
        item->Component().As<IFolderItemOptions>()->GetRecursive(recursive);
        EXPECT_FALSE(recursive);
        ASSERT_EQ(document.TokenSets().size(), 1u);
        EXPECT_TRUE(document.IsModified());

        QTest::qWait(50); // the posted Start Scan, when asked for
        ASSERT_TRUE(CGuiRun::WaitFor([&] { return !document.IsScanning(); }));
        EXPECT_EQ(item->IsScanned(), startNow);
        EXPECT_EQ(prompt.UnusedAnswers(), 0u);
        document.SetModified(false); // Quit asks nothing
    }
}

} // namespace
} // namespace orv::ui::test
