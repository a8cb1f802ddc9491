// Colouring source lines by tag structure and match highlights.
#include "app/SourceColorizer.h"

#include <algorithm>

namespace orv
{

TagLineStateConstants ColorSourceLine(int line, std::string_view text, TagLineStateConstants previous,
                                      const CCommentSyntax& syntax, std::span<const SHighlight> highlights,
                                      const SSourceColors& colors, uint8_t* colorsOut)
{
    // The line's tag state follows from its text and the previous line's state, so states carry
    // only when lines are coloured in order.
    const TagLineStateConstants state = NextTagLineState(text, previous, syntax);
    const bool tagLine = state == tagstateBlockStart || state == tagstateLineTag || state == tagstateBlockEnd;
    const bool tagged = state == tagstateTaggedLine || state == tagstateInsideBlock;
    // A tag line takes precedence over tagged code, and tagged code over normal.
    const uint8_t base = tagLine ? colors.tagLine : tagged ? colors.taggedCode : colors.normal;
    const int length = int(text.size());
    // The buffer has length + 1 entries; the cell past the text gets the base colour too.
    std::fill(colorsOut, colorsOut + length + 1, base);
    for (const SHighlight& highlight : highlights)
    {
        const LINEEDRANGE& range = highlight.range;
        // Highlights that do not reach this line are skipped, and so are levels above 2, which
        // have no colour slot.
        if (line < range.Start.iLine || line > range.End.iLine || highlight.alertLevel > 2)
            continue;
        const int from = line == range.Start.iLine ? std::clamp(range.Start.iPos, 0, length) : 0;
        const int to = line == range.End.iLine ? std::clamp(range.End.iPos, 0, length) : length;
        const uint8_t color =
            (tagged || tagLine) ? colors.taggedMatch[highlight.alertLevel] : colors.match[highlight.alertLevel];
        // An empty or inverted span on this line paints nothing.
        if (from < to)
            std::fill(colorsOut + from, colorsOut + to, color);
    }
    return state;
}

HRESULT CSourceColorizer::get_ColorScheme(ILineEdColorScheme** scheme)
{
    return m_scheme.CopyTo(scheme);
}

HRESULT CSourceColorizer::putref_ColorScheme(ILineEdColorScheme* scheme)
{
    m_scheme = scheme;
    return S_OK;
}

HRESULT CSourceColorizer::ApplyColor(int32_t iLineNumber, const char* pszText, uint8_t* pbColorBuf, int32_t cchText,
                                     uint32_t dwPrevLineFlags, uint32_t* pdwThisLineFlags, uint8_t*)
{
    // A null text is accepted only for an empty line.
    if (!pbColorBuf || !pdwThisLineFlags || cchText < 0 || (!pszText && cchText > 0))
        return E_POINTER;
    const std::string_view text(pszText ? pszText : "", size_t(cchText));
    // A previous flag above tagstateInsideBlock is not a tag state, so colouring starts again from
    // tagstateNone.
    const auto previous =
        dwPrevLineFlags <= tagstateInsideBlock ? TagLineStateConstants(dwPrevLineFlags) : tagstateNone;
    TagLineStateConstants state = tagstateNone;
    // When detached, every cell gets the default normal colour and the state stays tagstateNone.
    if (m_source)
    {
        const auto highlights = m_source->Highlights(iLineNumber);
        state = ColorSourceLine(iLineNumber, text, previous, m_source->CommentSyntax(), highlights, m_source->Colors(),
                                pbColorBuf);
    }
    else
        std::fill(pbColorBuf, pbColorBuf + cchText + 1, SSourceColors{}.normal);
    // S_OK is returned when the line's stored flags changed and S_FALSE when they matched.
    const bool changed = *pdwThisLineFlags != uint32_t(state);
    *pdwThisLineFlags = uint32_t(state);
    return changed ? S_OK : S_FALSE;
}

} // namespace orv
