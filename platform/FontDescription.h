// The two font records the controls exchange with their hosts, and the
// conversions between them. LOGFONT (60 bytes) is what the font control keeps:
// lfHeight is the size in 1/10000 point and the face name is UTF-8.
// SFontDescription (92 bytes) is the stored form of a font setting: lfHeight is
// the negative character height in pixels at 96 dpi and the face name is
// UTF-16. Both follow the classic 32-bit layouts byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orv
{

inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr uint8_t DEFAULT_PITCH = 0;
inline constexpr uint8_t FIXED_PITCH = 1;
inline constexpr uint8_t FF_MODERN = 0x30;
inline constexpr int32_t FW_NORMAL = 400;
inline constexpr int32_t FW_BOLD = 700;
inline constexpr size_t kFaceNameSize = 32; // with the terminating zero

struct LOGFONT
{
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[kFaceNameSize] = {};
};
static_assert(sizeof(LOGFONT) == 60);

struct SFontDescription
{
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char16_t lfFaceName[kFaceNameSize] = {};
};
static_assert(sizeof(SFontDescription) == 92);

bool operator==(const LOGFONT& a, const LOGFONT& b);
bool operator==(const SFontDescription& a, const SFontDescription& b);

// The face name up to its terminating zero (or the whole array when there is none).
[[nodiscard]] std::string FaceName(const LOGFONT& font);
[[nodiscard]] std::u16string FaceName(const SFontDescription& font);
// Stores at most 31 units, never cutting a character in two.
void SetFaceName(LOGFONT& font, const std::string& utf8);
void SetFaceName(SFontDescription& font, const std::u16string& utf16);

// Point sizes and pixel heights at 96 dpi. A pixel height reads as the whole
// point size that gives the same height where there is one (13 px reads
// 10 pt), else the half point, else the exact three quarters; so pixel heights
// and whole point sizes survive a round trip unchanged.
[[nodiscard]] double PointsFromPixels(int32_t pixels);
[[nodiscard]] int32_t PixelsFromPoints(double points);

// The heights the system font dialog works in: a character height on a device
// of dpi pixels per inch (negative, as the dialog expects) from and to the
// control's 1/10000 point.
[[nodiscard]] double DeviceHeightFromLogFont(int32_t lfHeight, int dpi);
[[nodiscard]] int32_t LogFontHeightFromDevice(double deviceHeight, int dpi);

// The character height in pixels: a positive (cell) height is taken as the
// character height, and INT32_MIN, which has no positive counterpart, as INT32_MAX.
[[nodiscard]] int32_t PixelHeight(const SFontDescription& description);

[[nodiscard]] SFontDescription DescriptionFromLogFont(const LOGFONT& font);
[[nodiscard]] LOGFONT LogFontFromDescription(const SFontDescription& description);

// The 92 stored bytes (little-endian); nullopt unless exactly 92 bytes are given.
[[nodiscard]] std::array<uint8_t, sizeof(SFontDescription)> DescriptionBytes(const SFontDescription& description);
[[nodiscard]] std::optional<SFontDescription> DescriptionFromBytes(std::span<const uint8_t> bytes);

} // namespace orv
