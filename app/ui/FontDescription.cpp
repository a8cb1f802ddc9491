// Font descriptions in their stored layout.
#include "app/ui/FontDescription.h"

#include <QString>

#include <cmath>
#include <cstring>

namespace orv::ui
{
namespace
{

// A fixed resolution used for every point and pixel conversion, whatever the actual display.
constexpr double kDotsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;

// Assembles a little-endian 32-bit value from the four bytes at `at`. The caller has already
// checked the length, so there is no bounds test here.
int32_t ReadInt(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<int32_t>(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                                uint32_t(bytes[at + 3]) << 24);
}

// Appends four bytes, least significant first, to match ReadInt.
void WriteInt(std::vector<uint8_t>& bytes, int32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
}

} // namespace

std::optional<SFontDescription> SFontDescription::FromBytes(std::span<const uint8_t> bytes)
{
    // Only the exact stored size is accepted, which keeps the fixed offsets below in range: ints
    // at 0-19, flags at 20-27, face name at 28-91.
    if (bytes.size() != kSize)
        return std::nullopt;
    SFontDescription d;
    int32_t* ints[] = {&d.height, &d.width, &d.escapement, &d.orientation, &d.weight};
    for (size_t i = 0; i < std::size(ints); ++i)
        *ints[i] = ReadInt(bytes, i * 4);
    uint8_t* flags[] = {&d.italic,       &d.underline,     &d.strikeOut, &d.charSet,
                        &d.outPrecision, &d.clipPrecision, &d.quality,   &d.pitchAndFamily};
    for (size_t i = 0; i < std::size(flags); ++i)
        *flags[i] = bytes[20 + i];
    for (size_t i = 0; i < kFaceLength; ++i)
        d.faceName[i] = static_cast<char16_t>(bytes[28 + 2 * i] | bytes[29 + 2 * i] << 8);
    // Forces a terminator, so a stored name that fills all 32 characters still reads as at most
    // 31.
    d.faceName[kFaceLength - 1] = 0;
    return d;
}

std::vector<uint8_t> SFontDescription::ToBytes() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(kSize);
    for (int32_t value : {height, width, escapement, orientation, weight})
        WriteInt(bytes, value);
    for (uint8_t value : {italic, underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily})
        bytes.push_back(value);
    for (char16_t c : faceName)
    {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

SFontDescription SFontDescription::FromFont(const QFont& font)
{
    SFontDescription d;
    // pointSizeF is not positive for a font sized in pixels, so the pixels are converted to points
    // first; 16 pixels gives 12 points.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * kPointsPerInch / kDotsPerInch;
    // Stored as a negative pixel height: 10 points gives -lround(13.33) = -13.
    d.height = -static_cast<int32_t>(std::lround(points * kDotsPerInch / kPointsPerInch));
    d.weight = static_cast<int32_t>(font.weight());
    d.italic = font.italic() ? 1 : 0;
    d.underline = font.underline() ? 1 : 0;
    d.strikeOut = font.strikeOut() ? 1 : 0;
    const std::u16string face = font.family().toStdU16String();
    // At most 31 characters are copied, and the rest of the zero-initialised array serves as the
    // terminator.
    std::memcpy(d.faceName.data(), face.data(), std::min(face.size(), kFaceLength - 1) * sizeof(char16_t));
    return d;
}

QFont SFontDescription::ToFont() const
{
    size_t length = 0;
    while (length < kFaceLength && faceName[length] != 0)
        ++length;
    QFont font(QString::fromUtf16(faceName.data(), static_cast<qsizetype>(length)));
    // Either sign is read as pixels through abs, so -13 comes back as 9.75 points. A height of 0
    // keeps QFont's default size.
    if (height != 0)
        font.setPointSizeF(std::abs(height) * kPointsPerInch / kDotsPerInch);
    // A weight of 0 or less keeps the default; any other weight is clamped to 1-1000.
    if (weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(italic != 0);
    font.setUnderline(underline != 0);
    font.setStrikeOut(strikeOut != 0);
    return font;
}

} // namespace orv::ui
