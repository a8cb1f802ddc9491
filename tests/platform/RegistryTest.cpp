// The registry hive: values, key order, hive files on disk, imports, bad files
// and saving from several processes.
#include "platform/Registry.h"
#include "platform/Hive.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace orv
{
namespace
{

// Reads the hive folder from the environment on every call, so tests that change
// ORVANE_REGISTRY_DIR see the new location.
std::filesystem::path RegistryDir()
{
    return std::getenv("ORVANE_REGISTRY_DIR");
}

// Gives the raw text of one root's hive file, so tests can compare the exact on-disk format.
std::string HiveText(RegRoot root)
{
    return test::ReadFile(HiveFilePath(root));
}

TEST(Registry, ValuesOfEachTypeReadBackAndMismatchedTypesAreRefused)
{
    CRegKey key;
    // Key and value names compare without case: the key is reopened as
    // "SOFTWARE\\orvane\\settings" and its values are read as "name" and "SIZE". 0x8000000A has
    // its top bit set, so the DWORD must come back unsigned and unchanged.
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, "Software\\Orvane\\Settings"), ERROR_SUCCESS);
    // The trailing zero byte checks that binary data keeps a final NUL.
    const uint8_t bytes[] = {0x01, 0xAB, 0x00};
    ASSERT_EQ(key.SetString("Name", "C:\\dir \"quoted\""), ERROR_SUCCESS);
    ASSERT_EQ(key.SetDword("Size", 0x8000000A), ERROR_SUCCESS);
    ASSERT_EQ(key.SetBinary("Blob", bytes), ERROR_SUCCESS);
    ASSERT_EQ(key.SetString("", "default"), ERROR_SUCCESS);

    CRegKey reopened;
    ASSERT_EQ(reopened.Open(HKEY_CURRENT_USER, "SOFTWARE\\orvane\\settings"), ERROR_SUCCESS);
    std::string text;
    DWORD number = 0;
    std::vector<uint8_t> blob;
    EXPECT_EQ(reopened.QueryString("name", text), ERROR_SUCCESS);
    EXPECT_EQ(text, "C:\\dir \"quoted\"");
    EXPECT_EQ(reopened.QueryDword("SIZE", number), ERROR_SUCCESS);
    EXPECT_EQ(number, 0x8000000Au);
    EXPECT_EQ(reopened.QueryBinary("Blob", blob), ERROR_SUCCESS);
    EXPECT_EQ(blob, std::vector<uint8_t>(std::begin(bytes), std::end(bytes)));
    // The empty name written above and "@" both address the key's default value.
    EXPECT_EQ(reopened.QueryString("@", text), ERROR_SUCCESS);
    EXPECT_EQ(text, "default");

    // Reading a value through the getter of another type gives ERROR_UNSUPPORTED_TYPE rather than
    // a conversion; a missing value or a missing key gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(reopened.QueryDword("Name", number), ERROR_UNSUPPORTED_TYPE);
    EXPECT_EQ(reopened.QueryString("Size", text), ERROR_UNSUPPORTED_TYPE);
    EXPECT_EQ(reopened.QueryString("Missing", text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reopened.Open(HKEY_CURRENT_USER, "Software\\Missing"), ERROR_FILE_NOT_FOUND);
    // A failed Open leaves the key closed, even though it was open before the call.
    EXPECT_FALSE(reopened.IsOpen());
}

TEST(Registry, QueryStringIntoBufferReportsTheSizeItNeeds)
{
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, "Software\\Orvane"), ERROR_SUCCESS);
    ASSERT_EQ(key.SetString("Path", "abcdef"), ERROR_SUCCESS);
    // "abcdef" needs 6 characters plus the NUL, which is 7 bytes. With a stated capacity of 4 the
    // call reports ERROR_MORE_DATA and sets size to 7.
    char buffer[8] = "zzzzzzz";
    DWORD size = 4;
    EXPECT_EQ(key.QueryString("Path", buffer, size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(std::string(buffer), "zzzzzzz"); // nothing written past the stated capacity
    // The full 8-byte buffer holds all 7 bytes, so the second call copies the string and its NUL.
    size = sizeof buffer;
    EXPECT_EQ(key.QueryString("Path", buffer, size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer), "abcdef");
}

TEST(Registry, SubkeysEnumerateAlphabeticallyWithoutCaseAndValuesInCreationOrder)
{
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, "Software\\Orvane\\FileTypes"), ERROR_SUCCESS);
    for (const char* name : {"pascal", "C++", "Basic", "_under", "Zeta", "assembler"})
    {
        CRegKey child;
        ASSERT_EQ(child.Create(key, name), ERROR_SUCCESS);
    }
    for (const char* name : {"Zed", "alpha", "Mid"})
        ASSERT_EQ(key.SetDword(name, 1), ERROR_SUCCESS);
    ASSERT_EQ(key.SetDword("ALPHA", 2), ERROR_SUCCESS); // replaces in place

    // Names compare upper-cased, so '_' (0x5F) sorts after every letter.
    EXPECT_EQ(key.SubKeyNames(), (std::vector<std::string>{"assembler", "Basic", "C++", "pascal", "Zeta", "_under"}));
    // "ALPHA" matched "alpha" without case, so there are still three values, and "alpha" keeps its
    // original spelling and its second place.
    EXPECT_EQ(key.ValueNames(), (std::vector<std::string>{"Zed", "alpha", "Mid"}));
    std::string name;
    DWORD type = 0;
    // EnumKey and EnumValue index the same orders that SubKeyNames and ValueNames give. With six
    // subkeys, index 6 is one past the end, and with three values index 3 is; both give
    // ERROR_NO_MORE_ITEMS.
    EXPECT_EQ(key.EnumKey(1, name), ERROR_SUCCESS);
    EXPECT_EQ(name, "Basic");
    EXPECT_EQ(key.EnumKey(6, name), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(key.EnumValue(2, name, &type), ERROR_SUCCESS);
    EXPECT_EQ(name, "Mid");
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(key.EnumValue(3, name), ERROR_NO_MORE_ITEMS);
}

