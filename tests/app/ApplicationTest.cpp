// The application object: settings through the hive, start-up with and
// without the line editor library, the open documents and the watcher.
#include "app/Application.h"

#include "documents/ProjectDoc.h"
#include "documents/TokenDoc.h"
#include "platform/Registry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv
{
namespace
{

// Returns the placeholder text only when the key cannot be opened, so a key that is absent never
// compares equal to an expected empty string.
std::string ReadString(RegRoot root, std::string_view key, std::string_view name)
{
    CRegKey k;
    std::string value = "<missing>";
    if (k.Open(root, key) == ERROR_SUCCESS)
        (void)k.QueryString(name, value);
    return value;
}

// Reads from the settings key under the current user unless another key is given; if the key
// cannot be opened, the initial value comes back unchanged.
DWORD ReadDword(std::string_view name, std::string_view key = kSettingsKey)
{
    CRegKey k;
    DWORD value = 0xDEAD;
    if (k.Open(HKEY_CURRENT_USER, key) == ERROR_SUCCESS)
        (void)k.QueryDword(name, value);
    return value;
}

// A program path in the build tree, so the line editor library is found beside it.
SAppStartup BuildTreeStartup()
{
    SAppStartup startup;
    // Climbs two folders up from the line editor library and down into app, so for a library at
    // B/x/lib.so the program path becomes B/app/orvane.
    startup.programPath = std::filesystem::path(VNKLED_PATH).parent_path().parent_path() / "app" / "orvane";
    return startup;
}

TEST(SettingsTest, EmptyRegistryGivesDefaultsAndExitWritesThemAll)
{
    // Read on a hive with no stored values must fill in every default shown below; ScanJobs()
    // reports 0 for the default.
    CSettings settings;
    settings.Read();
    EXPECT_EQ(settings.recursiveResults, 1);
    EXPECT_EQ(settings.rescanOnSave, 0);
    EXPECT_EQ(settings.defaultTabSize, 4);
    EXPECT_EQ(settings.codeExtractLinesBefore, 5);
    EXPECT_EQ(settings.showGettingStarted, 1);
    EXPECT_EQ(settings.ScanJobs(), 0u);
    EXPECT_TRUE(settings.comments.empty());

    settings.rescanOnSave = 1;
    settings.scanJobs = 3;
    settings.comments = {"reviewed"};
    settings.Write();
    // CodeExtractLinesAfter was never changed yet reads back as 5, so Write stores default values
    // as well as changed ones.
    EXPECT_EQ(ReadDword("RescanOnSave"), 1u);
    EXPECT_EQ(ReadDword("CodeExtractLinesAfter"), 5u);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kSettingsKey, "Comment0"), "reviewed");
    for (const char* name : {"Comment1", "Comment9", "StyleSheet0", "StyleSheet9"})
        EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kSettingsKey, name), "") << name;
    // Reports have the shipped look until a user chooses otherwise.
    EXPECT_FALSE(CSettings::DefaultStyleSheet().empty());
    // The selected style sheet is written as the default even though the style sheet list itself
    // stays empty.
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kSettingsKey, "SelectedStyleSheet"), CSettings::DefaultStyleSheet());

    // A fresh object sees the written values, so the round trip goes through the hive rather than
    // through shared state.
    CSettings again;
    again.Read();
    EXPECT_EQ(again.rescanOnSave, 1);
    EXPECT_EQ(again.ScanJobs(), 3u);
    EXPECT_EQ(again.comments, std::vector<std::string>{"reviewed"});
}

TEST(SettingsTest, NumberedListStopsAtTheFirstGap)
{
    // Slot 1 is left out, so Read stops after StyleSheet0 and never reaches c.css.
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kSettingsKey), ERROR_SUCCESS);
    key.SetString("StyleSheet0", "a.css");
    key.SetString("StyleSheet2", "c.css");
    key.SetString("DefaultTabSize", "not a number"); // wrong type: default kept
    key.SetDword("ScanJobs", 0xFFFFFFFFu);           // below one: one job per core
    key.Close();

    CSettings settings;
    settings.Read();
    EXPECT_EQ(settings.styleSheets, std::vector<std::string>{"a.css"});
    EXPECT_EQ(settings.defaultTabSize, 4);
    EXPECT_EQ(settings.ScanJobs(), 0u);
    // After Write, the slot past the gap no longer holds c.css; the list on disk matches the one
    // that was read.
    settings.Write();
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kSettingsKey, "StyleSheet0"), "a.css");
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kSettingsKey, "StyleSheet2"), "");
}

