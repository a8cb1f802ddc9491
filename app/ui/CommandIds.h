// The program's command identifiers: the standard ones of the application
// framework and Orvane's own.
#pragma once

namespace orv::ui
{

enum CommandId : int
{
    // Orvane's commands
    ID_EDIT_INSERT = 32771,
    ID_EDIT_DELETE = 32772,
    ID_EDIT_PROPERTIES = 32773,
    ID_EDIT_SELECT_ALL = 32774,
    ID_FILE_PROPERTIES = 32775,
    ID_TOOLS_OPTIONS = 32776,
    ID_SCAN_START = 32777,
    ID_SCAN_CLEAR_RESULTS = 32779,
    ID_SCAN_CANCEL = 32781,
    ID_SCAN_RESCAN = 32806,
    ID_TOGGLE_INSERT = 32808, // the Insert key in a source window; no menu entry
    ID_EDIT_TAG_CODE = 32809,
    ID_DRAG_MOVE = 32811,
    ID_DRAG_CANCEL = 32812,
    ID_DRAG_COPY = 32813,
    ID_EDIT_REMOVE_TAG = 32814,
    ID_ITEM_SET_ACTIVE = 32816,
    ID_ITEM_SCAN = 32817,
    ID_ITEM_CLEAR_RESULTS = 32818,
    ID_GOTO_RESULT = 32820,
    ID_NEXT_MATCH = 32823,
    ID_PREV_MATCH = 32824,
    ID_HELP_TOPICS = 32828,
    ID_REPORT = 32829,
    ID_VIEW_REPORT = 32831,
    ID_EDIT_UPDATE_TAG = 32833,
    ID_FILE_SCANSET_WIZARD = 32850,

    // The framework's standard commands
    ID_FILE_NEW = 0xE100,
    ID_FILE_OPEN = 0xE101,
    ID_FILE_CLOSE = 0xE102,
    ID_FILE_SAVE = 0xE103,
    ID_FILE_SAVE_AS = 0xE104,
    ID_FILE_PAGE_SETUP = 0xE105,
    ID_FILE_PRINT = 0xE107,
    ID_FILE_MRU_FIRST = 0xE110, // 16 recent files
    ID_FILE_MRU_LAST = 0xE11F,
    ID_EDIT_COPY = 0xE122,
    ID_EDIT_CUT = 0xE123,
    ID_EDIT_PASTE = 0xE125,
    ID_EDIT_UNDO = 0xE12B,
    ID_EDIT_REDO = 0xE12C,
    ID_WINDOW_NEW = 0xE130,
    ID_WINDOW_ARRANGE = 0xE131,
    ID_WINDOW_CASCADE = 0xE132,
    ID_WINDOW_TILE_HORZ = 0xE133,
    ID_APP_ABOUT = 0xE140,
    ID_APP_EXIT = 0xE141,
    ID_HELP = 0xE146,
    ID_NEXT_PANE = 0xE150,
    ID_PREV_PANE = 0xE151,
    ID_VIEW_TOOLBAR = 0xE800,
    ID_VIEW_STATUS_BAR = 0xE801,
};

inline constexpr int kRecentFileCount = ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1;

} // namespace orv::ui
