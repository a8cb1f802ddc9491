// Reading the setup archive: layout, depth-first entries, extraction, and damaged archives.
#include "setup/Archive.h"
#include "setup/ArchiveFormat.h"
#include "setup/ArchiveWriter.h"
#include "setup/ConfigCodec.h"
#include "setup/FileTime.h"
#include "setup/Messages.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <zlib.h>

namespace orv::setup
{
namespace
{

using test::ReadFile;
using test::TempDir;

constexpr uint64_t kTime = 125911584000000000ULL; // 2000-01-01 00:00:00 UTC

// File fills in one record for the sample. The size is what the record claims, independent of the
// entry bytes later handed to the writer: c.txt is recorded as 3 bytes, and the overlong-entry
// test relies on that to reject a longer stream. Every record gets kTime, so extraction tests can
// compare modification times against one value.
CFileRecord File(std::string name, uint32_t size)
{
    CFileRecord f;
    f.name = std::move(name);
    f.folder = "<installdir>";
    f.platforms = kPlatformsAll;
    f.attributes = kAttributeArchive;
    f.size = size;
    f.time = kTime;
    return f;
}

// Components A (file a, child A1 with file b) and B (file c): entries are a, b, c.
CSetupConfig SampleConfig()
{
    CSetupConfig config;
    config.header.productName = "Sample 1.0";
    config.header.appName = "Sample";
    config.header.defaultInstallDir = "<programfilesdir>/<coname>";
    config.header.platforms = kPlatformAmd64;
    auto a = std::make_unique<CComponent>();
    a->id = "A";
    a->flags = kComponentShown | kComponentSelected;
    a->files.push_back(File("a.txt", 5));
    a->shortcuts.push_back({shortcutLauncher, "<installdir>/a.txt", "<programs>/a.desktop", "A", "", "", 0, ""});
    a->registry.push_back({"HKLM\\Software\\Sample", "Path", kRegString, 0, "<installdir>", kRegRemove});
    a->commands.push_back({commandRun, 2, "<installdir>/tool", "", "--init", "Initialising...", ""});
    auto a1 = std::make_unique<CComponent>();
    a1->id = "A1";
    a1->needs = "B";
    a1->files.push_back(File("b.bin", 0));
    // A1 is nested under A, so depth-first numbering gives a.txt entry 0, b.bin entry 1 and c.txt
    // entry 2. Each entries list passed to BuildSample follows that order.
    a->children.push_back(std::move(a1));
    auto b = std::make_unique<CComponent>();
    b->id = "B";
    b->files.push_back(File("c.txt", 3));
    config.components.push_back(std::move(a));
    config.components.push_back(std::move(b));
    return config;
}

// The program file lives inside dir, so the path is usable only while the same Built is alive;
// BuildSample hands it out through a unique_ptr.
struct Built
{
    TempDir dir;
    std::filesystem::path program;
};

// Rewrites the program under its own file name inside the temp dir, which is how the damage tests
// put patched bytes back in place.
void WriteProgram(const Built& built, const std::string& bytes)
{
    (void)built.dir.Write(built.program.filename().string(), bytes);
}

// The default entries line up with a.txt ("hello", raw), b.bin (empty, deflated) and c.txt ("abc",
// deflated). The 100 'P' bytes in front make the archive start at offset 100, which Offset() is
// expected to report and the damage test uses as base.
std::unique_ptr<Built> BuildSample(std::vector<CEntrySource> entries = {}, std::vector<CSupportFile> support = {})
{
    if (entries.empty())
        entries = {{storageRaw, "hello", ""}, {storageDeflated, "", ""}, {storageDeflated, "abc", ""}};
    auto built = std::make_unique<Built>();
    built->program = built->dir / "setup";
    WriteProgram(*built, BuildSetupProgram(std::string(100, 'P'), support, SampleConfig(), entries));
    return built;
}

// Little-endian: U32(0x01020304) yields the bytes 04 03 02 01.
std::string U32(uint32_t w)
{
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((w >> (8 * i)) & 0xFF);
    return s;
}

std::string Zlib(const std::string& bytes)
{
    return Deflate(bytes);
}

TEST(SetupArchive, ReadsWhatTheWriterWroteWithEntriesAssignedDepthFirst)
{
    auto built = BuildSample();
    CSetupArchive archive = CSetupArchive::Open(built->program);
    EXPECT_EQ(archive.Offset(), 100u);
    ASSERT_EQ(archive.EntryCount(), 3u);
    CSetupConfig config = archive.ReadConfiguration();
    EXPECT_EQ(config.header.productName, "Sample 1.0");
    EXPECT_EQ(config.header.defaultInstallDir, "<programfilesdir>/<coname>");
    // SampleConfig never sets these counts, so the round trip itself must produce 2 and 3 here.
    EXPECT_EQ(config.header.componentCount, 2u);
    EXPECT_EQ(config.header.fileCount, 3u);
    ASSERT_EQ(config.components.size(), 2u);
    const CComponent& a = *config.components[0];
    const CComponent& a1 = *a.children.at(0);
    const CComponent& b = *config.components[1];
    // Parent pointers are rebuilt on reading: A1 points at A, and a top-level component has none.
    EXPECT_EQ(a1.parent, &a);
    EXPECT_EQ(b.parent, nullptr);
    EXPECT_EQ(a1.needs, "B");
    EXPECT_EQ(a.files.at(0).entry, 0u);
    EXPECT_EQ(a1.files.at(0).entry, 1u);
    EXPECT_EQ(b.files.at(0).entry, 2u);
    EXPECT_EQ(a.files[0].time, kTime);
    EXPECT_EQ(a.shortcuts.at(0).path, "<programs>/a.desktop");
    EXPECT_EQ(a.registry.at(0).key, "HKLM\\Software\\Sample");
    EXPECT_EQ(a.registry[0].uninstallFlags, kRegRemove);
    EXPECT_EQ(a.commands.at(0).phase, 2u);
    EXPECT_EQ(a.commands[0].status, "Initialising...");

    TempDir out;
    const std::pair<const CFileRecord*, std::string> expected[] = {
        {&a.files[0], "hello"}, {&a1.files[0], ""}, {&b.files[0], "abc"}};
    // Each file is extracted and checked twice, for its bytes and for an mtime equal to the
    // record's time; b.bin shows that a zero-size deflated entry yields an empty file.
    for (const auto& [record, content] : expected)
    {
        archive.ExtractFile(*record, out / record->name);
        EXPECT_EQ(ReadFile(out / record->name), content) << record->name;
        struct stat st
        {
        };
        ASSERT_EQ(stat((out / record->name).c_str(), &st), 0);
        EXPECT_EQ(TimespecToFileTime(st.st_mtim), kTime) << record->name;
    }
}

// The documented bytes, assembled by hand: a one-component script with one
// raw file entry, appended to a 7-byte "program".
TEST(SetupArchive, HandMadeArchiveReadsAsDocumented)
{
    // base is the length of the "PROGRAM" prefix, so every offset below is absolute within the
    // file.
    const uint32_t base = 7;
    // The length 43 is given explicitly because the pool holds embedded NULs that would end a
    // plain C string: 9 + 6 + 6 + 17 + 5 bytes.
    std::string pool = std::string("Hand 2.0\0Maker\0x.dat\0<installdir>/sub\0MAIN\0", 43);
    // References are pool positions plus one: "Hand 2.0" at 0 gives 1 and "Maker" at 9 gives 10.
    auto ref = [&](const char* text) { return static_cast<uint32_t>(pool.find(text) + 1); };
    std::string config = U32(0xCEEFBACE) + U32(1) + U32(ref("Hand 2.0")) + U32(ref("Maker"));
    // Nine zero words fill words 4 to 12 of the header.
    for (int i = 4; i <= 12; ++i)
        config += U32(0);
    config += U32(8) + U32(0x0F) + U32(1) + U32(1); // admin, all platforms, 1 component, 1 file
    config += U32(0) + U32(0) + U32(0) + U32(0);
    config += U32(0xCEFF0010) + U32(ref("MAIN")) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0x0B) + U32(0) + U32(0) +
              U32(0) + U32(0) + U32(1);
    // The 64-bit time is stored as two words, low half first.
    config += U32(0xCEFFF11E) + U32(ref("x.dat")) + U32(ref("<installdir>/sub")) + U32(0x80000003) + U32(0xFFFFFF) +
              U32(0x21) + U32(0x20) + U32(4) + U32(static_cast<uint32_t>(kTime)) +
              U32(static_cast<uint32_t>(kTime >> 32)) + U32(1);
    // The pool follows the records, preceded by its byte length, here 43.
    config += U32(static_cast<uint32_t>(pool.size())) + pool;

