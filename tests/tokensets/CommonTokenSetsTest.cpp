// Scans each Common TokenSet's fixture with orvane-cli in Strict, Smart and
// Fast and checks that exactly the expected findings come out.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using orv::test::BinaryDir;
using orv::test::ReadFile;
using orv::test::SourceDir;
using orv::test::TempDir;

// Bit flags, so a row can name several scan types. kStrictSmart is 3 and kAll is 7.
enum ScanBits : unsigned
{
    kNone = 0,
    kStrict = 1,
    kSmart = 2,
    kFast = 4,
    kStrictSmart = kStrict | kSmart,
    kAll = kStrict | kSmart | kFast,
};

// One fixture line: the trimmed text identifies it (it must occur exactly
// once); token is the finding expected there, or nullptr for a line on which
// no token of the set may report anything in any scan type.
struct Expectation
{
    // A file name relative to the fixture folder. It is compared with the file name of each
    // reported path.
    const char* file;
    // Must equal a line of the file once spaces, tabs and CRs are trimmed from both ends. Inner
    // spaces count.
    const char* line;
    // Compared with token.name in the JSON output.
    const char* token;
    // Only read when token is set. Rows with nullptr apply to every scan type, whatever this
    // holds.
    unsigned scanTypes;
};

// (file name, 1-based line, token name)
using Finding = std::tuple<std::string, int, std::string>;