TEST(Registry, DeletingTreesAndValues)
{
    CRegKey root, deep;
    ASSERT_EQ(root.Create(HKEY_CURRENT_USER, "Software\\Orvane"), ERROR_SUCCESS);
    // A multi-part path creates every missing level, Format, Deep and Deeper, in one call.
    ASSERT_EQ(deep.Create(root, "Format\\Deep\\Deeper"), ERROR_SUCCESS);
    ASSERT_EQ(root.SetString("Keep", "1"), ERROR_SUCCESS);
    // The lower-case name matches "Format" and the whole subtree is removed, so the second call
    // finds nothing.
    EXPECT_EQ(root.DeleteSubKeyTree("format"), ERROR_SUCCESS);
    EXPECT_EQ(root.DeleteSubKeyTree("format"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(deep.SetString("x", "y"), ERROR_KEY_DELETED); // never resurrects a deleted key
    // Value deletion also ignores case: "KEEP" removes "Keep".
    EXPECT_EQ(root.DeleteValue("KEEP"), ERROR_SUCCESS);
    EXPECT_EQ(root.DeleteValue("Keep"), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(root.SubKeyNames().empty());
}

TEST(Registry, ClassesRootIsTheMachineSoftwareClassesKey)
{
    CRegKey classes, machine;
    // The classes root opens even while nothing is stored under it, and it lists no subkeys.
    EXPECT_EQ(classes.Open(HKEY_CLASSES_ROOT, ""), ERROR_SUCCESS);
    std::string name;
    EXPECT_EQ(classes.EnumKey(0, name), ERROR_NO_MORE_ITEMS);
    ASSERT_EQ(classes.Create(HKEY_CLASSES_ROOT, ".otk"), ERROR_SUCCESS);
    ASSERT_EQ(classes.SetString("", "Orvane.TokenSet"), ERROR_SUCCESS);
    // A key written under HKEY_CLASSES_ROOT is found under HKEY_LOCAL_MACHINE\Software\Classes, in
    // any case, and both roots share the machine hive file.
    ASSERT_EQ(machine.Open(HKEY_LOCAL_MACHINE, "software\\classes\\.OTK"), ERROR_SUCCESS);
    std::string value;
    EXPECT_EQ(machine.QueryString("", value), ERROR_SUCCESS);
    EXPECT_EQ(value, "Orvane.TokenSet");
    EXPECT_EQ(HiveFilePath(HKEY_CLASSES_ROOT), RegistryDir() / "HKEY_LOCAL_MACHINE.reg");
}

TEST(Registry, HiveFileIsPlainRegedit4Text)
{
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, "Software\\Orvane\\Settings"), ERROR_SUCCESS);
    ASSERT_EQ(key.SetString("Path", "C:\\a \"b\""), ERROR_SUCCESS);
    ASSERT_EQ(key.SetDword("Count", 10), ERROR_SUCCESS);
    const uint8_t bytes[] = {1, 2};
    ASSERT_EQ(key.SetBinary("Bin", bytes), ERROR_SUCCESS);
    ASSERT_EQ(key.SetString("Lines", "one\ntwo"), ERROR_SUCCESS);
    // Each ancestor key gets its own section even without values, and sections are separated by
    // blank lines. Quotes and backslashes in strings are escaped, and a DWORD is written as eight
    // lowercase hex digits (10 gives 0000000a). The string holding a newline is written as hex(1),
    // the REG_SZ type, byte by byte.
    EXPECT_EQ(HiveText(HKEY_CURRENT_USER), "REGEDIT4\n"
                                           "\n[HKEY_CURRENT_USER\\Software]\n"
                                           "\n[HKEY_CURRENT_USER\\Software\\Orvane]\n"
                                           "\n[HKEY_CURRENT_USER\\Software\\Orvane\\Settings]\n"
                                           "\"Path\"=\"C:\\\\a \\\"b\\\"\"\n"
                                           "\"Count\"=dword:0000000a\n"
                                           "\"Bin\"=hex:01,02\n"
                                           "\"Lines\"=hex(1):6f,6e,65,0a,74,77,6f\n"
                                           "\n");
    std::string lines;
    // Although it is stored as hex(1), the value still reads back as a string.
    EXPECT_EQ(key.QueryString("Lines", lines), ERROR_SUCCESS);
    EXPECT_EQ(lines, "one\ntwo");
}

TEST(Registry, HandEditedHiveIsReadWithItsLayoutFreedoms)
{
    // The file is written by hand before any key call, so its folder has to exist first.
    std::filesystem::create_directories(RegistryDir());
    // Covers a UTF-8 byte order mark, CRLF line ends, a comment line, indentation, spaces around
    // '=', a hex list continued by a trailing backslash, a DWORD shorter than eight digits ("A" is
    // 10) and '@' for the default value.
    const std::string text = "\xEF\xBB\xBFREGEDIT4\r\n"
                             "; a comment\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Orvane]\r\n"
                             "  \"Wide\" = hex:01,02,\\\r\n"
                             "    03,ff\r\n"
                             "\"Short\"=dword:A\r\n"
                             "@=\"x\"\r\n";
    std::ofstream(HiveFilePath(HKEY_CURRENT_USER), std::ios::binary) << text;
    CRegKey key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "Software\\Orvane"), ERROR_SUCCESS);
    std::vector<uint8_t> wide;
    DWORD shortValue = 0;
    EXPECT_EQ(key.QueryBinary("Wide", wide), ERROR_SUCCESS);
    EXPECT_EQ(wide, (std::vector<uint8_t>{1, 2, 3, 0xff}));
    EXPECT_EQ(key.QueryDword("Short", shortValue), ERROR_SUCCESS);
    EXPECT_EQ(shortValue, 10u);
}

