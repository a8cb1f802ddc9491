// The setup wizard and the uninstall window, driven offscreen over a small product: every page
// forward and back, the licence gate, the create-folder question, Browse, Cancel with Continue
// and with Exit (also during Installing, which rolls back), and removal step by step.
#include "setup/MachineRegistry.h"
#include "setup/ui/FolderBrowser.h"
#include "setup/ui/SetupWizard.h"
#include "setup/ui/UninstallWindow.h"
#include "tests/setup/InstallerFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

namespace orv::setup::test
{
namespace
{

namespace fs = std::filesystem;
using ui::CSetupWizard;

const std::string kWidgetKey = std::string(kUninstallKey) + "\\Widget";

// Succeeds only when Open returns ERROR_SUCCESS, so any other status counts as the key being
// absent.
bool KeyExists(RegRoot root, const std::string& key)
{
    CRegKey k;
    return k.Open(root, key) == ERROR_SUCCESS;
}

// Looks a child up by its object name. A missing child records a non-fatal failure that names it,
// and the caller still gets nullptr back.
template <class T> T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Clicks the button of that text in the modal dialog that opens next.
void AnswerNextDialog(const QString& text)
{
    // A zero-delay timer runs only once the event loop turns. That happens inside the modal
    // dialog's own loop, which the click after this call opens. So this must be called before that
    // click, or the lambda finds no modal widget.
    QTimer::singleShot(0, [text] {
        QWidget* modal = QApplication::activeModalWidget();
        // An ASSERT inside the lambda only returns from the lambda, not from the test that queued
        // it.
        ASSERT_NE(modal, nullptr) << "no dialog for " << text.toStdString();
        // Texts are compared exactly, ampersand mnemonic included. The first match is clicked and
        // the lambda returns at once.
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
            if (button->text() == text)
                return button->click();
        ADD_FAILURE() << "no button " << text.toStdString();
    });
}

// The fixture behind these tests: StartInstaller builds and starts the product, while Next and
// WalkTo drive the wizard forward the way a user would.
class Wizard : public InstallerTest
{
protected:
    // The licence section is put in front of the product script so that the licence page has text
    // to show. Every status line the installer reports is appended to status. A failed Start is
    // only a non-fatal expectation, so the test goes on with that installer.
    std::unique_ptr<CInstaller> StartInstaller(const std::string& extra = {})
    {
        fs::path setup = Build("[setup]\nlicence \"Use it kindly.\"\n" + ProductScript(extra));
        auto installer =
            std::make_unique<CInstaller>(system, [this](const std::string& line) { status.push_back(line); });
        EXPECT_TRUE(installer->Start(setup));
        return installer;
    }
    // On a commit page QWizard shows the Commit button in place of Next, so the button to click
    // depends on the page.
    static void Next(CSetupWizard& wizard)
    {
        // Without this choice, Next on the Ready page would click a button that is not shown
        // there, and installation would never start.
        QAbstractButton* button =
            wizard.button(wizard.currentPage()->isCommitPage() ? QWizard::CommitButton : QWizard::NextButton);
        button->click();
    }
    // Next from the first page until the page id is reached, answering the create-folder question.
    void WalkTo(CSetupWizard& wizard, int id)
    {
        // Only ever moves forward and does nothing when the wizard is already at or past id. It
        // relies on page ids rising in the order the pages appear.
        while (wizard.currentId() < id)
        {
            // The licence page refuses Next until this box is ticked, as
            // LicenceAndDestinationQuestionsKeepThePage shows.
            if (wizard.currentId() == CSetupWizard::pageLicence)
                Child<QCheckBox>(&wizard, "agree")->setChecked(true);
            // Dir() does not exist on the first pass, so Next here asks whether to create it.
            if (wizard.currentId() == CSetupWizard::pageDestination)
                Child<QLineEdit>(&wizard, "folder")->setText(QString::fromStdString(Dir().string()));
            // Each step gets a fresh prompt installed only for that step. Its single IDYES answers
            // the create-folder question. On pages that ask nothing, the answer is simply left
            // unused. Any further question gets the default button instead of aborting the test
            // program.
            CScriptedPrompt create{IDYES};
            create.onUnexpected = [](const std::string&) {};
            Next(wizard);
        }
    }
    // The install folder, below the fixture's Root(). Tests start without it.
    fs::path Dir() const { return Root() / "opt/Widget"; }
};

TEST_F(Wizard, EveryPageForwardAndBackThenInstall)
{
    auto installer = StartInstaller();
    // The title, subtitle and step label are checked for each page in turn, and Back is pressed
    // from every page but the first. Then the wizard goes back to the name page, installs with a
    // new name and checks the files, the registry value and exit code 0.
    CSetupWizard wizard(*installer, false);
    wizard.show();
    struct Page
    {
        int id;
        const char* title;
        const char* subTitle;
    };
    // Listed in page order. WalkTo needs ids in ascending order, and the Back check needs
    // consecutive ids.
    const Page pages[] = {
        {CSetupWizard::pageWelcome, "Welcome to Setup", "Welcome to the Widget Setup program"},
        {CSetupWizard::pageLicence, "Licence Agreement", "Please read the following licence agreement carefully"},
        {CSetupWizard::pageName, "Name and Organisation Information", "Please enter your name and organisation name"},
        {CSetupWizard::pageDestination, "Choose Destination Folder", "Select where you would like to install Widget"},
        {CSetupWizard::pageOptions, "Select Options", "Select the options you wish to install"},
        {CSetupWizard::pageReady, "Ready to Install", "Setup is ready to being the installation"},
    };
    EXPECT_EQ(wizard.windowTitle(), "Widget Setup");
    for (const Page& page : pages)
    {
        SCOPED_TRACE(page.title);
        // After each Back the wizard sits one page before this one, so WalkTo moves it forward by
        // a single step. For Welcome it starts there and does not move.
        WalkTo(wizard, page.id);
        ASSERT_EQ(wizard.currentId(), page.id);
        EXPECT_EQ(wizard.currentPage()->title(), page.title);
        EXPECT_EQ(wizard.currentPage()->subTitle(), page.subTitle);
        // The position indicator marks the current page alone.
        for (const Page& other : pages)
            EXPECT_EQ(Child<QLabel>(&wizard, ("step" + std::to_string(other.id)).c_str())->font().bold(),
                      other.id == page.id);
        if (page.id == CSetupWizard::pageReady)
            EXPECT_EQ(wizard.button(QWizard::CommitButton)->text(), "&Install");
        if (page.id != CSetupWizard::pageWelcome)
        {
            // Pressing Back from every page except Welcome checks that each page's predecessor has
            // the id one lower.
            wizard.button(QWizard::BackButton)->click();
            EXPECT_EQ(wizard.currentId(), page.id - 1);
        }
    }
    // The choices made on the way: the name typed reaches the registry value that uses it.
    wizard.back();
    wizard.back();
    ASSERT_EQ(wizard.currentId(), CSetupWizard::pageName);
    // The name field comes pre-filled from the machine's user name, which in this test environment
    // is "tester".
    EXPECT_EQ(Child<QLineEdit>(&wizard, "name")->text(), "tester"); // the machine's value
    Child<QLineEdit>(&wizard, "name")->setText("Ada Lovelace");
    // The folder was created on the first pass. If the create question does not come again,
    // WalkTo's scripted IDYES just stays in the queue.
    WalkTo(wizard, CSetupWizard::pageReady);
    // On Ready this clicks Commit ("&Install"), which starts the installation.
    Next(wizard);
    // Installation finishes through the event loop, so the test polls with qWaitFor and gives up
    // after its default timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return wizard.currentId() == CSetupWizard::pageFinished; }));
    EXPECT_TRUE(wizard.Installed());
    EXPECT_EQ(Child<QLabel>(&wizard, "result")->text(), "Setup has finished installing Widget.");
    EXPECT_EQ(ReadFile(Dir() / "bin/widget"), "#!/bin/sh\necho widget\n");
    CRegKey key;
    std::string user;
    // The product script writes the typed name into this value, so it shows the wizard's field
    // reached the install.
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "Software\\Acme\\Widget"), ERROR_SUCCESS);
    ASSERT_EQ(key.QueryString("User", user), ERROR_SUCCESS);
    EXPECT_EQ(user, "Ada Lovelace");
    wizard.button(QWizard::FinishButton)->click();
    // Finish after a successful install gives exit code 0. Cancel with Exit gives 1.
    EXPECT_EQ(wizard.ExitCode(), 0);
}