    // The support stream is deflated as a whole; between its two marker words it carries one file,
    // a 4-byte NUL-terminated name and 2 bytes of content.
    std::string support = Zlib(U32(0x4C465553) + U32(4) + std::string("s.x\0", 4) + U32(2) + "hi" + "EUFL");
    std::string zconfig = Zlib(config);
    // After base come the 4-byte tag and four words (support offset, config offset, entry count,
    // one entry offset), 20 bytes in all, so support starts at 27.
    uint32_t supportAt = base + 20;
    uint32_t configAt = supportAt + static_cast<uint32_t>(support.size());
    uint32_t entryAt = configAt + static_cast<uint32_t>(zconfig.size());
    // The single entry is its magic word, one flag byte, then the 4 stored bytes.
    std::string file = "PROGRAM" + std::string("OFTA") + U32(supportAt) + U32(configAt) + U32(1) + U32(entryAt) +
                       support + zconfig + U32(0xCEFFF12F) + '\x01' + "DATA";
    // The trailer gives the archive's base and a marker word, which is how Open finds the archive
    // inside a program.
    file += U32(base) + U32(0xCEEF1111);
    // Pads to a multiple of 8, zero bytes when already aligned; a 45-byte file gets 3.
    file.append((8 - file.size() % 8) % 8, '\0');

