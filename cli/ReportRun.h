// Running reports from orvane-cli: the application object and report engine
// behind the report, scan --report and run-script commands.
#pragma once

#include <memory> // before Application.h: AutomationHost.h uses std::shared_ptr

#include "app/Application.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportEngine.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::cli
{

// Overrides the SelectedStyleSheet setting for one run; set but empty: no stylesheet.
inline constexpr const char* kStyleSheetVariable = "ORVANE_REPORT_STYLESHEET";
inline constexpr std::string_view kStyleSheetHelp =
    "Reports link the stylesheet that the setting SelectedStyleSheet names; the environment\n"
    "variable ORVANE_REPORT_STYLESHEET, when set, names another one for this run (empty: none).";

class CCliReports
{
public:
    // Make it before any document, so the object model lists the documents.
    // Finished reports go to output, or stay as temporary files whose paths
    // are printed. InputError when output's folder cannot take the file.
    explicit CCliReports(std::optional<std::string> output);
    CCliReports(const CCliReports&) = delete;
    CCliReports& operator=(const CCliReports&) = delete;

    // The catalogue entry for a ScanSet (or a general one) by function name or
    // title, any case; InputError when there is none.
    [[nodiscard]] static ReportEntry FindScanSetReport(std::string_view name);

    // Runs the catalogue report (see FindScanSetReport) on the ScanSet.
    void RunCatalogue(std::string_view name, CDocument* scanSet);

    // Runs function of script with the document (its automation object) or
    // nothing; InputError when the script fails (its error has been shown).
    void Run(std::string_view script, std::string_view function, CDocument* document);

    [[nodiscard]] CApplication& App() { return m_app; }
    [[nodiscard]] int ReportsWritten() const { return m_written; }

private:
    void Show(const std::filesystem::path& file);
    // Moves the reports the run finished to the output, outside the script.
    void Deliver();

    CApplication m_app;
    CReportEngine m_engine;
    std::optional<std::string> m_output;
    std::vector<std::filesystem::path> m_finished;
    int m_written = 0;
};

} // namespace orv::cli
