// orvane-cli match: matches an expression against a text or a file, as a scan does.
#include "cli/Command.h"
#include "expressions/GrepParser.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>

namespace orv::cli
{
namespace
{

// Filled in by the options SetupMatch registers; exactly one of text and file is set by the time
// RunMatch runs, and at chooses between one anchored attempt and a full scan.
struct MatchOptions
{
    std::string expression;
    std::optional<std::string> text;
    std::optional<std::string> file;
    bool caseSensitive = false;
    bool wholeWord = false;
    std::optional<std::size_t> at;
};

// Decodes \r \n \t \\ and \xHH (one or two hex digits); any other backslash stays as written.
std::string DecodeEscapes(const std::string& text)
{
    // Only the one-character escapes are listed here; \x is handled after this table because it
    // reads a variable number of digits.
    static constexpr struct
    {
        char escape;
        char value;
    } kEscapes[] = {{'r', '\r'}, {'n', '\n'}, {'t', '\t'}, {'\\', '\\'}};

    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A backslash that is the last character has nothing after it to escape, so "ab\" decodes
        // to "ab\" unchanged.
        if (text[i] != '\\' || i + 1 == text.size())
        {
            bytes += text[i];
            continue;
        }
        const char escape = text[i + 1];
        bool decoded = false;
        // The table's escape letters are distinct, so at most one entry matches even though the
        // loop does not stop early.
        for (const auto& entry : kEscapes)
            if (entry.escape == escape)
            {
                bytes += entry.value;
                ++i;
                decoded = true;
            }
        // The \x form needs at least one hex digit after the x; "\xZ" fails this test and falls to
        // the branch below, which keeps the backslash.
        if (!decoded && escape == 'x' && i + 2 < text.size() && HexDigitValue(text[i + 2]) >= 0)
        {
            int value = HexDigitValue(text[i + 2]);
            // i now points at the first hex digit; a second digit, if any, is consumed through
            // ++i, so "\x41B" gives the byte 0x41 and leaves "B" for the next pass.
            i += 2;
            if (i + 1 < text.size() && HexDigitValue(text[i + 1]) >= 0)
                value = value * 16 + HexDigitValue(text[++i]);
            bytes += static_cast<char>(value);
            decoded = true;
        }
        // For an unknown escape only the backslash is appended here; the following character is
        // copied by the next pass, so "\q" stays "\q".
        if (!decoded)
            bytes += '\\';
    }
    return bytes;
}

std::string ReadWholeFile(const std::string& path)
{
    std::error_code error;
    // The error_code overload does not throw, and a folder gets its own message instead of a
    // failed open or read.
    if (std::filesystem::is_directory(path, error))
        throw InputError(path + ": is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError(path + ": cannot open the file: " + std::strerror(errno));
    // The file is opened in binary mode, so its bytes are kept exactly, with no newline
    // translation.
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Only badbit signals a read error; reaching the end of the file is the expected way out of
    // the copy above.
    if (in.bad())
        throw InputError(path + ": cannot read the file");
    return bytes;
}

// Prints 0-based byte offsets with the end exclusive, so a match of "ab" at the start prints
// "0<TAB>2".
void PrintRange(std::size_t start, std::size_t end)
{
    std::cout << start << '\t' << end << '\n';
}

int RunMatch(const MatchOptions& options)
{
    std::unique_ptr<CGrepNode> tree;
    try
    {
        // Parser failures arrive as CGrepParser::Error values and are turned into InputError,
        // which the help text gives exit status 2.
        tree = CGrepParser().Parse(options.expression, options.wholeWord ? GrepWholeWord::on : GrepWholeWord::off);
    }
    catch (CGrepParser::Error error)
    {
        throw InputError(CGrepParser::ErrorText(error));
    }

    const std::string bytes = options.text ? DecodeEscapes(*options.text) : ReadWholeFile(*options.file);
    const GrepCase textCase = options.caseSensitive ? GrepCase::sensitive : GrepCase::insensitive;

    if (options.at)
    {
        // An offset equal to the size is accepted because it is the position at the end of the
        // text; only offsets past it are refused.
        if (*options.at > bytes.size())
            throw InputError("--at " + std::to_string(*options.at) + " lies beyond the end of the text (" +
                             std::to_string(bytes.size()) + " bytes)");
        CGrepTextCursor cursor(bytes, *options.at, textCase);
        const std::size_t start = cursor.Offset();
        // On success Match leaves the cursor just after the matched bytes, so its offset
        // afterwards is the exclusive end.
        if (!tree->Match(cursor))
        {
            std::cout << "no match\n";
            return exitNo;
        }
        PrintRange(start, cursor.Offset());
        return exitSuccess;
    }

    bool found = false;
    CGrepTextCursor cursor(bytes, 0, textCase);
    for (;;)
    {
        // Every start is tried from a mark and rewound afterwards, then advanced by one Next step,
        // so overlapping matches are all printed.
        const auto position = cursor.Mark();
        const std::size_t start = cursor.Offset();
        // A match that leaves the cursor at the mark consumed nothing and is not printed, which
        // keeps the "at least one byte" rule from the footer.
        if (tree->Match(cursor) && cursor.Text() != position)
        {
            PrintRange(start, cursor.Offset());
            found = true;
        }
        cursor.Rewind(position);
        // The end test comes after the attempt, so the position at the document end is tried as
        // well before the loop stops.
        if (cursor.AtDocumentEnd())
            break;
        cursor.Next();
    }
    return found ? exitSuccess : exitNo;
}

Runner SetupMatch(CLI::App& command)
{
    // Held by shared_ptr because the option bindings write into it during parsing and the returned
    // runner reads it later.
    auto options = std::make_shared<MatchOptions>();
    command.add_option("EXPR", options->expression, "The search expression")->required();
    auto* text = command
                     .add_option("--text", options->text,
                                 "Match against STRING; \\r \\n \\t \\\\ and \\xHH are decoded, "
                                 "other backslashes kept as written")
                     ->option_text("STRING");
    auto* file =
        command.add_option("--file", options->file, "Match against the bytes of the file PATH")->option_text("PATH");
    text->excludes(file);
    file->excludes(text);
    command.add_flag("--case", options->caseSensitive, "Case sensitive (literal runs only)");
    command.add_flag("--whole-word", options->wholeWord, "Enclose the expression between word start and end");
    command
        .add_option("--at", options->at,
                    "One anchored attempt at this 0-based byte offset; prints START<TAB>END or 'no match'")
        ->option_text("OFFSET");
    command.footer("Without --at every position is tried as a scan does, and each match of at least one byte\n"
                   "is printed as START<TAB>END (0-based byte offsets, end exclusive). The text ends at its\n"
                   "first NUL byte. An expression that starts with '-' goes after '--'.\n"
                   "Exit status: 0 something matched, 1 nothing did, 2 invalid expression or input.");
    // Neither --text nor --file is required on its own, so the runner checks at run time that one
    // of them was given.
    return [options, text, file] {
        if (text->count() == 0 && file->count() == 0)
            throw InputError("match: give --text STRING or --file PATH");
        return RunMatch(*options);
    };
}

const bool registered = RegisterCommand("match", "Match a search expression against a text or a file", SetupMatch);

} // namespace
} // namespace orv::cli
