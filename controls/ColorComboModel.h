// What a colour combo holds, without its window: the colour with its undo
// and modified state, the host's named entries, the text for unnamed colours
// and the sixteen custom colours of the palette grid.
#pragma once

#include "controls/ColorTables.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orv
{

// Window style bits of the colour combo (low word).
inline constexpr uint32_t ccsTextFormatMask = 0x000F; // text of a colour without a name, see cctext*
inline constexpr uint32_t ccsNoNames = 0x0010;        // always the unnamed-colour text
inline constexpr uint32_t ccsSwatchOnly = 0x0020;     // the swatch fills the face, no text
inline constexpr uint32_t ccsNoPaletteTab = 0x0040;
inline constexpr uint32_t ccsNoColorsTab = 0x0080; // also: palette names are not shown
inline constexpr uint32_t ccsSystemTab = 0x0100;   // also: system colour names are shown
inline constexpr uint32_t ccsWideSwatch = 0x0200;

// The unnamed-colour text formats (style & ccsTextFormatMask).
inline constexpr uint32_t cctextCustom = 0; // the custom text, "Custom" by default
inline constexpr uint32_t cctextBasicHex = 1;
inline constexpr uint32_t cctextHex = 2;
inline constexpr uint32_t cctextDecimal = 3; // red, green, blue
inline constexpr uint32_t cctextWeb = 4;     // "#RRGGBB", as style sheets write colours

struct SColorEntry
{
    std::string name;
    OLE_COLOR color = 0;
};

inline constexpr size_t kCustomColorCount = 16;

class CColorComboModel
{
public:
    [[nodiscard]] OLE_COLOR Color() const { return m_color; }
    // False when the colour is already current. A notified change sets the
    // modified flag and keeps the old colour for undo.
    bool SetColor(OLE_COLOR color, bool notify);
    [[nodiscard]] OLE_COLOR PreviousColor() const { return m_previous; }
    [[nodiscard]] bool CanUndo() const { return m_canUndo; }
    // Swaps the current and previous colour as a notified change; false when
    // there is nothing to undo.
    bool Undo();

    [[nodiscard]] bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    void AddEntry(SColorEntry entry) { m_entries.push_back(std::move(entry)); }
    [[nodiscard]] size_t EntryCount() const { return m_entries.size(); }
    // Null for a bad index.
    [[nodiscard]] const SColorEntry* Entry(size_t index) const;
    bool RenameEntry(size_t index, std::string name);
    bool ReplaceEntry(size_t index, SColorEntry entry);
    bool RemoveEntry(size_t index);
    // The first entry of this colour.
    [[nodiscard]] const SColorEntry* EntryOf(OLE_COLOR color) const;

    // The text for unnamed colours under format 0; null when none was set and
    // the default is not asked for.
    [[nodiscard]] const std::string* CustomText(bool orDefault) const;
    void SetCustomText(std::optional<std::string> text) { m_customText = std::move(text); }

    [[nodiscard]] const std::array<OLE_COLOR, kCustomColorCount>& CustomColors() const { return m_customColors; }
    bool SetCustomColor(size_t index, OLE_COLOR color);

    // The face text under the style bits; rgb is what the colour shows as
    // (a system colour resolved) for the formats that spell out components.
    [[nodiscard]] std::string FaceText(uint32_t style, OLE_COLOR rgb) const;
    [[nodiscard]] std::string UnnamedText(uint32_t style, OLE_COLOR rgb) const;

private:
    OLE_COLOR m_color = 0;
    OLE_COLOR m_previous = 0;
    bool m_canUndo = false;
    bool m_modified = false;
    std::vector<SColorEntry> m_entries;
    std::optional<std::string> m_customText;
    std::array<OLE_COLOR, kCustomColorCount> m_customColors = [] {
        std::array<OLE_COLOR, kCustomColorCount> colors;
        colors.fill(0xFFFFFF);
        return colors;
    }();
};

} // namespace orv
