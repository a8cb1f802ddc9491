// orvane-cli report --list, and the report runs shared with scan and run-script.
#include "cli/ReportRun.h"

#include "automation/AutomationObjects.h"
#include "automation/AutomationServer.h"
#include "cli/Command.h"
#include "cli/OutputFile.h"
#include "platform/AtomicFile.h"
#include "platform/DispatchImpl.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace orv::cli
{

// Each file the report engine finishes is passed to Show; the constructor loads file types and
// settings before attaching the engine, and checks -O last.
CCliReports::CCliReports(std::optional<std::string> output)
    : m_engine([this](const std::filesystem::path& file) { Show(file); }), m_output(std::move(output))
{
    m_app.FileTypes().Load();
    // The program's settings: the selected stylesheet and the code extract lines.
    m_app.Settings().Read();
    m_app.SetReportEngine(&m_engine);
    // Not a question: the report is written all the same.
    m_engine.SetNotice([](const std::string& text) { std::cerr << "orvane-cli: warning: " << text << std::endl; });
    // The environment variable, when set, takes precedence over the stylesheet selected in the
    // settings.
    const char* styleSheet = std::getenv(kStyleSheetVariable);
    m_engine.SetStyleSheet(styleSheet ? styleSheet : m_app.Settings().selectedStyleSheet);
    if (m_output)
        try
        {
            // A folder that cannot take the report is found before any work is done.
            CAtomicFile probe(*m_output);
        }
        catch (const CFileException& e)
        {
            // A failure of the probe is reported with the -O path and the file error's reason, as
            // Deliver does.
            throw InputError("-O " + *m_output + ": " + FileErrorReason(e));
        }
}

// The first entry whose function name or title equals the name, ignoring case, is returned; with
// no such entry an InputError is thrown.
ReportEntry CCliReports::FindScanSetReport(std::string_view name)
{
    for (const ReportEntry& entry : OfferedReports(ObjectTypeName(2), true))
        if (detail::NamesEqualNoCase(entry.function, name) || detail::NamesEqualNoCase(entry.title, name))
            return entry;
    throw InputError("--report " + std::string(name) +
                     ": no such report for a ScanSet; 'orvane-cli report --list' shows them");
}

void CCliReports::RunCatalogue(std::string_view name, CDocument* scanSet)
{
    const ReportEntry entry = FindScanSetReport(name);
    // An entry whose object type is "*" is called without a document, so no ScanSet is passed to
    // it.
    Run(ReportLibraryText(), entry.function, entry.objectType == "*" ? nullptr : scanSet);
}

// With a document, it is wrapped and passed as the function's only argument; with null, the
// function gets no argument.
void CCliReports::Run(std::string_view script, std::string_view function, CDocument* document)
{
    std::optional<Variant> argument;
    if (document)
        argument = Variant(WrapDocument(document));
    try
    {
        m_engine.RunReport(script, function, m_app.AutomationObject(), &OrvaneTypeLib(), argument);
    }
    catch (const CScriptError& error)
    {
        // Reports the script had already finished are deleted and forgotten, so a failed run
        // delivers nothing.
        for (const auto& file : m_finished)
            std::filesystem::remove(file);
        m_finished.clear();
        // When the error has already been shown to the user, a short summary replaces its text.
        throw InputError(error.ShownToUser() ? "the report script failed; no report was written"
                                             : std::string(error.what()));
    }
    // Delivery happens only after the script returned without a script error.
    Deliver();
}

void CCliReports::Show(const std::filesystem::path& file)
{
    // Reports are counted in every case, whether they are kept for -O or their temporary path is
    // printed.
    ++m_written;
    if (m_output)
        m_finished.push_back(file);
    else
        std::cout << file.string() << '\n';
}

void CCliReports::Deliver()
{
    // Each report replaces the one before, as the script finished them.
    const auto finished = std::exchange(m_finished, {});
    // m_finished was emptied by the exchange first, so nothing from this run is delivered again if
    // a later file throws.
    for (const auto& file : finished)
    {
        // Written afresh rather than renamed: the temporary file is private
        // (0600), the report the user asked for gets the usual permissions.
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The stream state is taken before closing, and the temporary file is removed whether or
        // not it was read.
        const bool readBack = static_cast<bool>(in);
        in.close();
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        if (!readBack)
            throw InputError("the finished report cannot be read back from the temporary folder");
        try
        {
            // Every finished report goes to the same -O path, so when a script finishes several,
            // the last one is what remains.
            WriteFileAtomically(*m_output, bytes);
        }
        catch (const CFileException& e)
        {
            throw InputError("-O " + *m_output + ": " + FileErrorReason(e));
        }
    }
}

namespace
{

Runner SetupReport(CLI::App& command)
{
    auto list = std::make_shared<bool>(false);
    command.add_flag("--list", *list,
                     "List the report catalogue: NUMBER, TITLE, OBJECT TYPE and FUNCTION, tab-separated");
    command.footer("Reports run on a ScanSet with 'orvane-cli scan FILE.ovs --report NAME -O FILE.html',\n"
                   "or any script function with 'orvane-cli run-script'.\n" +
                   std::string(kStyleSheetHelp));
    return [list] {
        // Running "report" without --list is treated as bad input, since listing is its only
        // action.
        if (!*list)
            throw InputError("report: give --list");
        for (const ReportEntry& entry : ReportCatalogue())
            std::cout << entry.id << '\t' << entry.title << '\t' << entry.objectType << '\t' << entry.function << '\n';
        return int(exitSuccess);
    };
}

const bool registered = RegisterCommand("report", "List the report catalogue", SetupReport);

} // namespace
} // namespace orv::cli
