// orvane-cli tokenset: creates, extends, shows, exports and imports TokenSet files.
#include "cli/Command.h"
#include "cli/TokenSetJson.h"
#include "documents/StreamException.h"
#include "documents/TokenDoc.h"
#include "filetypes/FileTypeRegistry.h"
#include "platform/Text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

namespace orv::cli
{
namespace
{

namespace fs = std::filesystem;

// Loads a TokenSet; a file that does not load is bad input naming the file and the failure.
std::unique_ptr<CTokenDoc> LoadTokenSet(const std::string& path)
{
    // Only CStreamException is turned into bad input; any other exception from Load propagates
    // unchanged.
    auto doc = std::make_unique<CTokenDoc>();
    try
    {
        doc->Load(path);
    }
    catch (const CStreamException& e)
    {
        throw InputError(path + ": " + e.what());
    }
    return doc;
}

// "strict,smart" or "all".
uint32_t ParseScanTypes(const std::string& list)
{
    // Each comma-separated piece adds its bit, so "strict,smart" gives the two bits ORed. An empty
    // list yields no pieces and returns 0.
    uint32_t types = 0;
    std::stringstream pieces(list);
    for (std::string piece; std::getline(pieces, piece, ',');)
    {
        const auto bit = ScanTypeFromText(piece);
        if (!bit)
            throw InputError("--types: unknown scan type '" + piece + "' (use strict, smart, fast or all)");
        types |= *bit;
    }
    return types;
}

// ---- the table of `show`

void PrintTable(const std::vector<std::vector<std::string>>& rows)
{
    // One width per column, the longest cell seen in that column across all rows, header included.
    // The resize inside the loop lets rows of different lengths widen the vector.
    std::vector<size_t> widths;
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i)
        {
            widths.resize(std::max(widths.size(), row.size()));
            widths[i] = std::max(widths[i], row[i].size());
        }
    for (const auto& row : rows)
    {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() ? row[i] + std::string(widths[i] - row[i].size() + 2, ' ') : row[i];
        // Strips the padding left by empty trailing cells. A line of only spaces gives npos, and
        // npos plus 1 wraps to 0, so the whole line is erased and it prints empty.
        line.erase(line.find_last_not_of(' ') + 1);
        std::cout << line << '\n';
    }
}

void Show(const CTokenDoc& doc)
{
    CFileTypeRegistry registry;
    registry.Load();
    // "All" when every file type applies. Otherwise the names are joined with "; ", a name the
    // registry does not know is marked " (Unknown)", and no names at all prints "None".
    std::string types = doc.AllFileTypes() ? "All" : "";
    if (!doc.AllFileTypes())
        for (const std::string& name : doc.FileTypes())
            types += (types.empty() ? "" : "; ") + name + (registry.FindByName(name) ? "" : " (Unknown)");
    std::cout << "Author: " << doc.Author() << '\n'
              << "Comment: " << doc.Comment() << '\n'
              << "File types: " << (types.empty() ? "None" : types) << '\n'
              << "Tokens: " << doc.Tokens().size() << "\n\n";
    // The header is the first row, so its labels count toward the column widths.
    std::vector<std::vector<std::string>> rows{
        {"Token", "Expression", "Exclude", "Alert Level", "Scan Types", "Flags", "Comment/Description"}};
    for (const auto& token : doc.Tokens())
        rows.push_back({token->Name(), token->Expression(), token->ExcludeExpression(), token->AlertLevelAsString(),
                        token->ScanTypesAsString(), token->FlagsAsString(), token->Comment()});
    PrintTable(rows);
}

// ---- subcommands

struct SNewOptions
{
    std::string path;
    std::optional<std::string> author;
    std::string comment;
    // Left unset means every file type; a given value is split with SplitList.
    std::optional<std::string> fileTypes;
    bool force = false;
};

struct SAddOptions
{
    std::string path;
    std::string name;
    std::string expression;
    std::string exclude;
    // These defaults hold when --level or --types is not given, and are parsed like user text.
    std::string level = "critical";
    std::string types = "all";
    bool caseSensitive = false;
    bool wholeWord = false;
    bool preventObstruction = false;
    std::string comment;
};

int RunNew(const SNewOptions& options)
{
    if (!options.force && fs::exists(options.path))
        throw InputError(options.path + ": already exists (use --force to replace it)");
    CTokenDoc doc;
    const bool all = !options.fileTypes;
    // Only an absent --author takes the default; an explicit empty --author "" is kept as empty.
    doc.SetProperties(options.author.value_or(CTokenDoc::DefaultAuthor()), options.comment, all,
                      all ? std::vector<std::string>{} : SplitList(*options.fileTypes));
    doc.Save(options.path);
    return exitSuccess;
}

int RunAdd(const SAddOptions& options)
{
    // The level, scan types and expressions are all checked before the file is loaded, so invalid
    // input exits 2 without reading or rewriting the TokenSet.
    const auto level = CToken::AlertLevelFromText(options.level);
    if (!level)
        throw InputError("--level: unknown alert level '" + options.level +
                         "' (use critical, warning, informational or ignore)");
    const uint32_t types = ParseScanTypes(options.types);
    const STokenPageCheck check = CheckTokenPage(options.expression, options.exclude);
    // tokfieldNone means both expressions passed; any other field carries the message to show.
    if (check.field != tokfieldNone)
        throw InputError(check.message);

    auto doc = LoadTokenSet(options.path);
    auto token = std::make_shared<CToken>();
    token->SetName(options.name);
    token->SetExpression(options.expression);
    token->SetExcludeExpression(options.exclude);
    token->SetAlertLevel(*level);
    token->SetScanTypes(types);
    token->SetComment(options.comment);
    // Pairs each boolean option with its bit. For example, --case with --whole-word gives
    // tokflagCaseSensitive | tokflagWholeWord.
    const std::pair<bool, uint32_t> flags[] = {{options.caseSensitive, tokflagCaseSensitive},
                                               {options.wholeWord, tokflagWholeWord},
                                               {options.preventObstruction, tokflagPreventObstruction}};
    uint32_t bits = 0;
    for (const auto& [set, bit] : flags)
        bits |= set ? bit : 0u;
    token->SetFlags(bits);
    // Inserting at the current size appends the token after all existing ones; Save then rewrites
    // the whole file.
    doc->InsertToken(doc->Tokens().size(), token);
    doc->Save(options.path);
    return exitSuccess;
}

int RunImport(const std::string& jsonPath, const std::string& out)
{
    // Opened in binary mode so the JSON bytes reach the parser unchanged.
    std::ifstream in(jsonPath, std::ios::binary);
    if (!in)
        throw InputError(jsonPath + ": cannot open the file");
    CTokenDoc doc;
    try
    {
        DocFromJson(ParseTokenSetJson(in), doc);
    }
    catch (const InputError& e)
    {
        throw InputError(jsonPath + ": " + e.what());
    }
    // The document is saved only after the JSON has been fully converted, so a rejected import
    // writes nothing.
    doc.Save(out);
    return exitSuccess;
}

Runner SetupTokenSet(CLI::App& command)
{
    command.require_subcommand(1);
    command.footer("A TokenSet that does not load is reported as \"orvane-cli: FILE: <failure>\" (end of data, bad "
                   "class, bad schema, bad index or the file error) with exit status 2.");
    const std::string file = "FILE.otk";

    auto newOptions = std::make_shared<SNewOptions>();
    CLI::App* create = command.add_subcommand("new", "Create an empty TokenSet file");
    create->add_option(file, newOptions->path, "The TokenSet file to create")->required();
    create->add_option("--author", newOptions->author, "Author (default: the user name)");
    create->add_option("--comment", newOptions->comment, "Comment");
    create->add_option("--file-types", newOptions->fileTypes,
                       "File type names separated by \";\" (default: all file types)");
    create->add_flag("--force", newOptions->force, "Replace an existing file");

    auto addOptions = std::make_shared<SAddOptions>();
    CLI::App* add = command.add_subcommand(
        "add", "Append a token; the expressions are checked as the token page does (exit 2 when invalid)");
    add->add_option(file, addOptions->path, "The TokenSet file")->required();
    add->add_option("--name", addOptions->name, "Token name")->required();
    add->add_option("--expr", addOptions->expression, "Search expression")->required();
    add->add_option("--exclude", addOptions->exclude, "Exclude expression");
    add->add_option("--level", addOptions->level, "critical|warning|informational|ignore (default: critical)");
    add->add_option("--types", addOptions->types, "Scan types: strict,smart,fast or all (default: all)");
    add->add_flag("--case", addOptions->caseSensitive, "Case sensitive");
    add->add_flag("--whole-word", addOptions->wholeWord, "Whole word");
    add->add_flag("--prevent-obstruction", addOptions->preventObstruction, "Prevent obstruction");
    add->add_option("--comment", addOptions->comment, "Comment/description");

    // show and export share one target string, which works because only one subcommand is ever
    // parsed.
    auto path = std::make_shared<std::string>();
    CLI::App* show = command.add_subcommand("show", "Print a TokenSet as a table");
    show->add_option(file, *path, "The TokenSet file")->required();
    CLI::App* exportCmd = command.add_subcommand("export", "Print a TokenSet as JSON");
    exportCmd->add_option(file, *path, "The TokenSet file")->required();

    auto jsonPath = std::make_shared<std::string>();
    auto out = std::make_shared<std::string>();
    CLI::App* import = command.add_subcommand(
        "import", "Write a TokenSet file from the JSON that export prints (a file stored with the current "
                  "schema and UTF-8 texts comes back byte for byte)");
    import->add_option("FILE.json", *jsonPath, "The JSON file")->required();
    import->add_option("-o,--output", *out, "The TokenSet file to write")->required();

    // show and export fall through to the final return. new, add and import return their own
    // status.
    return [=] {
        if (create->parsed())
            return RunNew(*newOptions);
        if (add->parsed())
            return RunAdd(*addOptions);
        if (show->parsed())
            Show(*LoadTokenSet(*path));
        else if (exportCmd->parsed())
            std::cout << DocToJson(*LoadTokenSet(*path)).dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
        else if (import->parsed())
            return RunImport(*jsonPath, *out);
        // The cast gives this return the same int type as the RunNew, RunAdd and RunImport
        // returns, which the lambda's deduced return type needs.
        return int(exitSuccess);
    };
}

// Static-initialization registration, as in every command file.
const bool registered =
    RegisterCommand("tokenset", "Create, extend, show, export and import TokenSet files", SetupTokenSet);

} // namespace
} // namespace orv::cli
