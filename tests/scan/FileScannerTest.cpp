// The file scan: file types, reading, the token passes, exclude, insertion and
// merge rules, tagged matches, line texts and the order of results.
#include "scan/FileScanner.h"
#include "scan/TagChecksum.h"
#include "tests/scan/ScanFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>

namespace orv
{
namespace
{

using Strings = std::vector<std::string>;
using namespace std::string_literals;
using test::MakeCriteria;
using test::STokenSpec;

struct CScanRun
{
    std::shared_ptr<CResults> results;
    std::uint64_t matches = 0;
    Strings lines;
};

CScanRun ScanText(const std::string& text, const std::vector<STokenSpec>& tokens,
                  uint32_t options = scanoptRemoveObstructed)
{
    const auto criteria = MakeCriteria(tokens, options);
    std::atomic<std::uint32_t> cancel{0};
    CFileScanner scanner(cancel);
    CScanRun run{CResults::Create(criteria), 0, {}};
    scanner.ScanContents(text, *criteria->FileTypes()[0], *criteria, *run.results);
    run.matches = scanner.MatchCount();
    run.lines = test::Describe(*run.results);
    return run;
}

TEST(FileScanner, ExcludeAndPerTokenInsertion)
{
    EXPECT_EQ(ScanText("1900 1998", {{"19^d^d", "1900"}}).lines, Strings{"4096 0 (0,5)-(0,9) 1900 1998 [19^d^d]"});
    // ^n on 1999: one range, not four.
    EXPECT_EQ(ScanText("1999", {{"^n", ""}}).lines, Strings{"4096 0 (0,0)-(0,4) 1999 [^n]"});
    // An exclude range must hold the match whole.
    EXPECT_EQ(ScanText("x19001", {{"9001", "1900"}}).lines.size(), 1u);
}

TEST(FileScanner, ObstructionRules)
{
    const STokenSpec year{"1998", "", alertWarning};
    const STokenSpec digits{"^n", "", alertCritical};
    const STokenSpec tail{"98", "", alertWarning};
    const STokenSpec tailPrevent{"98", "", alertWarning, tokflagPreventObstruction};
    struct Case
    {
        std::string text;
        std::vector<STokenSpec> tokens;
        uint32_t options;
        Strings expected;
    } cases[] = {
        {"x1998y", {year, digits}, scanoptRemoveObstructed, {"4096 0 (0,1)-(0,5) x1998y [^n]"}},
        {"x1998y", {digits, year}, scanoptRemoveObstructed, {"4096 0 (0,1)-(0,5) x1998y [^n]"}},
        {"x1998y", {year, digits}, 0, {"8192 1 (0,1)-(0,5) x1998y [1998]", "4096 0 (0,1)-(0,5) x1998y [^n]"}},
        {"1998", {digits, tail}, scanoptRemoveObstructed, {"4096 0 (0,0)-(0,4) 1998 [^n]"}},
        {"1998",
         {digits, tailPrevent},
         scanoptRemoveObstructed,
         {"4096 0 (0,0)-(0,4) 1998 [^n]", "8192 1 (0,2)-(0,4) 1998 [98]"}},
        // Equal ranges of the same level both stay.
        {"1998",
         {{"1998", "", alertWarning, 0, "a"}, {"^n", "", alertWarning, 0, "b"}},
         scanoptRemoveObstructed,
         {"8192 1 (0,0)-(0,4) 1998 [a]", "8192 1 (0,0)-(0,4) 1998 [b]"}},
        // An Ignore token works as an exception list and makes no result itself.
        {"d = 1998-12-31;", {{"19^d^d", ""}, {"19^d^d-^d^d-^d^d", "", alertIgnore}}, scanoptRemoveObstructed, {}},
        {"d = 1998-12-31;",
         {{"19^d^d", ""}, {"19^d^d-^d^d-^d^d", "", alertIgnore}},
         0,
         {"4096 0 (0,4)-(0,8) d = 1998-12-31; [19^d^d]"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanText(c.text, c.tokens, c.options).lines, c.expected) << c.text;
}

TEST(FileScanner, PositionsLinesAndLineTexts)
{
    // `*` reaches over line ends: one range from the first character to the end.
    EXPECT_EQ(ScanText("ab\r\ncd\r\nef", {{"*", ""}}).lines, Strings{"4096 0 (0,0)-(2,2) ab [*]"});
    // Lone line feeds: the index still counts the lines; the matcher steps
    // over a line feed after a character, so the end lies after it.
    EXPECT_EQ(ScanText("a\nb 1998\nc\r1999", {{"19^d^d", ""}}).lines,
              (Strings{"4096 0 (1,2)-(2,0) b 1998 [19^d^d]", "4096 0 (3,0)-(3,4) 1999 [19^d^d]"}));
    // Line texts end before a lone CR and before a CR LF alike.
    EXPECT_EQ(ScanText("1998\r\r\n\t1999\r", {{"19^d^d", ""}}).lines,
              (Strings{"4096 0 (0,0)-(0,4) 1998 [19^d^d]", "4096 0 (2,1)-(2,5) 1999 [19^d^d]"}));
    // Leading white space left out, later white space as blanks, one each.
    EXPECT_EQ(ScanText(" \t\v\fy =\t\t1998;\f//x\r\n", {{"1998", ""}}).lines,
              Strings{"4096 0 (0,9)-(0,13) y =  1998; //x [1998]"});
    // The same past the 16 bytes the blanking does at a time.
    EXPECT_EQ(ScanText("\tint\tyear\v=\f1998;\t// \t\t\vtwo-digit\fyears\t\n", {{"1998", ""}}).lines,
              Strings{"4096 0 (0,12)-(0,16) int year = 1998; //    two-digit years  [1998]"});
    // Indentation around and past the 16 bytes skipped at a time.
    for (const std::size_t indent : {15u, 16u, 17u, 40u})
    {
        std::string text;
        for (std::size_t i = 0; i < indent; ++i)
            text += " \t\v\f"[i % 4];
        EXPECT_EQ(ScanText(text + "y = 1998;", {{"1998", ""}}).lines,
                  Strings{"4096 0 (0," + std::to_string(indent + 4) + ")-(0," + std::to_string(indent + 8) +
                          ") y = 1998; [1998]"})
            << indent;
    }
    // Case: insensitive unless the token says so.
    EXPECT_EQ(ScanText("Year YEAR", {{"year", ""}}).lines.size(), 2u);
    EXPECT_EQ(ScanText("Year YEAR", {{"year", "", alertCritical, tokflagCaseSensitive}}).lines.size(), 0u);
    // A match that consumes nothing is no match; an empty text gives nothing.
    EXPECT_TRUE(ScanText("abc", {{"^<", ""}}).lines.empty());
    EXPECT_TRUE(ScanText("", {{"*", ""}}).lines.empty());
}

std::string Tag(const std::string& kind, const std::string& covered)
{
    CTagChecksum sum;
    sum.Add(covered);
    return "// Orvane:" + kind + ":Checked:jo:" + EncodeTagChecksum(sum.Value()) + ":\r\n";
}

TEST(FileScanner, TaggedMatchesAndResultOrder)
{
    const std::string code = "y = 1998;\r\n";
    const std::string text = "a = 1999;\r\n" + Tag("Block", code) + code + "// Orvane:End:\r\nb = 2000 + 1997;\r\n";
    const Strings tagged = {
        "4096 0 (0,4)-(0,8) a = 1999; [19^d^d]",
        "33554432 3 (1,0)-(4,0) Tagged Code - Checked",
        "65536 0 (2,4)-(2,8) y = 1998; [19^d^d]",
        "4096 0 (4,11)-(4,15) b = 2000 + 1997; [19^d^d]",
    };
    const auto run = ScanText(text, {{"19^d^d", ""}});
    EXPECT_EQ(run.lines, tagged);
    EXPECT_EQ(run.matches, 3u);

    // Showing matches in tagged code skips the tag pass altogether.
    const auto shown = ScanText(text, {{"19^d^d", ""}}, scanoptShowTaggedMatches);
    EXPECT_EQ(shown.lines, (Strings{tagged[0], "4096 0 (2,4)-(2,8) y = 1998; [19^d^d]", tagged[3]}));

    // Edited tagged code: the warning, and its matches are ordinary.
    auto edited = text;
    edited.replace(edited.find("y = 1998"), 8, "y = 1996");
    const auto changed = ScanText(edited, {{"19^d^d", ""}});
    EXPECT_EQ(changed.lines[2], "8 1 (1,0)-(4,0) Tagged code has been modified - will include in scan.");
    EXPECT_EQ(changed.lines[3], "4096 0 (2,4)-(2,8) y = 1996; [19^d^d]");
}

TEST(FileScanner, TextEndsAtTheFirstNulWhichTheResultsTell)
{
    const auto stop = [](const std::string& text) {
        const auto run = ScanText(text, {{"19^d^d", ""}});
        const auto at = run.results->StoppedAtNul();
        return std::to_string(run.lines.size()) +
               (at ? " at " + std::to_string(at->line) + "," + std::to_string(at->column) : "");
    };
    const std::pair<std::string, std::string> cases[] = {
        {std::string("1998\0 1999", 10), "1 at 0,4"},
        {std::string("1998\r\n\0 1999", 12), "1 at 1,0"},
        {std::string("1998\r\0", 6), "1 at 1,0"},
        {std::string("\0", 1), "0 at 0,0"},
        {"1998\n1999", "2"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(stop(text), expected) << text;
    std::string binary;
    for (int i = 1; i < 256 * 4; ++i)
        binary += static_cast<char>(i % 255 + 1);
    EXPECT_NO_THROW(ScanText(binary, {{"^n^n", ""}, {"*", ""}, {"^<^a", ""}}));
}

struct CFileRun
{
    std::shared_ptr<CResults> results;
    Strings lines;
};

CFileRun ScanPath(CFileScanner& scanner, const std::shared_ptr<CSearchCriteria>& criteria, const std::string& path)
{
    CFileRun run{CResults::Create(criteria), {}};
    scanner.ScanFile(path, *criteria, *run.results);
    run.lines = test::Describe(*run.results);
    return run;
}

TEST(FileScanner, FileTypesAndFileErrors)
{
    test::TempDir dir;
    const auto criteria = MakeCriteria({{"19^d^d", ""}});
    std::atomic<std::uint32_t> cancel{0};
    CFileScanner scanner(cancel);
    const std::string unknown = "2 2 Unknown file type.  File not scanned.";
    for (const char* name : {"readme", "a.xyz", "dir.c/readme"})
    {
        const auto run = ScanPath(scanner, criteria, dir.Write(name, "1998").string());
        EXPECT_EQ(run.lines, Strings{unknown}) << name;
        EXPECT_EQ(run.results->FileType(), nullptr);
        EXPECT_FALSE(run.results->HasFailed());
    }
    const auto cobol = ScanPath(scanner, criteria, dir.Write("A.CBL", "1998").string());
    EXPECT_EQ(cobol.lines, Strings{"4096 0 (0,0)-(0,4) 1998 [19^d^d]"});
    EXPECT_EQ(cobol.results->FileType()->Name(), "Pascal");
    EXPECT_NE(cobol.results->FileTime(), 0);

    const auto empty = ScanPath(scanner, criteria, dir.Write("empty.c", "").string());
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_FALSE(empty.results->HasFailed());

    // Missing (deleted before its turn), a folder, a FIFO: one error each, and the scanner goes on.
    std::filesystem::create_directory(dir / "folder.c");
    ASSERT_EQ(::mkfifo((dir / "pipe.c").c_str(), 0600), 0);
    const std::pair<std::string, std::string> errors[] = {
        {"gone.c", "1 0 The file could not be opened: No such file or directory."},
        {"folder.c", "1 0 This is not a regular file; only regular files are scanned."},
        {"pipe.c", "1 0 This is not a regular file; only regular files are scanned."},
    };
    for (const auto& [name, expected] : errors)
    {
        const auto run = ScanPath(scanner, criteria, (dir / name).string());
        EXPECT_EQ(run.lines, Strings{expected}) << name;
        EXPECT_TRUE(run.results->HasFailed());
        EXPECT_EQ(run.results->FileName(), (dir / name).string());
    }
    EXPECT_EQ(ScanPath(scanner, criteria, dir.Write("after.c", "1999").string()).lines.size(), 1u);
    EXPECT_EQ(scanner.MatchCount(), 2u);
}

// UTF-8 text as UTF-16 with its byte-order mark.
std::string Utf16(std::u32string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    for (const char32_t c : text)
        if (c < 0x10000)
            unit(c);
        else
            unit(0xD800 + ((c - 0x10000) >> 10)), unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    return bytes;
}

TEST(FileScanner, Utf16FilesAreScannedWithColumnsInTheirCodeUnits)
{
    // Columns count UTF-16 code units: "é" is one, the clef two. Tags are read
    // in the decoded text, so a checksum of the UTF-8 lines holds.
    const std::string code = "y = 1998;\r\n";
    const std::string tagLine = Tag("Block", code);
    const std::u32string tag(tagLine.begin(), tagLine.end());
    const std::u32string text = U"é\U0001D11E 1999;\r\n"s + tag + U"y = 1998;\r\n// Orvane:End:\r\n\0 1997"s;
    const Strings expected = {
        "4096 0 (0,4)-(0,8) é\xF0\x9D\x84\x9E 1999; [19^d^d]",
        "33554432 3 (1,0)-(3,16) Tagged Code - Checked",
        "65536 0 (2,4)-(2,8) y = 1998; [19^d^d]",
    };
    test::TempDir dir;
    const auto criteria = MakeCriteria({{"19^d^d", ""}});
    std::atomic<std::uint32_t> cancel{0};
    CFileScanner scanner(cancel);
    for (const bool bigEndian : {false, true})
    {
        const auto run = ScanPath(scanner, criteria, dir.Write("u.c", Utf16(text, bigEndian)).string());
        EXPECT_EQ(run.lines, expected) << bigEndian;
        ASSERT_TRUE(run.results->StoppedAtNul()) << bigEndian;
        EXPECT_EQ(*run.results->StoppedAtNul(), (SResultPosition{4, 0})) << bigEndian;
    }
    // An unpaired surrogate and an odd last byte become U+FFFD, one code unit each.
    const auto broken = ScanPath(scanner, criteria,
                                 dir.Write("b.c", "\xFF\xFE\x00\xD8 \x00"
                                                  "1\x00"
                                                  "9\x00"
                                                  "9\x00"
                                                  "9\x00"
                                                  "x"s)
                                     .string());
    EXPECT_EQ(broken.lines, Strings{"4096 0 (0,2)-(0,6) \xEF\xBF\xBD 1999\xEF\xBF\xBD [19^d^d]"});
}

TEST(FileScanner, BufferGrowsNeverShrinksAndFilesStayUntouched)
{
    test::TempDir dir;
    const auto criteria = MakeCriteria({{"19^d^d", ""}});
    std::atomic<std::uint32_t> cancel{0};
    CFileScanner scanner(cancel);
    EXPECT_EQ(scanner.Buffer().Capacity(), CTextBuffer::kInitialSize);
    std::string big(100'000, 'x');
    big += "1998";
    const auto bigPath = dir.Write("big.c", big);
    const auto before = std::filesystem::last_write_time(bigPath);
    // The line text of a match on a long line is a window around the match,
    // so matches on minified lines cannot each copy the whole line.
    const auto run = ScanPath(scanner, criteria, bigPath.string());
    ASSERT_EQ(run.results->Count(), 1u);
    EXPECT_EQ(run.results->Item(0)->Start(), (SResultPosition{0, 100000}));
    const std::string_view text = run.results->Item(0)->LineText();
    EXPECT_TRUE(text.starts_with("\xE2\x80\xA6xxx") && text.ends_with("x1998")) << text.substr(0, 20);
    EXPECT_LE(text.size(), kLineTextWindow + 3);
    EXPECT_EQ(scanner.Buffer().Capacity(), big.size() + 1);
    // A smaller file after it reuses the buffer; no bytes of the bigger one leak in.
    EXPECT_EQ(ScanPath(scanner, criteria, dir.Write("small.c", "x").string()).lines, Strings{});
    EXPECT_EQ(scanner.Buffer().Capacity(), big.size() + 1);
    EXPECT_EQ(test::ReadFile(bigPath), big);
    EXPECT_EQ(std::filesystem::last_write_time(bigPath), before);
}

TEST(FileScanner, CancelBetweenTokensKeepsTagResultsOnly)
{
    const auto criteria = MakeCriteria({{"19^d^d", ""}, {"^n", ""}});
    std::atomic<std::uint32_t> cancel{1};
    CFileScanner scanner(cancel);
    auto results = CResults::Create(criteria);
    scanner.ScanContents("// Orvane:End:\r\n1998", *criteria->FileTypes()[0], *criteria, *results);
    EXPECT_EQ(test::Describe(*results), Strings{"4 0 (0,0)-(1,0) Unexpected end of tag block"});
    EXPECT_EQ(scanner.MatchCount(), 0u);
}

} // namespace
} // namespace orv
