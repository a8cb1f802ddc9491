// Setup under hostile input: uninstall logs edited to point elsewhere, destinations holding
// symbolic links that lead out, and installations that fail or are cancelled half-way.
// Everything happens in a temporary folder; decoys outside the installation must stay.
#include "setup/ConfinedFolder.h"
#include "setup/MachineRegistry.h"
#include "setup/Messages.h"
#include "tests/setup/InstallerFixture.h"

#include <sys/stat.h>

namespace orv::setup::test
{
namespace
{

namespace fs = std::filesystem;

// Opening the key succeeds only when it is present, so a failed open counts as absent whatever the
// error code.
bool KeyExists(RegRoot root, const std::string& key)
{
    CRegKey k;
    return k.Open(root, key) == ERROR_SUCCESS;
}

// The uninstall entry is keyed by the product's appname, which is Widget in ProductScript.
const std::string kWidgetKey = std::string(kUninstallKey) + "\\Widget";

// Every test here works under the fixture's temporary root: the product goes into inst/, and the
// decoys sit beside it in decoy/, outside the installation.
class Hostile : public InstallerTest
{
protected:
    fs::path Dir() const { return Root() / "inst"; }
    // Counter 0 is the log of the first product installed into Dir, which is the only one in these
    // tests.
    fs::path Log() const { return Dir() / "uninstall/unfenn0.log"; }
    // Decoy("") is the decoy folder itself, used as a link target and as a forged installation
    // folder.
    fs::path Decoy(const std::string& name) const { return Root() / "decoy" / name; }

    // Each decoy matches a kind of thing the uninstaller removes: a plain file, a shortcut entry,
    // the uninstall program and an empty folder. Every file holds "keep", so any deletion or
    // rewrite shows up in ExpectDecoysUntouched.
    void InstallWidget()
    {
        fs::create_directories(Dir());
        // An ASSERT inside a void helper returns only from the helper, so a failed install still
        // lets the calling test go on.
        ASSERT_TRUE(InstallInto(Build(ProductScript()), Dir().string()));
        (void)m_root.Write("decoy/file.txt", "keep");
        (void)m_root.Write("decoy/entry.desktop", "keep");
        (void)m_root.Write("decoy/unfenn0.exe", "keep");
        fs::create_directories(Decoy("empty"));
    }

    // Rewrites the log with edited variables and extra records after the real ones.
    void ForgeLog(const std::vector<std::pair<std::string, std::string>>& variables,
                  const std::vector<CLogRecord>& extra)
    {
        // The real log is read first, so the real records come first in the forged file, followed
        // by extra, all under the edited variables. The old file is deleted before the writer
        // recreates it at the same path.
        CUninstallLog log = ReadUninstallLog(Log());
        for (const auto& [name, value] : variables)
            log.variables.Set(name, value);
        fs::remove(Log());
        CUninstallLogWriter writer(Log(), log.variables);
        for (const CLogRecord& r : log.records)
            writer.Append(r);
        for (const CLogRecord& r : extra)
            writer.Append(r);
    }

    void ExpectDecoysUntouched() const
    {
        for (const char* name : {"file.txt", "entry.desktop", "unfenn0.exe"})
            EXPECT_EQ(ReadFile(Decoy(name)), "keep") << name;
        EXPECT_TRUE(fs::is_directory(Decoy("empty")));
    }
};

// A symbolic link to the decoys is planted inside the installation after it is written.
TEST_F(Hostile, LogRecordsOutsideTheInstallationAreRefusedAndTheRestIsRemoved)
{
    InstallWidget();
    // A link inside the installation that leads to the decoys.
    fs::create_directory_symlink(Decoy(""), Dir() / "bin/escape");
    // Six ways to point outside: an absolute path, a path climbing out with "..", a path through
    // the planted link, a relative path, a shortcut and a folder record.
    const std::vector<std::pair<ELogKind, fs::path>> forged = {
        {logFile, Decoy("file.txt")}, {logFile, Dir() / "../decoy/file.txt"}, {logFile, Dir() / "bin/escape/file.txt"},
        {logFile, "decoy/file.txt"},  {logShortcut, Decoy("entry.desktop")},  {logFolder, Decoy("empty")},
    };
    std::vector<CLogRecord> records;
    for (const auto& [kind, path] : forged)
        records.push_back({kind, path.string(), "", 0, 0});
    // The log's uninstall program is also redirected to the decoy copy.
    ForgeLog({{"uninstallexe", Decoy("unfenn0.exe").string()}}, records);

    CScriptedPrompt prompt{IDOK};
    // Uninstall runs with its default stub argument, and the result is false because some records
    // were refused. The summary is read as the last question asked.
    EXPECT_FALSE(Uninstall(Log()));
    ExpectDecoysUntouched();
    const std::string& summary = prompt.Questions().back().text;
    // rfind with position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(summary.rfind("Widget could not be removed completely from your computer:\r\n", 0), 0u) << summary;
    for (const auto& [kind, path] : forged)
        EXPECT_NE(summary.find(path.string()), std::string::npos) << path;
    EXPECT_NE(
        summary.find("Not removed: " + Decoy("file.txt").string() + " lies outside the folders setup installs into."),
        std::string::npos);
    // What the installation really holds is gone all the same.
    EXPECT_FALSE(fs::exists(Dir() / "bin/widget"));
    // The real records are still carried out: the program, the log and the uninstall entry are
    // removed despite the refusals.
    EXPECT_FALSE(fs::exists(Log()));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kWidgetKey));
}

