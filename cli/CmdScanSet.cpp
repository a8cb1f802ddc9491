// orvane-cli scanset: creates ScanSet files and shows their items and TokenSet references.
#include "cli/Command.h"
#include "documents/PathRules.h"
#include "documents/ProjectDoc.h"
#include "filetypes/FileTypeRegistry.h"
#include "platform/Exceptions.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace orv::cli
{
namespace
{

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Filled by CLI11 while the command line is parsed, then read once by RunNew; the runner keeps it
// alive through a shared_ptr.
struct SNewOptions
{
    std::string path;
    // Left unset, SetAuthor is never called, so the document keeps whatever author a new
    // CProjectDoc starts with.
    std::optional<std::string> author;
    std::string comment;
    // Each entry becomes one scan item, appended in the order given on the command line.
    std::vector<std::string> items;
    std::vector<std::string> tokenSets;
    bool force = false;
};

struct SShowOptions
{
    std::string path;
    bool json = false;
};

// TokenFilePath, the folders where common TokenSets are found.
std::vector<std::string> TokenSearchFolders()
{
    // A fresh registry is loaded on each call, so a new and a show each read the current
    // TokenFilePath setting.
    CFileTypeRegistry registry;
    registry.Load();
    return SplitList(registry.TokenFilePath());
}

// When fs::absolute fails, the path comes back as typed. Otherwise "." and ".." are folded
// lexically, so "/a/./b/../c" becomes "/a/c" without reading the disk.
std::string Absolute(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
// stat'ed stops the command with the option, the path and the errno text, for example "--item x:
// No such file or directory".
bool IsFolder(const std::string& path, const std::string& option)
{
    struct stat info
    {
    };
    if (stat(path.c_str(), &info) != 0)
        throw InputError(option + " " + path + ": " + std::strerror(errno));
    return S_ISDIR(info.st_mode);
}

// A TokenSet file that exists is referred to relative to the ScanSet; a bare
// name found in a TokenSet search folder is a common TokenSet.
std::shared_ptr<CTokenSetReference> TokenSetReferenceFor(const std::string& path,
                                                         const std::vector<std::string>& searchFolders)
{
    struct stat info
    {
    };
    // A path that exists always wins over a search-folder name of the same spelling.
    if (stat(path.c_str(), &info) == 0)
    {
        if (S_ISDIR(info.st_mode))
            throw InputError("--tokenset " + path + ": is a folder, not a TokenSet file");
        // A file's reference is built from its absolute path.
        return CTokenSetReference::ForFile(Absolute(path));
    }
    // Only a bare name with no folder part is looked up in the search folders; "sub/x.otk" that
    // does not exist falls straight through to the error.
    if (SplitFolderAndName(path).first.empty())
    {
        auto common = CTokenSetReference::OnSearchPath(path);
        std::string resolved, error;
        // The resolved path and error text are thrown away: the lookup only decides whether the
        // name is accepted. The reference returned is the bare name, not the path it resolved to.
        if (CFileReference(refSearchPath, path).Resolve({{}, searchFolders, {}}, ResolveWant::file, resolved, error))
            return common;
    }
    // ENOENT's text is borrowed so this message reads like the stat failures elsewhere.
    throw InputError("--tokenset " + path + ": " + std::strerror(ENOENT) +
                     " (neither a file nor a TokenSet in the TokenSet search folders)");
}

int RunNew(const SNewOptions& options)
{
    // Checked before any item or TokenSet is looked at, so a refusal leaves the existing file
    // untouched.
    if (!options.force && fs::exists(options.path))
        throw InputError(options.path + ": already exists (use --force to replace it)");
    CProjectDoc doc;
    // Must come before the TokenSet loop, which reads these folders back from the document to
    // resolve bare names.
    doc.SetTokenSearchFolders(TokenSearchFolders());
    if (options.author)
        doc.SetAuthor(*options.author);
    doc.SetComment(options.comment);
    for (const auto& item : options.items)
    {
        // Unlike show, new rejects an item that does not exist, through IsFolder's exception.
        const bool folder = IsFolder(item, "--item");
        // Inserting at the current size appends, which keeps command-line order.
        doc.InsertItem(doc.Items().size(), std::make_shared<CScanItem>(CreateItemComponent(Absolute(item), folder)));
    }
    for (const auto& tokenSet : options.tokenSets)
        doc.AddTokenSet(TokenSetReferenceFor(tokenSet, doc.TokenSearchFolders()));
    doc.Save(options.path);
    return exitSuccess;
}

// The search folders are set before Load, so the load sees the same folders that new used.
std::unique_ptr<CProjectDoc> LoadScanSet(const std::string& path)
{
    auto doc = std::make_unique<CProjectDoc>();
    doc->SetTokenSearchFolders(TokenSearchFolders());
    try
    {
        doc->Load(path);
    }
    catch (const CFileException& e)
    {
        // Named as the user typed it.
        std::string reason = e.what();
        // Drops the prefix the exception adds with its own spelling of the path, so the message
        // names the file as the user typed it. For example, a path of "/w/a.ovs" with the text
        // "/w/a.ovs: Permission denied" becomes "a.ovs: Permission denied".
        if (reason.starts_with(e.Path() + ": "))
            reason.erase(0, e.Path().size() + 2);
        throw InputError(path + ": " + reason);
    }
    catch (const CException& e)
    {
        // Any other CException becomes bad input too, so a broken ScanSet exits 2 rather than
        // escaping as an unexpected error.
        throw InputError(path + ": not a readable ScanSet file: " + e.what());
    }
    return doc;
}

bool PathExists(const std::string& path)
{
    struct stat info
    {
    };
    // An empty path is reported missing without calling stat.
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

// Items whose paths are gone stay in the ScanSet; say so once per item.
void ReportMissingItems(const CProjectDoc& doc, const std::string& file)
{
    // Goes to stderr through PrintError and does not change the exit status, so a ScanSet with
    // stale items still shows.
    for (const auto& item : doc.Items())
        if (!PathExists(item->PathName()))
            PrintError(file + ": item " + item->PathName() + " does not exist");
}

// ordered_json keeps insertion order, so keys print as author, comment, items, tokenSets and not
// sorted.
Json ToJson(CProjectDoc& doc)
{
    Json items = Json::array();
    for (const auto& item : doc.Items())
        items.push_back({{"displayName", item->DisplayName()},
                         {"path", item->PathName()},
                         {"isFile", item->IsFile()},
                         {"flags", item->Flags()}});
    Json tokenSets = Json::array();
    for (const auto& reference : doc.TokenSets())
    {
        const std::string displayName = reference->DisplayName();
        const std::string& resolved = reference->ResolvedPath();
        tokenSets.push_back({{"name", reference->Name()},
                             {"displayName", displayName},
                             {"isCommon", reference->IsCommon()},
                             {"resolvedPath", resolved.empty() ? Json(nullptr) : Json(resolved)}});
    }
    return {{"author", doc.Author()}, {"comment", doc.Comment()}, {"items", items}, {"tokenSets", tokenSets}};
}

void ShowText(CProjectDoc& doc)
{
    std::cout << "Author:  " << doc.Author() << '\n' << "Comment: " << doc.Comment() << '\n';
    std::cout << "Items (" << doc.Items().size() << "):\n";
    for (const auto& item : doc.Items())
        std::cout << "  " << (item->IsFile() ? "file  " : "folder") << "  " << item->DisplayName() << "  "
                  << item->PathName() << (PathExists(item->PathName()) ? "" : "  (missing)")
                  << (item->IsActive() ? "  [active]" : "") << '\n';
    std::cout << "TokenSets (" << doc.TokenSets().size() << "):\n";
    for (const auto& reference : doc.TokenSets())
        std::cout << "  " << reference->DisplayName() << (reference->IsCommon() ? "  [common]" : "") << '\n';
}

int RunShow(const SShowOptions& options)
{
    auto doc = LoadScanSet(options.path);
    // Reported before printing, on stderr, so the JSON on stdout stays a single parseable value.
    ReportMissingItems(*doc, options.path);
    if (options.json)
        std::cout << ToJson(*doc).dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    else
        ShowText(*doc);
    return exitSuccess;
}

Runner SetupScanSet(CLI::App& command)
{
    // Exactly one subcommand must be given, which lets the runner treat anything that is not new
    // as show.
    command.require_subcommand(1);

    // Each options struct is held by shared_ptr and captured by copy in the runner, so the targets
    // CLI11 writes into outlive this function.
    auto newOptions = std::make_shared<SNewOptions>();
    CLI::App* create = command.add_subcommand("new", "Create a ScanSet file");
    create->add_option("FILE.ovs", newOptions->path, "The ScanSet file to create")->required();
    create->add_option("--author", newOptions->author, "Author (default: the user name)");
    create->add_option("--comment", newOptions->comment, "Comment");
    create->add_option("--item", newOptions->items,
                       "A file or folder to scan (repeatable); folders are scanned with their sub-folders");
    create->add_option("--tokenset", newOptions->tokenSets,
                       "A TokenSet file, stored relative to the ScanSet's folder, or the name of a TokenSet in "
                       "the TokenSet search folders (repeatable)");
    create->add_flag("--force", newOptions->force, "Replace an existing file");

    auto showOptions = std::make_shared<SShowOptions>();
    CLI::App* show = command.add_subcommand("show", "Print a ScanSet's items and TokenSet references; items "
                                                    "that no longer exist are reported on stderr");
    show->add_option("FILE.ovs", showOptions->path, "The ScanSet file")->required();
    show->add_flag("--json", showOptions->json, "Print JSON instead of a table");

    // Runs after parsing. With one subcommand required, a parsed "new" runs RunNew and every other
    // case is "show".
    return [=] {
        if (create->parsed())
            return RunNew(*newOptions);
        return RunShow(*showOptions);
    };
}

// The initializer runs during static initialization, which is how the command joins the program
// without main naming it.
const bool registered = RegisterCommand("scanset", "Create and show ScanSet files", SetupScanSet);

} // namespace
} // namespace orv::cli
