// Orvane's own installer, end to end: install unattended into a temp prefix and hive, run the
// installed orvane-cli, uninstall, and find nothing left behind.
#include "setup/MachineRegistry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace orv::setup::test
{
namespace
{

namespace fs = std::filesystem;
using orv::test::TempDir;

struct Output
{
    int status;
    std::string text;
};

Output RunCommand(const std::string& command)
{
    Output out{-1, ""};
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.text.append(buffer, n);
    int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string Quote(const fs::path& path)
{
    return "'" + path.string() + "'";
}

std::set<std::string> FilesBelow(const fs::path& dir)
{
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        files.insert(fs::relative(e.path(), dir).string());
    return files;
}

TEST(OrvaneSetup, InstallsRunsAndUninstallsWithoutLeftovers)
{
    const fs::path installer = ORVANE_SETUP_PACKAGE;
    ASSERT_TRUE(fs::exists(installer)) << installer << " was not built";

    TempDir session;
    for (const char* dir : {"home", "tmp", "prefix", "share", "xdg"})
        fs::create_directories(session / dir);
    setenv("HOME", (session / "home").c_str(), 1);
    setenv("TMPDIR", (session / "tmp").c_str(), 1);
    setenv("XDG_DATA_HOME", (session / "home/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (session / "home/.config").c_str(), 1);
    setenv("XDG_DATA_DIRS", (session / "share").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (session / "xdg").c_str(), 1);
    const std::set<std::string> before = FilesBelow(session.path());

    fs::path prefix = session / "prefix/Orvane";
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
    fs::path launcher = session / "home/.local/share/applications/orvane.desktop";
    EXPECT_TRUE(fs::exists(launcher));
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

    RegRoot root = ::geteuid() == 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    CRegKey key;
    std::string uninstall;
    ASSERT_EQ(key.Open(root, std::string(kUninstallKey) + "\\Orvane"), ERROR_SUCCESS);
    ASSERT_EQ(key.QueryString("UninstallString", uninstall), ERROR_SUCCESS);
    key.Close();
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
    Output again = RunCommand(Quote(installer) + " /unattended /uninstall:" + Quote(prefix / "Uninstall/unfenn0.log"));
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.text.find("Invalid or currupt uninstall log file"), std::string::npos) << again.text;
}

} // namespace
} // namespace orv::setup::test
