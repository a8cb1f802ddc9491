// The one table of commands from which the program's actions are made: menu
// text, status prompt (tooltip after the line feed), keys and icon.
#pragma once

#include <span>
#include <string>

namespace orv::ui
{

struct SCommand
{
    int id;
    const char* text;   // menu text with its "&" mnemonic
    const char* prompt; // status-bar prompt, "\n", tooltip; null for none
    const char* keys;   // key sequences separated by ";", the first shown in menus
    int icon;           // a QStyle::StandardPixmap, or kNoIcon
};

inline constexpr int kNoIcon = -1;

[[nodiscard]] std::span<const SCommand> Commands();
// Null for an unknown id.
[[nodiscard]] const SCommand* FindCommand(int id);
// The prompt before the line feed, and the tooltip after it (the prompt
// itself when there is no line feed).
[[nodiscard]] std::string CommandPrompt(const SCommand& command);
[[nodiscard]] std::string CommandTooltip(const SCommand& command);

} // namespace orv::ui
