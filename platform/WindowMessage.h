// Window messages between the program and the controls it places: the numbers
// the control interfaces define, the notification record, and the interface a
// control implements to receive them. No toolkit types appear here, so hosts and
// tests can speak to a control without knowing how it is drawn.
#pragma once

#include <cstdint>

namespace orv
{

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

inline constexpr uint32_t WM_SETTEXT = 0x000C;
inline constexpr uint32_t WM_SETFONT = 0x0030;
inline constexpr uint32_t WM_GETFONT = 0x0031;
inline constexpr uint32_t WM_NOTIFY = 0x004E;
inline constexpr uint32_t WM_CONTEXTMENU = 0x007B;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_CUT = 0x0300;
inline constexpr uint32_t WM_COPY = 0x0301;
inline constexpr uint32_t WM_PASTE = 0x0302;
inline constexpr uint32_t WM_CLEAR = 0x0303;
inline constexpr uint32_t WM_UNDO = 0x0304;
inline constexpr uint32_t WM_USER = 0x0400;

// The header of every WM_NOTIFY record; lParam points to it.
struct NMHDR
{
    void* hwndFrom = nullptr; // the control that notifies
    uintptr_t idFrom = 0;     // its control identifier
    uint32_t code = 0;
};

// What a window of a registered class (or a host that wants its controls'
// notifications) answers to.
class IWindowMessageTarget
{
public:
    virtual LRESULT SendMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~IWindowMessageTarget() = default;
};

} // namespace orv