    TempDir dir;
    auto program = dir.Write("setup", file);
    CSetupArchive archive = CSetupArchive::Open(program);
    CSetupConfig c = archive.ReadConfiguration();
    EXPECT_EQ(c.header.productName, "Hand 2.0");
    EXPECT_EQ(c.header.companyName, "Maker");
    EXPECT_EQ(c.header.flags, kSetupAdminRequired);
    EXPECT_EQ(c.header.platforms, 0x0Fu);
    const CComponent& main = *c.components.at(0);
    EXPECT_EQ(main.id, "MAIN");
    EXPECT_EQ(main.flags, 0x0Bu);
    const CFileRecord& x = main.files.at(0);
    EXPECT_EQ(x.name, "x.dat");
    EXPECT_EQ(x.folder, "<installdir>/sub");
    EXPECT_EQ(x.overwrite & kOverwriteModeMask, overwriteByVersion);
    EXPECT_TRUE(x.overwrite & kOverwriteAsk);
    EXPECT_EQ(x.installFlags, 0x21u);
    EXPECT_EQ(x.time, kTime);
    EXPECT_EQ(x.sharing, sharingCount);

    TempDir out;
    archive.ExtractSupportFiles(out.path());
    EXPECT_EQ(ReadFile(out / "s.x"), "hi");
    archive.ExtractFile(x, out / "x.dat");
    EXPECT_EQ(ReadFile(out / "x.dat"), "DATA");
}

// One support file carries its content inline; the other names an existing path whose bytes are
// copied at build time.
TEST(SetupArchive, SupportFilesHoldContentOrCopyAnExistingFile)
{
    TempDir sources;
    auto referenced = sources.Write("ref.bin", "referenced bytes");
    auto built = BuildSample({}, {{"tool.sh", "#!/bin/sh\n", ""}, {"ref.bin", "", referenced.string()}});
    TempDir support;
    CSetupArchive::Open(built->program).ExtractSupportFiles(support.path());
    EXPECT_EQ(ReadFile(support / "tool.sh"), "#!/bin/sh\n");
    EXPECT_EQ(ReadFile(support / "ref.bin"), "referenced bytes");
}

TEST(SetupArchive, WithoutTrailerReadsSetupCfgBesideTheProgram)
{
    // Covers a program with no trailer at all and one whose trailer holds the marker but an
    // all-ones base; both must fall back to setup.cfg.
    for (bool unsetMarker : {false, true})
    {
        TempDir dir;
        std::string program = "ELF program without an archive";
        if (unsetMarker)
            program += U32(0xFFFFFFFF) + U32(0xCEEF1111);
        auto path = dir.Write("setup", program);
        // Before setup.cfg exists, Open has nothing to read and throws.
        EXPECT_THROW((void)CSetupArchive::Open(path), CFileException) << unsetMarker;

        std::vector<CEntrySource> entries = {
            {storageRaw, "hello", ""}, {storageDeflated, "", ""}, {storageRaw, "abc", ""}};
        // A base of 0 makes the stand-alone file's offsets count from its first byte.
        std::string cfg = BuildArchive(0, {}, SampleConfig(), entries);
        (void)dir.Write("setup.cfg", cfg);
        CSetupArchive archive = CSetupArchive::Open(path);
        EXPECT_EQ(archive.Source(), dir / "setup.cfg");
        CSetupConfig config = archive.ReadConfiguration();
        const CFileRecord& c = config.components[1]->files[0];
        archive.ExtractFile(c, dir / "c.txt");
        EXPECT_EQ(ReadFile(dir / "c.txt"), "abc");

        // The same file cut one byte short of its last (raw) entry.
        (void)dir.Write("setup.cfg", cfg.substr(0, cfg.size() - 1));
        // Removing the earlier output makes the check below reflect only the failed extraction.
        std::filesystem::remove(dir / "c.txt");
        try
        {
            // The cut must go unnoticed by Open and surface only while the last raw entry is
            // copied.
            CSetupArchive::Open(path).ExtractFile(c, dir / "c.txt");
            ADD_FAILURE() << "no error";
        }
        catch (const CSetupError& e)
        {
            EXPECT_STREQ(e.what(), "Unexpected end of stream");
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "c.txt"));
    }
}

