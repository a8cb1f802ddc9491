// The window class registry. Used on the user-interface thread only.
#include "controls/windowclass/WindowClass.h"

#include <QWidget>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace orv
{
namespace
{

// Compares characters through tolower on unsigned char, so names match regardless of case.
// is_transparent lets find take a string_view without building a std::string.
struct NoCaseLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};

// A function-local static exists before its first use, so a static object in another file can
// register classes during static initialisation.
std::map<std::string, WindowFactory, NoCaseLess>& Classes()
{
    static std::map<std::string, WindowFactory, NoCaseLess> classes;
    return classes;
}

} // namespace

// Rejects an empty name or an empty factory. A name already present in any case is also rejected,
// and the first factory stays.
bool RegisterWindowClass(std::string_view name, WindowFactory factory)
{
    if (name.empty() || !factory)
        return false;
    return Classes().emplace(std::string(name), std::move(factory)).second;
}

// An unknown name is ignored.
void UnregisterWindowClass(std::string_view name)
{
    auto& classes = Classes();
    if (const auto it = classes.find(name); it != classes.end())
        classes.erase(it);
}

bool IsWindowClassRegistered(std::string_view name)
{
    return Classes().find(name) != Classes().end();
}

// An unknown class gives nullptr. Otherwise the factory's widget is returned as it was made.
QWidget* CreateWindowOfClass(std::string_view className, const WindowCreateParams& params)
{
    const auto it = Classes().find(className);
    return it == Classes().end() ? nullptr : it->second(params);
}

// A null widget, or one that is not an IWindowMessageTarget, answers 0.
LRESULT SendMessage(QWidget* widget, uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    auto* target = dynamic_cast<IWindowMessageTarget*>(widget);
    return target ? target->SendMessage(msg, wParam, lParam) : 0;
}

} // namespace orv