TEST(Registry, ABadHiveFileIsReportedAndNeverOverwritten)
{
    // Each case is a broken hive paired with the text expected after the file path in the error,
    // as ":line: reason", with lines counted from 1. The dword case has nine hex digits, one more
    // than a DWORD holds.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"[HKEY_CURRENT_USER\\X]\n", ":1: not a registry file"},
        {"REGEDIT4\n\"v\"=\"1\"\n", ":2: value outside a key"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X\n", ":2: key line without a closing ']'"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"v\"=\"open\n", ":3: string without a closing quote"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"v\"=dword:123456789\n", ":3: dword value needs"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"v\"=hex:1,zz\n", ":3: malformed hex byte 'zz'"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"v\"=hex(:01\n", ":3: malformed hex(type)"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"v\"=word:1\n", ":3: unrecognised value data"},
        {"REGEDIT4\n[HKEY_NOWHERE\\X]\n", ":2: unknown root key 'HKEY_NOWHERE'"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\n", ":2: key of HKEY_LOCAL_MACHINE in the HKEY_CURRENT_USER hive"},
        {"REGEDIT4\ngarbage\n", ":2: unrecognised line"},
    };
    const auto path = HiveFilePath(HKEY_CURRENT_USER);
    std::filesystem::create_directories(path.parent_path());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        CRegKey key;
        // Open and Create both give ERROR_BADDB while the file is broken. Create must not replace
        // the file with a fresh hive, so the text read back is exactly what was written.
        EXPECT_EQ(key.Open(HKEY_CURRENT_USER, "X"), ERROR_BADDB);
        // RegLastErrorText carries the detailed message, and it is checked as the path followed
        // directly by the case's error text.
        EXPECT_NE(RegLastErrorText().find(path.string() + c.error), std::string::npos) << RegLastErrorText();
        EXPECT_EQ(key.Create(HKEY_CURRENT_USER, "Y"), ERROR_BADDB);
        EXPECT_EQ(test::ReadFile(path), c.text);
    }
}

