// The desktop program's texts.
#include "app/ui/UiStrings.h"

namespace orv::ui
{
namespace
{

// Each entry names its id explicitly, so a text's placeholders (%s, %i) must match the arguments
// that callers pass through UiFormat. Texts that begin with "%s\r\n\r\n" put their first argument
// on a line of its own, followed by a blank line and then the explanation.
constexpr StringEntry kEntries[] = {
    {idsUiLabelCount, " (%i)"},
    {idsUiScanProgressSizer, "Scanning: ************************"},
    {idsUiOpenFailed, "%s\r\n\r\n%s"},
    {idsUiNotADocument,
     "%s\r\n\r\nThis file is neither a ScanSet (*.ovs) nor a TokenSet (*.otk) and cannot be opened."},
    {idsUiSaveFailed, "%s\r\n\r\nThe file could not be saved: %s"},
    {idsUiClearScanResults, "Are you sure you want to clear the results of the previous scan operation?"},
    {idsUiNoScanEngine, "The scan could not be started."},
    {idsUiAbout, "Orvane\r\n\r\nSearches source code for constructs that may mishandle dates, helps review the "
                 "findings and reports on them."},
    {idsUiNewDocumentTitle, "New"},
    {idsUiNewDocumentLabel, "New document:"},
    {idsUiFilterScanSet, "ScanSet Files (*.ovs)"},
    {idsUiFilterTokenSet, "TokenSet File (*.otk)"},
    {idsUiFilterAll, "All Files (*)"},
    {idsUiLocationLine, "(%i)"},
    {idsUiColumnLocation, "Location"},
    {idsUiColumnDescription, "Description"},
    {idsUiColumnText, "Text"},
    {idsUiColumnExpression, "Expression"},
    {idsUiColumnToken, "Token"},
    {idsUiColumnTokenExpression, "Expression"},
    {idsUiColumnAlertLevel, "Alert Level"},
    {idsUiColumnScanTypes, "Scan Types"},
    {idsUiColumnComment, "Comment/Description"},
    {idsUiUndoMenu, "&Undo %s"},
    {idsUiRedoMenu, "&Redo %s"},
    {idsUiScanRunning, "Scanning..."},
    {idsUiHelpMissing, "The help pages of Orvane cannot be found.  They belong in the folder data/help of the "
                       "installation; reinstalling Orvane puts them back."},
    {idsUiCaretPosition, "Ln %i, Col %i"},
    {idsUiUtf16NoTags, "%s\r\n\r\nThis file is stored as UTF-16, so tag lines cannot be written into it."},
    {idsUiNoCommentSyntax, "%s\r\n\r\nThe file type of this file has no comment syntax, so its code cannot be tagged."},
    {idsUiReportTitle, "Report: %s"},
    {idsUiReportUntitled, "<untitled>"},
    {idsUiFilterWebPage, "Web Pages (*.htm *.html)"},
    {idsUiReportSaveFailed, "%s\r\n\r\nThe report could not be saved: %s"},
    {idsUiReportPrintFailed, "The report could not be printed."},
    {idsUiStyleSheetMissing, "%s\r\n\r\nThe report stylesheet chosen in the Options does not exist; the report is "
                             "written without it."},
};

// This object is there only to be constructed: construction passes the group name "ui" and
// kEntries to the string table, and this happens before UiText can look anything up.
const CStringTableRegistration kUiStrings{"ui", kEntries};

} // namespace

// Returns the text with its placeholders still unfilled; UiFormat passes this result to FormatText
// to fill them.
std::string UiText(UiStringId id)
{
    // UiStringId is an unsigned enum, so it converts implicitly to the number that the string
    // table looks up.
    return LoadString(id);
}

} // namespace orv::ui
