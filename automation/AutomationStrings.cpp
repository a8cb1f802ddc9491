// The automation object model's texts.
#include "automation/AutomationStrings.h"

namespace orv
{
namespace
{

// The program's own texts, byte for byte with their typos (idsAutoObjectGone is ours).
constexpr StringEntry kEntries[] = {
    {idsAutoAppName, "Orvane"},
    {idsAutoAppVersion, "1.0"},
    {idsAutoReportNotStarted, "Report has not been started"},
    {idsAutoReportCreateFailed, "Failed to create report object"},
    {idsAutoReportFileFailed, "Failed to create report file"},
    {idsAutoNotAFile, "%s is not a file and cannot be opened"},
    {idsAutoUnknownFileType, "%s\r\n\r\nThis file is not of a known file type and can not be opened"},
    {idsAutoModifiedSinceScan, "%s\r\n\r\nThis file has been modified since being scanned"},
    {idsAutoOpenFailed, "%s\r\n\r\nFailed to open source file"},
    {idsAutoOpenModifiedIncompatible, "%s\r\n\r\nThis file is already open in an editor, has been modified and is "
                                      "incompatible with the current result set"},
    {idsAutoObjectGone, "The object behind this automation object no longer exists."},
    {idsAutoExtractOpenFailed, "*** UNABLE TO OPEN SOURCE FILE DOCUMENT ***\r\n\r\n"},
    {idsAutoReasonLine, "    - %s\r\n"},
    {idsAutoMoreReasons, "    <more reasons>\r\n"},
};

// A namespace-scope object: the table is registered under "automation" when the program's static
// objects are built, not on the first AutomationText call.
const CStringTableRegistration kAutomationStrings{"automation", kEntries};

} // namespace

// Looks the text up by its number alone; idsAutoTokenNotInCriteria has no entry in kEntries.
std::string AutomationText(AutomationStringId id)
{
    return LoadString(id);
}

} // namespace orv
