// NoColorColorizer: colours every character "Default" and keeps no state.
#pragma once

#include "lineeditor/LineEdInterfaces.h"
#include "lineeditor/ModuleObject.h"
#include "platform/ComPtr.h"

namespace orv
{

// Holds a colour scheme only to hand it back; the colouring never consults it. As a CModuleObject,
// each instance keeps the library loaded unless it is detached, as the standard instance is.
class CNoColorColorizer final : public CComObjectImpl<ILineEdColorizer>, public CModuleObject
{
public:
    HRESULT get_ColorScheme(ILineEdColorScheme** scheme) override;
    HRESULT putref_ColorScheme(ILineEdColorScheme* scheme) override;
    HRESULT ApplyColor(int32_t iLineNumber, const char* pszText, uint8_t* pbColorBuf, int32_t cchText,
                       uint32_t dwPrevLineFlags, uint32_t* pdwThisLineFlags, uint8_t* pbLineOverrideColor) override;

private:
    // Set only through putref_ColorScheme, so it is either null or a scheme exposing
    // ILineEdColorSchemeInternal.
    ComPtr<ILineEdColorScheme> m_scheme;
};

} // namespace orv
