// Command routing: each link of the chain (view, frame, document, main
// window, application) may handle a command and answer its update state.
#pragma once

#include <optional>
#include <string>

namespace orv::ui
{

// What an owner says about a command before menus and toolbars show it.
struct SCommandState
{
    bool enabled = false;
    std::optional<bool> checked;
    std::optional<std::string> text; // replaces the menu text (Undo/Redo names)
};

class ICommandTarget
{
public:
    virtual ~ICommandTarget() = default;
    // True when this target handled the command.
    virtual bool OnCommand(int id) = 0;
    // True when this target owns the command; it then fills in the state.
    virtual bool OnUpdateCommand(int id, SCommandState& state) = 0;
};

} // namespace orv::ui
