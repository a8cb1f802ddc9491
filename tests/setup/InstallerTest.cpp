// Installing and removing a product headless: files, shortcuts, registry, log, questions.
#include "setup/ArchiveFormat.h"
#include "setup/FileTime.h"
#include "setup/MachineRegistry.h"
#include "setup/VersionRecord.h"
#include "tests/setup/InstallerFixture.h"

#include <sys/stat.h>

namespace orv::setup::test
{
namespace
{

namespace fs = std::filesystem;

// Returns "<absent>" when either the key or the value is missing, so one comparison covers both
// cases.
std::string RegString(RegRoot root, const std::string& key, const std::string& name)
{
    CRegKey k;
    std::string value;
    if (k.Open(root, key) != ERROR_SUCCESS || k.QueryString(name, value) != ERROR_SUCCESS)
        return "<absent>";
    return value;
}

bool KeyExists(RegRoot root, const std::string& key)
{
    CRegKey k;
    return k.Open(root, key) == ERROR_SUCCESS;
}

// No members are added; the fixture only gives this group of tests its own name.
class Install : public InstallerTest
{
};

TEST_F(Install, DefaultComponentsInstallAndTheUninstallerRemovesEverything)
{
    // opt exists, but opt/Widget does not, so the first question asks to create it.
    CScriptedPrompt prompt{IDYES}; // create the missing folder
    fs::path setup = Build(ProductScript());
    fs::path dir = Root() / "opt/Widget";
    fs::create_directory(Root() / "opt");
    ASSERT_TRUE(InstallInto(setup, dir.string()));

    EXPECT_EQ(prompt.Questions().at(0).text,
              "The folder " + dir.string() + " does not exist, do you want to create it?");
    EXPECT_EQ(ReadFile(dir / "bin/widget"), "#!/bin/sh\necho widget\n");
    struct stat st
    {
    };
    ASSERT_EQ(stat((dir / "bin/widget").c_str(), &st), 0);
    // The file record's mode=0755 must reach the copied file; the mask drops the file-type bits.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_EQ(ReadFile(dir / "doc/readme.txt"), "read me");
    EXPECT_FALSE(fs::exists(dir / "extra")); // not chosen by default

    fs::path entry = Home() + "/.local/share/applications/widget.desktop";
    // The shortcut becomes a desktop entry: Exec quotes the program path and appends args=--open.
    EXPECT_EQ(ReadFile(entry), "[Desktop Entry]\nType=Application\nName=Widget\nExec=\"" + dir.string() +
                                   "/bin/widget\" --open\nTerminal=false\n");
    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, "Software\\Acme\\Widget", "Path"), dir.string());
    // <registeredowner> expands to the fake system's user name.
    EXPECT_EQ(RegString(HKEY_CURRENT_USER, "Software\\Acme\\Widget", "User"), "tester");
    // Not root: the uninstall entry goes to the user's hive.
    const std::string uninstallKey = std::string(kUninstallKey) + "\\Widget";
    EXPECT_EQ(RegString(HKEY_CURRENT_USER, uninstallKey, "DisplayName"), "Widget");
    fs::path log = dir / "uninstall/unfenn0.log";
    // The program path is unquoted here because dir holds no space.
    EXPECT_EQ(RegString(HKEY_CURRENT_USER, uninstallKey, "UninstallString"),
              (dir / "uninstall/unfenn0.exe").string() + " /uninstall:\"" + log.string() + "\"");
    // The uninstall program is a byte copy of the setup program.
    EXPECT_EQ(ReadFile(dir / "uninstall/unfenn0.exe"), ReadFile(setup));

    const std::vector<std::string> steps = {
        "Setup is creating the uninstall files...", "Setup is creating program shortcuts...",
        "Setup is updating the system registry...", "Setup is registering components..."};
    // Each search starts where the previous step was found, so the steps must appear in this
    // order, with other lines allowed between them.
    auto at = status.begin();
    for (const auto& s : steps)
    {
        at = std::find(at, status.end(), s);
        EXPECT_NE(at, status.end()) << s;
    }

    // IDYES confirms the removal, and IDOK closes the success message.
    CScriptedPrompt removal{IDYES, IDOK};
    status.clear();
    // With stub false, the confirmation question is asked first. On failure, the last question
    // explains why.
    ASSERT_TRUE(Uninstall(log, false)) << removal.Questions().back().text;
    EXPECT_EQ(removal.Questions().at(0).text,
              "Are you sure you want to completely remove Widget and all of it's components.");
    EXPECT_EQ(removal.Questions().at(1).text, "Widget has been successfully removed from you computer.");
    // The exact sequence, each phase announced and then reported OK.
    EXPECT_EQ(status, (std::vector<std::string>{
                          "Removing Widget", "Unregistering Components...", "Unregistering Components... OK",
                          "Undoing Registry Changes...", "Undoing Registry Changes... OK", "Removing Files...",
                          "Removing Files... OK", "Removing Short Cuts...", "Removing Short Cuts... OK",
                          "Removing Folders...", "Removing Folders... OK"}));
    EXPECT_FALSE(fs::exists(Root() / "opt/Widget"));
    EXPECT_TRUE(fs::exists(Root() / "opt")); // existed before setup ran
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, "Software\\Acme\\Widget", "Path"), "<absent>");
    // The HKLM parent key was created by setup and left empty, so it is removed. The HKCU value
    // with uninstall=keep stays.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Acme"));                       // created by setup, now empty
    EXPECT_EQ(RegString(HKEY_CURRENT_USER, "Software\\Acme\\Widget", "User"), "tester"); // uninstall=keep
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, uninstallKey));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Microsoft")); // its parents, made by setup

    // A second run finds no log.
    CScriptedPrompt again{IDOK};
    // The first run deleted the log, so this run is refused at once.
    EXPECT_FALSE(Uninstall(log, false));
    EXPECT_EQ(again.Questions().at(0).text, "Invalid or currupt uninstall log file");
}

