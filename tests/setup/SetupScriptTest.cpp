// mksetup's script: statements become the records the archive stores; mistakes name their line.
#include "setup/SetupScript.h"
#include "platform/Exceptions.h"
#include "setup/ArchiveFormat.h"
#include "setup/FileTime.h"
#include "setup/VersionRecord.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orv::setup
{
namespace
{

using test::TempDir;

TEST(SetupScript, StatementsBecomeRecordsAndEntriesFollowTheTree)
{
    TempDir dir;
    (void)dir.Write("bin/tool", "#!/bin/sh\n");
    // Executable mode, which must come through as the file record's mode bits checked below.
    chmod((dir / "bin/tool").c_str(), 0755);
    (void)dir.Write("lib/libx.so", "library");
    (void)dir.Write("doc.txt", "documentation");
    (void)dir.Write("LICENSE", "Use freely.");
    (void)dir.Write("types.reg", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Maker\\Types\\C]\n"
                                 "\"Extensions\"=\"c;h\"\n\"TabSize\"=dword:00000004\n");
    // Covers each statement kind once: header settings, a support file, three components where LIB
    // nests under MAIN by its parent statement, file options, a shortcut with escaped quotes, a
    // registry value, an imported .reg file and commands.
    const char* script = R"(# a sample
[setup]
product "Tool 1.2"
company Maker
appname Tool
installdir "<programfilesdir>/<coname>/<appname>"
title "<appname> Setup"
licence-file LICENSE
appexe <installdir>/bin/tool
uninstalldir <installdir>/uninstall
admin yes
platforms amd64

[support]
support doc.txt as=readme

[component MAIN]
name "Main program"
flags shown selected always
file bin/tool <installdir>/bin overwrite=version keep-same ask register shared=count
shortcut launcher <installdir>/bin/tool <programs>/tool.desktop name=Tool args="--gui \"x\""
registry HKLM\Software\Maker\Tool name=Path data=<installdir> uninstall=value
command 2 run <installdir>/bin/tool args=--init status="Setting up..."

[component DOCS]
flags shown
file doc.txt <installdir>/doc store=raw time=2000-01-01T00:00:00Z

[component LIB]
parent MAIN
needs DOCS
file lib/libx.so <installdir>/lib mode=0644 readonly permanent
import-reg types.reg uninstall=tree
command 4 call <installdir>/lib/libx.so Init arg=hello
)";
    // Relative file names in the script are read from dir; the name "sample.setup" is what error
    // messages would quote.
    CSetupScript s = ParseSetupScript(script, "sample.setup", dir.path());
    const CSetupHeader& h = s.config.header;
    EXPECT_EQ(h.productName, "Tool 1.2");
    EXPECT_EQ(h.licence, "Use freely.");
    EXPECT_EQ(h.flags, kSetupAdminRequired);
    EXPECT_EQ(h.platforms, kPlatformAmd64);
    ASSERT_EQ(s.support.size(), 1u);
    EXPECT_EQ(s.support[0].name, "readme");
    EXPECT_EQ(s.support[0].content, "documentation");

    // Only the top-level components are listed here; LIB is reached through MAIN's children.
    ASSERT_EQ(s.config.components.size(), 2u);
    const CComponent& main = *s.config.components[0];
    const CComponent& docs = *s.config.components[1];
    ASSERT_EQ(main.children.size(), 1u);
    const CComponent& lib = *main.children[0];
    EXPECT_EQ(lib.parent, &main);
    EXPECT_EQ(main.flags, kComponentShown | kComponentSelected | kComponentAlways);

    // The record's name is the last part of the source path, and the folder keeps its unexpanded
    // <installdir>.
    const CFileRecord& tool = main.files.at(0);
    EXPECT_EQ(tool.name, "tool");
    EXPECT_EQ(tool.folder, "<installdir>/bin");
    EXPECT_EQ(tool.overwrite, overwriteByVersion | kOverwriteKeepSame | kOverwriteAsk);
    EXPECT_EQ(tool.installFlags, kInstallSelfRegister);
    EXPECT_EQ(tool.sharing, sharingCount);
    // The length of "#!/bin/sh\n", 10 bytes.
    EXPECT_EQ(tool.size, 10u);
    EXPECT_EQ((tool.attributes >> kAttributeModeShift) & kAttributeModeMask, 0755u);
    // The backslash escapes inside the quoted args value are removed, leaving plain quotes.
    EXPECT_EQ(main.shortcuts.at(0).arguments, "--gui \"x\"");
    // The name= option of shortcut is stored in string4.
    EXPECT_EQ(main.shortcuts[0].string4, "Tool");
    EXPECT_EQ(main.registry.at(0).key, "HKLM\\Software\\Maker\\Tool");
    EXPECT_EQ(main.commands.at(0).phase, 2u);
    EXPECT_EQ(main.commands[0].status, "Setting up...");

    const CFileRecord& libx = lib.files.at(0);
    EXPECT_EQ(libx.attributes & kAttributeReadOnly, kAttributeReadOnly);
    EXPECT_EQ(libx.installFlags, kInstallPermanent);
    // The imported key yields one record for the key and one per value, in file order.
    ASSERT_EQ(lib.registry.size(), 3u);
    EXPECT_EQ(lib.registry[0].key, "HKLM\\Software\\Maker\\Types\\C");
    EXPECT_EQ(lib.registry[0].type, 0u); // the key itself
    EXPECT_EQ(lib.registry[1].name, "Extensions");
    EXPECT_EQ(lib.registry[1].data, "c;h");
    EXPECT_EQ(lib.registry[2].type, kRegDword);
    // "dword:00000004" is stored as the decimal text "4".
    EXPECT_EQ(lib.registry[2].data, "4");
    // uninstall=tree given on import-reg is applied to each record it produced.
    EXPECT_EQ(lib.registry[2].uninstallFlags, kRegRemoveTree);
    EXPECT_EQ(lib.commands.at(0).kind, commandCall);
    EXPECT_EQ(lib.commands[0].function, "Init");
    EXPECT_EQ(lib.commands[0].arguments, "hello");

    // 100-ns intervals since 1601: the 1970 offset 116444736000000000 plus 946684800 s × 10^7 for
    // 2000-01-01 gives 125911584000000000.
    EXPECT_EQ(docs.files.at(0).time, 125911584000000000ULL);
    // Entries follow the tree depth-first: MAIN, its child LIB, then DOCS.
    ASSERT_EQ(s.entries.size(), 3u);
    EXPECT_EQ(s.entries[0].data, "#!/bin/sh\n");
    EXPECT_EQ(s.entries[1].data, "library");
    EXPECT_EQ(s.entries[2].data, "documentation");
    // store=raw on the statement chooses raw storage for that entry.
    EXPECT_EQ(s.entries[2].storage, storageRaw);
}

