// Menu resources 128 (no document), 129 (ScanSet), 130 (TokenSet), 141 (source
// file) and the context menus of resource 132.
#include "app/ui/MenuTable.h"

#include "app/ui/CommandIds.h"

namespace orv::ui
{
namespace
{

// File pop-up for the no-document bar: it has no Close, Save, Save As or Properties. The
// menuRecentFiles and menuSeparator entries are placeholders that the main window fills when it
// builds the menu.
constexpr SMenuItem kFileNoDocument[] = {
    {ID_FILE_NEW},   {ID_FILE_SCANSET_WIZARD}, {ID_FILE_OPEN},  {menuSeparator}, {ID_REPORT},
    {menuSeparator}, {menuRecentFiles},        {menuSeparator}, {ID_APP_EXIT},
};
// File pop-up shared by the ScanSet, TokenSet and source-file bars, so a change here shows in all
// three.
constexpr SMenuItem kFileDocument[] = {
    {ID_FILE_NEW},        {ID_FILE_SCANSET_WIZARD}, {ID_FILE_OPEN},    {ID_FILE_CLOSE}, {menuSeparator},
    {ID_FILE_SAVE},       {ID_FILE_SAVE_AS},        {menuSeparator},   {ID_REPORT},     {menuSeparator},
    {ID_FILE_PROPERTIES}, {menuSeparator},          {menuRecentFiles}, {menuSeparator}, {ID_APP_EXIT},
};
// Differs from kEditTokenSet only by ID_GOTO_RESULT before Properties.
constexpr SMenuItem kEditScanSet[] = {
    {ID_EDIT_UNDO},   {ID_EDIT_REDO},  {menuSeparator},      {ID_EDIT_CUT},   {ID_EDIT_COPY},   {ID_EDIT_PASTE},
    {ID_EDIT_DELETE}, {menuSeparator}, {ID_EDIT_SELECT_ALL}, {menuSeparator}, {ID_GOTO_RESULT}, {ID_EDIT_PROPERTIES},
};
constexpr SMenuItem kEditTokenSet[] = {
    {ID_EDIT_UNDO},   {ID_EDIT_REDO},  {menuSeparator},      {ID_EDIT_CUT},   {ID_EDIT_COPY},       {ID_EDIT_PASTE},
    {ID_EDIT_DELETE}, {menuSeparator}, {ID_EDIT_SELECT_ALL}, {menuSeparator}, {ID_EDIT_PROPERTIES},
};
// Report File pop-up: it keeps Save As but has no Save, wizard or Properties, and it adds Print
// and Page Setup.
constexpr SMenuItem kFileReport[] = {
    {ID_FILE_NEW},   {ID_FILE_OPEN},       {ID_FILE_CLOSE}, {menuSeparator},   {ID_FILE_SAVE_AS}, {menuSeparator},
    {ID_FILE_PRINT}, {ID_FILE_PAGE_SETUP}, {menuSeparator}, {menuRecentFiles}, {menuSeparator},   {ID_APP_EXIT},
};
// A report can only be copied from, so its Edit pop-up holds Copy alone.
constexpr SMenuItem kEditReport[] = {{ID_EDIT_COPY}};
// Source-file Edit has no Delete or Properties and ends with the three tag commands.
constexpr SMenuItem kEditSourceFile[] = {
    {ID_EDIT_UNDO},  {ID_EDIT_REDO},     {menuSeparator},      {ID_EDIT_CUT},
    {ID_EDIT_COPY},  {ID_EDIT_PASTE},    {menuSeparator},      {ID_EDIT_SELECT_ALL},
    {menuSeparator}, {ID_EDIT_TAG_CODE}, {ID_EDIT_UPDATE_TAG}, {ID_EDIT_REMOVE_TAG},
};
constexpr SMenuItem kView[] = {{ID_VIEW_TOOLBAR}, {ID_VIEW_STATUS_BAR}};
constexpr SMenuItem kViewSourceFile[] = {
    {ID_VIEW_TOOLBAR}, {ID_VIEW_STATUS_BAR}, {menuSeparator}, {ID_NEXT_MATCH}, {ID_PREV_MATCH},
};
// An entry with text overrides the command's menu text only in this place, so ID_EDIT_INSERT reads
// "&New Scan Item..." here, "&New Token..." in kInsertTokenSet and its own text in kScanSetView.
constexpr SMenuItem kInsertScanSet[] = {{ID_EDIT_INSERT, "&New Scan Item..."}};
constexpr SMenuItem kInsertTokenSet[] = {{ID_EDIT_INSERT, "&New Token..."}};
constexpr SMenuItem kScan[] = {
    {ID_SCAN_START}, {ID_SCAN_CANCEL}, {menuSeparator}, {ID_SCAN_RESCAN}, {menuSeparator}, {ID_SCAN_CLEAR_RESULTS},
};
// The source-file Scan pop-up holds only Rescan, with its text overridden.
constexpr SMenuItem kScanSourceFile[] = {{ID_SCAN_RESCAN, "&Rescan"}};
constexpr SMenuItem kTools[] = {{ID_TOOLS_OPTIONS}};
// menuWindowList is filled with the open windows when the main window builds the menu.
constexpr SMenuItem kWindow[] = {
    {ID_WINDOW_NEW}, {ID_WINDOW_CASCADE}, {ID_WINDOW_TILE_HORZ}, {ID_WINDOW_ARRANGE}, {menuSeparator}, {menuWindowList},
};
constexpr SMenuItem kHelp[] = {{ID_HELP_TOPICS}, {menuSeparator}, {ID_APP_ABOUT}};

// Each array binds to the span in SPopup with its length taken from the array, so adding an entry
// needs no count. This bar has no Edit, Insert, Scan or Window pop-up.
constexpr SPopup kNoDocument[] = {{"&File", kFileNoDocument}, {"&View", kView}, {"&Tools", kTools}, {"&Help", kHelp}};
// ScanSet is the only bar with both Insert and Scan.
constexpr SPopup kScanSet[] = {{"&File", kFileDocument},    {"&Edit", kEditScanSet}, {"&View", kView},
                               {"&Insert", kInsertScanSet}, {"&Scan", kScan},        {"&Tools", kTools},
                               {"&Window", kWindow},        {"&Help", kHelp}};
constexpr SPopup kTokenSet[] = {
    {"&File", kFileDocument}, {"&Edit", kEditTokenSet}, {"&View", kView}, {"&Insert", kInsertTokenSet},
    {"&Tools", kTools},       {"&Window", kWindow},     {"&Help", kHelp}};
constexpr SPopup kSourceFile[] = {{"&File", kFileDocument},
                                  {"&Edit", kEditSourceFile},
                                  {"&View", kViewSourceFile},
                                  {"&Scan", kScanSourceFile},
                                  {"&Tools", kTools},
                                  {"&Window", kWindow},
                                  {"&Help", kHelp}};

// The report bar has neither Insert nor Scan.
constexpr SPopup kReport[] = {{"&File", kFileReport}, {"&Edit", kEditReport}, {"&View", kView},
                              {"&Tools", kTools},     {"&Window", kWindow},   {"&Help", kHelp}};

// Context menus are flat item lists, not pop-ups, and are handed out by ContextMenuItems.
constexpr SMenuItem kTokenView[] = {
    {ID_EDIT_INSERT, "&New Token"},
    {menuSeparator},
    {ID_EDIT_CUT},
    {ID_EDIT_COPY},
    {ID_EDIT_PASTE},
    {ID_EDIT_DELETE},
    {menuSeparator},
    {ID_VIEW_REPORT},
    {menuSeparator},
    {ID_EDIT_PROPERTIES},
};
constexpr SMenuItem kScanSetView[] = {
    {ID_EDIT_INSERT}, {menuSeparator},  {ID_ITEM_SET_ACTIVE}, {ID_ITEM_SCAN},       {ID_ITEM_CLEAR_RESULTS},
    {menuSeparator},  {ID_EDIT_CUT},    {ID_EDIT_COPY},       {ID_EDIT_PASTE},      {ID_EDIT_DELETE},
    {menuSeparator},  {ID_VIEW_REPORT}, {menuSeparator},      {ID_EDIT_PROPERTIES},
};
// For a generated item: only Rescan, Report and Properties, with no cut, copy, paste or delete.
constexpr SMenuItem kScanSetViewGeneratedItem[] = {
    {ID_SCAN_RESCAN}, {menuSeparator}, {ID_VIEW_REPORT}, {menuSeparator}, {ID_EDIT_PROPERTIES},
};
constexpr SMenuItem kDragDrop[] = {{ID_DRAG_COPY}, {ID_DRAG_MOVE}, {menuSeparator}, {ID_DRAG_CANCEL}};
// Serves both contextScanSetResults and contextSourceResults.
constexpr SMenuItem kScanSetResults[] = {
    {ID_EDIT_SELECT_ALL}, {menuSeparator},  {ID_GOTO_RESULT, "&Goto Result Location"},
    {menuSeparator},      {ID_VIEW_REPORT}, {menuSeparator},
    {ID_EDIT_PROPERTIES},
};
// The shell drop offers only copy, relabelled, and cancel.
constexpr SMenuItem kShellDrop[] = {{ID_DRAG_COPY, "Create &Scan Items"}, {menuSeparator}, {ID_DRAG_CANCEL}};

} // namespace

// Maps a MenuResource number to its pop-ups; for example menuReport (142) gives kReport.
std::span<const SPopup> MenuBar(int resource)
{
    switch (resource)
    {
    case menuNoDocument:
        return kNoDocument;
    case menuScanSet:
        return kScanSet;
    case menuTokenSet:
        return kTokenSet;
    case menuReport:
        return kReport;
    case menuSourceFile:
        return kSourceFile;
    default:
        // Any other number, e.g. 132, gets an empty span, so the caller builds a bar with no
        // pop-ups.
        return {};
    }
}

// Maps each ContextMenu value to its item list. Two values share one list, and a value outside the
// enumeration leaves the switch and gets an empty span.
std::span<const SMenuItem> ContextMenuItems(ContextMenu menu)
{
    switch (menu)
    {
    case contextTokenView:
        return kTokenView;
    case contextScanSetView:
        return kScanSetView;
    case contextScanSetViewGeneratedItem:
        return kScanSetViewGeneratedItem;
    case contextDragDrop:
        return kDragDrop;
    case contextScanSetResults:
    case contextSourceResults:
        return kScanSetResults;
    case contextShellDrop:
        return kShellDrop;
    }
    return {};
}

} // namespace orv::ui
