// The process-wide registry of window classes: a class name maps to a factory
// that makes the widget, and SendMessage reaches any widget that answers window
// messages. A library registers its classes when it is loaded.
#pragma once

#include "platform/WindowMessage.h"

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace orv
{

struct WindowCreateParams
{
    QWidget* parent = nullptr;
    uint32_t style = 0; // the class's own style bits
    int id = 0;         // the control identifier sent with notifications
};

using WindowFactory = std::function<QWidget*(const WindowCreateParams&)>;

// Names compare without regard to case. False when the name is taken.
bool RegisterWindowClass(std::string_view name, WindowFactory factory);
void UnregisterWindowClass(std::string_view name);
[[nodiscard]] bool IsWindowClassRegistered(std::string_view name);

// Null when no such class is registered.
[[nodiscard]] QWidget* CreateWindowOfClass(std::string_view className, const WindowCreateParams& params = {});

// 0 when the widget is null or does not answer window messages.
LRESULT SendMessage(QWidget* widget, uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);

} // namespace orv
