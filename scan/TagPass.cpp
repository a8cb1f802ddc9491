// The tag pass: finds the tags of a text, checks their checksums and reports them.
#include "scan/TagPass.h"

#include "documents/Results.h"
#include "scan/CodeTag.h"
#include "scan/TagChecksum.h"

#include <algorithm>
#include <array>
#include <optional>

namespace orv
{
namespace
{

struct CTagTypeResult
{
    ScanStringId text;
    std::uint32_t code;
    AlertLevelConstants alertLevel;
    bool protects; // an intact tag of this type makes its matches tagged
};

// Indexed by a parsed tag's type in Close, so the entry order follows the tag type numbers; only
// Requires Review is critical and never yields a tagged region.
constexpr std::array<CTagTypeResult, kTagTypeCount> kTypeResults = {{
    {idsTagNoIssues, rescodeNoIssuesTag, alertIgnore, true},
    {idsTagChecked, rescodeCheckedTag, alertIgnore, true},
    {idsTagTested, rescodeTestedTag, alertIgnore, true},
    {idsTagRequiresReview, rescodeRequiresReviewTag, alertCritical, false},
}};

// A tag awaiting its End line or, for a Line tag, its tagged line; start, the tag line's offset,
// becomes the region's start.
struct COpenTag
{
    CCodeTag tag;
    std::int32_t line = 0;
    std::uint32_t start = 0;
};

class CTagPass
{
public:
    CTagPass(std::string_view text, const CLineIndex& lines) : m_text(text), m_lines(lines) {}

    CTagPassOutcome Run(std::string_view startComment, std::string_view endComment)
    {
        for (std::size_t i = 0; i < m_lines.LineCount(); ++i)
        {
            if (!m_open)
            {
                // Until a tag opens, lines that cannot be tag lines change nothing.
                const auto mark = FindTagMark(m_text, m_lines.LineStart(i));
                // No tag mark from this line on and no tag open, so the rest of the text can add
                // no result.
                if (mark == std::string_view::npos)
                    break;
                // Jumps to the mark's line; after Line handles it, the loop's increment moves on
                // from there.
                i = static_cast<std::size_t>(m_lines.PositionOf(static_cast<std::uint32_t>(mark)).line);
            }
            Line(static_cast<std::int32_t>(i), startComment, endComment);
        }
        if (m_open)
            Error(idsTagUnended, m_open->line);
        return std::move(m_outcome);
    }

private:
    void Line(std::int32_t line, std::string_view startComment, std::string_view endComment)
    {
        const auto start = m_lines.LineStart(line);
        const auto end = m_lines.LineEnd(line);
        auto parsed = CCodeTag::Parse(m_lines.Line(m_text, static_cast<std::size_t>(line)), startComment, endComment);
        // Only an open block's non-tag lines feed the checksum; the opening tag line and the End
        // line never do.
        if (m_open && !parsed)
            m_checksum.Add(m_text.substr(start, end - start));

        // The range ends at tag line plus two, the start of the line after the tagged one; a tag
        // on the tagged line is neither checked nor opened.
        if (m_open && m_open->tag.kind == tagkindLine)
        {
            // The line after a Line tag is its tagged line, whatever it holds.
            Close(end, {m_open->line + 2, 0});
            return;
        }
        if (!parsed)
            return;
        if (parsed->kind == tagkindEnd)
        {
            if (m_open)
                Close(end, AfterLine(line, start, end));
            else
                Error(idsTagUnexpectedEnd, line);
            return;
        }
        // A second opening tag drops the open one with only an error, then starts over from the
        // new tag.
        if (m_open)
            Error(idsTagNested, line);
        m_open = COpenTag{std::move(*parsed), line, start};
        m_checksum.Reset();
    }

    // The position just after a line: the next line's start, also after the
    // text's last line break, where no line follows; only a last line
    // without a break ends on itself.
    [[nodiscard]] CTextPos AfterLine(std::int32_t line, std::uint32_t start, std::uint32_t end) const
    {
        const char last = end > start ? m_text[end - 1] : '\0';
        if (last == '\n' || last == '\r')
            return {line + 1, 0};
        return {line, static_cast<std::int32_t>(end - start)};
    }

    void Close(std::uint32_t end, CTextPos endPos)
    {
        const COpenTag open = std::move(*m_open);
        m_open.reset();
        const auto& type = kTypeResults[open.tag.type];
        const CTextPos startPos{open.line, 0};
        m_outcome.results.push_back({type.alertLevel, type.code, type.text, startPos, endPos});
        if (!type.protects)
            return;
        // A mismatch keeps the tag result but adds a warning and leaves no region.
        if (m_checksum.Value() == open.tag.checksum)
            m_outcome.tagged.Add({open.start, end, open.tag.type});
        else
            m_outcome.results.push_back(
                {alertWarning, rescodeTagContentChanged, idsTagContentChanged, startPos, endPos});
    }

    void Error(ScanStringId text, std::int32_t line)
    {
        m_open.reset();
        m_outcome.results.push_back({alertCritical, rescodeTagError, text, {line, 0}, {line + 1, 0}});
    }

    std::string_view m_text;
    const CLineIndex& m_lines;
    std::optional<COpenTag> m_open;
    CTagChecksum m_checksum;
    CTagPassOutcome m_outcome;
};

} // namespace

bool CTaggedRegions::Contains(std::uint32_t start, std::uint32_t end) const
{
    // Regions are sorted and disjoint, so only the last one starting at or before start can hold
    // the range; with [10,50) and [60,90), start 55 and end 58 pick [10,50) and fail since 58 >
    // 50.
    const auto after = std::upper_bound(m_regions.begin(), m_regions.end(), start,
                                        [](std::uint32_t offset, const CTaggedRegion& r) { return offset < r.start; });
    return after != m_regions.begin() && end <= std::prev(after)->end;
}

CTagPassOutcome RunTagPass(std::string_view text, const CLineIndex& lines, std::string_view startComment,
                           std::string_view endComment)
{
    // Trimming the text to the index's size keeps every offset the pass reads inside what the
    // index covers.
    return CTagPass(text.substr(0, lines.Size()), lines).Run(startComment, endComment);
}

} // namespace orv
