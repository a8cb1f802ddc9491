// Font record conversions: face names between UTF-8 and UTF-16, heights
// between 1/10000 point and pixels at 96 dpi, and the stored byte form.
#include "platform/FontDescription.h"

#include "platform/TextConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orv
{
namespace
{

// The control's LOGFONT height is in 1/10000 point, so 10 pt is stored as 100000.
constexpr double kLogFontUnitsPerPoint = 10000.0;
constexpr double kPointsPerInch = 72.0;
constexpr double kScreenDpi = 96.0;
// 31 units, so the last of the 32 slots always stays zero as the terminator.
constexpr size_t kMaxFaceUnits = kFaceNameSize - 1;

// The fields the two records share, in their common order.
template <class From, class To> void CopyMetrics(const From& from, To& to)
{
    // Every field except lfHeight and lfFaceName, whose units and encodings differ between the two
    // records; the callers convert and set those two themselves.
    to.lfWidth = from.lfWidth;
    to.lfEscapement = from.lfEscapement;
    to.lfOrientation = from.lfOrientation;
    to.lfWeight = from.lfWeight;
    to.lfItalic = from.lfItalic;
    to.lfUnderline = from.lfUnderline;
    to.lfStrikeOut = from.lfStrikeOut;
    to.lfCharSet = from.lfCharSet;
    to.lfOutPrecision = from.lfOutPrecision;
    to.lfClipPrecision = from.lfClipPrecision;
    to.lfQuality = from.lfQuality;
    to.lfPitchAndFamily = from.lfPitchAndFamily;
}

// Face names are compared only up to their terminating zero, so units left after it do not make
// two fonts differ. The byte form does still carry them.
template <class Font> bool SameFont(const Font& a, const Font& b)
{
    return FaceName(a) == FaceName(b) && a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth &&
           a.lfEscapement == b.lfEscapement && a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
           a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision &&
           a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality &&
           a.lfPitchAndFamily == b.lfPitchAndFamily;
}

// 5 four-byte integers (20 bytes), 8 single bytes and 32 two-byte face units (64 bytes) add up to
// the 92 bytes of SFontDescription, so the serialisers fill the array exactly.
constexpr size_t kIntegerFields = 5;
constexpr size_t kByteFields = 8;

} // namespace

bool operator==(const LOGFONT& a, const LOGFONT& b)
{
    return SameFont(a, b);
}

bool operator==(const SFontDescription& a, const SFontDescription& b)
{
    return SameFont(a, b);
}

std::string FaceName(const LOGFONT& font)
{
    // std::find stops at the first zero; with no zero it returns the end, and the whole 32-unit
    // array is taken.
    return std::string(font.lfFaceName, std::find(font.lfFaceName, font.lfFaceName + kFaceNameSize, '\0'));
}

std::u16string FaceName(const SFontDescription& font)
{
    return std::u16string(font.lfFaceName, std::find(font.lfFaceName, font.lfFaceName + kFaceNameSize, u'\0'));
}

void SetFaceName(LOGFONT& font, const std::string& utf8)
{
    // Zeroing the whole array first keeps the name terminated and clears any tail of a longer
    // earlier name. Utf8FitLength bounds the copy to 31 units without splitting a character.
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), '\0');
    std::copy_n(utf8.data(), Utf8FitLength(utf8, kMaxFaceUnits), font.lfFaceName);
}

void SetFaceName(SFontDescription& font, const std::u16string& utf16)
{
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    std::copy_n(utf16.data(), Utf16FitLength(utf16, kMaxFaceUnits), font.lfFaceName);
}

// Example for 13 px: exact = 13 * 72 / 96 = 9.75; the whole-point candidate round(9.75) = 10 maps
// back to lround(13.33) = 13, so 10 is returned. For 14 px: exact = 10.5; 11 maps to 15, but the
// half-point candidate 10.5 maps to 14, so 10.5 is returned.
double PointsFromPixels(int32_t pixels)
{
    const double exact = pixels * kPointsPerInch / kScreenDpi;
    for (const double step : {1.0, 0.5})
    {
        const double candidate = std::round(exact / step) * step;
        if (PixelsFromPoints(candidate) == pixels)
            return candidate;
    }
    return exact;
}

// lround rounds halves away from zero; for example 9 pt gives exactly 12 px and 10 pt gives 13.33,
// which becomes 13.
int32_t PixelsFromPoints(double points)
{
    return static_cast<int32_t>(std::lround(points * kScreenDpi / kPointsPerInch));
}