TEST_F(Wizard, LicenceAndDestinationQuestionsKeepThePage)
{
    auto installer = StartInstaller();
    CSetupWizard wizard(*installer, false);
    wizard.show();
    // Welcome to Licence. The next Next is tried without ticking the agree box.
    Next(wizard);
    {
        // The refusal is a message answered with IDOK, and the wizard stays on the licence page.
        CScriptedPrompt refused{IDOK};
        Next(wizard);
        EXPECT_EQ(wizard.currentId(), CSetupWizard::pageLicence);
        // rfind with position 0 only matches at the start, so this is a starts-with test on the
        // question text.
        EXPECT_EQ(refused.Questions().at(0).text.rfind("Before installing this product, you must read and agree to "
                                                       "the terms and conditions as set out in the Licence Agreement.",
                                                       0),
                  0u);
    }
    Child<QCheckBox>(&wizard, "agree")->setChecked(true);
    // Licence to Name, then Name to Destination.
    Next(wizard);
    Next(wizard);
    ASSERT_EQ(wizard.currentId(), CSetupWizard::pageDestination);
    Child<QLineEdit>(&wizard, "folder")->setText(QString::fromStdString(Dir().string()));
    {
        // Answering No to the create question keeps the page and creates no folder.
        CScriptedPrompt declined{IDNO};
        Next(wizard);
        EXPECT_EQ(declined.Questions().at(0).text,
                  "The folder " + Dir().string() + " does not exist, do you want to create it?");
        EXPECT_EQ(wizard.currentId(), CSetupWizard::pageDestination);
        EXPECT_FALSE(fs::exists(Dir()));
    }
    // Browse: a folder tree; the product's folder is made in the folder picked.
    fs::create_directories(Root() / "pick");
    // Browse opens a modal CFolderBrowser. This timer callback runs inside that dialog's event
    // loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [this] {
        auto* browser = dynamic_cast<ui::CFolderBrowser*>(QApplication::activeModalWidget());
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->windowTitle(), "Select Target Folder:");
        EXPECT_NE(browser->findChild<QLabel*>()->text().indexOf("Select where to create new folder 'Widget'"), -1);
        auto* tree = browser->findChild<QTreeView*>("folders");
        // The folder is chosen through the model index for Root()/pick, the same way a click in
        // the tree would choose it.
        tree->setCurrentIndex(
            static_cast<QFileSystemModel*>(tree->model())->index(QString::fromStdString((Root() / "pick").string())));
        browser->accept();
    });
    Child<QAbstractButton>(&wizard, "browse")->click();
    // The product's folder name, Widget, is appended to the folder picked, which gives
    // Root()/pick/Widget.
    EXPECT_EQ(Child<QLineEdit>(&wizard, "folder")->text().toStdString(), (Root() / "pick/Widget").string());
    // Root()/pick/Widget does not exist yet, so Next asks again. This time the answer is Yes, the
    // folder is made and the wizard moves on.
    CScriptedPrompt created{IDYES};
    Next(wizard);
    EXPECT_EQ(wizard.currentId(), CSetupWizard::pageOptions);
    EXPECT_TRUE(fs::is_directory(Root() / "pick/Widget"));
}