TEST(SettingsTest, ColumnLayoutsAreKeptAsStored)
{
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kFormatKey), ERROR_SUCCESS);
    // Arbitrary bytes: the settings treat a column layout as an opaque blob.
    const std::vector<uint8_t> layout{1, 2, 3, 4};
    key.SetBinary("TokenViewColumnLayout", layout);
    key.Close();
    CSettings settings;
    settings.Read();
    // The blob comes back byte for byte, keyed by the value's own name in the format key.
    EXPECT_EQ(settings.columnLayouts.at("TokenViewColumnLayout"), layout);
}

TEST(ServerSwitchTest, SwitchesAreFoundAtDashOrSlashInAnyCase)
{
    // A switch counts after "-" or "/", even inside a longer argument such as
    // /Embedding-RegServer, but only as a whole word: /RegServerX and plain file names give none.
    const struct
    {
        std::vector<std::string> arguments;
        ServerSwitch expected;
    } cases[] = {
        {{}, ServerSwitch::none},
        {{"/RegServer"}, ServerSwitch::regServer},
        {{"-regserver"}, ServerSwitch::regServer},
        {{"/UNREGSERVER"}, ServerSwitch::unregServer},
        {{"/Embedding-RegServer"}, ServerSwitch::regServer},
        {{"project.ovs"}, ServerSwitch::none},
        {{"/RegServerX"}, ServerSwitch::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindServerSwitch(c.arguments), c.expected) << (c.arguments.empty() ? "" : c.arguments[0]);
}

TEST(ApplicationTest, WithoutTheLineEditorTheProgramEndsAfterItsMessage)
{
    test::TempDir dir;
    // The scripted prompt answers OK and records each question, so the test can check the message
    // box that InitInstance shows.
    CScriptedPrompt prompt{IDOK};
    CApplication app;
    SAppStartup startup;
    startup.programPath = dir / "orvane";
    // The empty temporary folder holds no line editor library, so start-up fails.
    EXPECT_EQ(app.InitInstance(startup), StartOutcome::failed);
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(prompt.Questions()[0].text, "Failed to load line editor DLL - shutting down.");
    // Only the icon bits are compared; the button bits of the style are ignored.
    EXPECT_EQ(prompt.Questions()[0].style & MB_ICONMASK, unsigned(MB_ICONSTOP));
    EXPECT_FALSE(app.IsInitialised());
}

TEST(ApplicationTest, BindsTheControlsLibraryOrEndsAfterItsMessage)
{
    {
        // With the build tree path the controls library binds; ExitInstance runs before the object
        // leaves scope.
        CApplication app;
        SAppStartup startup = BuildTreeStartup();
        startup.bindControls = true;
        ASSERT_EQ(app.InitInstance(startup), StartOutcome::run);
        app.ExitInstance();
    }
    // The line editor beside the program, the controls library nowhere.
    test::TempDir dir;
    // Linking the line editor library beside the program lets that load succeed, so the failure
    // comes from the controls library.
    std::filesystem::create_symlink(VNKLED_PATH, dir / "libVnkLed.so");
    CScriptedPrompt prompt{IDOK};
    CApplication app;
    SAppStartup startup;
    startup.programPath = dir / "orvane";
    startup.bindControls = true;
    CRegKey classes;
    (void)classes.Open(HKEY_CLASSES_ROOT, "CLSID");
    (void)classes.DeleteSubKeyTree(FormatGuid(CLSID_ControlsLoader));
    EXPECT_EQ(app.InitInstance(startup), StartOutcome::failed);
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(prompt.Questions()[0].text, "Failed to load Vennick Software control library DLL - shutting down.");
    EXPECT_EQ(prompt.Questions()[0].style & MB_ICONMASK, unsigned(MB_ICONSTOP));
}

TEST(ApplicationTest, RegServerEndsWithoutBinding)
{
    test::TempDir dir;
    CApplication app;
    SAppStartup startup;
    startup.programPath = dir / "orvane";
    startup.arguments = {"/RegServer"};
    // From an empty folder a normal start fails, yet the registration switch ends with endedOk and
    // needs no scripted prompt.
    EXPECT_EQ(app.InitInstance(startup), StartOutcome::endedOk);
}

TEST(ApplicationTest, StartsWithTheBuildTreesLineEditorAndWritesSettingsAtExit)
{
    CApplication app;
    SAppStartup startup = BuildTreeStartup();
    // An absolute path begins with "/" as a switch does, but is a file.
    startup.arguments = {"/Embedding", "/home/user/project.ovs"};
    ASSERT_EQ(app.InitInstance(startup), StartOutcome::run);
    // The path after the switch is kept as the file to open.
    EXPECT_EQ(app.CommandLineFile(), "/home/user/project.ovs");
    // Start-up publishes the program's folder in the OrvanePath environment variable.
    EXPECT_EQ(std::string(std::getenv("OrvanePath")), startup.programPath.parent_path().string());
    EXPECT_FALSE(app.UserName().empty());
    EXPECT_TRUE(app.Watcher().IsRunning());

    // Registered in the hive, so the component runtime finds it by CLSID.
    CRegKey clsid;
    EXPECT_EQ(clsid.Open(HKEY_CLASSES_ROOT, "CLSID\\{90D5F26F-0FD1-11D2-AF4C-00A0C9395F20}"), ERROR_SUCCESS);

    ASSERT_TRUE(app.ColorScheme());
    int32_t index = -1;
    // The scheme's colour looked up by name has the same ID that the application reports for that
    // colour constant.
    EXPECT_EQ(app.ColorScheme()->FindColor("Tagged Code Blocks", &index), S_OK);
    int32_t id = 0;
    EXPECT_EQ(app.ColorScheme()->get_ID(index, &id), S_OK);
    EXPECT_EQ(id, app.ColorId(colorTaggedCodeBlocks));
    EXPECT_NE(app.ColorId(colorCriticalMatches), app.ColorId(colorTagLine));

    app.Settings().codeExtractLinesBefore = 2;
    app.SetTokenFilePath("/opt/tokens");
    // ExitInstance stops the watcher and writes the settings, the machine-wide token file path and
    // the colour formats.
    app.ExitInstance();
    EXPECT_FALSE(app.Watcher().IsRunning());
    EXPECT_EQ(ReadDword("CodeExtractLinesBefore"), 2u);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kMachineKey, "TokenFilePath"), "/opt/tokens");
    EXPECT_EQ(ReadDword("Tag Line Fore", kFormatKey), 0x008000u);
}

