// The choice of where a report is shown.
#include "app/ReportDisplay.h"

#include "app/AppStrings.h"
#include "app/ReportDoc.h"
#include "platform/Prompt.h"

namespace orv
{
namespace
{

// The external browser: the file keeps its place under its name plus ".htm",
// so that the desktop knows it as a web page, and is never deleted by us.
void ShowExternally(IReportWindows& windows, const std::filesystem::path& file, bool temporary)
{
    if (Prompt(AppText(idsAppReportBrowserMissing), MB_YESNO | MB_ICONEXCLAMATION) != IDYES && temporary)
    {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return;
    }
    std::filesystem::path page = file;
    page += ".htm";
    std::error_code error;
    std::filesystem::rename(file, page, error);
    windows.OpenExternally(error ? file : page);
}

} // namespace

void ShowReportFile(IReportWindows& windows, const std::filesystem::path& file, bool temporary, bool recycle)
{
    if (recycle)
        if (CReportDoc* document = windows.FirstReport())
        {
            document->SetFile(file, temporary);
            windows.Renavigate(*document);
            return;
        }
    if (!windows.ProbeBrowser() || !windows.OpenReportWindow(file, temporary))
        ShowExternally(windows, file, temporary);
}

} // namespace orv
