// The source file document's colorizer: tag lines and tagged code in their
// colours (from the tag structure), untagged matches highlighted by level.
#pragma once

#include "lineeditor/LineEdInterfaces.h"
#include "scan/TagStructure.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace orv
{

// The colour identifiers the colorizer paints with.
struct SSourceColors
{
    uint8_t normal = 1;                 // the scheme's "Default"
    uint8_t tagLine = 1;                // "Tag Line"
    uint8_t taggedCode = 1;             // "Tagged Code Blocks"
    uint8_t match[3] = {1, 1, 1};       // by alert level, Critical first
    uint8_t taggedMatch[3] = {1, 1, 1}; // the same inside tag structures
};

// One match to highlight: its current range and alert level.
struct SHighlight
{
    LINEEDRANGE range;
    uint32_t alertLevel;
};

// Colours one line (colors: length + 1 entries) and returns its tag state.
// Later highlights paint over earlier ones.
[[nodiscard]] TagLineStateConstants ColorSourceLine(int line, std::string_view text, TagLineStateConstants previous,
                                                    const CCommentSyntax& syntax,
                                                    std::span<const SHighlight> highlights, const SSourceColors& colors,
                                                    uint8_t* colorsOut);

// What the colorizer asks of its document on every line.
class ISourceColorSource
{
public:
    virtual ~ISourceColorSource() = default;
    [[nodiscard]] virtual CCommentSyntax CommentSyntax() const = 0;
    // The highlights for colouring this line; the editor colours lines in
    // passes of consecutive lines over an unchanging text.
    [[nodiscard]] virtual std::span<const SHighlight> Highlights(int line) const = 0;
    [[nodiscard]] virtual SSourceColors Colors() const = 0;
};

class CSourceColorizer final : public CComObjectImpl<ILineEdColorizer>
{
public:
    explicit CSourceColorizer(ISourceColorSource& source) : m_source(&source) {}
    // The document is going away; lines are then coloured plainly.
    void Detach() { m_source = nullptr; }

    HRESULT get_ColorScheme(ILineEdColorScheme** scheme) override;
    HRESULT putref_ColorScheme(ILineEdColorScheme* scheme) override;
    HRESULT ApplyColor(int32_t iLineNumber, const char* pszText, uint8_t* pbColorBuf, int32_t cchText,
                       uint32_t dwPrevLineFlags, uint32_t* pdwThisLineFlags, uint8_t* pbLineOverrideColor) override;

private:
    ISourceColorSource* m_source;
    ComPtr<ILineEdColorScheme> m_scheme;
};

} // namespace orv
