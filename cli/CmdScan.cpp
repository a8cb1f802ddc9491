// orvane-cli scan: scans a ScanSet, or files and folders with TokenSets, and
// prints the results as text, JSON or SARIF.
#include "cli/Command.h"
#include "cli/ReportRun.h"
#include "documents/ProjectDoc.h"
#include "documents/Results.h"
#include "documents/ScanItem.h"
#include "documents/TokenSetReference.h"
#include "filetypes/FileTypeRegistry.h"
#include "platform/UiDispatch.h"
#include "scan/ScanEngine.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::cli
{
namespace
{

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

enum OutputFormat
{
    formatText,
    formatJson,
    formatSarif,
};

struct SScanOptions
{
    std::vector<std::string> inputs; // a ScanSet, or paths with --tokens
    std::vector<std::string> tokenSets;
    std::string typeName = "smart";
    bool noObstruction = false;
    bool hideUnknown = false;
    bool showTagged = false;
    std::string formatName = "text";
    std::optional<std::string> output;
    std::optional<std::string> failOnName;
    std::optional<std::string> report;
    std::optional<std::string> reportOutput;
};

template <class T> struct SNamed
{
    const char* name;
    T value;
};

constexpr SNamed<uint32_t> kScanTypes[] = {
    {"strict", scantypeStrict}, {"smart", scantypeSmart}, {"fast", scantypeFast}};
constexpr SNamed<OutputFormat> kFormats[] = {
    {"text", formatText}, {"json", formatJson}, {"sarif", formatSarif}};
constexpr SNamed<uint32_t> kLevels[] = {
    {"critical", alertCritical}, {"warning", alertWarning}, {"informational", alertInformation}};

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

// The scan's outcome as the printers need it.
struct SScanOutcome
{
    uint32_t options = 0;
    uint32_t scanType = scantypeSmart;
    uint32_t matches = 0;
    std::shared_ptr<const CSearchCriteria> criteria;
    std::vector<std::shared_ptr<CScanItem>> files; // file items in scan order
};

// Keeps the engine's match counter when the document destroys the engine.
class CCountingRun final : public IScanRun
{
public:
    CCountingRun(std::unique_ptr<IScanRun> run, uint32_t& matches)
        : m_run(std::move(run)), m_matches(matches)
    {
    }
    ~CCountingRun() override { m_matches = m_run->MatchCount(); }
    void Cancel() override { m_run->Cancel(); }
    bool IsCancelled() const override { return m_run->IsCancelled(); }
    uint32_t MatchCount() const override { return m_run->MatchCount(); }
    void WaitUntilFinished() override { m_run->WaitUntilFinished(); }

private:
    std::unique_ptr<IScanRun> m_run;
    uint32_t& m_matches;
};

void RequireExisting(const std::string& path, const char* what)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        throw InputError(std::string(what) + " " + path + ": " + std::strerror(errno));
}

std::string Absolute(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

void CollectFiles(const std::shared_ptr<CScanItem>& item,
                  std::vector<std::shared_ptr<CScanItem>>& files)
{
    if (item->IsFile())
        files.push_back(item);
    for (const auto& sub : item->SubItems())
        CollectFiles(sub, files);
}

// Files done out of files to do, redrawn on one terminal line.
class CProgress
{
public:
    CProgress() : m_enabled(::isatty(STDERR_FILENO)) {}
    ~CProgress()
    {
        if (m_drawn)
            std::cerr << "\r\033[K" << std::flush;
    }
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    void Show(const CProjectDoc& doc)
    {
        const auto now = std::chrono::steady_clock::now();
        if (!m_enabled || now - m_last < std::chrono::milliseconds(100))
            return;
        m_last = now;
        m_drawn = true;
        std::cerr << "\rorvane-cli: scanning " << doc.FilesScanned() << " / " << doc.ItemsToScan()
                  << " items" << std::flush;
    }

private:
    bool m_enabled;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_last{};
};

SScanOutcome RunScan(const SScanOptions& options)
{
    CFileTypeRegistry registry;
    registry.Load();
    if (registry.Types().empty())
        throw InputError(
            "no file types are defined; run 'orvane-cli filetypes import-defaults' first");

    // The report's object model lists documents from their creation on.
    std::optional<CCliReports> reports;
    if (options.report)
    {
        (void)CCliReports::FindScanSetReport(*options.report);
        reports.emplace(options.reportOutput);
    }
    CProjectDoc doc;
    std::vector<std::shared_ptr<CScanItem>> items;
    if (options.tokenSets.empty())
    {
        if (options.inputs.size() != 1)
            throw InputError(
                "scan: give one ScanSet file, or --tokens FILE.otk with files and folders");
        RequireExisting(options.inputs[0], "ScanSet");
        doc.Load(options.inputs[0]);
        items = doc.Items();
    }
    else
    {
        for (const auto& path : options.tokenSets)
        {
            RequireExisting(path, "--tokens");
            doc.AddTokenSet(CTokenSetReference::ForFile(Absolute(path)));
        }
        for (const auto& path : options.inputs)
            RequireExisting(path, "scan");
        doc.InsertPaths(0, options.inputs);
        items = doc.Items();
    }
    if (items.empty())
        throw InputError("scan: nothing to scan");

    uint32_t scanOptions = scanoptRemoveObstructed;
    if (options.noObstruction)
        scanOptions &= ~uint32_t(scanoptRemoveObstructed);
    if (options.hideUnknown)
        scanOptions |= scanoptHideUnknownFileTypes;
    if (options.showTagged)
        scanOptions |= scanoptShowTaggedMatches;
    const uint32_t scanType = ValueOf(kScanTypes, options.typeName);
    doc.SetScanSettings(scanType, scanOptions);

    SScanOutcome outcome{scanOptions, scanType, 0, nullptr, {}};
    CEventLoop loop;
    SScanEnvironment environment;
    environment.fileTypes = registry.Types();
    environment.ignoreExtensions = registry.ExcludedExtensions();
    environment.tokenSearchFolders = SplitList(registry.TokenFilePath());
    environment.showFinishedMessage = false;
    environment.startScan = [&outcome, engine = CScanEngine::Starter()](
                                CProjectDoc& owner, std::shared_ptr<const SScanJob> job)
    { return std::make_unique<CCountingRun>(engine(owner, std::move(job)), outcome.matches); };

    const auto setup = doc.StartScan(environment, items);
    if (setup != setupStarted)
        throw InputError("the scan did not start: " +
                         std::string(setup == setupTokensFailed
                                         ? "the TokenSets could not be read"
                                         : "the items could not be prepared"));
    {
        CProgress progress;
        loop.RunUntil(
            [&]
            {
                progress.Show(doc);
                return !doc.IsScanning();
            });
    }
    outcome.criteria = doc.SearchCriteria();
    for (const auto& item : items)
        CollectFiles(item, outcome.files);
    if (reports)
        reports->RunCatalogue(*options.report, &doc);
    return outcome;
}

// ---- output

const char* ScanTypeName(uint32_t type)
{
    return CToken::ScanTypeText(type);
}

bool Counts(const CResult& result)
{
    return result.PassesFilter(rescodeDefaultFilter) && result.AlertLevel() != alertIgnore;
}

std::array<size_t, 3> Totals(const SScanOutcome& outcome)
{
    std::array<size_t, 3> totals{};
    for (const auto& file : outcome.files)
        if (const auto& results = file->Results())
            for (const auto& result : results->Items())
                if (Counts(*result))
                    ++totals[result->AlertLevel()];
    return totals;
}

Json Position(const CResult& result, SResultPosition position)
{
    if (!result.HasPosition())
        return nullptr;
    return Json{{"line", position.line + 1}, {"column", position.column + 1}};
}

Json ResultJson(const CResult& result)
{
    Json token = nullptr;
    if (const auto& t = result.Token())
        token = Json{{"name", t->Name()},
                     {"expression", t->Expression()},
                     {"tokenSet", t->SourceTokenSet()}};
    return Json{{"code", result.Code()},
                {"alertLevel", CToken::AlertLevelText(result.AlertLevel())},
                {"description", result.Description()},
                {"lineText", result.LineText()},
                {"start", Position(result, result.Start())},
                {"end", Position(result, result.End())},
                {"tagged", result.IsTagged()},
                {"token", token}};
}

void WriteJson(const SScanOutcome& outcome, std::ostream& out)
{
    Json files = Json::array();
    for (const auto& file : outcome.files)
    {
        const auto& results = file->Results();
        Json list = Json::array();
        if (results)
            for (const auto& result : results->Items())
                list.push_back(ResultJson(*result));
        const CFileType* type = results ? results->FileType() : nullptr;
        files.push_back(Json{{"path", file->PathName()},
                             {"fileType", type ? Json(type->Name()) : Json(nullptr)},
                             {"failed", results && results->HasFailed()},
                             {"results", std::move(list)}});
    }
    const auto totals = Totals(outcome);
    const Json document{
        {"scanType", ScanTypeName(outcome.scanType)},
        {"options",
         {{"obstruction", (outcome.options & scanoptRemoveObstructed) != 0},
          {"hideUnknown", (outcome.options & scanoptHideUnknownFileTypes) != 0},
          {"showTagged", (outcome.options & scanoptShowTaggedMatches) != 0}}},
        {"matches", outcome.matches},
        {"files", std::move(files)},
        {"totals",
         {{"Critical", totals[0]}, {"Warning", totals[1]}, {"Informational", totals[2]}}}};
    out << document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

void WriteText(const SScanOutcome& outcome, std::ostream& out)
{
    for (const auto& file : outcome.files)
    {
        const auto& results = file->Results();
        if (!results)
            continue;
        for (const auto& result : results->Items())
        {
            if (!Counts(*result))
                continue;
            out << file->PathName();
            if (result->HasPosition())
                out << '(' << result->Start().line + 1 << ')';
            out << ": " << CToken::AlertLevelText(result->AlertLevel()) << ": ";
            if (const auto& token = result->Token())
                out << result->LineText() << " [" << token->Name() << "]\n";
            else
                out << result->Description() << '\n';
        }
    }
    const auto totals = Totals(outcome);
    out << "Totals: " << totals[0] << " Critical, " << totals[1] << " Warning, " << totals[2]
        << " Informational; " << outcome.matches << " matches in " << outcome.files.size()
        << " files\n";
}

// A path as a SARIF artifact URI: absolute paths as file URIs, bytes outside
// the unreserved set percent-encoded.
std::string ArtifactUri(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = path.starts_with('/') ? "file://" : "";
    for (const unsigned char c : path)
    {
        if (std::isalnum(c) || std::strchr("-._~/", c))
            uri += static_cast<char>(c);
        else
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return uri;
}

// Rules for the results that no token makes.
struct SFixedRule
{
    uint32_t codes;
    const char* id;
    const char* text;
};

constexpr SFixedRule kFixedRules[] = {
    {rescodeFileOpenError, "orvane/file-error", "The file could not be read"},
    {rescodeUnknownFileType, "orvane/unknown-file-type", "The file type is unknown"},
    {rescodeTagError, "orvane/tag-error", "Malformed tag structure"},
    {rescodeTagContentChanged, "orvane/tag-content-changed", "Tagged code was modified"},
    {rescodeRequiresReviewTag, "orvane/requires-review", "Code tagged as requiring review"},
};

void WriteSarif(const SScanOutcome& outcome, std::ostream& out)
{
    static constexpr const char* kSarifLevels[] = {"error", "warning", "note", "none"};
    Json rules = Json::array();
    std::map<const CToken*, std::string> ruleIds;
    std::map<std::string, int> seen;
    if (outcome.criteria)
        for (const auto& token : outcome.criteria->Tokens())
        {
            // Token names may repeat across TokenSets; ids must not.
            const int n = ++seen[token->Name()];
            const std::string id = n == 1 ? token->Name() : token->Name() + "#" + std::to_string(n);
            ruleIds[token.get()] = id;
            rules.push_back(Json{{"id", id},
                                 {"shortDescription", {{"text", token->Name()}}},
                                 {"fullDescription", {{"text", token->Expression()}}},
                                 {"properties", {{"tokenSet", token->SourceTokenSet()}}}});
        }
    for (const auto& rule : kFixedRules)
        rules.push_back(Json{{"id", rule.id}, {"shortDescription", {{"text", rule.text}}}});

    Json results = Json::array();
    for (const auto& file : outcome.files)
    {
        const auto& list = file->Results();
        if (!list)
            continue;
        for (const auto& result : list->Items())
        {
            if (!Counts(*result))
                continue;
            std::string ruleId;
            if (const auto& token = result->Token())
                ruleId = ruleIds[token.get()];
            else
                for (const auto& rule : kFixedRules)
                    if (result->Code() & rule.codes)
                        ruleId = rule.id;
            Json location{{"physicalLocation",
                           {{"artifactLocation", {{"uri", ArtifactUri(file->PathName())}}}}}};
            if (result->HasPosition())
                location["physicalLocation"]["region"] = {
                    {"startLine", result->Start().line + 1},
                    {"startColumn", result->Start().column + 1},
                    {"endLine", result->End().line + 1},
                    {"endColumn", result->End().column + 1}};
            const std::string text = result->Token()
                                         ? result->Token()->Name() + ": " + result->LineText()
                                         : result->Description();
            results.push_back(Json{{"ruleId", ruleId},
                                   {"level", kSarifLevels[result->AlertLevel()]},
                                   {"message", {{"text", text}}},
                                   {"locations", Json::array({location})}});
        }
    }
    const Json log{{"version", "2.1.0"},
                   {"$schema", "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/"
                               "sarif-schema-2.1.0.json"},
                   {"runs", Json::array({Json{{"tool",
                                               {{"driver",
                                                 {{"name", "orvane-cli"},
                                                  {"version", ORVANE_VERSION},
                                                  {"rules", std::move(rules)}}}}},
                                              {"columnKind", "unicodeCodePoints"},
                                              {"results", std::move(results)}}})}};
    out << log.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

bool FailsAt(const SScanOutcome& outcome, uint32_t level)
{
    for (const auto& file : outcome.files)
        if (const auto& results = file->Results())
            for (const auto& result : results->Items())
                if (Counts(*result) && result->AlertLevel() <= level)
                    return true;
    return false;
}

int RunScanCommand(const SScanOptions& options)
{
    std::optional<std::ofstream> file;
    if (options.output)
    {
        file.emplace(*options.output, std::ios::binary | std::ios::trunc);
        if (!*file)
            throw InputError("-o " + *options.output + ": " + std::strerror(errno));
    }
    const auto outcome = RunScan(options);
    std::ostream& out = file ? static_cast<std::ostream&>(*file) : std::cout;
    static constexpr void (*kWriters[])(const SScanOutcome&, std::ostream&) = {WriteText, WriteJson,
                                                                               WriteSarif};
    kWriters[ValueOf(kFormats, options.formatName)](outcome, out);
    out.flush();
    if (!out)
        throw InputError("cannot write the output" +
                         (options.output ? ": " + *options.output : std::string()));
    return options.failOnName && FailsAt(outcome, ValueOf(kLevels, *options.failOnName))
               ? exitNo
               : exitSuccess;
}

Runner SetupScan(CLI::App& command)
{
    auto options = std::make_shared<SScanOptions>();
    command
        .add_option("INPUT", options->inputs,
                    "A ScanSet file (.ovs), or with --tokens the files and folders to scan")
        ->required();
    command
        .add_option(
            "--tokens", options->tokenSets,
            "A TokenSet file (.otk) to scan the given paths with; repeat it, or list further .otk "
            "files after it")
        ->allow_extra_args(false)
        ->option_text("FILE.otk");
    command.add_option("--type", options->typeName, "Scan type: strict, smart (default) or fast")
        ->check(CLI::IsMember(Names(kScanTypes), CLI::ignore_case))
        ->option_text("TYPE");
    command.add_flag(
        "--no-obstruction", options->noObstruction,
        "Keep matches that lie inside other matches (obstruction removal is on by default)");
    command.add_flag("--hide-unknown", options->hideUnknown,
                     "Leave files of unknown type in scanned folders out of the scan");
    command.add_flag("--show-tagged", options->showTagged,
                     "Report matches in tagged code as ordinary matches (skips the tag checks)");
    command
        .add_option("--format", options->formatName, "Output format: text (default), json or sarif")
        ->check(CLI::IsMember(Names(kFormats), CLI::ignore_case))
        ->option_text("FORMAT");
    command
        .add_option("-o,--output", options->output, "Write the output to FILE instead of stdout")
        ->option_text("FILE");
    command
        .add_option(
            "--fail-on", options->failOnName,
            "Exit 1 when a reported result has this alert level (critical, warning, informational) "
            "or a more severe one")
        ->check(CLI::IsMember(Names(kLevels), CLI::ignore_case))
        ->option_text("LEVEL");
    command
        .add_option("--report", options->report,
                    "After the scan, run this catalogue report (function name or title, see 'report --list')")
        ->option_text("NAME");
    command.add_option("-O", options->reportOutput, "Write the --report report to FILE.html")
        ->option_text("FILE.html")
        ->needs("--report");
    command.footer(
        "Without --tokens, INPUT is one ScanSet whose items and TokenSets are scanned. With "
        "--tokens, the\n"
        "files and folders given are scanned (folders with their sub-folders). Defaults are those "
        "of a new\n"
        "ScanSet: Smart scan, obstruction removal on. Text output has one line per reported "
        "result\n"
        "(errors, Requires Review tags and untagged matches), then totals; JSON lists every result "
        "of every\n"
        "file; SARIF 2.1.0 lists the reported results. Progress goes to stderr when it is a "
        "terminal.\n"
        "Exit status: 0 done, 1 a result reached the --fail-on level, 2 bad input or usage.");
    return [options]
    {
        // "--tokens a.otk b.otk src": the .otk files after the first are TokenSets too.
        if (!options->tokenSets.empty())
            std::erase_if(options->inputs,
                          [&](const std::string& input)
                          {
                              const bool tokenSet =
                                  input.size() > 4 &&
                                  EqualsNoCase(std::string_view(input).substr(input.size() - 4),
                                               ".otk");
                              if (tokenSet)
                                  options->tokenSets.push_back(input);
                              return tokenSet;
                          });
        return RunScanCommand(*options);
    };
}

const bool registered =
    RegisterCommand("scan", "Scan a ScanSet, or files and folders with TokenSets", SetupScan);

} // namespace
} // namespace orv::cli
