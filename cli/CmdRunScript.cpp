// orvane-cli run-script: loads a report script library and calls one function.
#include "cli/Command.h"
#include "cli/ReportRun.h"
#include "documents/ProjectDoc.h"
#include "documents/TokenDoc.h"
#include "platform/UiDispatch.h"
#include "scan/FileScanPool.h"
#include "scan/ScanEngine.h"

#include <chrono>
#include <fstream>
#include <sstream>

namespace orv::cli
{
namespace
{

struct SRunScriptOptions
{
    std::string script;
    std::string function;
    std::optional<std::string> scanSet;
    std::optional<std::string> tokenSet;
    std::optional<std::string> output;
};

// The whole file is copied through its stream buffer; only a failure to open it is reported.
std::string ReadScript(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loads the ScanSet and scans it as the program would, with its own settings.
void ScanDocument(CApplication& app, CProjectDoc& doc)
{
    // The loop below is run until the document stops scanning, so the scan's events are handled
    // before the script runs.
    CEventLoop loop;
    SScanEnvironment environment;
    environment.fileTypes = app.FileTypes().Types();
    environment.ignoreExtensions = app.FileTypes().ExcludedExtensions();
    // Splits the token path at ';' and skips empty pieces, so "a;;b" gives "a" and "b"; the last
    // piece ends at the string's size.
    for (size_t start = 0, end; start <= app.FileTypes().TokenFilePath().size(); start = end + 1)
    {
        end = std::min(app.FileTypes().TokenFilePath().find(';', start), app.FileTypes().TokenFilePath().size());
        if (end > start)
            environment.tokenSearchFolders.push_back(app.FileTypes().TokenFilePath().substr(start, end - start));
    }
    environment.showFinishedMessage = false;
    // The job count comes from the program's settings here, not from a command-line option.
    environment.listingJobs = CFileScanPool::ResolveJobs(app.Settings().ScanJobs());
    environment.startScan = CScanEngine::Starter(app.Settings().ScanJobs());
    if (doc.StartScan(environment) != setupStarted)
        throw InputError("the ScanSet could not be scanned");
    // RunUntil is called again whenever it returns false, so the wait continues in one-hour slices
    // until scanning has stopped.
    while (!loop.RunUntil([&] { return !doc.IsScanning(); }, std::chrono::hours(1)))
    {
    }
}

int RunScriptCommand(const SRunScriptOptions& options)
{
    // The script is read first, so an unreadable script fails before settings are loaded or
    // anything is scanned.
    const std::string script = ReadScript(options.script);
    // Created before the document, so the -O target is checked before a possibly long scan.
    CCliReports reports(options.output);
    // Stays null when neither --scan nor --tokenset is given, and the function is then called with
    // no argument.
    std::unique_ptr<CDocument> doc;
    if (options.scanSet)
    {
        if (!std::filesystem::exists(*options.scanSet))
            throw InputError(*options.scanSet + ": no such ScanSet file");
        auto scanSet = std::make_unique<CProjectDoc>();
        scanSet->Load(*options.scanSet);
        ScanDocument(reports.App(), *scanSet);
        doc = std::move(scanSet);
    }
    else if (options.tokenSet)
    {
        if (!std::filesystem::exists(*options.tokenSet))
            throw InputError(*options.tokenSet + ": no such TokenSet file");
        doc = std::make_unique<CTokenDoc>();
        doc->Load(*options.tokenSet);
    }
    reports.Run(script, options.function, doc.get());
    return exitSuccess;
}

Runner SetupRunScript(CLI::App& command)
{
    auto options = std::make_shared<SRunScriptOptions>();
    command.add_option("FILE", options->script, "The script library (.js)")->required();
    command.add_option("--function", options->function, "The function to call")->required()->option_text("NAME");
    command.add_option("--scan", options->scanSet, "Scan this ScanSet and pass it to the function")
        ->option_text("FILE.ovs");
    command.add_option("--tokenset", options->tokenSet, "Open this TokenSet and pass it to the function")
        ->option_text("FILE.otk")
        ->excludes("--scan");
    command
        .add_option("-O", options->output,
                    "Write the report the script makes to FILE (default: print its temporary path)")
        ->option_text("FILE.html");
    command.footer("The script sees the Application object's members (StartReport, EndReport, Report,\n"
                   "MessageBox, Documents, FileTypes, ...) and the type library's constants as global names.\n"
                   "Script errors are shown as \"OnScriptError: ...\" with the line (and a syntax error's\n"
                   "position in it); a script that runs longer than 60 seconds (time spent waiting for\n"
                   "answers aside) is stopped.\n" +
                   std::string(kStyleSheetHelp) + "\nExit status: 0 done, 2 bad input or a script error.");
    return [options] { return RunScriptCommand(*options); };
}

const bool registered = RegisterCommand("run-script", "Run a function of a report script", SetupRunScript);

} // namespace
} // namespace orv::cli
