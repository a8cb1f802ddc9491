// Replacing existing files: the four comparison modes, the questions, read-only files and
// files in use that wait for a restart.
#include "setup/ArchiveFormat.h"
#include "setup/FileTime.h"
#include "setup/MachineRegistry.h"
#include "setup/VersionRecord.h"
#include "tests/setup/InstallerFixture.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace orv::setup::test
{
namespace
{

namespace fs = std::filesystem;

// The archive time of every file statement in the first test, written as text; kRecordSeconds is
// the same instant in seconds since 1970 (2010-01-01 is 1262304000, plus 151 days of 86400 s gives
// 1275350400).
constexpr const char* kRecordTime = "2010-06-01T00:00:00Z";
constexpr time_t kRecordSeconds = 1275350400;

// Builds file content carrying a version record after three leading bytes, so the reader must find
// the record inside the file rather than at its start; major and minor share one word, so
// Versioned(1, 1) stores 1 << 16 | 1 = 65537, and type fills the field the mismatched case below
// varies.
std::string Versioned(uint32_t major, uint32_t minor, uint32_t type = 1)
{
    CVersionRecord r{
        {'O', 'R', 'V', 'V', 'E', 'R', 'S', 'N', 'R', 'E', 'C', '1'}, major << 16 | minor, 0, 0x3F, 0, 4, type, 0};
    return "ELF" + std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// Sets both the access and the last-write time of path to seconds, with whole seconds and no
// nanoseconds; the return value of utimensat is not checked.
void SetTime(const fs::path& path, time_t seconds)
{
    timespec t[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), t, 0);
}

// One row of the comparison table: the file already on disk, the file in the archive, the replies
// the prompt gives, and what must be on disk and asked afterwards.
struct Case
{
    const char* name;
    const char* options;  // of the file statement
    std::string existing; // content of the file already there
    time_t existingTime;  // its last-write time
    std::string incoming; // content in the archive (written at kRecordTime)
    // Replies handed to the scripted prompt in this order, one per question; empty when no
    // question is expected.
    std::vector<int> answers;
    // True when the archive's content must end up on disk, false when the existing content must
    // stay.
    bool replaced;
    std::string question; // the reason part of the question; empty: none asked
};

class Overwrite : public InstallerTest
{
};

TEST_F(Overwrite, ModesDecideAndAskAsTheRuleSays)
{
    // Existing files 100 s either side of the archive time; the "same time" rows use
    // kRecordSeconds itself.
    const time_t older = kRecordSeconds - 100, newer = kRecordSeconds + 100;
    // The rows show the rules: with ask, a question comes only when the file would be replaced, so
    // "never" and a newer existing file stay silent; a version comparison overrules the times, so
    // an older version is replaced even when newer on disk; records of different type keep the
    // file; a file without a record falls back to times.
    const Case cases[] = {
        {"always replaces", "overwrite=always", "old", newer, "new", {}, true, ""},
        {"always asks with ask",
         "overwrite=always ask",
         "old",
         newer,
         "new",
         {IDNO},
         false,
         "This file already exists."},
        {"never keeps", "overwrite=never ask", "old", older, "new", {}, false, ""},
        {"older time replaced", "overwrite=time", "old", older, "new", {}, true, ""},
        {"older time asks",
         "overwrite=time ask",
         "old",
         older,
         "new",
         {IDYES},
         true,
         "An older version of this file already exists."},
        {"newer time kept without a question", "overwrite=time ask", "old", newer, "new", {}, false, ""},
        {"same time replaced", "overwrite=time", "old", kRecordSeconds, "new", {}, true, ""},
        {"same time kept with keep-same", "overwrite=time keep-same", "old", kRecordSeconds, "new", {}, false, ""},
        {"same time asks",
         "overwrite=time ask",
         "old",
         kRecordSeconds,
         "new",
         {IDNO},
         false,
         "The same version of this file already exists."},
        {"older version replaced though newer in time",
         "overwrite=version",
         Versioned(1, 0),
         newer,
         Versioned(1, 1),
         {},
         true,
         ""},
        {"newer version kept though older in time",
         "overwrite=version ask",
         Versioned(2, 0),
         older,
         Versioned(1, 1),
         {},
         false,
         ""},
        {"same version kept with keep-same",
         "overwrite=version keep-same",
         Versioned(1, 1),
         older,
         Versioned(1, 1),
         {},
         false,
         ""},
        {"mismatched version kept", "overwrite=version", Versioned(1, 1, 2), older, Versioned(1, 1), {}, false, ""},
        {"no version record: time decides", "overwrite=version", "plain", older, Versioned(1, 1), {}, true, ""},
    };
    for (const Case& c : cases)
    {
        // Names the row in any failure, since every row runs in this one test.
        SCOPED_TRACE(c.name);
        (void)Src("f.bin", c.incoming);
        // Rebuilt for each row because the options sit in the file statement and so end up in the
        // archive.
        fs::path setup =
            Build(ProductScript(std::string("\n[component F]\nflags always\nfile f.bin <installdir> time=") +
                                kRecordTime + " " + c.options + "\n"));
        fs::path dir = Root() / "inst";
        fs::create_directories(dir);
        fs::path target = dir / "f.bin";
        (void)m_root.Write("inst/f.bin", c.existing);
        // Comes after the write, since writing the file sets its last-write time to now.
        SetTime(target, c.existingTime);

        CScriptedPrompt prompt;
        for (int a : c.answers)
            prompt.Answer(a);
        // The installer's questions go to prompt, which replies from the queued answers.
        ASSERT_TRUE(InstallInto(setup, dir.string()));
        EXPECT_EQ(ReadFile(target), c.replaced ? c.incoming : c.existing);
        if (c.question.empty())
            EXPECT_TRUE(prompt.Questions().empty());
        else
        {
            ASSERT_EQ(prompt.Questions().size(), 1u);
            // The question is the target path, a blank line, the reason from the row, the fixed
            // recommendation and the closing question, with Windows line ends.
            EXPECT_EQ(prompt.Questions()[0].text, target.string() + "\r\n\r\n" + c.question +
                                                      "  Setup recommends overwriting this file.\r\n\r\nDo want to "
                                                      "overwrite this file?");
            EXPECT_EQ(prompt.Questions()[0].style & MB_TYPEMASK, unsigned{MB_YESNO});
        }
        // A replaced file carries the archive time, not the time of installing.
        if (c.replaced)
        {
            struct stat st
            {
            };
            ASSERT_EQ(stat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_mtim.tv_sec, kRecordSeconds);
        }
        // The installer writes through temporary files named ".setup-..." in the target folder;
        // none may remain whatever the outcome.
        EXPECT_EQ(std::count_if(fs::directory_iterator(dir), {},
                                [](const auto& e) { return e.path().filename().string().starts_with(".setup-"); }),
                  0)
            << "temporary file left behind";
        // Leaves no folder for the next row, whose existing file must start fresh.
        fs::remove_all(dir);
    }
}

TEST_F(Overwrite, ReadOnlyFileIsReplacedOnlyWhenTheUserAgrees)
{
    (void)Src("f.bin", "new");
    fs::path setup = Build(ProductScript("\n[component F]\nflags always\nfile f.bin <installdir>\n"));
    // No first, then yes, with the same package; each pass rebuilds the read-only file.
    for (int answer : {IDNO, IDYES})
    {
        fs::path dir = Root() / "inst";
        fs::create_directories(dir);
        fs::path target = m_root.Write("inst/f.bin", "old");
        // Read-only for everyone, which is what makes setup ask its read-only question.
        chmod(target.c_str(), 0444);
        CScriptedPrompt prompt{answer};
        ASSERT_TRUE(InstallInto(setup, dir.string()));
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_EQ(prompt.Questions()[0].text,
                  target.string() + "\r\n\r\nThis file is read only.  Do you want setup to overwrite this file?");
        EXPECT_EQ(ReadFile(target), answer == IDYES ? "new" : "old");
        fs::remove_all(dir);
    }
}

// A file in use waits for the restart: the replacement and its registration are listed in
// the hive, an autostart entry finishes them, and the finished page offers to do it now.
TEST_F(Overwrite, FileInUseIsReplacedAfterTheRestart)
{
    (void)Src("libpart.so", "new library");
    fs::path setup = Build(ProductScript("\n[component F]\nflags always\nfile libpart.so <installdir>/lib register\n"));
    fs::path dir = Root() / "inst";
    fs::path target = m_root.Write("inst/lib/libpart.so", "running library");
    // The fake system reports this path as in use, so setup cannot replace it now.
    system.busy.insert(target.string());

    // Collects every status line so the messages about updating at reboot can be searched for
    // below.
    CInstaller installer(system, [this](const std::string& s) { status.push_back(s); });
    ASSERT_TRUE(installer.Start(setup));
    ASSERT_TRUE(installer.ChooseDestination(dir.string()));
    ASSERT_TRUE(installer.Install(false));
    EXPECT_EQ(ReadFile(target), "running library");
    EXPECT_TRUE(installer.RestartNeeded());
    EXPECT_NE(std::find(status.begin(), status.end(), "Setup is updating shared files..."), status.end());
    EXPECT_NE(std::find(status.begin(), status.end(), "Files to be updated at reboot:\r\n" + target.string() + "\r\n"),
              status.end());
    // The register option must wait until the new library is in place, so nothing may be
    // registered yet.
    EXPECT_TRUE(system.calls.empty()) << "registered before the file was replaced";
    // The autostart entry runs the uninstaller with /postreboot, which finishes the replacement
    // and registration at the next login.
    fs::path autostart = Home() + "/.config/autostart/PendingModuleRegistration.desktop";
    EXPECT_NE(ReadFile(autostart).find("Exec=\"" + (dir / "uninstall/unfenn0.exe").string() + "\" /postreboot"),
              std::string::npos);
    EXPECT_EQ(installer.FinishedText(true),
              "Setup has finished installing Widget.  Some files will be replaced when the computer restarts.");

    // Stands for the restart: the file is no longer in use when the pending work runs.
    system.busy.clear();
    CScriptedPrompt prompt{IDYES};
    // Asks to restart; with the yes queued above it carries out the pending replacement and
    // registration, which the checks below confirm.
    installer.Finish();
    EXPECT_EQ(prompt.Questions().at(0).text, "You need to restart the computer before using this product.  Would "
                                             "you like to restart your computer now?");
    EXPECT_EQ(ReadFile(target), "new library");
    EXPECT_EQ(system.calls, std::vector<std::string>{"register " + target.string()});
    EXPECT_FALSE(fs::exists(autostart));
    // Once done, the replacement list, the autostart entry and the pending registrations in the
    // user's hive are all gone.
    EXPECT_FALSE(ReplacementsPending(system));
    EXPECT_TRUE(ReadList(HKEY_CURRENT_USER, kPendingRegistrationsKey, "").empty());
}

TEST_F(Overwrite, FileErrorsAskAbortRetryIgnore)
{
    (void)Src("f.bin", "new");
    fs::path setup = Build(ProductScript("\n[component F]\nflags always\nfile f.bin <installdir>/sub\n"));
    fs::path dir = Root() / "inst";
    // A plain file named sub stands where setup must create a folder, so installing f.bin fails
    // each time.
    fs::create_directories(dir);
    (void)m_root.Write("inst/sub", "a file where the folder should be");
    {
        // Retry repeats the failing step and so asks a second time; ignore skips the file and lets
        // the install succeed.
        CScriptedPrompt prompt{IDRETRY, IDIGNORE};
        EXPECT_TRUE(InstallInto(setup, dir.string()));
        ASSERT_EQ(prompt.Questions().size(), 2u);
        EXPECT_EQ(prompt.Questions()[0].text, "The following error occured while trying to install the file " +
                                                  (dir / "sub/f.bin").string() + "\r\nUnable to create directory " +
                                                  (dir / "sub").string());
        EXPECT_EQ(prompt.Questions()[0].style & MB_TYPEMASK, unsigned{MB_ABORTRETRYIGNORE});
    }
    {
        // Abort ends the install, so InstallInto reports failure.
        CScriptedPrompt prompt{IDABORT};
        EXPECT_FALSE(InstallInto(setup, dir.string()));
    }
}

} // namespace
} // namespace orv::setup::test
