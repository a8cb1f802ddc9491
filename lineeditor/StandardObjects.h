// The library's single standard colour scheme and standard colorizer, alive
// from first use until the library unloads.
#pragma once

#include "lineeditor/LineEdInterfaces.h"
#include "platform/ComPtr.h"

namespace orv
{

[[nodiscard]] ComPtr<ILineEdColorScheme> StandardColorScheme();
[[nodiscard]] ComPtr<ILineEdColorizer> StandardColorizer();
// True while anyone outside the library holds one of the standard objects.
[[nodiscard]] bool StandardObjectsInUse();

} // namespace orv
