// The Getting Started dialog: each action chosen with its key, the wizard's
// action disabled without a wizard, and the check box reported even on Cancel.
#include "app/ui/GettingStartedDialog.h"

#include "tests/ui/SheetTestSupport.h"

#include <QCheckBox>
#include <QRadioButton>

namespace orv::ui
{
namespace
{

using test::Child;
using test::Press;

// Shows the dialog once per case. For some cases it presses Alt with the mnemonic, then Return,
// and checks which action was accepted and that the check box stayed unticked.
TEST(GettingStartedDialog, EachActionIsChosenWithItsKey)
{
    struct Case
    {
        bool wizardAvailable;
        Qt::Key mnemonic; // with Alt; Key_unknown: take the default
        GettingStartedAction expected;
    };
    // With the wizard disabled the default is blankScanSet, and with it enabled the default is
    // scanSetWizard. A mnemonic chooses its own action.
    const Case cases[] = {
        {false, Qt::Key_unknown, GettingStartedAction::blankScanSet},
        {true, Qt::Key_unknown, GettingStartedAction::scanSetWizard},
        {true, Qt::Key_T, GettingStartedAction::blankTokenSet},
        {false, Qt::Key_O, GettingStartedAction::openDocument},
        {false, Qt::Key_V, GettingStartedAction::overview},
        {true, Qt::Key_B, GettingStartedAction::blankScanSet},
        {false, Qt::Key_W, GettingStartedAction::blankScanSet}, // disabled: the key does nothing
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.expected));
        // The argument says whether the wizard action is offered.
        CGettingStartedDialog dialog(c.wizardAvailable);
        dialog.show();
        dialog.activateWindow();
        // The key clicks are sent to the window handle, so the dialog is made active first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // action0 is the wizard's radio button, enabled exactly when a wizard is available.
        EXPECT_EQ(Child<QRadioButton>(dialog, "action0")->isEnabled(), c.wizardAvailable);
        if (c.mnemonic != Qt::Key_unknown)
        {
            QTest::keyClick(dialog.windowHandle(), c.mnemonic, Qt::AltModifier);
            QTest::qWait(150); // a button's key press clicks it when the press animation ends
        }
        // Return accepts the dialog with whichever action is now checked.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Action(), c.expected);
        // The check box is never touched in these cases, so it must report false.
        EXPECT_FALSE(dialog.DontShowAgain());
    }
}

// Ticks the check box and picks action3, then closes with OK or with Cancel. dontShowAgain is
// reported either way, but only OK returns an action.
TEST(GettingStartedDialog, TheCheckBoxCountsWhicheverButtonCloses)
{
    for (const auto button : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel})
    {
        SGettingStartedChoice choice;
        // The first lambda calls Run, and the second drives the modal dialog that Run shows.
        test::WithModal([&] { choice = CGettingStartedDialog::Run(nullptr, false); },
                        [&](QDialog& dialog) {
                            EXPECT_EQ(dialog.windowTitle(), "Getting Started with Orvane");
                            auto* dontShow = Child<QCheckBox>(dialog, "dontShow");
                            EXPECT_EQ(dontShow->text(), "Dont show this dialog in &future");
                            dontShow->click();
                            // action3 is the Open choice, which is why the OK case expects
                            // openDocument.
                            Child<QRadioButton>(dialog, "action3")->click();
                            Press(dialog, button);
                        });
        EXPECT_TRUE(choice.dontShowAgain);
        if (button == QDialogButtonBox::Ok)
            EXPECT_EQ(choice.action, GettingStartedAction::openDocument);
        else
            EXPECT_EQ(choice.action, std::nullopt);
    }
}

} // namespace
} // namespace orv::ui
