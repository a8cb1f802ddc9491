// Numbers of the desktop program's own texts in the string table.
#pragma once

#include "platform/StringTable.h"

#include <string>

namespace orv::ui
{

enum UiStringId : unsigned
{
    idsUiLabelCount = 6400, // " (%i)" after a scanned item's name
    idsUiScanProgressSizer, // the text that sizes the progress pane
    idsUiOpenFailed,        // "%s\r\n\r\n" + the document's failure text
    idsUiNotADocument,      // a file that is neither kind
    idsUiSaveFailed,        // "%s\r\n\r\n" + why
    idsUiClearScanResults,  // the question of Clear Scan Results
    idsUiNoScanEngine,      // the engine could not start
    idsUiAbout,             // the About box
    idsUiNewDocumentTitle,  // the New command's choice
    idsUiNewDocumentLabel,
    idsUiFilterScanSet, // file dialog filters
    idsUiFilterTokenSet,
    idsUiFilterAll,
    idsUiLocationLine, // "(%i)" after the file name in the Location column
    idsUiColumnLocation,
    idsUiColumnDescription,
    idsUiColumnText,
    idsUiColumnExpression,
    idsUiColumnToken,
    idsUiColumnTokenExpression,
    idsUiColumnAlertLevel,
    idsUiColumnScanTypes,
    idsUiColumnComment,
    idsUiUndoMenu, // "&Undo %s"
    idsUiRedoMenu,
    idsUiScanRunning,     // status text while a scan runs
    idsUiHelpMissing,     // no help folder found
    idsUiCaretPosition,   // "Ln %i, Col %i" in the progress pane of a source window
    idsUiNoCommentSyntax, // tagging a file whose type has no comments
    idsUiUtf16NoTags,     // tagging a UTF-16 file

    idsUiReportTitle = 6480, // "Report: %s", the report window's title
    idsUiReportUntitled,     // the title of a page that has none
    idsUiFilterWebPage,
    idsUiReportSaveFailed, // "%s\r\n\r\n" + why
    idsUiReportPrintFailed,
    idsUiStyleSheetMissing, // "%s\r\n\r\n" + what happens
};

[[nodiscard]] std::string UiText(UiStringId id);

template <class... Args> [[nodiscard]] std::string UiFormat(UiStringId id, const Args&... args)
{
    return FormatText(UiText(id), args...);
}

} // namespace orv::ui
