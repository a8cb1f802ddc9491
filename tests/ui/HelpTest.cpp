// The help: F1 in each window shows that window's topic, Help Topics and the
// Getting Started overview the default one; a dialog's F1 shows its own topic
// in a window the modal dialog does not block, and its controls carry the
// What's This texts of the pages, shown by Shift+F1 and "?".
#include "app/HelpFiles.h"
#include "app/ui/CommandIds.h"
#include "app/ui/DialogHelp.h"
#include "app/ui/HelpWindow.h"
#include "app/ui/ProjectFrame.h"
#include "app/ui/ProjectView.h"
#include "app/ui/ResultsView.h"
#include "app/ui/ScanSetPropertiesSheet.h"
#include "app/ui/TokenView.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/SheetTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QWhatsThis>

#include <algorithm>

namespace orv::ui::test
{
namespace
{

// Each case starts a fresh run and performs one action. It then checks that the main help window
// is visible, shows the case's topic and has some text.
TEST(Help, F1ShowsTheTopicOfTheWindowWithTheFocus)
{
    struct Case
    {
        const char* what;
        std::function<void(CGuiRun&)> act;
        const char* topic;
    };
    // Turns a widget picker into an action that activates the main frame, focuses the picked
    // widget and presses F1 on it.
    const auto pressF1In = [](auto pickWidget) {
        return [pickWidget](CGuiRun& run) {
            QWidget* widget = pickWidget(run);
            run.Frame().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&run.Frame()));
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_F1);
        };
    };
    const auto scanSet = [](CGuiRun& run) { return dynamic_cast<CProjectFrame*>(run.Frame().ActiveChild()); };
    const Case cases[] = {
        {"ScanSet tree", pressF1In([&](CGuiRun& run) -> QWidget* { return &scanSet(run)->Tree(); }), kHelpScanSetTopic},
        {"results list", pressF1In([&](CGuiRun& run) -> QWidget* { return &scanSet(run)->Results(); }),
         kHelpResultsTopic},
        {"TokenSet window",
         pressF1In([](CGuiRun& run) -> QWidget* { return run.App().NewDocument(DocKind::tokenSet)->widget(); }),
         kHelpTokenSetTopic},
        {"no document", pressF1In([](CGuiRun& run) -> QWidget* {
             // Closing every child leaves only the central widget to take F1, which must show the
             // default topic.
             for (CChildFrame* child : run.Frame().Children())
                 child->close();
             return run.Frame().centralWidget();
         }),
         kHelpDefaultTopic},
        {"Help Topics", [](CGuiRun& run) { run.Frame().ExecuteCommand(ID_HELP_TOPICS); }, kHelpDefaultTopic},
        {"Getting Started overview",
         [](CGuiRun& run) {
             run.App().ApplyGettingStarted({GettingStartedAction::overview, false});
         },
         kHelpDefaultTopic},
    };
    // Each case gets its own prompt and run.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CScriptedPrompt prompt;
        CGuiRun run(prompt);
        ASSERT_EQ(run.Start(), StartOutcome::run);
        c.act(run);
        // The main help window, which the case's action must have created and shown.
        CHelpWindow* help = CHelpWindow::Instance();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->CurrentTopic(), c.topic);
        EXPECT_FALSE(help->Browser()->toPlainText().isEmpty());
    }
}

// Uses a stand-alone properties sheet. Shift+F1 on a control pops up its What's This text, the
// sheet's ? button enters What's This mode, and F1 opens a help window that belongs to the sheet.
TEST(Help, DialogF1ShowsItsTopicBesideTheDialogAndControlsExplainThemselves)
{
    CProjectDoc document;
    document.New();
    CScanSetPropertiesSheet sheet(document);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));

    auto* author = orv::test::Child<QLineEdit>(sheet, "author");
    EXPECT_TRUE(author->whatsThis().contains("Who made the ScanSet")) << author->whatsThis().toStdString();
    author->setFocus();
    // Shift+F1 asks for the focused control's What's This text as a popup.
    QTest::keyClick(author, Qt::Key_F1, Qt::ShiftModifier);
    const auto popups = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::any_of(popups.begin(), popups.end(), [](const QWidget* w) {
        // QWhatsThat is the class name of Qt's What's This popup.
        return w->isVisible() && QString(w->metaObject()->className()) == "QWhatsThat";
    }));
    // Closes the popup so that the next keys reach the sheet.
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);

    // The sheet's ? button, named whatsThis.
    QTest::mouseClick(orv::test::Child<QPushButton>(sheet, "whatsThis"), Qt::LeftButton);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // Leaves the mode so that the F1 below arrives as a plain key press.
    QWhatsThis::leaveWhatsThisMode();

    QTest::keyClick(author, Qt::Key_F1);
    // Found among the sheet's children, not as the program-wide help window.
    auto* help = sheet.findChild<CHelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->CurrentTopic(), kHelpScanSetProperties);
    EXPECT_EQ(CHelpWindow::Instance(), nullptr); // not the main help window
}

// MissingHelpTexts lists each dialog topic or control text that is absent from the help pages, and
// the list must be empty.
TEST(Help, EveryDialogTopicAndControlTextIsInThePages)
{
    EXPECT_EQ(MissingHelpTexts(), std::vector<std::string>{});
}

} // namespace
} // namespace orv::ui::test