TEST(Registry, MissingOrEmptyHiveIsEmpty)
{
    CRegKey key;
    // No HKEY_LOCAL_MACHINE hive has been written here, so its file is missing, yet opening the
    // root succeeds with nothing under it. The empty HKEY_CURRENT_USER file is treated the same
    // way.
    EXPECT_EQ(key.Open(HKEY_LOCAL_MACHINE, ""), ERROR_SUCCESS);
    EXPECT_TRUE(key.SubKeyNames().empty());
    std::filesystem::create_directories(RegistryDir());
    std::ofstream(HiveFilePath(HKEY_CURRENT_USER)) << "";
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, ""), ERROR_SUCCESS);
    EXPECT_TRUE(key.SubKeyNames().empty());
}

TEST(Registry, LocationFollowsTheEnvironmentEveryTime)
{
    test::TempDir other;
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, "First"), ERROR_SUCCESS);
    const std::string first = RegistryDir();
    // After the variable changes, the same CRegKey looks in the new folder: the key created before
    // is not found there, and a new Create writes the hive file into it.
    setenv("ORVANE_REGISTRY_DIR", other.path().c_str(), 1);
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, "First"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, "Second"), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(other / "HKEY_CURRENT_USER.reg"));

    // Without ORVANE_REGISTRY_DIR, the user hive goes under XDG_CONFIG_HOME/orvane, while the
    // machine hive stays in /etc/orvane.
    unsetenv("ORVANE_REGISTRY_DIR");
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(HiveFilePath(HKEY_CURRENT_USER), "/cfg/orvane/HKEY_CURRENT_USER.reg");
    EXPECT_EQ(HiveFilePath(HKEY_LOCAL_MACHINE), "/etc/orvane/HKEY_LOCAL_MACHINE.reg");
    // Puts the original folder back, so the following code in this test process uses it.
    setenv("ORVANE_REGISTRY_DIR", first.c_str(), 1);
}

