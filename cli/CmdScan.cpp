// orvane-cli scan: scans a ScanSet, or files and folders with TokenSets, and
// prints the results as text, JSON or SARIF while the scan goes on.
#include "cli/CliPrompt.h"
#include "cli/Command.h"
#include "cli/HeadlessScan.h"
#include "cli/OutputFile.h"
#include "cli/ReportRun.h"
#include "cli/ScanOutput.h"
#include "documents/ProjectDoc.h"
#include "documents/Results.h"
#include "documents/ScanItem.h"
#include "documents/TokenDoc.h"
#include "documents/TokenSetReference.h"
#include "filetypes/FileTypeRegistry.h"
#include "platform/Text.h"
#include "scan/FileScanPool.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::cli
{
namespace
{

namespace fs = std::filesystem;

struct SScanOptions
{
    // The inputs and token sets get their final contents in the runner, which moves any .otk
    // inputs after the first --tokens into tokenSets.
    std::vector<std::string> inputs; // a ScanSet, or paths with --tokens
    std::vector<std::string> tokenSets;
    // Not checked by the option's validator when left at its default, so it must itself be a name
    // in kScanTypes.
    std::string typeName = "smart";
    bool noObstruction = false;
    bool hideUnknown = false;
    bool showTagged = false;
    bool leaveOutComments = false;
    std::string formatName = "text";
    std::optional<std::string> output;
    std::optional<std::string> failOnName;
    std::optional<std::string> report;
    std::optional<std::string> reportOutput;
    unsigned jobs = 0; // 0: one per core
};

// A name and value pair; the tables below give both the accepted option words and the values they
// map to.
template <class T> struct SNamed
{
    const char* name;
    T value;
};

constexpr SNamed<uint32_t> kScanTypes[] = {
    {"strict", scantypeStrict}, {"smart", scantypeSmart}, {"fast", scantypeFast}};
constexpr SNamed<OutputFormat> kFormats[] = {
    {"text", formatText}, {"json", formatJson}, {"sarif", formatSarif}, {"count", formatCount}};
constexpr SNamed<uint32_t> kLevels[] = {
    {"critical", alertCritical}, {"warning", alertWarning}, {"informational", alertInformation}};

// Feeds CLI::IsMember, so the words the options accept come from the same tables ValueOf reads.
template <class T, std::size_t N> std::vector<std::string> Names(const SNamed<T> (&table)[N])
{
    std::vector<std::string> names;
    for (const auto& entry : table)
        names.emplace_back(entry.name);
    return names;
}

// The value of a name the option's check has accepted (in any case).
template <class T, std::size_t N> T ValueOf(const SNamed<T> (&table)[N], const std::string& name)
{
    for (const auto& entry : table)
        if (EqualsNoCase(entry.name, name))
            return entry.value;
    throw InputError("unknown value: " + name);
}

void RequireExisting(const std::string& path, const char* what)
{
    struct stat info
    {
    };
    // stat is used so the message carries the system's reason, as in "scan x.ovs: No such file or
    // directory".
    if (::stat(path.c_str(), &info) != 0)
        throw InputError(std::string(what) + " " + path + ": " + std::strerror(errno));
}

// A ScanSet or TokenSet must be a file that loads; the message names the
// file, what it should have been and why it is not.
void RequireDocumentFile(CDocument& document, const std::string& path, const char* what, const char* kind)
{
    RequireExisting(path, what);
    // A folder passes the stat check, so it is refused here with the system's "is a directory"
    // text.
    if (fs::is_directory(path))
        throw InputError(std::string(what) + " " + path + ": " + std::strerror(EISDIR));
    try
    {
        document.Load(path);
    }
    catch (const CException& e)
    {
        std::string message = std::string(what) + " " + path + ": not a " + kind + " file (" + e.what() + ")";
        // A .otk file given as the ScanSet input, with the suffix in any case, gets a hint
        // pointing to --tokens.
        if (std::string_view(what) == "scan" && path.size() > 4 &&
            EqualsNoCase(std::string_view(path).substr(path.size() - 4), ".otk"))
            message += "; TokenSets are given with --tokens";
        throw InputError(message);
    }
}

std::string Absolute(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    // On error the path is kept as given; otherwise "." and ".." parts are removed from the
    // absolute path.
    return ec ? path : absolute.lexically_normal().string();
}

// Files, and folders that could not be listed, which have an error result
// of their own.
bool IsListed(const CScanItem& item)
{
    return item.IsFile() || item.ListingError() != 0;
}

void CollectFiles(const std::shared_ptr<CScanItem>& item, std::vector<std::shared_ptr<CScanItem>>& files)
{
    // Pre-order, depth-first walk: an item comes before its sub-items, so files are collected in
    // the tree's order.
    if (IsListed(*item))
        files.push_back(item);
    for (const auto& sub : item->SubItems())
        CollectFiles(sub, files);
}

// Files done out of files to do, redrawn on one terminal line.
class CProgress
{
public:
    // Progress is drawn only when stderr is a terminal, so redirected stderr gets no
    // carriage-return lines.
    CProgress() : m_enabled(::isatty(STDERR_FILENO)) {}
    // Erases a drawn line even when the scan ends by an exception.
    ~CProgress() { Clear(); }
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    void Show(const CProjectDoc& doc)
    {
        const auto now = std::chrono::steady_clock::now();
        // A few redraws a second: a terminal that scrolls slowly must not slow the scan.
        if (!m_enabled || now - m_last < std::chrono::milliseconds(250))
            return;
        m_last = now;
        m_drawn = true;
        // The leading carriage return sends the cursor to the line start, so each draw overwrites
        // the previous one.
        std::cerr << "\rorvane-cli: scanning " << doc.FilesScanned() << " / " << doc.ItemsToScan() << " items"
                  << std::flush;
    }

    void Clear()
    {
        if (m_drawn)
            std::cerr << "\r\033[K" << std::flush;
        m_drawn = false;
    }

private:
    bool m_enabled;
    bool m_drawn = false;
    // Starts at the clock's epoch, so the first call to Show draws at once.
    std::chrono::steady_clock::time_point m_last{};
};

// Hands each scanned file to the output in scan order, counting what the
// totals and --fail-on need, and drops its results once written unless a
// report needs them afterwards.
class CScanFeed final : public IDocumentView
{
public:
    // keepResults is true when a report runs after the scan; the report reads the files' results,
    // so nothing is emitted or dropped during the scan.
    CScanFeed(IScanOutput& output, SScanSummary& summary, bool keepResults)
        : m_output(output), m_summary(summary), m_keepResults(keepResults)
    {
    }

    void OnUpdate(IDocumentView*, int hint, const void* object) override
    {
        // Only finished items matter; with results kept, Emit is called later by RunReportAndEmit
        // instead.
        if (hint != hintItemFinished || m_keepResults)
            return;
        // The document passes its own, mutable item.
        auto* item = static_cast<CScanItem*>(const_cast<void*>(object));
        if (!IsListed(*item))
            return;
        Emit(*item);
        // Dropping the results once written keeps memory from growing with the number of scanned
        // files.
        item->AttachResults(nullptr);
    }

    // Adds each level's default-filter count to the totals and passes their sum as the file's
    // reported count; a file with no results counts zero.
    void Emit(const CScanItem& file)
    {
        const auto& results = file.Results();
        std::size_t reported = 0;
        if (results)
            for (std::size_t level = 0; level < m_summary.totals.size(); ++level)
            {
                // What IsReported keeps: the default filter's, but Ignore.
                const std::size_t count = results->DefaultCounts()[level];
                m_summary.totals[level] += count;
                reported += count;
            }
        if (results)
            m_summary.taggedMatches += results->CountPassing(rescodeAllTaggedMatches);
        // Folders that could not be listed are emitted for their error, but only real files add to
        // the file count.
        if (file.IsFile())
            ++m_summary.files;
        m_output.File(file.PathName(), results.get(), reported);
    }

private:
    IScanOutput& m_output;
    SScanSummary& m_summary;
    bool m_keepResults;
};

// The items to scan: the ScanSet's, or one per input path with the TokenSets of --tokens.
std::vector<std::shared_ptr<CScanItem>> AddScanItems(CProjectDoc& doc, const SScanOptions& options)
{
    // Without --tokens the single input must be a ScanSet; with --tokens every path is scanned
    // with the given TokenSets.
    if (options.tokenSets.empty())
    {
        if (options.inputs.size() != 1)
            throw InputError("scan: give one ScanSet file, or --tokens FILE.otk with files and folders");
        RequireDocumentFile(doc, options.inputs[0], "scan", "ScanSet");
    }
    else
    {
        for (const auto& path : options.tokenSets)
        {
            // Each TokenSet is loaded here only to check that it is a valid file; the document
            // keeps a reference to it by absolute path.
            CTokenDoc tokenSet;
            RequireDocumentFile(tokenSet, path, "--tokens", "TokenSet");
            doc.AddTokenSet(CTokenSetReference::ForFile(Absolute(path)));
        }
        // Every input is checked before any is inserted, so a missing path stops the command
        // before the document changes.
        for (const auto& path : options.inputs)
            RequireExisting(path, "scan");
        doc.InsertPaths(0, options.inputs);
    }
    auto items = doc.Items();
    if (items.empty())
        throw InputError("scan: nothing to scan");
    return items;
}

uint32_t ScanOptionBits(const SScanOptions& options)
{
    // Obstruction removal starts on, as in a new ScanSet; --no-obstruction with --hide-unknown,
    // for example, leaves only scanoptHideUnknownFileTypes.
    uint32_t bits = scanoptRemoveObstructed;
    if (options.noObstruction)
        bits &= ~uint32_t(scanoptRemoveObstructed);
    if (options.hideUnknown)
        bits |= scanoptHideUnknownFileTypes;
    if (options.showTagged)
        bits |= scanoptShowTaggedMatches;
    if (options.leaveOutComments)
        bits |= scanoptLeaveOutComments;
    return bits;
}

// Unlike ScanDocument, the job count comes from -j and scans are started by the headless scan's
// starter.
SScanEnvironment HeadlessEnvironment(const CFileTypeRegistry& registry, const SScanOptions& options,
                                     CHeadlessScan& scan)
{
    SScanEnvironment environment;
    environment.fileTypes = registry.Types();
    environment.ignoreExtensions = registry.ExcludedExtensions();
    environment.tokenSearchFolders = SplitList(registry.TokenFilePath());
    environment.showFinishedMessage = false;
    environment.listingJobs = CFileScanPool::ResolveJobs(options.jobs);
    environment.startScan = scan.Starter();
    return environment;
}

// With a report, the files' results were kept for it and are written after it.
void RunReportAndEmit(CCliReports& reports, const std::string& report, CProjectDoc& doc,
                      const std::vector<std::shared_ptr<CScanItem>>& items, CScanFeed& feed)
{
    // The report runs first, while every file still holds its results, and only then are all files
    // emitted in tree order.
    reports.RunCatalogue(report, &doc);
    std::vector<std::shared_ptr<CScanItem>> files;
    for (const auto& item : items)
        CollectFiles(item, files);
    for (const auto& file : files)
        feed.Emit(*file);
}

SScanSummary RunScan(const SScanOptions& options, IScanOutput& output)
{
    CFileTypeRegistry registry;
    registry.Load();
    // An empty registry means nothing could be matched to a file type, so the command stops before
    // any document is made.
    if (registry.Types().empty())
        throw InputError("no file types are defined; run 'orvane-cli filetypes import-defaults' first");

    // The report's object model lists documents from their creation on.
    std::optional<CCliReports> reports;
    if (options.report)
    {
        (void)CCliReports::FindScanSetReport(*options.report);
        reports.emplace(options.reportOutput);
    }
    SScanSummary summary;
    // The feed keeps results exactly when a report is wanted.
    CScanFeed feed(output, summary, reports.has_value());
    auto document = std::make_unique<CProjectDoc>();
    CProjectDoc& doc = *document;
    // The view is attached before items are added, so it receives every notification from the
    // scan.
    doc.AddView(feed);
    const std::vector<std::shared_ptr<CScanItem>> items = AddScanItems(doc, options);

    // A ScanSet keeps the options it stores; the others come from the command line.
    const uint32_t scanOptions = ScanOptionBits(options) | (doc.ScanOptions() & CProjectDoc::kStoredOptions);
    // The chosen scan type and option bits are also stored in the summary, which output.End
    // receives.
    const uint32_t scanType = ValueOf(kScanTypes, options.typeName);
    doc.SetScanSettings(scanType, scanOptions);
    summary.options = scanOptions;
    summary.scanType = scanType;
    CProgress progress;
    // The headless scan calls this callback, which redraws the progress line at most every 250 ms.
    CHeadlessScan scan(options.jobs, [&] { progress.Show(doc); });
    const SScanEnvironment environment = HeadlessEnvironment(registry, options, scan);

    const auto setup = [&] {
        // The setup-questions object exists only for the StartScan call, inside this immediately
        // invoked lambda.
        CSetupQuestions setupQuestions;
        return doc.StartScan(environment, items);
    }();
    if (setup != setupStarted)
        throw InputError("the scan did not start: " + std::string(setup == setupTokensFailed
                                                                      ? "the TokenSets could not be read"
                                                                      : "the items could not be prepared"));
    // Begin is called before the scan runs, so the output can write each file as the feed hands it
    // over.
    output.Begin(*doc.SearchCriteria());
    scan.Run();
    // The progress line is erased before the report and summary, so it does not mix with them on a
    // terminal.
    progress.Clear();
    summary.matches = scan.MatchCount();
    if (reports)
        RunReportAndEmit(*reports, *options.report, doc, items, feed);
    if (options.failOnName)
        for (uint32_t level = 0; level <= ValueOf(kLevels, *options.failOnName); ++level)
            if (summary.totals[level] != 0)
                summary.exitCode = exitNo;
    output.End(summary);
    // Detached before the function returns, as feed is a local that is destroyed with it.
    doc.RemoveView(feed);
    return summary;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // weakly_canonical resolves paths that do not exist yet, so two spellings of a new file still
    // compare equal.
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec) && !ec;
}

int RunScanCommand(const SScanOptions& options)
{
    // Checked before any output file is opened, so neither file is touched when they collide.
    if (options.output && options.reportOutput && SameFile(*options.output, *options.reportOutput))
        throw InputError("-o and -O name the same file: " + *options.output);
    std::optional<COutputFile> file;
    if (options.output)
        file.emplace("-o", *options.output);
    std::ostream& out = file ? file->Stream() : std::cout;
    // The format name was checked by its option, or is the default "text", so ValueOf finds it.
    const auto output = MakeScanOutput(ValueOf(kFormats, options.formatName), out);
    const SScanSummary summary = RunScan(options, *output);
    if (file)
        file->Commit();
    else if (!out.flush())
        throw InputError("cannot write the output");
    return summary.exitCode;
}

Runner SetupScan(CLI::App& command)
{
    auto options = std::make_shared<SScanOptions>();
    command
        .add_option("INPUT", options->inputs, "A ScanSet file (.ovs), or with --tokens the files and folders to scan")
        ->required();
    command
        .add_option("--tokens", options->tokenSets,
                    "A TokenSet file (.otk) to scan the given paths with; repeat it, or list further .otk "
                    "files after it")
        ->allow_extra_args(false)
        ->option_text("FILE.otk");
    command.add_option("--type", options->typeName, "Scan type: strict, smart (default) or fast")
        ->check(CLI::IsMember(Names(kScanTypes), CLI::ignore_case))
        ->option_text("TYPE");
    command.add_flag("--no-obstruction", options->noObstruction,
                     "Keep matches that lie inside other matches (obstruction removal is on by default)");
    command.add_flag("--hide-unknown", options->hideUnknown,
                     "Leave files of unknown type in scanned folders out of the scan");
    command.add_flag("--show-tagged", options->showTagged,
                     "Report matches in tagged code as ordinary matches (skips the tag checks)");
    command.add_flag("--leave-out-comments", options->leaveOutComments,
                     "Leave out matches that lie wholly inside comments, by each file type's comment syntax "
                     "(a ScanSet may also have it set)");
    command.add_option("--format", options->formatName, "Output format: text (default), json, sarif or count")
        ->check(CLI::IsMember(Names(kFormats), CLI::ignore_case))
        ->option_text("FORMAT");
    command
        .add_option("-o,--output", options->output,
                    "Write the output to FILE instead of stdout; FILE is replaced only when the scan succeeds")
        ->option_text("FILE");
    command
        .add_option("--fail-on", options->failOnName,
                    "Exit 1 when a reported result has this alert level (critical, warning, informational) "
                    "or a more severe one")
        ->check(CLI::IsMember(Names(kLevels), CLI::ignore_case))
        ->option_text("LEVEL");
    auto* report = command
                       .add_option("--report", options->report,
                                   "After the scan, run this catalogue report (function name or title, see "
                                   "'report --list') and write it to -O")
                       ->option_text("NAME");
    command
        .add_option("-j,--jobs", options->jobs,
                    "Scan N files, and list N folders, at once (default 0: one per core); the "
                    "output is the same for any N")
        ->option_text("N");
    auto* reportOutput =
        command.add_option("-O", options->reportOutput, "Write the --report report to FILE.html (needed by --report)")
            ->option_text("FILE.html")
            ->needs(report);
    // Together with needs(report) above, --report and -O each require the other.
    report->needs(reportOutput);
    command.footer("Without --tokens, INPUT is one ScanSet whose items and TokenSets are scanned. With "
                   "--tokens, the\n"
                   "files and folders given are scanned (folders with their sub-folders). Defaults are those "
                   "of a new\n"
                   "ScanSet: Smart scan, obstruction removal on. Text output has one line per reported "
                   "result\n"
                   "(errors, Requires Review tags and untagged matches), then totals; JSON lists every result "
                   "of every\n"
                   "file; SARIF 2.1.0 lists the reported results and, suppressed, the tagged matches; count "
                   "gives\n"
                   "PATH:N for each file with N reported results, then totals. Names and line texts in text and "
                   "count\n"
                   "output show control characters and bytes that are not UTF-8 as \\xHH. Progress goes to "
                   "stderr\n"
                   "when it is a terminal. -o FILE is replaced only when the scan succeeds.\n"
                   "Exit status: 0 done, 1 a result reached the --fail-on level, 2 bad input or usage.");
    return [options] {
        // "--tokens a.otk b.otk src": the .otk files after the first are TokenSets too.
        if (!options->tokenSets.empty())
            std::erase_if(options->inputs, [&](const std::string& input) {
                const bool tokenSet =
                    input.size() > 4 && EqualsNoCase(std::string_view(input).substr(input.size() - 4), ".otk");
                if (tokenSet)
                    options->tokenSets.push_back(input);
                return tokenSet;
            });
        return RunScanCommand(*options);
    };
}

// The command is registered during static initialization; the bool exists only to hold
// RegisterCommand's result.
const bool registered = RegisterCommand("scan", "Scan a ScanSet, or files and folders with TokenSets", SetupScan);

} // namespace
} // namespace orv::cli
