// The colour combo's built-in colour tables.
#include "controls/ColorTables.h"

#include <algorithm>

namespace orv
{
namespace
{

// Sets the index into the low bits under the flag bit, so System(5) is 0x80000005; IsSystemColor
// accepts it because the top byte equals the flag.
constexpr OLE_COLOR System(unsigned index)
{
    return kSystemColorFlag | index;
}

// The array size is fixed to kSystemColorCount, so the compiler rejects extra initialisers. Entry
// i holds System(i), so a caller can use the position in SystemColors() as the system colour
// index.
constexpr SNamedColor kSystemColors[kSystemColorCount] = {
    {"Scroll Bar", System(0)},
    {"Desktop", System(1)},
    {"Active Title Bar", System(2)},
    {"Inactive Title Bar", System(3)},
    {"Menu Bar", System(4)},
    {"Window Background", System(5)},
    {"Window Frame", System(6)},
    {"Menu Text", System(7)},
    {"Window Text", System(8)},
    {"Active Title Bar Text", System(9)},
    {"Active Border", System(10)},
    {"Inactive Border", System(11)},
    {"Application Workspace", System(12)},
    {"Highlight", System(13)},
    {"Highlight Text", System(14)},
    {"Button Face", System(15)},
    {"Button Shadow", System(16)},
    {"Disabled Text", System(17)},
    {"Button Text", System(18)},
    {"Inactive Title Bar Text", System(19)},
    {"Button Highlight", System(20)},
    {"Button Dark Shadow", System(21)},
    {"Button Light Shadow", System(22)},
    {"Tooltip Text", System(23)},
    {"Tooltip", System(24)},
};

// The values use the header's 0x00BBGGRR layout, so the low byte is red and the high byte is blue.
constexpr SNamedColor kPaletteColors[] = {
    {"Black", 0x000000},     {"Blue", 0xFF0000},        {"Turquoise", 0xFFFF00}, {"Bright Green", 0x00FF00},
    {"Pink", 0xFF00FF},      {"Red", 0x0000FF},         {"Yellow", 0x00FFFF},    {"White", 0xFFFFFF},
    {"Dark Blue", 0x800000}, {"Teal", 0x808000},        {"Green", 0x008000},     {"Violet", 0x800080},
    {"Dark Red", 0x000080},  {"Dark Yellow", 0x008080}, {"Gray 50%", 0x808080},  {"Gray 25%", 0xC0C0C0},
};

// Six rows of eight values, stored row by row, give the 48 cells that PaletteGridColors reports in
// that same order.
constexpr OLE_COLOR kPaletteGrid[] = {
    0xFFFFFF, 0xC0C0FF, 0xC0E0FF, 0xC0FFFF, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, 0xFFC0FF, //
    0xE0E0E0, 0x8080FF, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFF80FF, //
    0xC0C0C0, 0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, //
    0x808080, 0x0000C0, 0x0040C0, 0x00C0C0, 0x00C000, 0xC0C000, 0xC00000, 0xC000C0, //
    0x404040, 0x000080, 0x004080, 0x008080, 0x008000, 0x808000, 0x800000, 0x800080, //
    0x000000, 0x000040, 0x404080, 0x004040, 0x004000, 0x404000, 0x400000, 0x400040, //
};

// Searches the table in order and returns the name of the first entry whose value matches. A
// colour that is in no entry gives nullptr, so callers must check for null before printing the
// name.
const char* NameIn(std::span<const SNamedColor> table, OLE_COLOR color)
{
    const auto it = std::find_if(table.begin(), table.end(), [&](const SNamedColor& c) { return c.color == color; });
    return it == table.end() ? nullptr : it->name;
}

} // namespace

// The spans view static arrays, so they stay valid for the whole run and never need to be freed.
std::span<const SNamedColor> SystemColors()
{
    return kSystemColors;
}

std::span<const SNamedColor> PaletteColors()
{
    return kPaletteColors;
}

std::span<const OLE_COLOR> PaletteGridColors()
{
    return kPaletteGrid;
}

const char* SystemColorName(OLE_COLOR color)
{
    return NameIn(kSystemColors, color);
}

const char* PaletteColorName(OLE_COLOR color)
{
    return NameIn(kPaletteColors, color);
}

} // namespace orv
