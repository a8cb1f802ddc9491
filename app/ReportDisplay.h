// Showing a finished report file: in the report window that recycling reuses,
// in a new report window when the web view component can be made, or else,
// after asking, in the desktop's default browser.
#pragma once

#include <filesystem>

namespace orv
{

class CReportDoc;

// What showing a report needs of the program's windows.
class IReportWindows
{
public:
    virtual ~IReportWindows() = default;
    // The first open report window's document; null when none is open.
    [[nodiscard]] virtual CReportDoc* FirstReport() = 0;
    // The report window of the document shows its (new) file.
    virtual void Renavigate(CReportDoc& document) = 0;
    // Creates the web view component's class and releases it at once.
    [[nodiscard]] virtual bool ProbeBrowser() = 0;
    // A new report window on the file; false when it could not be made.
    virtual bool OpenReportWindow(const std::filesystem::path& file, bool temporary) = 0;
    // Opens the file with the desktop's default handler.
    virtual void OpenExternally(const std::filesystem::path& file) = 0;
};

void ShowReportFile(IReportWindows& windows, const std::filesystem::path& file, bool temporary, bool recycle);

} // namespace orv
