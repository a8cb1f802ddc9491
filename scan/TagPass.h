// The tag pass: finds the tags of a text, checks their checksums and reports them.
#pragma once

#include "documents/Token.h"
#include "scan/LineIndex.h"
#include "scan/ScanStrings.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace orv
{

// One positioned message result of the tag pass (a tag, a changed tag or a tag error).
struct CTagResult
{
    AlertLevelConstants alertLevel = alertCritical;
    std::uint32_t code = 0;
    ScanStringId text = idsTagUnended;
    CTextPos start;
    CTextPos end;
};

// Text whose tag checksum still agrees: matches inside it are tagged matches.
struct CTaggedRegion
{
    std::uint32_t start = 0; // offset of the tag line
    std::uint32_t end = 0;   // offset just after the last covered line (End line included)
    int type = 0;
};

class CTaggedRegions
{
public:
    void Add(const CTaggedRegion& region) { m_regions.push_back(region); }
    [[nodiscard]] const std::vector<CTaggedRegion>& Regions() const { return m_regions; }
    // Whether one region holds [start, end) whole.
    [[nodiscard]] bool Contains(std::uint32_t start, std::uint32_t end) const;

private:
    std::vector<CTaggedRegion> m_regions; // disjoint, in text order (tags cannot nest)
};

struct CTagPassOutcome
{
    std::vector<CTagResult> results; // in the order the pass made them
    CTaggedRegions tagged;
};

// Walks the text line by line in the given comment syntax (either string may be
// empty), as far as `lines`, its index, reaches.
[[nodiscard]] CTagPassOutcome RunTagPass(std::string_view text, const CLineIndex& lines, std::string_view startComment,
                                         std::string_view endComment);

} // namespace orv