TEST_F(Wizard, OptionsPullInWhatAComponentNeedsAndShowTheSpace)
{
    auto installer = StartInstaller();
    CSetupWizard wizard(*installer, false);
    wizard.show();
    WalkTo(wizard, CSetupWizard::pageOptions);
    auto* tree = Child<QTreeWidget>(&wizard, "components");
    // Matches names exactly at any depth of the tree. at(0) takes the first match and needs at
    // least one.
    auto item = [&](const char* name) { return tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).at(0); };
    EXPECT_EQ(item("MAIN")->checkState(0), Qt::Checked);
    // MAIN has no user-checkable flag, so the user cannot untick it.
    EXPECT_FALSE(item("MAIN")->flags() & Qt::ItemIsUserCheckable); // always installed
    EXPECT_EQ(item("DOCS")->checkState(0), Qt::Checked);
    EXPECT_EQ(item("TOOLS")->checkState(0), Qt::Unchecked);
    // Ticking EXTRA also ticks TOOLS, and unticking TOOLS afterwards is undone while EXTRA stays
    // ticked.
    item("EXTRA")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(item("TOOLS")->checkState(0), Qt::Checked);
    item("TOOLS")->setCheckState(0, Qt::Unchecked); // EXTRA needs it: it stays
    EXPECT_EQ(item("TOOLS")->checkState(0), Qt::Checked);
    item("DOCS")->setCheckState(0, Qt::Unchecked);
    std::vector<std::string> ids;
    for (const CComponent* c : installer->SelectedComponents())
        ids.push_back(c->id);
    // After DOCS is unticked, the selection is MAIN, TOOLS and EXTRA, in that order.
    EXPECT_EQ(ids, (std::vector<std::string>{"MAIN", "TOOLS", "EXTRA"}));
    // widget (22 bytes) + tool (4) + extra.txt (5) round up to one kilobyte.
    const QString space = Child<QLabel>(&wizard, "space")->text();
    // The label is rich text. The 31 bytes (22 + 4 + 5) show as "1K" between non-breaking spaces.
    EXPECT_NE(space.indexOf("Space required on /"), -1) << space.toStdString();
    EXPECT_NE(space.indexOf(">&nbsp;&nbsp;1K<"), -1) << space.toStdString();
}