// Each case leaves the records valid but makes the log untrustworthy as a whole, either by naming
// a broad folder as the installation or by letting others write to it. Each case expects a single
// refusal and no removal at all.
TEST_F(Hostile, LogThatCouldHaveBeenForgedRemovesNothing)
{
    struct Case
    {
        std::string installDir; // "" keeps the real one
        // These permission bits are applied to the log after forging. 0666 lets any user write to
        // it.
        unsigned mode;
        std::string message;
    };
    InstallWidget();
    const std::string names = "The uninstall log " + Log().string() + " names ";
    const Case cases[] = {
        {"/", 0644, names + "/ as the installation folder; nothing was removed."},
        {Home(), 0644, names + Home() + " as the installation folder; nothing was removed."},
        {Decoy(""), 0644, names + Decoy("").string() + " as the installation folder; nothing was removed."},
        {"", 0666, "The uninstall log " + Log().string() + " can be changed by other users; nothing was removed."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The added decoy record shows that nothing at all is removed, not even records that would
        // otherwise pass.
        ForgeLog(c.installDir.empty() ? std::vector<std::pair<std::string, std::string>>{}
                                      : std::vector<std::pair<std::string, std::string>>{{"installdir", c.installDir}},
                 {{logFile, Decoy("file.txt").string(), "", 0, 0}});
        fs::permissions(Log(), fs::perms(c.mode));
        CScriptedPrompt prompt{IDOK};
        EXPECT_FALSE(Uninstall(Log()));
        // The refusal is the only question asked, so no confirmation or summary comes before or
        // after it.
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_EQ(prompt.Questions()[0].text, c.message);
        ExpectDecoysUntouched();
        EXPECT_TRUE(fs::exists(Dir() / "bin/widget"));
        EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kWidgetKey));
        // Restores the real folder and mode so that the next case starts from a log that passes.
        // Decoy records from earlier cases stay in it, and each case adds one more.
        ForgeLog({{"installdir", Dir().string()}}, {});
        fs::permissions(Log(), fs::perms(0644));
    }
}

// bin is a link leading out before installing starts, so the destination check must catch it
// before any file is copied.
TEST_F(Hostile, DestinationWithALinkLeadingOutIsRefusedBeforeAnythingIsWritten)
{
    fs::create_directories(Dir());
    fs::create_directories(Root() / "outside");
    fs::create_directory_symlink(Root() / "outside", Dir() / "bin");
    CScriptedPrompt prompt{IDOK};
    EXPECT_FALSE(InstallInto(Build(ProductScript()), Dir().string()));
    EXPECT_EQ(prompt.Questions().at(0).text, "Setup does not write through " + (Dir() / "bin").string() +
                                                 ": it is a symbolic link or not a folder, and may lead outside " +
                                                 Dir().string() + ".");
    // Nothing was written: the link target stays empty, and neither the uninstall folder nor the
    // uninstall entry exists.
    EXPECT_TRUE(fs::is_empty(Root() / "outside"));
    EXPECT_FALSE(fs::exists(Dir() / "uninstall"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kWidgetKey));
}