// Wraps the argument in single quotes for the shell. Each embedded quote closes the quoting, adds
// an escaped quote and reopens it, so it's becomes 'it'\''s'.
std::string Quote(const std::string& arg)
{
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs orvane-cli with the arguments; returns its exit code, stdout in *out.
int RunCli(const std::vector<std::string>& args, const TempDir& dir, std::string* out = nullptr)
{
#ifdef ORVANE_CLI_PATH
    // A path given at build time takes precedence over the orvane-cli in the build tree.
    std::string command = Quote(ORVANE_CLI_PATH);
#else
    std::string command = Quote((BinaryDir() / "cli" / "orvane-cli").string());
#endif
    for (const auto& arg : args)
        command += " " + Quote(arg);
    const fs::path stdoutFile = dir / "cli.out";
    // stdin comes from /dev/null so the tool cannot wait for input. stdout and stderr go to files
    // in dir. Each call overwrites them, so cli.err only ever holds the latest run's errors.
    command += " < /dev/null > " + Quote(stdoutFile.string()) + " 2> " + Quote((dir / "cli.err").string());
    // std::system returns a wait status, not the exit code itself.
    const int status = std::system(command.c_str());
    if (out)
        *out = ReadFile(stdoutFile);
    // A run ended by a signal has no exit code and reports -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Trim(const std::string& text)
{
    // Only spaces, tabs and CR are trimmed. The CR covers lines from CRLF files. For example, "
    // int yr;\r" becomes "int yr;". A blank line becomes empty.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The 1-based number of the one line of the file whose trimmed text is `line`.
int LineOf(const fs::path& file, const std::string& line)
{
    // Counts lines from 1. If the text occurs more than once, the last match is returned.
    std::istringstream in(ReadFile(file));
    std::string text;
    int number = 0;
    int found = 0;
    int count = 0;
    while (std::getline(in, text))
    {
        ++number;
        if (Trim(text) == line)
        {
            found = number;
            ++count;
        }
    }
    // A missing or repeated line is only a non-fatal failure. A missing line returns 0, which no
    // 1-based finding can match.
    EXPECT_EQ(count, 1) << file << ": expected exactly one line reading: " << line;
    return found;
}

std::set<Finding> Scan(const fs::path& tokenSet, const fs::path& folder, const char* type, const TempDir& dir)
{
    std::string json;
    // One CLI scan of the whole fixture folder with the compiled token set and the chosen scan
    // type, with the output in JSON.
    const int exitCode = RunCli(
        {"scan", folder.string(), "--tokens", tokenSet.string(), "--type", type, "--format", "json"}, dir, &json);
    EXPECT_EQ(exitCode, 0) << ReadFile(dir / "cli.err");
    std::set<Finding> findings;
    // With no callback and exceptions off, bad JSON gives a discarded value instead of throwing.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded())
    {
        ADD_FAILURE() << "scan output is not JSON: " << json.substr(0, 200);
        return findings;
    }
    // at() throws when a key is missing, so an output without files, results, start or token stops
    // the test with an exception.
    for (const auto& file : doc.at("files"))
    {
        EXPECT_FALSE(file.at("failed").get<bool>()) << file.at("path");
        for (const auto& result : file.at("results"))
        {
            // Results with a null token are skipped.
            if (result.at("token").is_null())
                continue;
            // Keyed by file name alone, as the table's file column is. Reporting the same token
            // twice on one line adds a single entry, because findings is a set.
            findings.emplace(fs::path(file.at("path").get<std::string>()).filename().string(),
                             result.at("start").at("line").get<int>(),
                             result.at("token").at("name").get<std::string>());
        }
    }
    return findings;
}

std::string Describe(const Finding& f, const fs::path& folder)
{
    const auto& [file, line, token] = f;
    // Reads up to line lines, so text ends up holding that line. If the file is shorter, it holds
    // the last line read.
    std::istringstream in(ReadFile(folder / file));
    std::string text;
    for (int i = 0; i < line && std::getline(in, text); ++i)
    {
    }
    return file + ":" + std::to_string(line) + " [" + token + "] " + Trim(text);
}

// Compiles the named token set and scans its fixture once per scan type. A run passes only when
// the findings equal that type's expected rows, so a finding on any line the table does not list
// also fails.
void CheckTokenSet(const std::string& name, const std::string& fixture, const std::vector<Expectation>& table)
{
    TempDir dir;
    const fs::path source = SourceDir() / "data" / "tokensets" / (name + ".json");
    const fs::path folder = SourceDir() / "tests" / "tokensets" / "fixtures" / fixture;
    const fs::path tokenSet = dir / (name + ".otk");
    // The file type registry is imported before the token set. Each ASSERT returns from this void
    // function on failure, skipping the scans.
    ASSERT_EQ(RunCli({"filetypes", "import", (SourceDir() / "data" / "filetypes.reg").string()}, dir), 0)
        << ReadFile(dir / "cli.err");
    ASSERT_EQ(RunCli({"tokenset", "import", source.string(), "-o", tokenSet.string()}, dir), 0)
        << ReadFile(dir / "cli.err");

    // Pairs each bit with the --type value that selects it.
    const std::pair<unsigned, const char*> types[] = {{kStrict, "strict"}, {kSmart, "smart"}, {kFast, "fast"}};
    for (const auto& [bit, type] : types)
    {
        SCOPED_TRACE(std::string(type) + " scan with " + name);
        std::set<Finding> expected;
        // Rows without a token give (file, line) pairs that must stay silent in every scan type.
        std::set<std::pair<std::string, int>> silent;
        for (const auto& row : table)
        {
            // LineOf runs again for every row in every scan type, so a line that is duplicated or
            // missing is reported once per type.
            const int line = LineOf(folder / row.file, row.line);
            if (!row.token)
                silent.emplace(row.file, line);
            else if (row.scanTypes & bit)
                expected.emplace(row.file, line, row.token);
        }
        const std::set<Finding> actual = Scan(tokenSet, folder, type, dir);
        for (const auto& f : expected)
            EXPECT_TRUE(actual.count(f)) << "missing: " << Describe(f, folder);
        for (const auto& f : actual)
        {
            // A finding on a silent line is not in expected either, so it fails both this check
            // and the next.
            EXPECT_TRUE(expected.count(f)) << "unexpected: " << Describe(f, folder);
            EXPECT_FALSE(silent.count({std::get<0>(f), std::get<1>(f)})) << "on a safe line: " << Describe(f, folder);
        }
    }
}

} // namespace

// Several rows may name the same line with different tokens. For "String b = \"Year: 19\" + yy;",
// strict expects two findings, smart expects one ("String ending in a century joined to a year")
// and fast expects none.
TEST(CommonTokenSets, TwoDigitYears)
{
    // The first argument names data/tokensets/<name>.json, and the second names the folder under
    // tests/tokensets/fixtures.
    CheckTokenSet(
        "Two-Digit Years", "two-digit-years",
        {

            {"Billing.java", "String label(int yy) {", "Two-digit year letters", kStrict},
            {"Billing.java", "String a = \"19\" + yy;", "Century string joined to a year", kAll},
            {"Billing.java", "String a = \"19\" + yy;", "Two-digit year letters", kStrict},
            {"Billing.java", "String b = \"Year: 19\" + yy;", "String ending in a century joined to a year",
             kStrictSmart},
            {"Billing.java", "String b = \"Year: 19\" + yy;", "Two-digit year letters", kStrict},
            {"Billing.java", "String c = \"2019\" + yy;", "Two-digit year letters", kStrict},
            {"ledger.bas", "Function FullYear(yy As Integer) As String", "Two-digit year letters", kStrict},
            {"ledger.bas", "FullYear = \"19\" & yy", "Century string joined to a year", kAll},
            {"ledger.bas", "FullYear = \"19\" & yy", "Two-digit year letters", kStrict},
            {"ledger.bas", "Leap = (y Mod 4 = 0)", "Leap-year test without century rules", kStrictSmart},
            {"ledger.bas", "LastTwo = y Mod 100", "Modulo 100", kStrict},
            {"picker.js", "// Datepicker set-up: jQuery UI writes four-digit years as yy.", "Two-digit year letters",
             kStrict},
            {"picker.js", "$.datepicker.setDefaults({ dateFormat: \"dd.mm.yy\" });", "Two-digit year letters", kStrict},
            {"picker.js", "var legacyMask = \"dd.mm.yy\";", "Two-digit year date format", kAll},
            {"report.c", "static const char *expiry = \"99/99/99\";", "Sentinel date", kAll},
            {"report.c", "static const char *never = \"9/9/99\";", "Sentinel date", kAll},
            {"report.c", "static const char *short_date = \"12/31/98\";", "Two-digit year date literal", kStrictSmart},
            {"report.c", "static const char *oracle_like = \"01-JAN-98\";", "Two-digit year date literal",
             kStrictSmart},
            {"report.c", "void print_header(int yy, int month, int day)", "Two-digit year letters", kStrict},
            {"report.c", "printf(\"19%02d\\n\", yy);", "Century digits before a format conversion", kAll},
            {"report.c", "printf(\"19%02d\\n\", yy);", "Two-digit year letters", kStrict},
            {"report.c", "snprintf(year, sizeof year, \"%d\", 1900 + yy);", "Century offset 1900", kStrict},
            {"report.c", "snprintf(year, sizeof year, \"%d\", 1900 + yy);", "Two-digit year letters", kStrict},
            {"report.c", "printf(\"%02d/%02d/%02d\\n\", month, day, yy);", "Three two-digit fields", kStrictSmart},
            {"report.c", "printf(\"%02d/%02d/%02d\\n\", month, day, yy);", "Two-digit year letters", kStrict},
            {"report.c", "printf(\"%04d-%02d-%02d\\n\", 1999, month, day);", "Year 19xx literal", kStrict},
            {"report.c", "int full_year(int yy)", "Two-digit year letters", kStrict},
            {"report.c", "if (yy < 50) return yy + 2000;", "Two-digit year window", kStrictSmart},
            {"report.c", "if (yy < 50) return yy + 2000;", "Two-digit year letters", kStrict},
            {"report.c", "return yy >= 70 ? 1900 + yy : 2000 + yy;", "Two-digit year window", kStrictSmart},
            {"report.c", "return yy >= 70 ? 1900 + yy : 2000 + yy;", "Century chosen by a condition", kStrictSmart},
            {"report.c", "return yy >= 70 ? 1900 + yy : 2000 + yy;", "Two-digit year letters", kStrict},
            {"report.c", "return year % 100;", "Year modulo 100", kAll},
            {"report.c", "year %= 100;", "Year modulo 100", kAll},
            {"report.c", "return y % 4 == 0;", "Leap-year test without century rules", kStrictSmart},
            {"report.c", "int century = 19;", "Hard-coded century value", kAll},
            {"report.c", "const char *mask = \"mm/dd/yy\";", "Two-digit year date format", kAll},
            {"report.c", "const char *stamp_mask = \"dd-mmm-yy HH:MM\";", "Two-digit year date format", kAll},
            {"report.c", "const char *label_mask = \"Date: mm/dd/yy\";", "Two-digit year date format", kAll},
            {"report.c", "/* FORMAT_USA = 2; mm-dd-yy */", "Two-digit year letters", kStrict},
            {"report.c", "/* Formats: 1=ddmmyy 2=yymmdd */", "Two-digit year letters", kStrict},
            {"report.c", "int digits = wide ? 20 : 19;", "Century digits chosen by a condition", kStrict},
            {"report.c", "/** Example: \"12/31/98\" is read through a window. */", "Two-digit year date in text",
             kStrict},
            {"report.c", "/** Formats with \"mm/dd/yy\" by default. */", "Two-digit year letters", kStrict},
            {"report.c", "const char *japan_mask = \"yy/mm/dd\";", "Year-first two-digit date format", kStrict},
            {"report.c", "const char *compact = \"YYMMDD\";", "Compact two-digit year field", kStrictSmart},
            {"report.c", "const char *sentinel = \"000000\";", "Sentinel number", kStrict},
            {"report.c", "int yr;", "Two-digit year name", kStrict},
            {"report.c", "/* Changed 09-30-98 for the new bank format */", "Two-digit year date in text", kStrict},
            {"report.c", "int founded = 1987;", "Year 19xx literal", kStrict},
            {"report.c", "static const char *iso = \"1999-12-31\";", nullptr, kNone},
            {"report.c", "static const char *us_date = \"12/31/1999\";", nullptr, kNone},
            {"report.c", "static const char *version = \"1.2.10\";", nullptr, kNone},
            {"report.c", "printf(\"%02d:%02d:%02d\\n\", 11, 59, 58);", nullptr, kNone},
            {"report.c", "return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;", nullptr, kNone},
            {"report.c", "return ((y) % 4 == 0 && ((y) % 100 != 0 || (y) % 400 == 0));", nullptr, kNone},
            {"report.c", "const char *long_mask = \"mm/dd/yyyy\";", nullptr, kNone},
            {"report.c", "const char *color = \"#000000\";", nullptr, kNone},
            {"report.c", "double almost_one = 0.999999;", nullptr, kNone},
            {"report.c", "int quarter_start(int month) { return month % 4 == 0; }", nullptr, kNone},
            {"report.c", "/* Copyright (C) 1995, 1998-2001 Example Corp. */", nullptr, kNone},
            {"report.c", "/* See http://functions.example.com/Bessel/06/01/04/01/ */", nullptr, kNone},
            {"Billing.java", "boolean d = \"19\".equals(a);", nullptr, kNone},
            {"Billing.java", "String hex = \"\\u9C19\" + \"\\u9C20\";", nullptr, kNone},
        });
}

// "t->tm_year = y;" is expected in strict and smart, while "t->tm_year = other->tm_year;" only
// gives the plain "tm_year" token in strict. Lines such as "t->tm_year = year - 1900;" must stay
// silent in every type.
TEST(CommonTokenSets, CAndCpp)
{
    // Calendar.java only has a silent row. Any finding in it would also fail as unexpected,
    // because every finding must be in the table.
    CheckTokenSet(
        "C and C++", "c-cpp",
        {

            {"calendar.c", "int yy = t->tm_year % 100;", "tm_year modulo 100", kAll},
            {"calendar.c", "if (t->tm_year < 100) fputs(\"old\", out);", "tm_year compared with two digits", kAll},
            {"calendar.c", "if (t->tm_year > 1000) fputs(\"odd\", out);", "tm_year", kStrict},
            {"calendar.c", "t->tm_year = y;", "tm_year set from a value", kStrictSmart},
            {"calendar.c", "t->tm_year = other->tm_year;", "tm_year", kStrict},
            {"calendar.c", "year = 1970 + days / 365;", "365-day year arithmetic", kStrictSmart},
            {"calendar.c", "strftime(buf, sizeof buf, \"%d/%m/%y\", t);", "Two-digit year conversion", kAll},
            {"calendar.c", "strftime(buf, sizeof buf, \"%D\", t);", "Two-digit year conversion", kAll},
            {"calendar.c", "strftime(buf, sizeof buf, \"%x\", t);", "Locale date conversion", kStrictSmart},
            {"calendar.c", "strftime(buf, sizeof buf, \"%Y %c\", t);", "Locale date conversion", kStrictSmart},
            {"calendar.c", "strftime(buf, sizeof buf, \"pay-%d%m%y.csv\", t);", "Two-digit year conversion", kAll},
            {"calendar.c", "t->tm_year++;", "tm_year incremented", kStrictSmart},
            {"calendar.c", "t->tm_mday += 365;", "365-day year arithmetic", kStrictSmart},
            {"calendar.c", "int now = time(NULL);", "time() stored in 32 bits", kAll},
            {"calendar.c", "uint32_t wire = htonl(time(NULL));", "time() in a 32-bit byte order call", kAll},
            {"calendar.c", "int secs = (int)tv.tv_sec;", "Time value cast to 32 bits", kAll},
            {"calendar.c", "printf(\"%s\", ctime(&ok));", "ctime or asctime", kStrictSmart},
            {"calendar.c", "printf(\"%d\", localtime(&ok)->tm_mday);", "Unchecked localtime result", kStrictSmart},
            {"calendar.c", "int table[365];", "365-day year arithmetic", kStrictSmart},
            {"calendar.c", "int year = t->tm_year + 1900;", nullptr, kNone},
            {"calendar.c", "int also = 1900 + t->tm_year;", nullptr, kNone},
            {"calendar.c", "strftime(buf, sizeof buf, \"%Y-%m-%d\", t);", nullptr, kNone},
            {"calendar.c", "printf(\"100%%y done\\n\");", nullptr, kNone},
            {"calendar.c", "* - %DAY_FIRST puts the day first; days of the year run 0-365.", nullptr, kNone},
            {"calendar.c", "/// %sum = add i32 %x, %y", nullptr, kNone},
            {"calendar.c", "t->tm_year = year - 1900;", nullptr, kNone},
            {"calendar.c", "t->tm_year = parts[YEAR] - 1900;", nullptr, kNone},
            {"calendar.c", "extern char *ctime(const time_t *timer);", nullptr, kNone},
            {"calendar.c", "extern struct tm *localtime(const time_t *timer);", nullptr, kNone},
            {"calendar.c", "t->tm_year = static_cast<int>(t->tm_year) - 1900;", nullptr, kNone},
            {"calendar.c", "#define E_DEADLOCK (-365)", nullptr, kNone},
            {"calendar.c", "long long wide = time(NULL);", nullptr, kNone},
            {"calendar.c", "time_t ok = time(NULL);", nullptr, kNone},
            {"calendar.c", "int mins = (int)(tv.tv_usec / 60);", nullptr, kNone},
            {"calendar.c", "struct tm *lt = localtime(&ok);", nullptr, kNone},
            {"calendar.c", "double mean = 365.2425 * 86400;", nullptr, kNone},
            {"calendar.c", "days = 365 * year + year / 4 - year / 100 + year / 400;", nullptr, kNone},
            {"calendar.c", "days = y * 365 + y / 4 - y / 100 + y / 400;", nullptr, kNone},
            {"calendar.c", "year = (d - d / 1460 + d / 36524 - d / 146096) / 365;", nullptr, kNone},
            {"calendar.c", "/* Same as `asctime (localtime (timer))'. */", nullptr, kNone},
            {"Calendar.java", "String tm_year = \"tm_year % 100\";", nullptr, kNone},
        });
}

// "var y = d.getYear();" is expected only in strict, but "var shown = new Date().getYear();" in
// page.html is expected in every type under a different token.
TEST(CommonTokenSets, JavaAndJavaScript)
{
    // The fixture mixes Java, JavaScript and an HTML page. Every finding in any of them must match
    // a row.
    CheckTokenSet(
        "Java and JavaScript", "java-js",
        {

            {"Dates.java", "int year = d.getYear();", "getYear or setYear", kStrict},
            {"Dates.java", "int two = d.getYear() % 100;", "getYear modulo 100", kAll},
            {"Dates.java", "String label = \"FY\" + d.getYear();", "getYear in text", kAll},
            {"Dates.java", "boolean first = d.getYear() == 1;", "getYear or setYear", kStrict},
            {"Dates.java", "d.setYear(99);", "setYear with two digits", kAll},
            {"Dates.java", "new SimpleDateFormat(\"dd.MM.yy\").parse(\"01.01.49\");", "SimpleDateFormat two-digit year",
             kAll},
            {"Dates.java", "DateTimeFormatter.ofPattern(\"ddMMyy\");", "DateTimeFormatter two-digit year", kAll},
            {"Dates.java", "DateTimeFormatter.ofPattern(\"YYYY-MM-dd\");", "Week-based year pattern", kAll},
            {"Dates.java", "cal.set(Calendar.YEAR, 99);", "Calendar year set to two digits", kAll},
            {"Dates.java", "cal.set(Calendar.YEAR, yy);", "Calendar year set to two digits", kAll},
            {"Dates.java", "int weekYear = cal.getWeekYear();", "Year accessor", kStrict},
            {"Dates.java", "int now = (int) (System.currentTimeMillis() / 1000);", "Epoch seconds cast to int", kAll},
            {"Dates.java", "int later = (int) java.time.Instant.now().getEpochSecond();", "Epoch seconds cast to int",
             kAll},
            {"dates.js", "var y = d.getYear();", "getYear or setYear", kStrict},
            {"dates.js", "var past = yy < d.getYear();", "getYear compared with a two-digit year", kAll},
            {"dates.js", "var birthday = new Date(67, 4, 12);", "Date constructed from a two-digit year", kAll},
            {"dates.js", "var parsed = new Date(\"1/1/49\");", "Date parsed from a two-digit year string",
             kStrictSmart},
            {"dates.js", "var stamp = (Date.now() / 1000) | 0;", "Epoch seconds truncated to 32 bits", kAll},
            {"dates.js", "var shifted = (Date.now() / 1000) >> 0;", "Epoch seconds truncated to 32 bits", kAll},
            {"dates.js", "var twiddled = ~~(Date.now() / 1000);", "Epoch seconds truncated to 32 bits", kAll},
            {"dates.js", "var unsigned = (Date.now() / 1000) >>> 0;", "Epoch seconds unsigned 32 bits", kStrictSmart},
            {"dates.js", "var text = d.toLocaleDateString(\"en-US\", { year: \"2-digit\", month: \"short\" });",
             "Two-digit year option", kStrictSmart},
            {"page.html", "var shown = new Date().getYear();", "Date getYear", kAll},
            {"Dates.java", "int full = d.getYear() + 1900;", nullptr, kNone},
            {"Dates.java", "new SimpleDateFormat(\"yyyy-MM-dd\").parse(\"2049-01-01\");", nullptr, kNone},
            {"Dates.java", "DateTimeFormatter.ofPattern(\"dd/MM/yyyy\");", nullptr, kNone},
            {"Dates.java", "new SimpleDateFormat(\"d MMM yyy\");", nullptr, kNone},
            {"Dates.java", "cal.set(Calendar.YEAR, 1999);", nullptr, kNone},
            {"Dates.java", "long ok = System.currentTimeMillis() / 1000;", nullptr, kNone},
            {"Dates.java", "int hash = (int)(d.getTime() ^ (d.getTime() >>> 32));", nullptr, kNone},
            {"Dates.java", "/** new Date(96, 1, 14) is in 1996. */", nullptr, kNone},
            {"Dates.java", "/* int stamp = (int) (System.currentTimeMillis() / 1000); */", nullptr, kNone},
            {"dates.js", "var full = d.getFullYear();", nullptr, kNone},
            {"dates.js", "d.setFullYear(2000);", nullptr, kNone},
            {"dates.js", "var utc = d.getUTCFullYear();", nullptr, kNone},
            {"dates.js", "var fine = new Date(1967, 4, 12);", nullptr, kNone},
            {"dates.js", "var iso = new Date(\"2049-01-01\");", nullptr, kNone},
            {"dates.js", "var seconds = Math.floor(Date.now() / 1000);", nullptr, kNone},
            {"dates.js", "var moment = format(d, \"YYYY-MM-DD\");", nullptr, kNone},
            {"page.html", "var right = new Date().getFullYear();", nullptr, kNone},
        });
}

// The first Format line holds three masks but expects one finding per scan type. Repeats of a
// token on one line collapse in the findings set.
TEST(CommonTokenSets, VisualBasic)
{
    // "Padded = Right(\"0\" & m, 2)" and "Whole = Year(d)" must stay silent in strict, smart and
    // fast.
    CheckTokenSet(
        "Visual Basic", "visual-basic",
        {

            {"Invoice.bas", "ShortYear = Year(d) Mod 100", "Year modulo 100", kAll},
            {"Invoice.bas", "ShortYearText = Right(CStr(Year(d)), 2)", "Right two digits of the year", kAll},
            {"Invoice.bas",
             "Printed = Format(d, \"mm/dd/yy\") & Format$(Now, \"dd-mmm-yy\") & Format(d, \"yyyy-mm-dd\")",
             "Two-digit year Format mask", kAll},
            {"Invoice.bas", "Shown = FormatDateTime(d, vbShortDate) & FormatDateTime(d, vbLongDate)",
             "Short date format", kStrictSmart},
            {"Invoice.bas", "Built = DateSerial(yy, m, 1) + DateSerial(98, 1, 1) + DateSerial(1998, 1, 1)",
             "DateSerial with a two-digit year", kAll},
            {"Invoice.bas", "Parsed = CDate(\"1/1/30\") + DateValue(\"12/31/1999\")",
             "Two-digit year date string converted", kAll},
            {"Invoice.bas", "Cut = Right$(Date$, 2) & Left(Now(), 5) & Mid(Now(), 7)", "Year taken from a date string",
             kStrictSmart},
            {"check.vbs", "d = DateSerial(Right(strDate, 2), 1, 1)", "DateSerial with a two-digit year", kAll},
            {"check.vbs", "If Year(Now()) Mod 100 < 50 Then WScript.Echo \"window\"", "Year modulo 100", kAll},
            {"Invoice.bas", "Padded = Right(\"0\" & m, 2)", nullptr, kNone},
            {"Invoice.bas", "Whole = Year(d)", nullptr, kNone},
        });
}

// "UnixTime: LongInt;" is expected in all three scan types, and "TimeStamp: Cardinal;" only in
// strict.
TEST(CommonTokenSets, DelphiAndPascal)
{
    // "Wide := DateTimeToUnix(D);" is silent, while the LongInt conversion on another line is
    // expected in all types.
    CheckTokenSet(
        "Delphi and Pascal", "pascal",
        {

            {"dates.pas", "TwoDigitYearCenturyWindow := 0;", "Fixed century window", kAll},
            {"dates.pas", "FormatSettings.TwoDigitYearCenturyWindow := 50;", "Century window", kStrictSmart},
            {"dates.pas", "ShortDateFormat := 'm/d/yy';", "Two-digit short date format", kAll},
            {"dates.pas", "Result := FormatDateTime('yymmdd', D) + FormatDateTime('yyyy-mm-dd', D);",
             "Two-digit FormatDateTime mask", kAll},
            {"dates.pas", "Result := Y mod 100 + YearOf(D) mod 100 + (Y - 1900) + YearOf(D);", "Year truncated", kAll},
            {"dates.pas", "UnixTime: LongInt;", "Unix time in a 32-bit integer", kAll},
            {"dates.pas", "TimeStamp: Cardinal;", "Timestamp in a 32-bit integer", kStrict},
            {"dates.pas", "Result := LongInt(DateTimeToUnix(D)) + UnixTime + Wide;", "Unix time in a 32-bit integer",
             kAll},
            {"dates.pas", "LongDateFormat := 'dd mmmm yyyy';", nullptr, kNone},
            {"dates.pas", "DecodeDate(D, Y, M, Dd);", nullptr, kNone},
            {"dates.pas", "Wide := DateTimeToUnix(D);", nullptr, kNone},
        });
}

// card_year with two characters is expected everywhere, while card_month with the same attributes
// must stay silent.
TEST(CommonTokenSets, HtmlFormsAndSql)
{
    // The fixture holds both order.html and queries.c, and each table row names its file.
    CheckTokenSet(
        "HTML Forms and SQL", "html-sql",
        {

            {"order.html", "<input type=\"text\" name=\"card_year\" size=\"2\" maxlength=\"2\">",
             "Two-character year input", kAll},
            {"order.html", "<input type=\"text\" id=\"yy\" pattern=\"\\d{2}\">", "Two-digit pattern attribute",
             kStrict},
            {"order.html", "<option value=\"98\">98</option>", "Two-digit year list option", kStrictSmart},
            {"order.html", "<option value=\"99\">99</option>", "Two-digit year list option", kStrictSmart},
            {"queries.c", "const char *q1 = \"SELECT * FROM orders WHERE placed > TO_DATE(:d, 'DD-MON-YY')\";",
             "TO_DATE with a YY mask", kAll},
            {"queries.c", "const char *q3 = \"SELECT TO_CHAR(placed, 'YYMMDD') FROM orders\";",
             "TO_CHAR with a YY mask", kStrictSmart},
            {"queries.c", "const char *q5 = \"SELECT TO_DATE(s, 'DD-MON-RR') FROM staging\";", "RR year mask", kAll},
            {"queries.c", "const char *q6 = \"ALTER SESSION SET NLS_DATE_FORMAT = 'DD-MON-RR'\";", "RR year mask",
             kAll},
            {"queries.c", "const char *q7 = \"CREATE TABLE t (y YEAR(2), z YEAR(4))\";", "YEAR(2) column", kAll},
            {"queries.c",
             "const char *q8 = \"SELECT CONVERT(varchar(8), placed, 1), CONVERT(varchar(10), placed, 101) FROM "
             "orders\";",
             "Two-digit CONVERT style", kStrictSmart},
            {"queries.c", "const char *q10 = \"SELECT UNIX_TIMESTAMP(placed) FROM orders\";", "Epoch seconds function",
             kStrict},
            {"order.html", "<input type=\"text\" name=\"card_month\" size=\"2\" maxlength=\"2\">", nullptr, kNone},
            {"order.html", "<input type=\"text\" name=\"birth_year\" maxlength=\"4\">", nullptr, kNone},
            {"order.html", "<input type=\"text\" name=\"zip\" maxlength=\"5\">", nullptr, kNone},
            {"order.html", "<option>31</option>", nullptr, kNone},
            {"order.html", "<option>1999</option>", nullptr, kNone},
            {"queries.c", "const char *q2 = \"SELECT * FROM orders WHERE placed > TO_DATE(:d, 'DD-MON-YYYY')\";",
             nullptr, kNone},
            {"queries.c", "const char *q4 = \"SELECT TO_CHAR(placed, 'YYYY-MM-DD') FROM orders\";", nullptr, kNone},
            {"queries.c", "const char *q9 = \"SELECT DATEPART(yy, placed), DATEADD(yyyy, 1, placed) FROM orders\";",
             nullptr, kNone},
            {"queries.c", "const char *q11 = \"SELECT CONVERT(varchar(8), placed, 13) FROM orders\";", nullptr, kNone},
        });
}

// "int expiration = Integer.MAX_VALUE;" appears twice. Strict and smart expect two findings, fast
// expects only "Largest 32-bit value as a time".
TEST(CommonTokenSets, Year2038)
{
    // Java and C fixture lines share one table. Silent rows like "int timeout;" must give no
    // finding in any type.
    CheckTokenSet("Year 2038", "year-2038",
                  {

                      {"Token.java", "int expiry;", "32-bit time variable", kStrictSmart},
                      {"Token.java", "int expiration = Integer.MAX_VALUE;", "32-bit time variable", kStrictSmart},
                      {"Token.java", "int expiration = Integer.MAX_VALUE;", "Largest 32-bit value as a time", kAll},
                      {"Token.java", "static final int FOREVER = 2147483647;", "Largest 32-bit value as a time", kAll},
                      {"Token.java", "int bucket(int h) { return h & 0x7FFFFFFF; }", nullptr, kNone},
                      {"session.c", "#define NEVER_EXPIRES 2147483647", "Largest 32-bit value as a time", kAll},
                      {"session.c", "#define NO_TIMEOUT 0x7FFFFFFF", "Largest signed 32-bit value", kStrict},
                      {"session.c", "#define LAST_SECOND \"2038-01-19T03:14:07Z\"", "Year 2038", kAll},
                      {"session.c", "int32_t created;", "32-bit time variable", kStrictSmart},
                      {"session.c", "uint32_t expires;", "32-bit time variable", kStrictSmart},
                      {"session.c", "int timestamp;", "32-bit time variable", kStrictSmart},
                      {"session.c", "int time_now = 0;", "32-bit time variable", kStrictSmart},
                      {"session.c", "unsigned long limit = 4294967295UL;", "Other 32-bit time limits", kStrict},
                      {"session.c", "#define LAST_CTIME \"Tue Jan 19 03:14:07 2038\"", "Year 2038", kAll},
                      {"session.c", "/* Valid for 1970-2038 only: the year 2038 problem hits the 32-bit build. */",
                       "Year 2038", kAll},
                      {"session.c", "/* The y2038 fix widens this field. */", "Year 2038", kAll},
                      {"session.c", "if (year >= 2038) return -1;", "Year 2038", kAll},
                      {"session.c", "int port = 2038;", "Number 2038", kStrict},
                      {"session.c", "static const int code_lengths[] = {502, 2038, 4085};", "Number 2038", kStrict},
                      {"session.c", "static const double coefficient = -2038.8287;", "Number 2038", kStrict},
                      {"session.c", "int year = 2036;", "Other 32-bit time limits", kStrict},
                      {"session.c", "int timeout;", nullptr, kNone},
                      {"session.c", "int64_t wide_time;", nullptr, kNone},
                      {"session.c", "int times;", nullptr, kNone},
                      {"session.c", "DWORD timer;", nullptr, kNone},
                      {"session.c", "uint32_t mtimensec;", nullptr, kNone},
                      {"session.c", "uint32_t time_gran;", nullptr, kNone},
                      {"session.c", "long mtime;", nullptr, kNone},
                      {"Token.java", "long issuedAt;", nullptr, kNone},
                      {"Token.java", "int timeOfDay;", nullptr, kNone},
                      {"Token.java", "void format(int dateStyle, int timeStyle) { }", nullptr, kNone},
                      {"Token.java", "void setExpiryTimeout(int expiryTimeout) { }", nullptr, kNone},
                      {"session.c", "int never_inline_cost = INT_MAX;", nullptr, kNone},
                      {"session.c", "int id = 21474836470;", nullptr, kNone},
                  });
}

// Trim keeps inner spaces, so the PIC lines must match the fixture's runs of spaces character for
// character.
TEST(CommonTokenSets, Cobol)
{
    // "PIC 99." on WS-RUN-YY is expected in all types, while the same picture on WS-RUN-MM must
    // stay silent.
    CheckTokenSet("COBOL", "cobol",
                  {
                      {"dates.cob", "05  WS-RUN-YY             PIC 99.", "Two-digit year field", kAll},
                      {"dates.cob", "01  WS-SHIP-YEAR              PIC 9(2).", "Two-digit year field", kAll},
                      {"dates.cob", "ACCEPT WS-RUN-DATE FROM DATE.", "ACCEPT FROM DATE or DAY", kAll},
                      {"dates.cob", "ACCEPT WS-DAY-NUM FROM DAY.", "ACCEPT FROM DATE or DAY", kAll},
                      {"dates.cob", "MOVE WS-LONG-YEAR(3:2) TO WS-SHORT.", "Last two digits of a year", kStrictSmart},
                      {"dates.cob", "MOVE 19 TO WS-CENTURY.", "Hard-coded century", kAll},
                      {"dates.cob", "05  WS-RUN-MM             PIC 99.", nullptr, kNone},
                      {"dates.cob", "05  WS-LONG-YEAR          PIC 9(4).", nullptr, kNone},
                      {"dates.cob", "01  WS-RATE-YR                PIC 99V99.", nullptr, kNone},
                      {"dates.cob", "ACCEPT WS-LONG-DATE FROM DATE YYYYMMDD.", nullptr, kNone},
                      {"dates.cob", "ACCEPT WS-LONG-DAY FROM DAY YYYYDDD.", nullptr, kNone},
                      {"dates.cob", "MOVE WS-LONG-YEAR(1:4) TO WS-FULL.", nullptr, kNone},
                      {"dates.cob", "MOVE 1999 TO WS-LONG-YEAR.", nullptr, kNone},
                  });
}

// The trailing commas belong to the line text. "seen_at TIMESTAMP NOT NULL," is expected in strict
// and smart only.
TEST(CommonTokenSets, Sql)
{
    // "login_time INT UNSIGNED NOT NULL," must stay silent, while the INT columns above it are
    // expected in all types.
    CheckTokenSet("SQL", "sql",
                  {
                      {"schema.sql", "created_at INT NOT NULL,", "Time in a 32-bit INT column", kAll},
                      {"schema.sql", "expires INTEGER NOT NULL,", "Time in a 32-bit INT column", kAll},
                      {"schema.sql", "last_login_time INT(11) NOT NULL,", "Time in a 32-bit INT column", kAll},
                      {"schema.sql", "seen_at TIMESTAMP NOT NULL,", "TIMESTAMP column", kStrictSmart},
                      {"schema.sql", "updated_ts BIGINT NOT NULL,", nullptr, kNone},
                      {"schema.sql", "visit_count INT NOT NULL,", nullptr, kNone},
                      {"schema.sql", "login_time INT UNSIGNED NOT NULL,", nullptr, kNone},
                      {"schema.sql", "audited TIMESTAMP WITH TIME ZONE,", nullptr, kNone},
                  });
}

// One summary comment is expected in strict and smart, while the shorter summary comment must stay
// silent in every type.
TEST(CommonTokenSets, CSharp)
{
    // GetInt32 is expected in all types, while the matching GetInt64 line must stay silent.
    CheckTokenSet(
        "C Sharp", "csharp",
        {
            {"Token.cs", "private int expUnixTime { get; set; }", "32-bit Unix time variable", kStrictSmart},
            {"Token.cs", "/// <summary>Start of the lease, in seconds since the epoch.</summary>",
             "Epoch seconds in an int property", kStrictSmart},
            {"Token.cs", "DateTimeOffset Read(Utf8JsonReader r) => DateTimeOffset.FromUnixTimeSeconds(r.GetInt32());",
             "Unix time in an int", kAll},
            {"Token.cs", "int now = (int)DateTimeOffset.UtcNow.ToUnixTimeSeconds();", "Unix time in an int", kAll},
            {"Token.cs", "string a = date.ToString(\"dd/MM/yy\");", "Two-digit year format", kAll},
            {"Token.cs", "string c = date.ToString(\"YYYY-MM-dd\");", "Year pattern in capitals", kAll},
            {"Token.cs", "DateTime d = DateTime.ParseExact(text, \"MMddyy\", CultureInfo.InvariantCulture);",
             "Two-digit year format", kAll},
            {"Token.cs", "public long IssuedUnixTime { get; set; }", nullptr, kNone},
            {"Token.cs", "public int RetryCount { get; set; }", nullptr, kNone},
            {"Token.cs", "/// <summary>Seconds since the epoch.</summary>", nullptr, kNone},
            {"Token.cs",
             "DateTimeOffset ReadWide(Utf8JsonReader r) => DateTimeOffset.FromUnixTimeSeconds(r.GetInt64());", nullptr,
             kNone},
            {"Token.cs", "long wide = DateTimeOffset.UtcNow.ToUnixTimeSeconds();", nullptr, kNone},
            {"Token.cs", "string b = date.ToString(\"yyyy-MM-dd\");", nullptr, kNone},
        });
}

// Each expected Python row is kAll, so strict, smart and fast must give the same findings here.
TEST(CommonTokenSets, Python)
{
    // The strptime line with %Y must stay silent, while its %y counterpart is expected everywhere.
    CheckTokenSet("Python", "python",
                  {
                      {"dates.py", "return datetime.strptime(value, \"%d/%m/%y\")", "Two-digit year format", kAll},
                      {"dates.py", "stamp = datetime.now().strftime(\"%y%m%d\")", "Two-digit year format", kAll},
                      {"dates.py", "header = struct.pack(\"<I\", int(time.time()))", "Time packed into 32 bits", kAll},
                      {"dates.py", "short = str(today.year)[2:]", "Year cut to two digits", kAll},
                      {"dates.py", "tail = str(today.year)[-2:]", "Year cut to two digits", kAll},
                      {"dates.py", "return datetime.strptime(value, \"%d/%m/%Y\")", nullptr, kNone},
                      {"dates.py", "wide = struct.pack(\"<q\", int(time.time()))", nullptr, kNone},
                      {"dates.py", "sizes = struct.pack(\"<II\", width, height)", nullptr, kNone},
                      {"dates.py", "full = str(today.year)", nullptr, kNone},
                  });
}

// Three scripts (backup.sh, report.php, stamp.pl) share the fixture folder "scripts".
TEST(CommonTokenSets, PerlPhpAndShell)
{
    // The localtime rows are expected only in strict and smart, and the rest in all three types.
    CheckTokenSet(
        "Perl, PHP and Shell", "scripts",
        {
            {"backup.sh", "stamp=$(date +%y%m%d)", "date +%y", kAll},
            {"report.php", "$short = date('m/d/y');", "Two-digit year date() format", kStrictSmart},
            {"stamp.pl", "my ($sec, $min, $hour, $mday, $mon, $year) = localtime($t);", "Year taken from localtime",
             kStrictSmart},
            {"stamp.pl", "my ($d, $m, $year) = (localtime shift)[3, 4, 5];", "Year taken from localtime", kStrictSmart},
            {"stamp.pl", "my $t1 = timelocal(0, 0, 0, $mday, $mon, $yy);", "Two-digit year given to timelocal", kAll},
            {"stamp.pl", "my $t2 = timegm(0, 0, 0, 1, 0, 70);", "Two-digit year given to timelocal", kAll},
            {"stamp.pl", "my $year = (localtime)[5] + 1900;", nullptr, kNone},
            {"stamp.pl", "my $t3 = timegm(0, 0, 0, 1, 0, 1970);", nullptr, kNone},
            {"report.php", "$long = date('Y-m-d');", nullptr, kNone},
            {"report.php", "$day = date('D, d M Y');", nullptr, kNone},
            {"backup.sh", "long=$(date +%Y%m%d)", nullptr, kNone},
            {"backup.sh", "day=$(date +%d.%m.%Y)", nullptr, kNone},
        });
}

// "Expires   int64" and "Count     int32" keep their inner spaces after trimming and must match
// the fixture exactly.
TEST(CommonTokenSets, Go)
{
    // "Timestamp int32" is expected in strict and smart, while the Uint32 read into int32 is
    // expected only in strict.
    CheckTokenSet(
        "Go", "go",
        {
            {"stamp.go", "Timestamp int32", "32-bit time field", kStrictSmart},
            {"stamp.go", "a := int32(t.Unix())", "Unix time converted to 32 bits", kAll},
            {"stamp.go", "n := int(time.Now().Unix())", "Unix time converted to 32 bits", kAll},
            {"stamp.go", "v := int32(binary.LittleEndian.Uint32(b))", "32-bit value read as Unix time", kStrict},
            {"stamp.go", "Expires   int64", nullptr, kNone},
            {"stamp.go", "Count     int32", nullptr, kNone},
            {"stamp.go", "c := t.Unix()", nullptr, kNone},
            {"stamp.go", "w := int64(binary.LittleEndian.Uint32(b))", nullptr, kNone},
        });
}
