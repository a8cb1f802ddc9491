// Shortcuts as freedesktop.org desktop entries: a launcher (kind 0) or a link (kind 1).
#pragma once

#include <filesystem>
#include <string>

namespace orv::setup
{

struct CShortcutRecord;

// The entry's text for a record whose strings are already expanded.
[[nodiscard]] std::string FormatDesktopEntry(const CShortcutRecord& shortcut);

// Shortcut paths in setup scripts may end in .lnk or .url: those become .desktop.
[[nodiscard]] std::filesystem::path DesktopEntryPath(const std::string& path);

} // namespace orv::setup
