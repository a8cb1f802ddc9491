// Process-wide named messages for the main window: a name gets one number for
// the whole run, and posted notices reach whichever main window is current.
#pragma once

#include <cstdint>
#include <string_view>

namespace orv
{

// The first number handed out; lower numbers belong to the fixed messages.
inline constexpr unsigned kFirstRegisteredMessage = 0xC000;

// The same name (compared without regard to case) always gives the same number.
[[nodiscard]] unsigned RegisterUiMessage(std::string_view name);

// The receiver of posted messages: the main window of the GUI or the CLI's loop.
class IUiMessageTarget
{
public:
    virtual ~IUiMessageTarget() = default;
    virtual void OnUiMessage(unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
};

// Sets the current target (null: none) and returns the previous one. Call on the UI thread.
IUiMessageTarget* SetUiMessageTarget(IUiMessageTarget* target);

// Queues the message for the UI thread (PostToUi); it goes to the target that
// is current when it is delivered, and is dropped when there is none.
void PostUiMessage(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0);

} // namespace orv