TEST(ApplicationTest, DocumentsAreListedInCreationOrder)
{
    // The application is created first; each document registers itself on construction and leaves
    // the list when destroyed.
    CApplication app;
    auto first = std::make_unique<CTokenDoc>();
    auto second = std::make_unique<CProjectDoc>();
    auto third = std::make_unique<CTokenDoc>();
    app.SetActiveDocument(second.get());
    EXPECT_EQ(app.Documents(), (std::vector<CDocument*>{first.get(), second.get(), third.get()}));

    second.reset();
    EXPECT_EQ(app.Documents(), (std::vector<CDocument*>{first.get(), third.get()}));
    // Destroying the active document also clears the active document.
    EXPECT_EQ(app.ActiveDocument(), nullptr);
}

TEST(ApplicationTest, ShutDownIsAllowedWithoutRunningScans)
{
    CApplication app;
    EXPECT_EQ(app.RunningScanCount(), 0);
    EXPECT_TRUE(app.CanShutDown());
}

TEST(ApplicationTest, ActivationPausesAndResumesTheWatcher)
{
    CApplication app;
    // Losing activation pauses the watcher; regaining it resumes it.
    app.OnActivateApp(false);
    EXPECT_TRUE(app.Watcher().IsPaused());
    app.OnActivateApp(true);
    EXPECT_FALSE(app.Watcher().IsPaused());
}

} // namespace
} // namespace orv