TEST(Registry, AnUnwritableHiveFailsQuietly)
{
    // A regular file where the folder should be: no user can create the hive there.
    test::TempDir dir;
    const auto blocker = dir.Write("not-a-folder", "");
    // The hive folder would have to be a path inside a regular file, so it can never be created.
    setenv("ORVANE_REGISTRY_DIR", (blocker / "hive").c_str(), 1);
    CRegKey key;
    // Writing reports ERROR_ACCESS_DENIED. Reading treats the hive as absent, so Open reports the
    // key as not found rather than as an error.
    EXPECT_EQ(key.Create(HKEY_LOCAL_MACHINE, "Software\\Orvane"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key.Open(HKEY_LOCAL_MACHINE, "Software"), ERROR_FILE_NOT_FOUND);
}

TEST(Registry, ImportAppliesKeysValuesDeletionsAndReplacements)
{
    CRegKey stale;
    ASSERT_EQ(stale.Create(HKEY_LOCAL_MACHINE, "Software\\Old\\Child"), ERROR_SUCCESS);
    ASSERT_EQ(stale.Create(HKEY_CURRENT_USER, "Software\\Orvane"), ERROR_SUCCESS);
    ASSERT_EQ(stale.SetString("Gone", "1"), ERROR_SUCCESS);
    // A "[-...]" line deletes a key with its subtree, and '"name"=-' deletes a value. Each key of
    // the map passed last is replaced in the text by its value, so the %MODULE% placeholder
    // becomes the library path. The HKEY_CLASSES_ROOT key lands under the machine hive's
    // Software\Classes.
    ImportRegText("REGEDIT4\n\n"
                  "[-HKEY_LOCAL_MACHINE\\Software\\Old]\n"
                  "[HKEY_CLASSES_ROOT\\CLSID\\{X}\\InprocServer32]\n"
                  "@=\"%MODULE%\"\n"
                  "[HKEY_CURRENT_USER\\Software\\Orvane]\n"
                  "\"Gone\"=-\n"
                  "\"New\"=dword:00000002\n",
                  "script", {{"%MODULE%", "/usr/lib/libVnkLed.so"}});
    CRegKey key;
    EXPECT_EQ(key.Open(HKEY_LOCAL_MACHINE, "Software\\Old"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(key.Open(HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID\\{X}\\InprocServer32"), ERROR_SUCCESS);
    std::string path;
    EXPECT_EQ(key.QueryString("", path), ERROR_SUCCESS);
    EXPECT_EQ(path, "/usr/lib/libVnkLed.so");
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "Software\\Orvane"), ERROR_SUCCESS);
    // Only "New" remains, because "Gone" was deleted by the import.
    EXPECT_EQ(key.ValueNames(), std::vector<std::string>{"New"});
}

TEST(Registry, ImportOfABadFileNamesTheLineAndChangesNothing)
{
    test::TempDir dir;
    const auto file = dir.Write("bad.reg", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"ok\"=\"1\"\n\"bad\"=what\n");
    try
    {
        ImportRegFile(file);
        FAIL() << "no exception";
    }
    catch (const CRegistryException& e)
    {
        EXPECT_EQ(std::string(e.what()), file.string() + ":4: unrecognised value data");
    }
    CRegKey key;
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, "A"), ERROR_FILE_NOT_FOUND);
    // A missing file throws CFileException, not CRegistryException.
    EXPECT_THROW(ImportRegFile(dir / "missing.reg"), CFileException);
}

TEST(Registry, InvalidNamesAreRefused)
{
    CRegKey key;
    // A newline is refused in key names and in value names alike.
    EXPECT_EQ(key.Create(HKEY_CURRENT_USER, "a\nb"), ERROR_INVALID_PARAMETER);
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, "a"), ERROR_SUCCESS);
    EXPECT_EQ(key.SetString("line\nbreak", "x"), ERROR_INVALID_PARAMETER);
    const uint8_t three[3] = {};
    // A REG_DWORD needs four bytes, so three are refused.
    EXPECT_EQ(key.SetValue("d", REG_DWORD, three), ERROR_INVALID_PARAMETER);
    std::string deep;
    // The loop runs kMaxKeyDepth + 1 times, giving one more path component than the allowed depth.
    for (size_t i = 0; i <= kMaxKeyDepth; ++i)
        deep += "k\\";
    EXPECT_EQ(key.Create(HKEY_CURRENT_USER, deep), ERROR_INVALID_PARAMETER);
}

// Each child creates its own keys; none may be lost to the other's save.
TEST(Registry, ConcurrentSavesFromTwoProcessesKeepEveryKey)
{
    constexpr int kKeysPerProcess = 40;
    pid_t children[2];
    for (int p = 0; p < 2; ++p)
    {
        children[p] = fork();
        ASSERT_GE(children[p], 0);
        // Each child leaves through _exit, so it does not run the parent's test teardown or exit
        // handlers; status 1 reports any failed call.
        if (children[p] == 0)
        {
            for (int i = 0; i < kKeysPerProcess; ++i)
            {
                CRegKey key;
                // Each Create and each SetDword saves the hive, so the two children's saves
                // interleave on the same file.
                if (key.Create(HKEY_CURRENT_USER, "P" + std::to_string(p) + "\\K" + std::to_string(i)) !=
                        ERROR_SUCCESS ||
                    key.SetDword("i", DWORD(i)) != ERROR_SUCCESS)
                    _exit(1);
            }
            _exit(0);
        }
    }
    for (pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // If one process's save had overwritten the other's keys, one of these counts would fall below
    // 40.
    for (int p = 0; p < 2; ++p)
    {
        CRegKey key;
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "P" + std::to_string(p)), ERROR_SUCCESS);
        EXPECT_EQ(key.SubKeyNames().size(), size_t(kKeysPerProcess));
    }
}

