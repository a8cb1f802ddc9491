// While this library is loaded: the window class "VnkLineEditor" is registered
// and system colour indices take their colours from the application's palette.
#include "lineeditor/ColorScheme.h"
#include "lineeditor/widget/LineEditorWindow.h"
#include "platform/qt/WindowClass.h"

#include <QApplication>
#include <QPalette>

namespace orv
{

namespace
{

struct PaletteColor
{
    unsigned index; // system colour index
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr PaletteColor kPaletteColors[] = {
    {4, QPalette::Active, QPalette::Window},           // menu
    {5, QPalette::Active, QPalette::Base},             // window
    {7, QPalette::Active, QPalette::WindowText},       // menu text
    {8, QPalette::Active, QPalette::Text},             // window text
    {13, QPalette::Active, QPalette::Highlight},       // highlight
    {14, QPalette::Active, QPalette::HighlightedText}, // highlighted text
    {15, QPalette::Active, QPalette::Button},          // button face
    {16, QPalette::Active, QPalette::Dark},            // button shadow
    {17, QPalette::Disabled, QPalette::Text},          // grey text
    {18, QPalette::Active, QPalette::ButtonText},      // button text
    {20, QPalette::Active, QPalette::Light},           // button highlight
    {21, QPalette::Active, QPalette::Shadow},          // dark shadow
    {22, QPalette::Active, QPalette::Midlight},        // light
    {23, QPalette::Active, QPalette::ToolTipText},     // info text
    {24, QPalette::Active, QPalette::ToolTipBase},     // info background
};

bool FromPalette(unsigned index, COLORREF* color)
{
    if (!qApp)
        return false;
    for (const PaletteColor& entry : kPaletteColors)
        if (entry.index == index)
        {
            const QColor c = QApplication::palette().color(entry.group, entry.role);
            *color = COLORREF(c.red()) | COLORREF(c.green()) << 8 | COLORREF(c.blue()) << 16;
            return true;
        }
    return false;
}

struct CLineEditorClass
{
    CLineEditorClass()
    {
        RegisterWindowClass(kLineEditorClassName, [](const WindowCreateParams& params) -> QWidget* {
            return new CLineEditorWindow(params.parent, params.style, params.id);
        });
        SetSystemColorSource(&FromPalette);
    }
    ~CLineEditorClass()
    {
        SetSystemColorSource(nullptr);
        UnregisterWindowClass(kLineEditorClassName);
    }
    CLineEditorClass(const CLineEditorClass&) = delete;
    CLineEditorClass& operator=(const CLineEditorClass&) = delete;
} const registration;

} // namespace

} // namespace orv

extern "C" __attribute__((visibility("default"))) int InitLineEditorView()
{
    return 1;
}
