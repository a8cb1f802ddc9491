// CReportEngine: the life of one report behind StartReport/EndReport (writer,
// temporary "ovr" file, showing or discarding it) and the report command that
// runs one function of a script library against the object model.
#pragma once

#include <memory> // before AutomationHost.h, which uses std::shared_ptr

#include "automation/AutomationHost.h"
#include "platform/ComPtr.h"
#include "platform/Dispatch.h"
#include "platform/TypeLib.h"
#include "platform/Variant.h"
#include "reports/ScriptHost.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orv
{

// The built-in script library (reports/library.js).
[[nodiscard]] std::string_view ReportLibraryText();

class CReportEngine : public IReportEngine
{
public:
    // show receives each finished report file (a temporary file the caller now owns).
    using ShowFn = std::function<void(const std::filesystem::path& file)>;
    // notice receives message 1099 when a run's code extracts failed.
    using NoticeFn = std::function<void(const std::string& text)>;

    explicit CReportEngine(ShowFn show);
    CReportEngine(const CReportEngine&) = delete;
    CReportEngine& operator=(const CReportEngine&) = delete;

    // The selected stylesheet path given to new reports (empty: none).
    void SetStyleSheet(std::string path) { m_styleSheet = std::move(path); }
    void SetTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    // Folder of the temporary report files (default: the system temp folder).
    void SetTempFolder(std::filesystem::path folder) { m_tempFolder = std::move(folder); }
    // Where message 1099 goes (default: an exclamation message box through Prompt).
    void SetNotice(NoticeFn notice) { m_notice = std::move(notice); }

    // The outermost StartReport: creates the writer and its file. Fails with
    // 0x80041389 or 0x8004138A and error information.
    [[nodiscard]] HRESULT BeginReport(std::string_view title, ComPtr<IDispatch>& writer) override;
    // The outermost EndReport: finishes the file and shows it (or, while a
    // failed run is cleaned up, deletes it).
    void EndReport(const ComPtr<IDispatch>& writer) override;
    // Message 1099 follows the run.
    void ExtractionFailed() override { m_extractionFailed = true; }

    // Runs function of script with the argument (or none): reports the script
    // left open are ended, and message 1099 follows an extraction failure. On
    // failure open reports are discarded and CScriptError (or the failure) is rethrown.
    void RunReport(std::string_view script, std::string_view function, const ComPtr<IDispatch>& application,
                   const TypeLibDesc* typeLib, const std::optional<Variant>& argument);

private:
    // Calls the application's EndReport until no report is open.
    static void EndOpenReports(const ComPtr<IDispatch>& application);

    ShowFn m_show;
    NoticeFn m_notice;
    std::string m_styleSheet;
    std::filesystem::path m_tempFolder;
    std::chrono::milliseconds m_timeLimit = kDefaultScriptTimeLimit;
    bool m_extractionFailed = false;
    bool m_discarding = false;
};

// A new, empty, uniquely named file "ovr<hex>.tmp" in folder.
[[nodiscard]] std::filesystem::path MakeReportTempFile(const std::filesystem::path& folder);

} // namespace orv