TEST(SetupArchive, KindTwoEntryCopiesTheFileBesideSetupWithItsTimeAndMode)
{
    // The first entry stores no bytes, only a name resolved beside the program.
    auto built = BuildSample({{storageBeside, "", "payload.dat"}, {storageRaw, "", ""}, {storageRaw, "abc", ""}});
    auto payload = built->dir.Write("payload.dat", "beside");
    // A distinctive mode and mtime on the source let the test see that both are carried over to
    // the output.
    chmod(payload.c_str(), 0751);
    timespec times[2] = {{946684800, 0}, {946684800, 0}};
    utimensat(AT_FDCWD, payload.c_str(), times, 0);

    CSetupArchive archive = CSetupArchive::Open(built->program);
    CSetupConfig config = archive.ReadConfiguration();
    TempDir out;
    archive.ExtractFile(config.components[0]->files[0], out / "a.txt");
    EXPECT_EQ(ReadFile(out / "a.txt"), "beside");
    struct stat st
    {
    };
    ASSERT_EQ(stat((out / "a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 946684800);
    EXPECT_EQ(st.st_mode & 07777, 0751u);
}

// Damaged archives: each case patches a correct archive and names the error expected.
struct Damage
{
    const char* name;
    std::function<void(std::string& bytes)> patch;
    const char* error;
    bool atExtraction; // the error comes from extracting file c rather than from opening/reading
};

// Marks the test failed when the bytes to patch are absent.
size_t Find(const std::string& bytes, const std::string& what, size_t from = 0)
{
    size_t at = bytes.find(what, from);
    EXPECT_NE(at, std::string::npos) << "fixture lacks the bytes to patch";
    return at;
}

TEST(SetupArchive, DamagedArchivesStopWithTheirErrorAndLeaveNoOutput)
{
    const uint32_t base = 100;
    // Reads word i of the entry table, which starts 16 bytes after base; the value is used as a
    // direct index into the file bytes.
    auto entryOffset = [&](const std::string& bytes, int i) {
        size_t at = base + 16 + 4 * i;
        return static_cast<size_t>(
            static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8 |
            static_cast<unsigned char>(bytes[at + 2]) << 16 | static_cast<unsigned char>(bytes[at + 3]) << 24);
    };
    // Header words after base: +8 is the config offset, +12 the entry count and +16 + 4i the
    // offset of entry i. The last three cases are expected to fail only at extraction.
    const Damage cases[] = {
        {"archive magic", [&](std::string& b) { b[base] = 'X'; }, "Configuration data is corrupt.", false},
        {"entry table past the end", [&](std::string& b) { b.replace(base + 12, 4, U32(0x40000000)); },
         "Configuration data is corrupt.", false},
        {"config offset past the end", [&](std::string& b) { b.replace(base + 8, 4, U32(0x7FFFFFF0)); },
         "Unexpected end of stream", false},
        {"config stream not zlib",
         [&](std::string& b) {
             // The config stream ends where entry 0 begins, so 40 bytes back lands inside the
             // compressed configuration.
             size_t at = entryOffset(b, 0) - 40;
             b.replace(at, 8, "garbage!");
         },
         "Configuration data is corrupt.", false},
        {"entry magic", [&](std::string& b) { b[entryOffset(b, 2)] = 0; }, "Setup Data Corrupt", true},
        {"entry offset past the end", [&](std::string& b) { b.replace(base + 16 + 8, 4, U32(0x7FFFFFF0)); },
         "Setup Data Corrupt", true},
        {"truncated zlib entry",
         [&](std::string& b) {
             size_t at = entryOffset(b, 2);
             b.resize(at + 7); // magic, flags and two bytes of the stream; the trailer goes too
             b += U32(base) + U32(kTrailerMarker);
         },
         "Unexpected end of stream", true},
    };
    // Each case starts from a fresh sample, so patches never accumulate.
    for (const Damage& d : cases)
    {
        SCOPED_TRACE(d.name);
        auto built = BuildSample();
        std::string bytes = ReadFile(built->program);
        d.patch(bytes);
        WriteProgram(*built, bytes);
        TempDir out;
        try
        {
            CSetupArchive archive = CSetupArchive::Open(built->program);
            CSetupConfig c = archive.ReadConfiguration();
            archive.ExtractFile(c.components[1]->files[0], out / "c.txt");
            ADD_FAILURE() << "no error";
        }
        catch (const CSetupError& e)
        {
            EXPECT_EQ(std::string(e.what()), d.error);
        }
        // A failure at any stage must leave no partial c.txt behind.
        EXPECT_FALSE(std::filesystem::exists(out / "c.txt"));
    }
}

// A zlib stream that inflates to more than the record's size is refused, and
// nothing beyond the recorded size reaches the output.
TEST(SetupArchive, OverlongZlibEntryIsRefused)
{
    // Entry c inflates to 100000 bytes while its record claims 3.
    auto built =
        BuildSample({{storageRaw, "hello", ""}, {storageRaw, "", ""}, {storageDeflated, std::string(100000, 'z'), ""}});
    CSetupArchive archive = CSetupArchive::Open(built->program);
    CSetupConfig c = archive.ReadConfiguration(); // the record says 3 bytes
    TempDir out;
    try
    {
        archive.ExtractFile(c.components[1]->files[0], out / "c.txt");
        ADD_FAILURE() << "no error";
    }
    catch (const CSetupError& e)
    {
        EXPECT_STREQ(e.what(), "Setup Data Corrupt");
    }
    EXPECT_FALSE(std::filesystem::exists(out / "c.txt"));
}

// An archive in setup.cfg form (offsets from 0) around a configuration stream given raw.
std::filesystem::path ArchiveWithConfig(const TempDir& dir, const std::string& rawConfig, uint32_t entries)
{
    // The support stream holds only its end marker, so there are no support files.
    std::string support = Zlib("EUFL");
    std::string zconfig = Zlib(rawConfig);
    // The header is 16 bytes plus 4 per entry table slot: with 3 entries, support starts at 28.
    uint32_t supportAt = 16 + 4 * entries;
    uint32_t configAt = supportAt + static_cast<uint32_t>(support.size());
    uint32_t entryAt = configAt + static_cast<uint32_t>(zconfig.size());
    std::string bytes = "OFTA" + U32(supportAt) + U32(configAt) + U32(entries);
    for (uint32_t i = 0; i < entries; ++i)
        bytes += U32(entryAt + 5 * i);
    bytes += support + zconfig;
    for (uint32_t i = 0; i < entries; ++i)
        bytes += U32(kEntryMagic) + '\x01';
    (void)dir.Write("setup.cfg", bytes);
    // The program has no trailer, so Open falls back to the setup.cfg written above.
    return dir.Write("setup", "no trailer here");
}

// Replaces the first occurrence of find's little-endian bytes, wherever it sits in the stream.
void PatchWord(std::string& bytes, uint32_t find, uint32_t replace)
{
    bytes.replace(Find(bytes, U32(find)), 4, U32(replace));
}

TEST(SetupArchive, DamagedConfigurationIsCorrupt)
{
    // The configuration is kept uncompressed so single words can be patched before
    // ArchiveWithConfig deflates it.
    const std::string good = WriteConfiguration(SampleConfig());
    struct Case
    {
        const char* name;
        std::function<void(std::string&)> patch;
    };
    // Byte 8 is the product name reference and word 16 the file count (4 against the 3 records
    // present). The last pool byte is the final string's NUL.
    const Case cases[] = {
        {"config magic", [](std::string& b) { PatchWord(b, kConfigMagic, 1); }},
        {"component magic", [](std::string& b) { PatchWord(b, kComponentMagic, 2); }},
        {"file magic", [](std::string& b) { PatchWord(b, kFileMagic, 3); }},
        {"shortcut magic", [](std::string& b) { PatchWord(b, kShortcutMagic, 4); }},
        {"registry magic", [](std::string& b) { PatchWord(b, kRegistryMagic, 5); }},
        {"command magic", [](std::string& b) { PatchWord(b, kCommandMagic, 6); }},
        {"reference past the pool", [](std::string& b) { b.replace(8, 4, U32(0x00FFFFFF)); }},
        {"unterminated string", [](std::string& b) { b.back() = 'x'; }},
        {"file count", [](std::string& b) { b.replace(16 * 4, 4, U32(4)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string raw = good;
        c.patch(raw);
        TempDir dir;
        // Three entries match the three file records, so only the patched fault can cause the
        // error.
        CSetupArchive archive = CSetupArchive::Open(ArchiveWithConfig(dir, raw, 3));
        try
        {
            (void)archive.ReadConfiguration();
            ADD_FAILURE() << "no error";
        }
        catch (const CSetupError& e)
        {
            EXPECT_STREQ(e.what(), "Configuration data is corrupt.");
        }
    }
}

TEST(SetupArchive, ConfigurationCutShortOrNestedTooDeepFailsCleanly)
{
    const std::string good = WriteConfiguration(SampleConfig());
    TempDir cut;
    // 200 bytes ends the stream partway through the configuration.
    CSetupArchive archive = CSetupArchive::Open(ArchiveWithConfig(cut, good.substr(0, 200), 3));
    EXPECT_THROW(
        {
            try
            {
                (void)archive.ReadConfiguration();
            }
            catch (const CSetupError& e)
            {
                EXPECT_STREQ(e.what(), "Unexpected end of stream");
                // Rethrowing lets EXPECT_THROW confirm the type after the message has been
                // checked.
                throw;
            }
        },
        CSetupError);

    // 10000 components each holding the next: refused without exhausting the stack.
    std::string deep = U32(kConfigMagic) + U32(1);
    for (int i = 2; i < 15; ++i)
        deep += U32(0);
    // Word 15, the component count, is 1; the single top-level component then nests the rest.
    deep += U32(1) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0);
    for (int i = 0; i < 10000; ++i)
        deep += U32(kComponentMagic) + std::string(20, '\0') + U32(0) + U32(1) + std::string(16, '\0');
    TempDir nested;
    // No entries are needed, since reading must fail before any file is touched.
    EXPECT_THROW((void)CSetupArchive::Open(ArchiveWithConfig(nested, deep, 0)).ReadConfiguration(), CSetupError);
}

TEST(SetupArchive, SupportFileNamesMayNotLeaveTheSupportFolder)
{
    // A parent step, an absolute path, a subdirectory and ".." itself are each rejected.
    for (const char* name : {"../escape", "/tmp/abs", "sub/x", ".."})
    {
        SCOPED_TRACE(name);
        auto built = BuildSample({}, {{name, "bad", ""}});
        TempDir parent;
        auto support = parent / "support";
        std::filesystem::create_directory(support);
        try
        {
            CSetupArchive::Open(built->program).ExtractSupportFiles(support);
            ADD_FAILURE() << "no error";
        }
        catch (const CSetupError& e)
        {
            EXPECT_STREQ(e.what(), "Configuration data is corrupt.");
        }
        // The check covers both where "../escape" would land and the support folder, which must
        // stay empty.
        EXPECT_FALSE(std::filesystem::exists(parent / "escape"));
        EXPECT_TRUE(std::filesystem::is_empty(support));
    }
}

} // namespace
} // namespace orv::setup
