// QFont conversions of the font records.
#include "platform/qt/FontConversion.h"

#include <algorithm>
#include <cmath>

namespace orv
{
namespace
{

// Used to convert between points and device pixels at a given dpi.
constexpr double kPointsPerInch = 72.0;

// The record fields QFont holds, other than size and face.
template <class Record> void ApplyStyle(const Record& record, QFont& font)
{
    // Weights of zero or less mean the default and become Normal; others are clamped to 1..1000
    // before being passed on.
    font.setWeight(record.lfWeight <= 0 ? QFont::Normal : QFont::Weight(std::clamp(record.lfWeight, 1, 1000)));
    font.setItalic(record.lfItalic != 0);
    font.setUnderline(record.lfUnderline != 0);
    font.setStrikeOut(record.lfStrikeOut != 0);
    // The low two bits hold the pitch and the high nibble the family, so fixed pitch or the modern
    // family marks a monospaced face.
    if ((record.lfPitchAndFamily & 0x03) == FIXED_PITCH || (record.lfPitchAndFamily & 0xF0) == FF_MODERN)
    {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    }
}

template <class Record> void TakeStyle(const QFont& font, Record& record)
{
    record.lfWeight = font.weight();
    record.lfItalic = font.italic() ? 1 : 0;
    record.lfUnderline = font.underline() ? 1 : 0;
    record.lfStrikeOut = font.strikeOut() ? 1 : 0;
    // Only fixed pitch survives the round trip; any other family comes back as DEFAULT_PITCH.
    record.lfPitchAndFamily = font.fixedPitch() ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH;
}

} // namespace

QFont FontFromDescription(const SFontDescription& description)
{
    QFont font(QString::fromStdU16String(FaceName(description)));
    // A height of 0 keeps QFont's default size.
    if (description.lfHeight != 0)
        font.setPointSizeF(PointsFromPixels(PixelHeight(description)));
    ApplyStyle(description, font);
    return font;
}

SFontDescription DescriptionFromFont(const QFont& font)
{
    SFontDescription description;
    // Stored as a negative pixel height; a font set only in pixels uses its pixel size, and an
    // unset (negative) pixel size becomes 0.
    description.lfHeight =
        font.pointSizeF() > 0 ? -PixelsFromPoints(font.pointSizeF()) : -std::max(font.pixelSize(), 0);
    description.lfCharSet = DEFAULT_CHARSET;
    TakeStyle(font, description);
    SetFaceName(description, font.family().toStdU16String());
    return description;
}

QFont FontFromLogFont(const LOGFONT& logFont, int dpi)
{
    QFont font(QString::fromStdString(FaceName(logFont)));
    const double deviceHeight = DeviceHeightFromLogFont(std::abs(logFont.lfHeight), dpi);
    // Points are -deviceHeight × 72 / dpi, so a device height of -16 at 96 dpi gives 12 points.
    if (deviceHeight != 0)
        font.setPointSizeF(-deviceHeight * kPointsPerInch / dpi);
    ApplyStyle(logFont, font);
    return font;
}

LOGFONT LogFontFromFont(const QFont& font, int dpi, const LOGFONT& base)
{
    // Starting from base keeps the fields QFont does not hold, such as the character set.
    LOGFONT logFont = base;
    // 12 points at 96 dpi gives -12 × 96 / 72 = -16 device pixels.
    const double deviceHeight =
        font.pointSizeF() > 0 ? -font.pointSizeF() * dpi / kPointsPerInch : -std::max(font.pixelSize(), 0);
    logFont.lfHeight = LogFontHeightFromDevice(deviceHeight, dpi);
    TakeStyle(font, logFont);
    SetFaceName(logFont, font.family().toStdString());
    return logFont;
}

} // namespace orv
