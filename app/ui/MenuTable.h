// The menu bars and context menus as data over the command table.
#pragma once

#include <span>

namespace orv::ui
{

enum MenuResource : int
{
    menuNoDocument = 128,
    menuScanSet = 129,
    menuTokenSet = 130,
    menuReport = 142,
    menuSourceFile = 141,
};

// Places that the main window fills when it builds a menu.
enum MenuPlaceholder : int
{
    menuSeparator = 0,
    menuRecentFiles = -1, // the recent-file list
    menuWindowList = -2,  // the open windows
};

struct SMenuItem
{
    int id;                     // a command, or a MenuPlaceholder
    const char* text = nullptr; // replaces the command's menu text here
};

struct SPopup
{
    const char* title;
    std::span<const SMenuItem> items;
};

// The pop-ups of a menu bar; empty for an unknown resource.
[[nodiscard]] std::span<const SPopup> MenuBar(int resource);

enum ContextMenu
{
    contextTokenView,
    contextScanSetView,
    contextScanSetViewGeneratedItem,
    contextDragDrop,
    contextScanSetResults,
    contextShellDrop,
    contextSourceResults,
};

[[nodiscard]] std::span<const SMenuItem> ContextMenuItems(ContextMenu menu);

} // namespace orv::ui
