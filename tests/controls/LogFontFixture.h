// Builds the 60-byte font record the font control keeps.
#pragma once

#include "platform/FontDescription.h"

#include <string>

namespace orv::test
{

inline LOGFONT MakeLogFont(const std::string& face, int32_t height, int32_t weight = FW_NORMAL, uint8_t italic = 0,
                           uint8_t underline = 0, uint8_t strikeOut = 0)
{
    LOGFONT font;
    SetFaceName(font, face);
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    return font;
}

} // namespace orv::test
