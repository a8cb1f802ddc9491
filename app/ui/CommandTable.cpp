// Every command of the program.
#include "app/ui/CommandTable.h"

#include "app/ui/CommandIds.h"

#include <QStyle>

namespace orv::ui
{
namespace
{

// Turns a style pixmap enum into the plain int that SCommand::icon holds, which keeps the table
// constexpr. Entries without an icon use kNoIcon (-1) instead.
constexpr int Icon(QStyle::StandardPixmap pixmap)
{
    return static_cast<int>(pixmap);
}

// Each entry gives the id, the menu text with its mnemonic, the prompt (status text, a line feed,
// then the tooltip), the key sequences separated by ';', and the icon. ID_REPORT and
// ID_HELP_TOPICS have a null prompt, so both their prompt and tooltip come out empty. The Goto
// entry carries "Enter" after a tab inside its own menu text, while its keys field stays empty.
constexpr SCommand kCommands[] = {
    {ID_FILE_NEW, "&New", "Create a new document\nNew", "Ctrl+N", Icon(QStyle::SP_FileIcon)},
    {ID_FILE_OPEN, "&Open...", "Open an existing document\nOpen", "Ctrl+O", Icon(QStyle::SP_DialogOpenButton)},
    {ID_FILE_SCANSET_WIZARD, "ScanSet &Wizard...", "Create a new ScanSet with the ScanSet Wizard\nScanSet Wizard", "",
     kNoIcon},
    {ID_FILE_CLOSE, "&Close", "Close the active document\nClose", "", kNoIcon},
    {ID_FILE_SAVE, "&Save", "Save the active document\nSave", "Ctrl+S", Icon(QStyle::SP_DialogSaveButton)},
    {ID_FILE_SAVE_AS, "Save &As...", "Save the active document with a new name\nSave As", "", kNoIcon},
    {ID_FILE_PRINT, "&Print...", "Print the active document\nPrint", "Ctrl+P", kNoIcon},
    {ID_FILE_PAGE_SETUP, "Page Set&up...", "Change the printing options\nPage Setup", "", kNoIcon},
    {ID_FILE_PROPERTIES, "P&roperties...", "Display properties for the current file\nFile Properties", "", kNoIcon},
    {ID_REPORT, "Re&port...", nullptr, "", kNoIcon},
    {ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents\nExit", "", kNoIcon},
    {ID_EDIT_UNDO, "&Undo", "Undo the last action\nUndo", "Ctrl+Z;Alt+Backspace", kNoIcon},
    {ID_EDIT_REDO, "&Redo", "Redo the previously undone action\nRedo", "Ctrl+Y", kNoIcon},
    {ID_EDIT_CUT, "Cu&t", "Cut the selection and put it on the Clipboard\nCut", "Ctrl+X;Shift+Del", kNoIcon},
    {ID_EDIT_COPY, "&Copy", "Copy the selection and put it on the Clipboard\nCopy", "Ctrl+C;Ctrl+Ins", kNoIcon},
    {ID_EDIT_PASTE, "&Paste", "Insert Clipboard contents\nPaste", "Ctrl+V;Shift+Ins", kNoIcon},
    {ID_EDIT_INSERT, "&Insert", "Insert a new item\nInsert", "Ins", kNoIcon},
    {ID_EDIT_DELETE, "&Delete", "Delete the selection\nDelete", "Del", Icon(QStyle::SP_TrashIcon)},
    {ID_EDIT_SELECT_ALL, "Select &All", "Select all items\nSelect All", "", kNoIcon},
    {ID_GOTO_RESULT, "&Goto Result Location\tEnter",
     "Goto the location of the result in the source code\nGoto Location", "", kNoIcon},
    {ID_EDIT_PROPERTIES, "P&roperties", "Display the properties for the selected item\nProperties", "Alt+Return",
     Icon(QStyle::SP_FileDialogInfoView)},
    {ID_EDIT_TAG_CODE, "&Tag Code...", "Tag the selected block of code\nTag Code", "Ctrl+T", kNoIcon},
    {ID_EDIT_UPDATE_TAG, "&Update Tag Checksum",
     "Update the change detection checksum for a tagged code section\nUpdate Tag Checksum", "", kNoIcon},
    {ID_EDIT_REMOVE_TAG, "&Remove Tag(s)...", "Remove tags from the selected code\nRemove Tag", "", kNoIcon},
    {ID_SCAN_START, "&Start Scan", "Start a new scan\nStart Scan", "F5", Icon(QStyle::SP_MediaPlay)},
    {ID_SCAN_CANCEL, "&Cancel Scan", "Cancel the current scan operation\nCancel Scan", "Ctrl+Break;Ctrl+Pause",
     Icon(QStyle::SP_MediaStop)},
    {ID_SCAN_RESCAN, "&Rescan File", "Rescan this item\nRescan", "", Icon(QStyle::SP_BrowserReload)},
    {ID_SCAN_CLEAR_RESULTS, "C&lear Scan Results...",
     "Clears the results of the previous scan operation\nClear Results", "", Icon(QStyle::SP_DialogResetButton)},
    {ID_ITEM_SET_ACTIVE, "Set as &Active Item", "Set the active item\nSet Active", "", kNoIcon},
    {ID_ITEM_SCAN, "&Scan", "Start a scan operation\nScan", "", kNoIcon},
    {ID_ITEM_CLEAR_RESULTS, "C&lear Results", "Clear scan results\nClear Results", "", kNoIcon},
    {ID_VIEW_REPORT, "Re&port...", "Generate a report about the select item or items.", "", kNoIcon},
    {ID_DRAG_MOVE, "&Move Here", "Move the item here\nMove", "", kNoIcon},
    {ID_DRAG_COPY, "&Copy Here", "Copy the item to here\nCopy", "", kNoIcon},
    {ID_DRAG_CANCEL, "Cancel", "Cancel drag and drop operation/nCancel", "", kNoIcon},
    {ID_NEXT_MATCH, "&Next Match", "Show the next match\nNext Match", "F4", Icon(QStyle::SP_ArrowDown)},
    {ID_PREV_MATCH, "&Previous Match", "Show the previous match\nPrevious Match", "Shift+F4", Icon(QStyle::SP_ArrowUp)},
    {ID_NEXT_PANE, "Ne&xt Pane", "Switch to the next window pane\nNext Pane", "F6", kNoIcon},
    {ID_PREV_PANE, "Pre&vious Pane", "Switch back to the previous window pane\nPrevious Pane", "Shift+F6", kNoIcon},
    {ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar", "", kNoIcon},
    {ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar\nToggle StatusBar", "", kNoIcon},
    {ID_TOOLS_OPTIONS, "&Options...", "Change application settings\nOptions", "", kNoIcon},
    {ID_WINDOW_NEW, "&New Window", "Open another window for the active document\nNew Window", "", kNoIcon},
    {ID_WINDOW_CASCADE, "&Cascade", "Arrange windows so they overlap\nCascade Windows", "", kNoIcon},
    {ID_WINDOW_TILE_HORZ, "&Tile", "Arrange windows as non-overlapping tiles\nTile Windows", "", kNoIcon},
    {ID_WINDOW_ARRANGE, "&Arrange Icons", "Arrange icons at the bottom of the window\nArrange Icons", "", kNoIcon},
    {ID_HELP_TOPICS, "&Help Topics", nullptr, "", kNoIcon},
    {ID_HELP, "&Help", "Display help for the active window\nHelp", "F1", kNoIcon},
    {ID_APP_ABOUT, "&About Orvane...", "Display program information, version number and copyright\nAbout", "",
     Icon(QStyle::SP_MessageBoxQuestion)},
};

} // namespace

// The span views the static array, so it stays valid for the whole run and callers may keep it.
std::span<const SCommand> Commands()
{
    return kCommands;
}

// Linear search over the whole table that returns the first entry whose id matches, or null when
// none does.
const SCommand* FindCommand(int id)
{
    for (const SCommand& command : kCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

std::string CommandPrompt(const SCommand& command)
{
    // The null check is needed because a std::string cannot be built from a null pointer; a null
    // prompt therefore yields an empty result.
    const std::string prompt = command.prompt ? command.prompt : "";
    // find returns npos when there is no line feed, and substr(0, npos) then keeps the whole text.
    // For "Start a new scan\nStart Scan" this gives "Start a new scan".
    return prompt.substr(0, prompt.find('\n'));
}

std::string CommandTooltip(const SCommand& command)
{
    const std::string prompt = command.prompt ? command.prompt : "";
    // Without a line feed the whole prompt doubles as the tooltip, as for the ID_VIEW_REPORT
    // entry. Otherwise the text after the first line feed is taken, so "Start a new scan\nStart
    // Scan" yields "Start Scan". A null prompt gives an empty tooltip.
    const size_t lineFeed = prompt.find('\n');
    return lineFeed == std::string::npos ? prompt : prompt.substr(lineFeed + 1);
}

} // namespace orv::ui