TEST(Registry, KillingAProcessMidSaveLeavesAReadableHive)
{
    CRegKey seed;
    ASSERT_EQ(seed.Create(HKEY_CURRENT_USER, "Stable"), ERROR_SUCCESS);
    ASSERT_EQ(seed.SetString("v", "kept"), ERROR_SUCCESS);
    // Each round kills the writer at a different moment: 20, 27, 34, 41 and then 48 ms after the
    // fork.
    for (int round = 0; round < 5; ++round)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            CRegKey key;
            if (key.Create(HKEY_CURRENT_USER, "Busy") != ERROR_SUCCESS)
                _exit(1);
            // i % 50 cycles through fifty value names, so the hive stays bounded at fifty
            // 4096-byte blobs while saves repeat without end.
            const std::vector<uint8_t> payload(4096, 0x5A);
            for (DWORD i = 0;; ++i)
                (void)key.SetBinary("v" + std::to_string(i % 50), payload);
        }
        usleep(20000 + round * 7000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        CRegKey key;
        std::string value;
        // The hive must still parse after the kill, and the value saved before the child started
        // must be intact.
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "Stable"), ERROR_SUCCESS) << RegLastErrorText();
        EXPECT_EQ(key.QueryString("v", value), ERROR_SUCCESS);
        EXPECT_EQ(value, "kept");
        // The next save still works although the killed process held the lock.
        EXPECT_EQ(key.SetDword("round", DWORD(round)), ERROR_SUCCESS);
    }
}

TEST(RegistryText, FormatThenParseReproducesTheTree)
{
    CHiveKey root;
    // The ']' inside the name checks that a key line survives the character that closes it.
    CHiveKey& key = root.FindOrCreate("Software\\Orvane\\Strange]Name");
    // The values cover a quote and a backslash that need escaping, an embedded NUL, a multi-string
    // ending in a double NUL, and a 100-byte blob.
    key.SetValue("", REG_SZ, {'a', '"', '\\'});
    key.SetValue("nul", REG_SZ, {'a', 0, 'b'});
    key.SetValue("multi", REG_MULTI_SZ, {'a', 0, 'b', 0, 0});
    key.SetValue("long", REG_BINARY, std::vector<uint8_t>(100, 7));
    const std::string text = FormatHiveText(root, RegRoot::LocalMachine);
    const auto parsed = ParseHiveText(text, RegRoot::LocalMachine, "round-trip");
    // Formatting the parsed tree must give the same text, so writing and then reading loses
    // nothing for this tree.
    EXPECT_EQ(FormatHiveText(*parsed, RegRoot::LocalMachine), text);
    // Lookup in the parsed tree ignores case.
    const CHiveKey* back = parsed->Find("software\\ORVANE\\strange]name");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->FindValue("nul")->data, (std::vector<uint8_t>{'a', 0, 'b'}));
    EXPECT_EQ(back->FindValue("multi")->type, REG_MULTI_SZ);
    EXPECT_EQ(back->FindValue("long")->data.size(), 100u);
}

TEST(RegistryText, AStringEndingInNulIsWrittenStably)
{
    constexpr char kText[] = "REGEDIT4\n[HKEY_CURRENT_USER\\K]\n\"v\"=\"a\0b\0\"\n";
    // sizeof counts the literal's final NUL, so subtracting one keeps both embedded NULs; building
    // the string from the pointer alone would stop at the first NUL.
    const std::string text(kText, sizeof kText - 1);
    const auto tree = ParseHiveText(text, RegRoot::CurrentUser, "nul");
    const std::string written = FormatHiveText(*tree, RegRoot::CurrentUser);
    // A second parse and format must give the same text, so the trailing NUL dropped on the first
    // parse does not change the output again.
    EXPECT_EQ(FormatHiveText(*ParseHiveText(written, RegRoot::CurrentUser, "again"), RegRoot::CurrentUser), written);
    // The trailing NUL inside the quotes is dropped: "a\0b\0" parses to {'a', 0, 'b'}.
    EXPECT_EQ(tree->Find("K")->FindValue("v")->data, (std::vector<uint8_t>{'a', 0, 'b'}));
}

} // namespace
} // namespace orv
