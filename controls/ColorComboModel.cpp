// The colour combo's state and its face text.
#include "controls/ColorComboModel.h"

#include <algorithm>
#include <cstdio>

namespace orv
{
namespace
{

// Returned by address from CustomText(true) when no text was set, so it needs static storage that
// outlives every caller.
const std::string kDefaultCustomText = "Custom";

// The formats are drawing texts: "&&" shows as one "&".
constexpr const char* kUnnamedFormats[] = {nullptr, "&&H%.8x&&", "0x%.8x", "%i, %i, %i", "#%.2X%.2X%.2X"};

// Turns drawing text into the text it shows. Each '&' is dropped and the character after it is
// kept, so "&&H0000ff00&&" becomes "&H0000ff00&". An '&' at the very end ends the text.
std::string DrawnText(const char* text)
{
    std::string out;
    for (const char* c = text; *c; ++c)
        if (*c != '&' || *++c)
            out.push_back(*c);
        else
            break;
    return out;
}

} // namespace

// An unchanged colour returns false before anything is touched, so repeating the current colour
// never records undo. A silent change keeps m_previous, so undo still goes back to the colour
// before the last notified change.
bool CColorComboModel::SetColor(OLE_COLOR color, bool notify)
{
    if (color == m_color)
        return false;
    if (notify)
    {
        m_previous = m_color;
        m_canUndo = true;
        m_modified = true;
    }
    m_color = color;
    return true;
}

bool CColorComboModel::Undo()
{
    // Setting the previous colour as a notified change stores the current one as the new previous,
    // so a second Undo redoes. For example, a change from red to blue, then Undo, gives red, and
    // Undo again gives blue. Undo returns false when the two colours are equal.
    return m_canUndo && SetColor(m_previous, true);
}

const SColorEntry* CColorComboModel::Entry(size_t index) const
{
    return index < m_entries.size() ? &m_entries[index] : nullptr;
}

bool CColorComboModel::RenameEntry(size_t index, std::string name)
{
    if (index >= m_entries.size())
        return false;
    m_entries[index].name = std::move(name);
    return true;
}

bool CColorComboModel::ReplaceEntry(size_t index, SColorEntry entry)
{
    if (index >= m_entries.size())
        return false;
    m_entries[index] = std::move(entry);
    return true;
}

bool CColorComboModel::RemoveEntry(size_t index)
{
    if (index >= m_entries.size())
        return false;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

const SColorEntry* CColorComboModel::EntryOf(OLE_COLOR color) const
{
    // When several entries share a colour, the first one in insertion order wins.
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const SColorEntry& e) { return e.color == color; });
    return it == m_entries.end() ? nullptr : &*it;
}

const std::string* CColorComboModel::CustomText(bool orDefault) const
{
    // A set text counts even when it is empty. Only an unset text falls back to the static
    // default.
    if (m_customText)
        return &*m_customText;
    return orDefault ? &kDefaultCustomText : nullptr;
}

bool CColorComboModel::SetCustomColor(size_t index, OLE_COLOR color)
{
    if (index >= m_customColors.size())
        return false;
    m_customColors[index] = color;
    return true;
}

std::string CColorComboModel::FaceText(uint32_t style, OLE_COLOR rgb) const
{
    // Names are looked up for m_color, not rgb. A host entry comes first, then a system name (only
    // with ccsSystemTab), then a palette name (unless ccsNoColorsTab).
    if (!(style & ccsNoNames))
    {
        if (const SColorEntry* entry = EntryOf(m_color))
            return entry->name;
        if (const char* name = SystemColorName(m_color); name && (style & ccsSystemTab))
            return name;
        if (const char* name = PaletteColorName(m_color); name && !(style & ccsNoColorsTab))
            return name;
    }
    return UnnamedText(style, rgb);
}

std::string CColorComboModel::UnnamedText(uint32_t style, OLE_COLOR rgb) const
{
    const uint32_t format = style & ccsTextFormatMask;
    // Format 0, and the values 5 to 15 that the four-bit field allows beyond the table, give the
    // custom text, or "Custom" when none was set.
    if (format == cctextCustom || format >= std::size(kUnnamedFormats))
        return *CustomText(true);
    // Components come from rgb, with red in the low byte. For example, 0x336699 gives red 153,
    // green 102 and blue 51, so the decimal format shows "153, 102, 51" and the web format shows
    // "#996633".
    const int red = static_cast<int>(rgb & 0xFF);
    const int green = static_cast<int>((rgb >> 8) & 0xFF);
    const int blue = static_cast<int>((rgb >> 16) & 0xFF);
    char text[64];
    // The hex formats print m_color itself, so a system colour shows its own value rather than the
    // resolved rgb.
    if (format == cctextBasicHex || format == cctextHex)
        std::snprintf(text, sizeof text, kUnnamedFormats[format], m_color);
    else
        std::snprintf(text, sizeof text, kUnnamedFormats[format], red, green, blue);
    // Returns what the format draws as, with one '&' for each "&&".
    return DrawnText(text);
}

} // namespace orv
