// The one place where the font records meet QFont: face, size, weight,
// italic, underline, strike-out and fixed pitch.
#pragma once

#include "platform/FontDescription.h"

#include <QFont>

namespace orv
{

// Sizes at 96 dpi (the description's pixel height).
[[nodiscard]] QFont FontFromDescription(const SFontDescription& description);
[[nodiscard]] SFontDescription DescriptionFromFont(const QFont& font);

// Through the device height at dpi pixels per inch, as the font dialog sees
// it. Fields QFont does not hold are taken from base.
[[nodiscard]] QFont FontFromLogFont(const LOGFONT& font, int dpi);
[[nodiscard]] LOGFONT LogFontFromFont(const QFont& font, int dpi, const LOGFONT& base = {});

} // namespace orv