// Example: lfHeight 100000 (10 pt) at 96 dpi gives 96 * 100000 / -720000 = -13.33. The negative
// sign comes from the divisor.
double DeviceHeightFromLogFont(int32_t lfHeight, int dpi)
{
    return dpi * static_cast<double>(lfHeight) / -(kPointsPerInch * kLogFontUnitsPerPoint);
}

// This is the inverse of DeviceHeightFromLogFont: -13.33 at 96 dpi becomes lround(100000) =
// 100000.
int32_t LogFontHeightFromDevice(double deviceHeight, int dpi)
{
    return static_cast<int32_t>(std::lround(deviceHeight * -(kPointsPerInch * kLogFontUnitsPerPoint) / dpi));
}

// std::abs(INT32_MIN) cannot be represented in int32_t, so that value is mapped before abs is
// reached.
int32_t PixelHeight(const SFontDescription& description)
{
    return description.lfHeight == INT32_MIN ? INT32_MAX : std::abs(description.lfHeight);
}

SFontDescription DescriptionFromLogFont(const LOGFONT& font)
{
    SFontDescription description;
    CopyMetrics(font, description);
    // The absolute value is taken on a double so INT32_MIN cannot overflow. Example: 100000 gives
    // 10 pt, which gives 13 px and is stored as -13.
    description.lfHeight = -PixelsFromPoints(std::abs(static_cast<double>(font.lfHeight)) / kLogFontUnitsPerPoint);
    SetFaceName(description, Utf16FromUtf8(FaceName(font)));
    return description;
}

LOGFONT LogFontFromDescription(const SFontDescription& description)
{
    LOGFONT font;
    CopyMetrics(description, font);
    // PixelHeight can return INT32_MAX, whose point size times 10000 is far beyond int32_t;
    // clamping before lround keeps the cast in range. Example: -13 px reads as 10 pt, which
    // becomes 100000.
    const double units =
        std::min(PointsFromPixels(PixelHeight(description)) * kLogFontUnitsPerPoint, double{INT32_MAX});
    font.lfHeight = static_cast<int32_t>(std::lround(units));
    SetFaceName(font, Utf8FromUtf16(FaceName(description)));
    return font;
}

std::array<uint8_t, sizeof(SFontDescription)> DescriptionBytes(const SFontDescription& description)
{
    // The integers are written low byte first, so an lfHeight of -13 (0xFFFFFFF3) is stored as F3
    // FF FF FF.
    std::array<uint8_t, sizeof(SFontDescription)> bytes{};
    size_t at = 0;
    const int32_t integers[kIntegerFields] = {description.lfHeight, description.lfWidth, description.lfEscapement,
                                              description.lfOrientation, description.lfWeight};
    for (const int32_t value : integers)
        for (int shift = 0; shift < 32; shift += 8)
            bytes[at++] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift);
    const uint8_t flags[kByteFields] = {description.lfItalic,  description.lfUnderline,     description.lfStrikeOut,
                                        description.lfCharSet, description.lfOutPrecision,  description.lfClipPrecision,
                                        description.lfQuality, description.lfPitchAndFamily};
    for (const uint8_t value : flags)
        bytes[at++] = value;
    // All 32 face units are written, including those after the terminator, each low byte first.
    for (const char16_t unit : description.lfFaceName)
    {
        bytes[at++] = static_cast<uint8_t>(unit);
        bytes[at++] = static_cast<uint8_t>(unit >> 8);
    }
    return bytes;
}

std::optional<SFontDescription> DescriptionFromBytes(std::span<const uint8_t> bytes)
{
    // Any other length is rejected before indexing, so the fixed reads below never run past the
    // span.
    if (bytes.size() != sizeof(SFontDescription))
        return std::nullopt;
    size_t at = 0;
    const auto integer = [&] {
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= uint32_t{bytes[at++]} << shift;
        return static_cast<int32_t>(value);
    };
    SFontDescription d;
    for (int32_t* field : {&d.lfHeight, &d.lfWidth, &d.lfEscapement, &d.lfOrientation, &d.lfWeight})
        *field = integer();
    for (uint8_t* field : {&d.lfItalic, &d.lfUnderline, &d.lfStrikeOut, &d.lfCharSet, &d.lfOutPrecision,
                           &d.lfClipPrecision, &d.lfQuality, &d.lfPitchAndFamily})
        *field = bytes[at++];
    for (char16_t& unit : d.lfFaceName)
    {
        // Each face unit is rebuilt low byte first, the inverse of DescriptionBytes.
        unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
        at += 2;
    }
    return d;
}

} // namespace orv
