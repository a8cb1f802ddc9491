// Window message dispatch from a constant table of member handlers, and the
// WM_SETFONT / WM_GETFONT pair every control answers alike.
#pragma once

#include "controls/windowclass/WindowMessage.h"
#include "platform/ClassFactory.h"

#include <QFont>
#include <QWidget>

#include <span>

namespace orv
{

// The library's module lock: every live control holds it, so the library
// stays loaded while one of its windows exists.
[[nodiscard]] CModuleLock& VnkCtlModule();

template <class T> struct SMessageHandler
{
    uint32_t msg;
    LRESULT (T::*handler)(WPARAM wParam, LPARAM lParam);
};

// 0 for a message the table does not hold.
template <class T>
LRESULT DispatchMessage(T& self, std::span<const SMessageHandler<T>> table, uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    for (const auto& entry : table)
        if (entry.msg == msg)
            return (self.*entry.handler)(wParam, lParam);
    return 0;
}

// The font a control draws its text in. The handle is a const QFont* that
// the sender owns; the control keeps a copy and answers the handle.
class CControlFont
{
public:
    LRESULT Set(QWidget& control, WPARAM handle, LPARAM redraw)
    {
        m_handle = reinterpret_cast<const QFont*>(handle);
        control.setFont(m_handle ? *m_handle : QFont());
        if (redraw)
            control.update();
        return 0;
    }
    [[nodiscard]] LRESULT Get() const { return reinterpret_cast<LRESULT>(m_handle); }

private:
    const QFont* m_handle = nullptr;
};

} // namespace orv