TEST(SetupScript, MistakesNameTheirLine)
{
    TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"[setup]\nproduct \"unterminated\n", "s:2: unterminated quotation"},
        {"[setup]\nfile x y\n", "s:2: file belongs in a [component] section"},
        {"[component A]\n\nfile missing <installdir>\n", "s:3: cannot read "},
        {"[component A]\nparent B\n", "s:2: parent B is not a component defined earlier"},
        {"[component A]\n[component A]\n", "s:2: component A is defined twice"},
        {"[component A]\ncommand 6 run x\n", "s:2: command phases are 0 to 5"},
        {"[component A]\nregistry K colour=red\n", "s:2: unknown option colour to registry"},
        {"[setup]\nbogus 1\n", "s:2: unknown statement bogus"},
        {"[component A]\nshortcut folder a b\n", "s:2: unknown value folder"},
        // Destinations setup would refuse.
        {"[component A]\nfile x <installdir>/../up\n", "s:2: file folder <installdir>/../up is not below"},
        {"[component A]\nfile x /etc\n", "s:2: file folder /etc is not below"},
        {"[component A]\nfile x relative/dir\n", "s:2: file folder relative/dir is not below"},
        {"[component A]\nfile x <installdirx>\n", "s:2: file folder <installdirx> is not below"},
        {"[component A]\nfile x <installdir> as=../x\n", "s:2: file name ../x is not a plain file name"},
        {"[component A]\nfile x <windir>/lib\n", "s:2: file folder <windir>/lib is not below"},
        {"[component A]\nfile x <appdata>/autostart\n", "s:2: file folder <appdata>/autostart is not below"},
        {"[component A]\nshortcut launcher t /etc/x.desktop\n", "s:2: shortcut folder /etc is not below"},
        {"[component A]\nshortcut launcher t <programs>/../x.desktop\n", "s:2: shortcut folder <programs>/.. is"},
        {"[setup]\nuninstalldir /tmp/u\n", "s:2: uninstalldir /tmp/u is not below"},
    };
    // Only CException is caught; any other exception escapes the test.
    for (const auto& [text, error] : cases)
    {
        try
        {
            (void)ParseSetupScript(text, "s", dir.path());
            ADD_FAILURE() << "no error for " << text;
        }
        catch (const CException& e)
        {
            // A prefix match, so rows can end early where the message goes on with a path, as
            // "cannot read " does.
            EXPECT_EQ(std::string(e.what()).rfind(error, 0), 0u) << e.what();
        }
    }
}

// Embeds this version record in the test program itself; the checks below find 3.1 in the high
// word and 4.1 in the low one.
ORV_VERSION_RECORD(3, 1, 4, 1, 2);

TEST(VersionRecord, FoundInAFileAndComparedByVersionThenByFields)
{
    TempDir dir;
    auto bytes = [](const CVersionRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); };
    CVersionRecord v314 = orvVersionRecord;
    // The record sits after 5000 bytes of filler and before a tail, so the reader must scan the
    // whole file.
    auto file = dir.Write("lib.so", std::string(5000, 'x') + bytes(v314) + "tail");
    auto found = ReadVersionRecord(file);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->fileVersionMS, 3u << 16 | 1);
    EXPECT_EQ(found->fileVersionLS, 4u << 16 | 1);
    EXPECT_FALSE(ReadVersionRecord(dir.Write("plain", "no record")).has_value());
    // A record cut short at the end of the file is no record.
    EXPECT_FALSE(ReadVersionRecord(dir.Write("cut", bytes(v314).substr(0, 30))).has_value());
    // This test program embeds one record; the reader's own code must not look like another.
    auto self = ReadVersionRecord("/proc/self/exe");
    ASSERT_TRUE(self.has_value());
    EXPECT_EQ(self->fileVersionMS, v314.fileVersionMS);

    CVersionRecord v320 = v314;
    v320.fileVersionMS = 3u << 16 | 2;
    CVersionRecord typed = v314;
    typed.fileType = 1;
    // The result describes the first record against the second: 3.1 against 3.2 is older.
    EXPECT_EQ(CompareVersions(v314, v314), versionSame);
    EXPECT_EQ(CompareVersions(v314, v320), versionOlder);
    EXPECT_EQ(CompareVersions(v320, v314), versionNewer);
    // Same version numbers but a different fileType compare as mismatched rather than same.
    EXPECT_EQ(CompareVersions(v314, typed), versionMismatched);
}

} // namespace
} // namespace orv::setup
