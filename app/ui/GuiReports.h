// CGuiReports: reports in the desktop program - the report command (Select
// Report, then the script run through the report engine), and the report
// windows that show the results, or the desktop's browser when the web view
// component is missing.
#pragma once

#include "app/ReportDisplay.h"
#include "platform/ComPtr.h"
#include "platform/Dispatch.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportEngine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;

namespace orv::ui
{

class CGuiApp;
class CReportFrame;

class CGuiReports final : public IReportWindows
{
public:
    explicit CGuiReports(CGuiApp& app);
    ~CGuiReports() override;
    CGuiReports(const CGuiReports&) = delete;
    CGuiReports& operator=(const CGuiReports&) = delete;

    // The report command: object is an automation object or null; "*"
    // reports are offered when includeGeneral is set.
    void Report(const ComPtr<IDispatch>& object, bool includeGeneral);
    [[nodiscard]] CReportEngine& Engine() { return m_engine; }
    // Open report windows, oldest first.
    [[nodiscard]] std::vector<CReportFrame*> Frames() const;
    // The printer of every report window (its page setup lasts for the run).
    [[nodiscard]] QPrinter& Printer();

    // Tests answer these instead of dialogs and the desktop.
    // The Select Report dialog: an index into offered, nullopt for Cancel.
    std::function<std::optional<size_t>(const std::vector<ReportEntry>& offered, std::optional<size_t> preselect)>
        chooser;
    // The print dialog (false: cancelled) and the page setup dialog.
    std::function<bool(QPrinter&)> printSetup;
    std::function<void(QPrinter&)> pageSetup;
    std::function<void(const std::filesystem::path&)> openExternally;
    // Where the web view component is looked for when it is not registered;
    // empty: nowhere.
    std::filesystem::path webViewModule;

    // IReportWindows
    [[nodiscard]] CReportDoc* FirstReport() override;
    void Renavigate(CReportDoc& document) override;
    [[nodiscard]] bool ProbeBrowser() override;
    bool OpenReportWindow(const std::filesystem::path& file, bool temporary) override;
    void OpenExternally(const std::filesystem::path& file) override;

private:
    CGuiApp& m_app;
    CReportEngine m_engine;
    std::unique_ptr<QPrinter> m_printer;
};

// The object type name of an automation object ("Unknown" when it has none).
[[nodiscard]] std::string ObjectTypeNameOf(const ComPtr<IDispatch>& object);

} // namespace orv::ui
