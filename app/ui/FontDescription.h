// The stored font description (92 bytes: five 32-bit values, eight bytes, a
// 32-character UTF-16 face name) and its conversion to and from QFont.
#pragma once

#include <QFont>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv::ui
{

struct SFontDescription
{
    static constexpr size_t kSize = 92;
    static constexpr size_t kFaceLength = 32;

    int32_t height = 0; // negative: character height in pixels; positive: cell height
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 400;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    std::array<char16_t, kFaceLength> faceName{};

    // Little-endian, as stored; nullopt for a value of another size.
    [[nodiscard]] static std::optional<SFontDescription> FromBytes(std::span<const uint8_t> bytes);
    [[nodiscard]] std::vector<uint8_t> ToBytes() const;

    // Point sizes at 96 dots per inch.
    [[nodiscard]] static SFontDescription FromFont(const QFont& font);
    [[nodiscard]] QFont ToFont() const;
};

} // namespace orv::ui