TEST_F(Install, ChosenComponentsBringWhatTheyNeedAndUnknownOnesAreRefused)
{
    fs::path setup = Build(ProductScript());
    CInstaller installer(system, [](const std::string&) {});
    ASSERT_TRUE(installer.Start(setup));
    auto ids = [&] {
        std::vector<std::string> list;
        for (const CComponent* c : installer.SelectedComponents())
            list.push_back(c->id);
        return list;
    };
    // MAIN is always selected and DOCS is selected by default.
    EXPECT_EQ(ids(), (std::vector<std::string>{"MAIN", "DOCS"}));
    // The lower-case name still selects EXTRA. The chosen list replaces the optional defaults, so
    // DOCS drops out, while TOOLS is pulled in because EXTRA needs it.
    installer.SelectComponents({"extra"});
    EXPECT_EQ(ids(), (std::vector<std::string>{"MAIN", "TOOLS", "EXTRA"}));
    try
    {
        installer.SelectComponents({"NOPE"});
        ADD_FAILURE() << "no error";
    }
    catch (const CException& e)
    {
        EXPECT_STREQ(e.what(), "There is no component named NOPE.");
    }
}

TEST_F(Install, TwoProductsInOneUninstallFolderGetCountersZeroAndOne)
{
    fs::path one = Build(ProductScript(), "one");
    // "appname Widget" is 14 characters long, so the replace swaps exactly that text and yields a
    // second product named Gadget.
    fs::path two = Build(
        std::string(ProductScript()).replace(ProductScript().find("appname Widget"), 14, "appname Gadget"), "two");
    std::string dir = (Root() / "shared dir").string();
    fs::create_directory(dir);
    ASSERT_TRUE(InstallInto(one, dir));
    ASSERT_TRUE(InstallInto(two, dir));
    EXPECT_TRUE(fs::exists(dir + "/uninstall/unfenn0.log"));
    EXPECT_TRUE(fs::exists(dir + "/uninstall/unfenn1.log"));
    EXPECT_TRUE(fs::exists(dir + "/uninstall/unfenn1.exe"));
    // The folder name holds a space, so here the program path is quoted, unlike the unquoted form
    // in the first test.
    EXPECT_EQ(RegString(HKEY_CURRENT_USER, std::string(kUninstallKey) + "\\Gadget", "UninstallString"),
              "\"" + dir + "/uninstall/unfenn1.exe\" /uninstall:\"" + dir + "/uninstall/unfenn1.log\"");
}

TEST_F(Install, StartRefusesWithoutAdministratorOrOnAnotherPlatformAndNamesTheSupportFolder)
{
    fs::path admin = Build("[setup]\nappname Secure\nadmin yes\nplatforms linux\n", "admin");
    {
        CScriptedPrompt prompt{IDOK};
        CInstaller installer(system, [](const std::string&) {});
        EXPECT_FALSE(installer.Start(admin));
        EXPECT_EQ(prompt.Questions().at(0).text,
                  "The application must be installed by an administrator.\r\nPlease contact your System Adminstrator");
    }
    // Neither listed platform matches, and the message lists each one on its own line.
    fs::path old = Build("[setup]\nappname Old\nplatforms i386 arm64\n", "old");
    {
        CScriptedPrompt prompt{IDOK};
        CInstaller installer(system, [](const std::string&) {});
        EXPECT_FALSE(installer.Start(old));
        EXPECT_EQ(prompt.Questions().at(0).text,
                  "Old is not supported on this platform.\r\nThis product can be installed on the following "
                  "platforms only:\r\n\r\nLinux on 32-bit PCs (i386)\r\nLinux on 64-bit ARM (arm64)\r\n");
    }
    system.admin = true;
    // ssetup0 is already taken, so the installer must pick the next free counter, ssetup1.
    fs::create_directory(Root() / "tmp/ssetup0");
    {
        CInstaller installer(system, [](const std::string&) {});
        ASSERT_TRUE(installer.Start(admin));
        EXPECT_EQ(installer.SupportFolder(), Root() / "tmp/ssetup1");
        EXPECT_TRUE(fs::is_directory(Root() / "tmp/ssetup1"));
        EXPECT_EQ(installer.Variables().Get("adminreqd"), "1");
    }
    // The support folder goes away when the installer is destroyed at the end of the block.
    EXPECT_FALSE(fs::exists(Root() / "tmp/ssetup1")); // removed with the installer
}

