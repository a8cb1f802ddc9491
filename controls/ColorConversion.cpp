// The system colour to palette role table.
#include "controls/ColorConversion.h"

namespace orv
{
namespace
{

struct SSystemRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr QPalette::ColorGroup kActive = QPalette::Active;
constexpr QPalette::ColorGroup kInactive = QPalette::Inactive;

// By system colour index.
constexpr SSystemRole kSystemRoles[kSystemColorCount] = {
    {kActive, QPalette::Button},          // Scroll Bar
    {kActive, QPalette::Dark},            // Desktop
    {kActive, QPalette::Highlight},       // Active Title Bar
    {kInactive, QPalette::Mid},           // Inactive Title Bar
    {kActive, QPalette::Window},          // Menu Bar
    {kActive, QPalette::Base},            // Window Background
    {kActive, QPalette::Shadow},          // Window Frame
    {kActive, QPalette::WindowText},      // Menu Text
    {kActive, QPalette::Text},            // Window Text
    {kActive, QPalette::HighlightedText}, // Active Title Bar Text
    {kActive, QPalette::Window},          // Active Border
    {kInactive, QPalette::Window},        // Inactive Border
    {kActive, QPalette::Mid},             // Application Workspace
    {kActive, QPalette::Highlight},       // Highlight
    {kActive, QPalette::HighlightedText}, // Highlight Text
    {kActive, QPalette::Button},          // Button Face
    {kActive, QPalette::Dark},            // Button Shadow
    {QPalette::Disabled, QPalette::Text}, // Disabled Text
    {kActive, QPalette::ButtonText},      // Button Text
    {kInactive, QPalette::WindowText},    // Inactive Title Bar Text
    {kActive, QPalette::Light},           // Button Highlight
    {kActive, QPalette::Shadow},          // Button Dark Shadow
    {kActive, QPalette::Midlight},        // Button Light Shadow
    {kActive, QPalette::ToolTipText},     // Tooltip Text
    {kActive, QPalette::ToolTipBase},     // Tooltip
};

} // namespace

QColor ColorFromOle(OLE_COLOR color, const QPalette& palette)
{
    if (IsSystemColor(color))
    {
        const unsigned index = color & 0xFFu;
        if (index >= kSystemColorCount)
            return Qt::black;
        return palette.color(kSystemRoles[index].group, kSystemRoles[index].role);
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

OLE_COLOR OleFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return static_cast<OLE_COLOR>(rgb.red()) | static_cast<OLE_COLOR>(rgb.green()) << 8 |
           static_cast<OLE_COLOR>(rgb.blue()) << 16;
}

} // namespace orv