TEST_F(Wizard, CancelAsksAtEveryPageAndContinueStays)
{
    auto installer = StartInstaller();
    CSetupWizard wizard(*installer, false);
    wizard.show();
    // On every page from Welcome to Ready, Cancel followed by "Continue with Installation" keeps
    // the wizard visible on the same page.
    for (int id = CSetupWizard::pageWelcome; id <= CSetupWizard::pageReady; ++id)
    {
        WalkTo(wizard, id);
        AnswerNextDialog("&Continue with Installation");
        wizard.button(QWizard::CancelButton)->click();
        EXPECT_TRUE(wizard.isVisible());
        EXPECT_EQ(wizard.currentId(), id);
    }
    // Exit closes the wizard as Rejected with exit code 1 and leaves no uninstall folder behind.
    AnswerNextDialog("E&xit Setup");
    wizard.button(QWizard::CancelButton)->click();
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    EXPECT_EQ(wizard.ExitCode(), 1);
    EXPECT_FALSE(fs::exists(Dir() / "uninstall"));
}

TEST_F(Wizard, ExitDuringInstallingRollsBackCompletely)
{
    // The extra component LATE is always installed and runs /bin/late as a command. That gives a
    // point during installation, after the files, where Cancel can be pressed.
    auto installer = StartInstaller("\n[component LATE]\nflags always\ncommand 2 run /bin/late\n");
    CSetupWizard wizard(*installer, false);
    wizard.show();
    WalkTo(wizard, CSetupWizard::pageReady);
    // While the command after the files runs, the user presses Cancel and exits.
    system.onRun = [&] {
        AnswerNextDialog("E&xit Setup");
        wizard.button(QWizard::CancelButton)->click();
    };
    Next(wizard);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !wizard.isVisible(); }));
    // Only the one command ran, and nothing was run afterwards to undo it.
    EXPECT_EQ(system.calls, std::vector<std::string>{"run /bin/late"});
    EXPECT_EQ(wizard.ExitCode(), 1);
    // The rollback removes the folder setup made, the desktop entry, the product's uninstall key
    // and the Software\Microsoft key under HKEY_CURRENT_USER.
    EXPECT_FALSE(fs::exists(Dir())) << "made by setup, so removed with everything in it";
    EXPECT_FALSE(fs::exists(Home() + "/.local/share/applications/widget.desktop"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kWidgetKey));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Microsoft"));
}

TEST_F(Wizard, UninstallWindowShowsTheStepsOneAfterAnother)
{
    fs::create_directories(Dir());
    // The product is installed without the wizard, so only the uninstall window is under test
    // here.
    ASSERT_TRUE(InstallInto(Build(ProductScript()), Dir().string()));
    ui::CUninstallWindow window;
    std::vector<std::string> seen; // the state of the steps as each line arrives
    // For each status line, the window is updated first and then its five state labels are
    // sampled, so seen records what the user would see after that line.
    CUninstaller uninstaller(system, [&](const std::string& line) {
        window.Status(line);
        std::string states;
        // A state label counts as done ("+") when it has text and pending ("-") when it is empty.
        for (int i = 0; i < 5; ++i)
            states += window.findChild<QLabel*>(QStringLiteral("state%1").arg(i))->text().isEmpty() ? "-" : "+";
        seen.push_back(states);
    });
    // The two answers are used in order: Yes for the first question, then OK. The last question is
    // the success message checked below.
    CScriptedPrompt prompts{IDYES, IDOK};
    ASSERT_TRUE(uninstaller.Run(Dir() / "uninstall/unfenn0.log", false));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Removing Widget");
    // There are eleven lines. A label fills on the third line and then on every second line after
    // it, for example +---- on the third and fourth and +++++ on the eleventh.
    EXPECT_EQ(seen, (std::vector<std::string>{"-----", "-----", "+----", "+----", "++---", "++---", "+++--", "+++--",
                                              "++++-", "++++-", "+++++"}));
    // The bar ends at 5, one for each step label.
    EXPECT_EQ(window.findChild<QProgressBar*>()->value(), 5);
    EXPECT_EQ(prompts.Questions().back().text, "Widget has been successfully removed from you computer.");
    EXPECT_FALSE(fs::exists(Dir() / "bin"));
}

} // namespace
} // namespace orv::setup::test
