// Colours between 0x00BBGGRR values and QColor. A system colour (top bit set)
// takes the colour of a palette role, so the controls follow the desktop theme.
#pragma once

#include "controls/ColorTables.h"

#include <QColor>
#include <QPalette>

namespace orv
{

// An unknown system colour index gives black.
[[nodiscard]] QColor ColorFromOle(OLE_COLOR color, const QPalette& palette);
[[nodiscard]] OLE_COLOR OleFromColor(const QColor& color);

} // namespace orv