// The guard behind that check: each name below the root is opened without following links,
// so a link planted after the check still leads nowhere.
TEST_F(Hostile, ConfinedFolderNeverFollowsALinkBelowItsRoot)
{
    fs::create_directories(Root() / "r/real");
    fs::create_directories(Root() / "outside");
    fs::create_directory_symlink(Root() / "outside", Root() / "r/link");
    fs::create_directory_symlink(Root() / "r", Root() / "root-link");
    using Folder = CConfinedFolder;
    // Opening an existing name that is a link fails.
    EXPECT_THROW((void)Folder::Open(Root() / "r", Root() / "r/link", Folder::openExisting), CSetupError);
    // Creating a folder below a link fails.
    EXPECT_THROW((void)Folder::Open(Root() / "r", Root() / "r/link/new", Folder::openCreate), CSetupError);
    // A ".." that climbs out of the root fails, even though it names a real folder.
    EXPECT_THROW((void)Folder::Open(Root() / "r", Root() / "r/../outside", Folder::openCreate), CSetupError);
    EXPECT_TRUE(fs::is_empty(Root() / "outside"));

    // The root itself may be a link (the user chose it); below it folders are made as needed.
    std::vector<fs::path> created;
    // The folder "real" already exists, so only a and b are created. They are reported under the
    // root as given, through the link.
    CConfinedFolder made =
        Folder::Open(Root() / "root-link", Root() / "root-link/real/a/b", Folder::openCreate, &created);
    EXPECT_EQ(created, (std::vector<fs::path>{Root() / "root-link/real/a", Root() / "root-link/real/a/b"}));
    made.WriteReplacing("file", "text", 0640);
    EXPECT_EQ(ReadFile(Root() / "r/real/a/b/file"), "text");
    // The planted link points at a file that does not exist yet, so writing through it would
    // create outside/target.
    fs::create_symlink(Root() / "outside/target", Root() / "r/real/a/b/planted");
    made.WriteReplacing("planted", "text", 0640); // replaces the link, never writes through it
    EXPECT_FALSE(fs::exists(Root() / "outside/target"));
    EXPECT_FALSE(fs::is_symlink(Root() / "r/real/a/b/planted"));
}

TEST_F(Hostile, FailedOrCancelledInstallationLeavesNothingBehind)
{
    // The LATE component always runs /bin/late in phase 3. It fails only when runResult is
    // nonzero.
    const std::string failing = "\n[component LATE]\nflags always\ncommand 3 run /bin/late\n";
    struct Case
    {
        const char* what;
        // The cancel check turns true once lines exceeds this count; for example, 1 cancels from
        // the second status line on.
        int cancelAfter; // status lines before Cancel; -1: none
        int runResult;
    };
    for (const Case& c : {Case{"a command after the files fails", -1, 3}, Case{"cancel while copying", 1, 0},
                          Case{"cancel before the registry", 3, 0}})
    {
        SCOPED_TRACE(c.what);
        system.runResult = c.runResult;
        fs::path setup = Build(ProductScript(failing));
        // Dir is not created beforehand, so IDYES lets setup create it. That is why it must
        // disappear again.
        CScriptedPrompt prompt{IDYES, IDOK}; // create the folder; the error
        int lines = 0;
        CInstaller installer(system, [&](const std::string& s) {
            status.push_back(s);
            ++lines;
        });
        installer.SetCancelCheck([&] { return c.cancelAfter >= 0 && lines > c.cancelAfter; });
        ASSERT_TRUE(installer.Start(setup));
        ASSERT_TRUE(installer.ChooseDestination(Dir().string()));
        EXPECT_FALSE(installer.Install(false));
        EXPECT_FALSE(fs::exists(Dir())) << "created by setup, so removed with the rest";
        EXPECT_FALSE(fs::exists(Home() + "/.local/share/applications/widget.desktop"));
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kWidgetKey));
        // Parent keys of the uninstall entry, made by setup, must also be gone.
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Microsoft"));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Acme"));
        EXPECT_NE(std::find(status.begin(), status.end(), "Setup is removing what it installed so far..."),
                  status.end());
        // status belongs to the fixture and outlives each iteration, so the search for the removal
        // line must not see earlier cases.
        status.clear();
    }
}

TEST_F(Hostile, FailedReinstallKeepsTheEarlierUninstallEntry)
{
    fs::create_directories(Dir());
    ASSERT_TRUE(InstallInto(Build(ProductScript()), Dir().string()));
    CRegKey key;
    std::string before;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kWidgetKey), ERROR_SUCCESS);
    ASSERT_EQ(key.QueryString("UninstallString", before), ERROR_SUCCESS);
    key.Close();

    // A nonzero result makes the LATE command fail after the files of the second run are copied.
    system.runResult = 3;
    CScriptedPrompt prompt{IDOK};
    EXPECT_FALSE(InstallInto(Build(ProductScript("\n[component LATE]\nflags always\ncommand 3 run /bin/late\n")),
                             Dir().string()));
    std::string after;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kWidgetKey), ERROR_SUCCESS);
    ASSERT_EQ(key.QueryString("UninstallString", after), ERROR_SUCCESS);
    // The earlier entry and its log survive, and no second counter is left behind in the uninstall
    // folder.
    EXPECT_EQ(after, before);
    EXPECT_TRUE(fs::exists(Log()));
    EXPECT_FALSE(fs::exists(Dir() / "uninstall/unfenn1.log"));
    EXPECT_FALSE(fs::exists(Dir() / "uninstall/unfenn1.exe"));
}

} // namespace
} // namespace orv::setup::test
