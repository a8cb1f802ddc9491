// Orvane's own installer, end to end: install unattended, or through the wizard, into a temp
// prefix and hive, run the installed orvane-cli, uninstall, and find nothing left behind.
#include "setup/Installer.h"
#include "setup/MachineRegistry.h"
#include "setup/SetupUi.h"
#include "setup/Uninstaller.h"
#include "setup/ui/SetupWizard.h"
#include "setup/ui/UninstallWindow.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace orv::setup::test
{
namespace
{

namespace fs = std::filesystem;
using orv::test::TempDir;

// Exit code of a command and everything it printed; status is -1 when the command could not be
// started or did not exit normally.
struct Output
{
    int status;
    std::string text;
};

Output RunCommand(const std::string& command)
{
    Output out{-1, ""};
    // Runs through the shell with standard error merged into standard output, so messages from
    // either stream can be searched.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    // Reads until fread returns 0, at end of output or on error.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.text.append(buffer, n);
    int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string Quote(const fs::path& path)
{
    // Single quotes keep paths with spaces, such as the TokenSets folder, as one shell word.
    return "'" + path.string() + "'";
}

// Every file and folder below dir, relative to it; the tests compare the sets before install and
// after uninstall.
std::set<std::string> FilesBelow(const fs::path& dir)
{
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        files.insert(fs::relative(e.path(), dir).string());
    return files;
}

// A session of its own: home, temporary and XDG folders in a temp folder, the environment
// restored afterwards (the next test's hive is made in the temporary folder).
class CSession : public TempDir
{
public:
    // Creates the folders, then points each variable at its folder, remembering the old value or
    // its absence.
    CSession()
    {
        for (const char* dir : {"home", "tmp", "prefix", "share", "xdg"})
            fs::create_directories(*this / dir);
        for (const auto& [name, folder] : kFolders)
        {
            const char* old = std::getenv(name);
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, (*this / folder).c_str(), 1);
        }
    }
    // Puts back each saved value, or removes a variable that was not set before.
    ~CSession()
    {
        for (const auto& [name, value] : m_saved)
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

private:
    // XDG_DATA_HOME lies inside the temporary home, so launchers, MIME types and icons are written
    // there and show up in FilesBelow.
    static constexpr std::pair<const char*, const char*> kFolders[] = {{"HOME", "home"},
                                                                       {"TMPDIR", "tmp"},
                                                                       {"XDG_DATA_HOME", "home/.local/share"},
                                                                       {"XDG_CONFIG_HOME", "home/.config"},
                                                                       {"XDG_DATA_DIRS", "share"},
                                                                       {"XDG_CONFIG_DIRS", "xdg"}};
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

TEST(OrvaneSetup, InstallsRunsAndUninstallsWithoutLeftovers)
{
    const fs::path installer = ORVANE_SETUP_PACKAGE;
    ASSERT_TRUE(fs::exists(installer)) << installer << " was not built";

    CSession session;
    // Taken before installing; uninstalling must bring the session folder back to exactly this
    // set.
    const std::set<std::string> before = FilesBelow(session.path());

    fs::path prefix = session / "prefix/Orvane";
    // Installs without windows into a prefix inside the session, so nothing outside the temp
    // folder is touched.
    Output install = RunCommand(Quote(installer) + " /unattended /installdir:" + Quote(prefix));
    ASSERT_EQ(install.status, 0) << install.text;
    EXPECT_NE(install.text.find("Setup has finished installing Orvane."), std::string::npos) << install.text;

    fs::path cli = prefix / "bin/orvane-cli";
    Output version = RunCommand(Quote(cli) + " --version");
    EXPECT_EQ(version.status, 0) << version.text;
    EXPECT_EQ(version.text.rfind("orvane-cli ", 0), 0u) << version.text;
    // The file types reached the machine hive, naming the installed TokenSets.
    Output types = RunCommand(Quote(cli) + " filetypes list");
    EXPECT_EQ(types.status, 0) << types.text;
    EXPECT_NE(types.text.find("TokenFilePath: " + (prefix / "data/Common TokenSets").string()), std::string::npos)
        << types.text;
    EXPECT_NE(types.text.find("C/C++"), std::string::npos) << types.text;
    // The help: the default topic and the topics the windows open.
    for (const char* topic :
         {"index.htm", "help.css", "scanset/main.htm", "tokenset/main.htm", "results/main.htm", "codetag/main.htm"})
        EXPECT_TRUE(fs::is_regular_file(prefix / "data/help" / topic)) << topic;
    fs::path launcher = session / "home/.local/share/applications/orvane.desktop";
    EXPECT_TRUE(fs::exists(launcher));
    // The windowed program is optional in the package; its launcher and file-type checks run only
    // when it was installed.
    if (fs::exists(prefix / "bin/orvane"))
    {
        // The windowed program opens its documents from file managers.
        const std::string entry = orv::test::ReadFile(launcher);
        EXPECT_NE(entry.find("Exec=\"" + (prefix / "bin/orvane").string() + "\" %f\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("Icon=orvane\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nMimeType=application/x-orvane-scanset;application/x-orvane-tokenset;\n"),
                  std::string::npos)
            << entry;
        const fs::path data = session / "home/.local/share";
        for (const char* file : {"mime/packages/orvane.xml", "icons/hicolor/scalable/apps/orvane.svg",
                                 "icons/hicolor/48x48/mimetypes/application-x-orvane-scanset.png",
                                 "icons/hicolor/48x48/mimetypes/application-x-orvane-tokenset.png"})
            EXPECT_TRUE(fs::exists(data / file)) << file;
    }

    // The uninstall entry goes to the machine hive when running as root and to the user's hive
    // otherwise.
    RegRoot root = ::geteuid() == 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    CRegKey key;
    std::string uninstall;
    ASSERT_EQ(key.Open(root, std::string(kUninstallKey) + "\\Orvane"), ERROR_SUCCESS);
    ASSERT_EQ(key.QueryString("UninstallString", uninstall), ERROR_SUCCESS);
    key.Close();
    // The UninstallString is run as written, as a shell command.
    Output removal = RunCommand(uninstall + " /unattended");
    ASSERT_EQ(removal.status, 0) << removal.text;
    EXPECT_NE(removal.text.find("Orvane has been successfully removed from you computer."), std::string::npos)
        << removal.text;

    // Nothing of Orvane must stay: its files, launchers, support folder and keys are gone.
    EXPECT_FALSE(fs::exists(prefix));
    EXPECT_FALSE(fs::exists(launcher));
    EXPECT_EQ(FilesBelow(session.path()), before);
    EXPECT_NE(key.Open(HKEY_LOCAL_MACHINE, "Software\\Vennick Software"), ERROR_SUCCESS);
    EXPECT_NE(key.Open(root, kUninstallKey), ERROR_SUCCESS);

    // The uninstaller deleted itself; setup run again with the log finds none and removes nothing.
    EXPECT_EQ(uninstall, (prefix / "Uninstall/unfenn0.exe").string() + " /uninstall:\"" +
                             (prefix / "Uninstall/unfenn0.log").string() + "\"");
    // The log was removed with the rest of the prefix, so setup reports it invalid and exits with
    // 1.
    Output again = RunCommand(Quote(installer) + " /unattended /uninstall:" + Quote(prefix / "Uninstall/unfenn0.log"));
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.text.find("Invalid or currupt uninstall log file"), std::string::npos) << again.text;
}

// The same through the windows: the wizard driven page by page, the installed orvane-cli run,
// and the product removed through the uninstall window.
TEST(OrvaneSetup, WizardInstallsAndTheUninstallWindowRemovesEverything)
{
    CSession session;
    const std::set<std::string> before = FilesBelow(session.path());
    const fs::path prefix = session / "prefix/Orvane";
    CSetupSystem system;
    {
        // The installer and wizard live only in this block and are destroyed before the product is
        // run and removed.
        CInstaller installer(system, [](const std::string&) {});
        ASSERT_TRUE(installer.Start(ORVANE_SETUP_PACKAGE));
        EXPECT_TRUE(fs::exists(installer.SupportFolder() / kSetupUiLibrary)) << "the archive carries the windows";
        ui::CSetupWizard wizard(installer, false);
        wizard.show();
        // Queues one yes for a question the pages may ask during the run.
        CScriptedPrompt create{IDYES};
        // Clicks Next, or Commit on a commit page, until installing begins; the assertion stops
        // the loop if a click leaves the page unchanged.
        while (wizard.currentId() != ui::CSetupWizard::pageInstalling)
        {
            if (wizard.currentId() == ui::CSetupWizard::pageDestination)
                wizard.findChild<QLineEdit*>("folder")->setText(QString::fromStdString(prefix.string()));
            const bool commit = wizard.currentPage()->isCommitPage();
            const int was = wizard.currentId();
            wizard.button(commit ? QWizard::CommitButton : QWizard::NextButton)->click();
            ASSERT_NE(wizard.currentId(), was);
        }
        // Installing runs after the commit, so this waits up to 60 s for the finished page.
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.currentId() == ui::CSetupWizard::pageFinished; }, 60000));
        EXPECT_TRUE(wizard.Installed());
        wizard.button(QWizard::FinishButton)->click();
    }
    Output version = RunCommand(Quote(prefix / "bin/orvane-cli") + " --version");
    EXPECT_EQ(version.status, 0) << version.text;
    EXPECT_EQ(version.text.rfind("orvane-cli ", 0), 0u) << version.text;

    ui::CUninstallWindow window;
    // The uninstaller's status lines go to the window, which takes its title from them.
    CUninstaller uninstaller(system, [&](const std::string& line) { window.Status(line); });
    // Yes confirms the removal and OK acknowledges the closing message, which is the last question
    // asked.
    CScriptedPrompt removal{IDYES, IDOK};
    ASSERT_TRUE(uninstaller.Run(prefix / "Uninstall/unfenn0.log", false));
    EXPECT_EQ(window.windowTitle(), "Removing Orvane");
    EXPECT_EQ(removal.Questions().back().text, "Orvane has been successfully removed from you computer.");
    EXPECT_FALSE(fs::exists(prefix));
    EXPECT_EQ(FilesBelow(session.path()), before);
    CRegKey key;
    EXPECT_NE(key.Open(::geteuid() == 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, kUninstallKey), ERROR_SUCCESS);
}

} // namespace
} // namespace orv::setup::test
