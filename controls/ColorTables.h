// The colours the colour combo knows by name: the system colours (value
// 0x80000000 + index) and the named palette colours, plus the fixed cells of
// its palette grid. Colours are 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <span>

namespace orv
{

using OLE_COLOR = uint32_t;

inline constexpr OLE_COLOR kSystemColorFlag = 0x80000000u;
inline constexpr unsigned kSystemColorCount = 25;

struct SNamedColor
{
    const char* name;
    OLE_COLOR color;
};

[[nodiscard]] constexpr bool IsSystemColor(OLE_COLOR color)
{
    return (color & 0xFF000000u) == kSystemColorFlag;
}

// Index order: 0 "Scroll Bar" … 24 "Tooltip".
[[nodiscard]] std::span<const SNamedColor> SystemColors();
// The sixteen named palette colours.
[[nodiscard]] std::span<const SNamedColor> PaletteColors();
// The 48 fixed cells of the palette grid, row by row.
[[nodiscard]] std::span<const OLE_COLOR> PaletteGridColors();

// Null when the colour is not a known system colour / not a named palette colour.
[[nodiscard]] const char* SystemColorName(OLE_COLOR color);
[[nodiscard]] const char* PaletteColorName(OLE_COLOR color);

} // namespace orv
