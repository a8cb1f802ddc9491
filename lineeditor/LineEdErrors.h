// The library's own error texts and the HRESULTs that carry them.
#pragma once

#include "lineeditor/LineEdInterfaces.h"
#include "platform/ErrorInfo.h"

namespace orv
{

[[nodiscard]] const char* LineEdErrorText(LineEdErrorConstants error);
[[nodiscard]] constexpr HRESULT LineEdHResult(LineEdErrorConstants error)
{
    return MakeItfError(error);
}

// Fails the current interface call (inside CallGuarded) with the error's text.
[[noreturn]] void ThrowLineEdError(LineEdErrorConstants error);

} // namespace orv