TEST_F(Install, CommandsRunByPhaseAndAFailingOneStopsTheInstallation)
{
    fs::path setup = Build(ProductScript(R"(
[component CMDS]
flags always
command 5 run /bin/five status="Phase five..."
command 0 run /bin/zero args="a \"b c\""
command 3 run /bin/three
command 1 run /bin/one args=<installdir>
)"));
    std::string dir = (Root() / "cmd").string();
    fs::create_directory(dir);
    ASSERT_TRUE(InstallInto(setup, dir));
    // Commands run in phase order 0, 1, 3, 5, not in script order. The fake system joins arguments
    // with spaces, so the quoted "b c" arrives as one argument but prints as "b c".
    EXPECT_EQ(system.calls, (std::vector<std::string>{"run /bin/zero a b c", "run /bin/one " + dir, "run /bin/three",
                                                      "run /bin/five"}));
    EXPECT_NE(std::find(status.begin(), status.end(), "Phase five..."), status.end());

    system.calls.clear();
    system.runResult = 3;
    CScriptedPrompt prompt{IDOK};
    CInstaller installer(system, [](const std::string&) {});
    // Phase 0 runs during Start, so a failing command already stops Start.
    EXPECT_FALSE(installer.Start(setup)); // phase 0 already fails
    EXPECT_EQ(prompt.Questions().at(0).text,
              "Failed to execute the following command:\r\n\r\nCommand: /bin/zero a \"b c\"\r\n\r\nReturned: "
              "0x00000003\r\n\r\nSetup may not have completed successfully.");
}

TEST_F(Install, FileOutsideTheChosenFoldersIsRefused)
{
    // A path climbing out of the installation, an absolute path elsewhere and a relative path.
    for (const char* folder : {"<installdir>/../escape", "/etc/widget", "relative/dir"})
    {
        SCOPED_TRACE(folder);
        // Packed past mksetup, which refuses these folders itself.
        fs::path setup = Build(ProductScript("\n[component BAD]\nflags always\nfile tool <installdir>\n"), "setup",
                               [&](CSetupScript& parsed) {
                                   ForEachComponent(parsed.config.components, [&](CComponent& c) {
                                       if (c.id == "BAD")
                                           c.files.at(0).folder = folder;
                                   });
                               });
        fs::path dir = Root() / "inst";
        fs::create_directories(dir);
        CScriptedPrompt prompt{IDOK};
        EXPECT_FALSE(InstallInto(setup, dir.string()));
        EXPECT_EQ(prompt.Questions().back().text, "Configuration data is corrupt.");
        EXPECT_FALSE(fs::exists(Root() / "escape"));
        EXPECT_FALSE(fs::exists("/etc/widget"));
        // Cleared for the next folder, so each case starts from an empty destination.
        fs::remove_all(dir);
    }
}

TEST_F(Install, SharedFilesAreCountedAndRemovedWithTheLastProduct)
{
    const std::string extra = "\n[component SHARED]\nflags always\nfile tool <commonfilesdir> shared=count\n";
    fs::path one = Build(ProductScript(extra), "one");
    std::string script = ProductScript(extra);
    fs::path two = Build(script.replace(script.find("appname Widget"), 14, "appname Gadget"), "two");
    fs::create_directories(Root() / "a");
    fs::create_directories(Root() / "b");
    ASSERT_TRUE(InstallInto(one, (Root() / "a").string()));
    ASSERT_TRUE(InstallInto(two, (Root() / "b").string()));
    // For a non-administrator, <commonfilesdir> resolves below the home folder.
    std::string shared = Home() + "/.local/opt/common/tool";
    DWORD count = 0;
    CRegKey dlls;
    ASSERT_EQ(dlls.Open(HKEY_CURRENT_USER, kSharedDllsKey), ERROR_SUCCESS);
    ASSERT_EQ(dlls.QueryDword(shared, count), ERROR_SUCCESS);
    // Each of the two products counted one use of the shared file.
    EXPECT_EQ(count, 2u);

    // One answer is scripted for each of the two removals.
    CScriptedPrompt prompt{IDOK, IDOK};
    ASSERT_TRUE(Uninstall(Root() / "a/uninstall/unfenn0.log"));
    // After the first removal the count drops to 1, so the file stays.
    EXPECT_TRUE(fs::exists(shared));
    ASSERT_TRUE(Uninstall(Root() / "b/uninstall/unfenn0.log"));
    EXPECT_FALSE(fs::exists(shared));
    // The last removal deletes both the file and its count value.
    EXPECT_NE(dlls.QueryDword(shared, count), ERROR_SUCCESS);
}

} // namespace
} // namespace orv::setup::test
