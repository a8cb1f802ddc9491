// The font records: LOGFONT <-> 92-byte description <-> QFont, the stored
// bytes, and the heights the font dialog works in.
#include "platform/FontDescription.h"
#include "platform/qt/FontConversion.h"
#include "tests/controls/LogFontFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv
{
namespace
{

using test::MakeLogFont;

TEST(FontDescription, LogFontToDescriptionAndBack)
{
    struct Case
    {
        int32_t logHeight; // 1/10000 point
        int32_t pixels;    // the description's height at 96 dpi
        int32_t logHeightBack;
    } const cases[] = {
        {100000, -13, 100000}, // 10 pt is 13.33 px; 13 px reads as 10 pt again
        {90000, -12, 90000},
        {105000, -14, 105000},
        {120000, -16, 120000},
        {720000, -96, 720000},
        {110000, -15, 110000}, // 11 pt and 11.5 pt both make 15 px; the whole point wins
        {115000, -15, 110000},
        {82500, -11, 80000}, // 8.25 pt is 11 px, and 11 px reads as 8 pt
        {0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const LOGFONT font = MakeLogFont("Courier", c.logHeight, FW_BOLD, 1, 1, 1);
        const SFontDescription description = DescriptionFromLogFont(font);
        EXPECT_EQ(description.lfHeight, c.pixels) << c.logHeight;
        EXPECT_EQ(FaceName(description), u"Courier");
        EXPECT_EQ(description.lfWeight, FW_BOLD);
        EXPECT_EQ(description.lfItalic + description.lfUnderline + description.lfStrikeOut, 3);
        LOGFONT back = LogFontFromDescription(description);
        EXPECT_EQ(back.lfHeight, c.logHeightBack) << c.logHeight;
        back.lfHeight = font.lfHeight;
        EXPECT_EQ(back, font);
    }
}

TEST(FontDescription, EveryPixelHeightSurvivesTheLogFont)
{
    for (int32_t pixels = -400; pixels <= 0; ++pixels)
    {
        SFontDescription description;
        description.lfHeight = pixels;
        EXPECT_EQ(DescriptionFromLogFont(LogFontFromDescription(description)).lfHeight, pixels);
    }
    for (int points = 1; points <= 300; ++points)
        EXPECT_EQ(PointsFromPixels(PixelsFromPoints(points)), points);
    // A positive (cell) height is read as a character height.
    SFontDescription cell;
    cell.lfHeight = 16;
    EXPECT_EQ(LogFontFromDescription(cell).lfHeight, 120000);
}

TEST(FontDescription, FaceNamesAreCutAtCharacterBoundaries)
{
    struct Case
    {
        std::string utf8;
        std::string storedUtf8;
        std::u16string utf16;
    } const cases[] = {
        {"Lucida Sans Typewriter", "Lucida Sans Typewriter", u"Lucida Sans Typewriter"},
        {"\xC3\x86rial \xC3\x9Cnicode", "\xC3\x86rial \xC3\x9Cnicode", u"\u00C6rial \u00DCnicode"},
        // 30 ASCII bytes and a two-byte letter: the letter does not fit in 31 bytes.
        {std::string(30, 'a') + "\xC3\xA9", std::string(30, 'a'), std::u16string(30, u'a')},
        // A malformed byte reads as the Latin-1 letter of that value.
        {"Caf\xE9", "Caf\xE9", u"Caf\u00E9"},
    };
    for (const Case& c : cases)
    {
        LOGFONT font;
        SetFaceName(font, c.utf8);
        EXPECT_EQ(FaceName(font), c.storedUtf8);
        EXPECT_EQ(FaceName(DescriptionFromLogFont(font)), c.utf16);
    }
    SFontDescription wide;
    SetFaceName(wide, std::u16string(30, u'x') + u"\U0001F600"); // a surrogate pair at units 30 and 31
    EXPECT_EQ(FaceName(wide), std::u16string(30, u'x'));
    SetFaceName(wide, u"\u00C6rial");
    EXPECT_EQ(FaceName(LogFontFromDescription(wide)), "\xC3\x86rial");
}

TEST(FontDescription, StoredBytesHaveTheClassicLayout)
{
    SFontDescription description;
    description.lfHeight = -13;
    description.lfWeight = FW_BOLD;
    description.lfItalic = 1;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    SetFaceName(description, u"Co\u00DF");
    const auto bytes = DescriptionBytes(description);
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 36);
    const std::vector<uint8_t> expected = {0xF3, 0xFF, 0xFF, 0xFF, 0,    0,    0,   0, 0,    0, 0, 0,
                                           0,    0,    0,    0,    0xBC, 0x02, 0,   0, 1,    0, 0, 1,
                                           0,    0,    0,    0x31, 'C',  0,    'o', 0, 0xDF, 0, 0, 0};
    EXPECT_EQ(head, expected);
    EXPECT_EQ(bytes.size(), 92u);
    EXPECT_EQ(DescriptionFromBytes(bytes), description);

    for (const size_t size : {0u, 60u, 91u, 93u, 184u})
    {
        const std::vector<uint8_t> wrong(size, 0x41);
        EXPECT_FALSE(DescriptionFromBytes(wrong)) << size;
    }
}

TEST(FontDescription, QFontRoundTrips)
{
    struct Case
    {
        const char16_t* face;
        int32_t pixels;
        int32_t weight;
        uint8_t italic, underline, strikeOut, pitch;
        double points;
        bool fixedPitch;
    } const cases[] = {
        {u"Courier", -13, FW_NORMAL, 0, 0, 0, FIXED_PITCH | FF_MODERN, 10.0, true},
        {u"DejaVu Sans", -16, FW_BOLD, 1, 0, 0, DEFAULT_PITCH, 12.0, false},
        {u"Liberation Serif", -11, 300, 0, 1, 1, DEFAULT_PITCH, 8.0, false},
        {u"Noto Sans", -14, 900, 1, 1, 0, DEFAULT_PITCH, 10.5, false},
    };
    for (const Case& c : cases)
    {
        SFontDescription description;
        SetFaceName(description, c.face);
        description.lfHeight = c.pixels;
        description.lfWeight = c.weight;
        description.lfItalic = c.italic;
        description.lfUnderline = c.underline;
        description.lfStrikeOut = c.strikeOut;
        description.lfCharSet = DEFAULT_CHARSET;
        description.lfPitchAndFamily = c.pitch;
        const QFont font = FontFromDescription(description);
        EXPECT_EQ(font.family().toStdU16String(), c.face);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), c.points);
        EXPECT_EQ(font.weight(), c.weight);
        EXPECT_EQ(font.italic(), c.italic != 0);
        EXPECT_EQ(font.underline(), c.underline != 0);
        EXPECT_EQ(font.strikeOut(), c.strikeOut != 0);
        EXPECT_EQ(font.fixedPitch(), c.fixedPitch);
        EXPECT_EQ(DescriptionFromFont(font), description);
    }
    // The stored height is any 32-bit value; the most negative one has no
    // positive counterpart and reads as the largest height.
    SFontDescription extreme;
    extreme.lfHeight = INT32_MIN;
    EXPECT_DOUBLE_EQ(FontFromDescription(extreme).pointSizeF(), PointsFromPixels(INT32_MAX));
    // A font sized in pixels keeps its pixel height.
    QFont pixelFont("Courier");
    pixelFont.setPixelSize(20);
    EXPECT_EQ(DescriptionFromFont(pixelFont).lfHeight, -20);
}

TEST(FontDescription, DialogHeightsFollowTheDeviceResolution)
{
    struct Case
    {
        int dpi;
        int32_t logHeight;
        double deviceHeight;
    } const cases[] = {
        {96, 100000, -40.0 / 3},
        {120, 100000, -50.0 / 3},
        {144, 100000, -20.0},
        {72, 82500, -8.25},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(DeviceHeightFromLogFont(c.logHeight, c.dpi), c.deviceHeight, 1e-9) << c.dpi;
        EXPECT_EQ(LogFontHeightFromDevice(DeviceHeightFromLogFont(c.logHeight, c.dpi), c.dpi), c.logHeight);

        LOGFONT font = MakeLogFont("Courier", c.logHeight, FW_BOLD, 1);
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfQuality = 2; // not held by QFont, kept from the base
        const QFont qfont = FontFromLogFont(font, c.dpi);
        EXPECT_EQ(LogFontFromFont(qfont, c.dpi, font), font) << c.dpi;
    }
}

} // namespace
} // namespace orv
