// The trivial colorizer: identifier 1 everywhere, state always stable.
#include "lineeditor/NoColorColorizer.h"

#include <algorithm>

namespace orv
{

namespace
{
// The colour identifier written for every character.
constexpr uint8_t kDefaultColor = 1;
}

HRESULT CNoColorColorizer::get_ColorScheme(ILineEdColorScheme** scheme)
{
    return m_scheme.CopyTo(scheme);
}

HRESULT CNoColorColorizer::putref_ColorScheme(ILineEdColorScheme* scheme)
{
    // A null scheme, or one lacking ILineEdColorSchemeInternal, is refused with E_UNEXPECTED, and
    // the current scheme is kept.
    if (!scheme || !ComPtr<ILineEdColorScheme>(scheme).As<ILineEdColorSchemeInternal>())
        return E_UNEXPECTED;
    m_scheme = scheme;
    return S_OK;
}

HRESULT CNoColorColorizer::ApplyColor(int32_t, const char*, uint8_t* pbColorBuf, int32_t cchText, uint32_t, uint32_t*,
                                      uint8_t*)
{
    if (!pbColorBuf || cchText < 0)
        return E_POINTER;
    // Writes cchText + 1 entries, one past the last character. The text, line number and state
    // flags are never read.
    std::fill(pbColorBuf, pbColorBuf + cchText + 1, kDefaultColor);
    return S_FALSE;
}

} // namespace orv
