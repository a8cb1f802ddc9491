// Records shared by the document, its watchers and the component interface:
// positions, ranges and the descriptions of one edit and of a whole change.
#pragma once

#include <cstdint>
#include <utility>

namespace orv
{

struct ILineEdDocument;

// The editor window that made a change; null for changes made through the interface.
using LineEdWindow = void*;

struct LINEEDPOSITION
{
    int32_t iLine = 0;
    int32_t iPos = 0; // may lie beyond the end of the line (virtual space)

    friend constexpr bool operator==(const LINEEDPOSITION&, const LINEEDPOSITION&) = default;
    friend constexpr auto operator<=>(const LINEEDPOSITION&, const LINEEDPOSITION&) = default;
};

struct LINEEDRANGE
{
    LINEEDPOSITION Start;
    LINEEDPOSITION End;

    friend constexpr bool operator==(const LINEEDRANGE&, const LINEEDRANGE&) = default;

    [[nodiscard]] constexpr bool IsEmpty() const { return Start == End; }
    constexpr void Normalize()
    {
        if (End < Start)
            std::swap(Start, End);
    }
    [[nodiscard]] constexpr LINEEDRANGE Normalized() const
    {
        LINEEDRANGE r = *this;
        r.Normalize();
        return r;
    }
};

// LINEEDCHANGEINFO::dwFlags
inline constexpr uint32_t lineedchgDeleted = 0x1;   // DeletedRange is valid
inline constexpr uint32_t lineedchgInserted = 0x2;  // InsertedRange is valid
inline constexpr uint32_t lineedchgLineCount = 0x4; // lines were added or removed

// One primitive edit, handed to every watcher so that each moves its own positions.
struct LINEEDCHANGEINFO
{
    uint32_t dwFlags = 0;
    LineEdWindow hWndSource = nullptr;
    ILineEdDocument* pDocument = nullptr;
    LINEEDRANGE DeletedRange;
    LINEEDRANGE InsertedRange;
    int32_t iLeadingChars = 0;    // characters added to the first line, padding included
    int32_t iCarriageReturns = 0; // line breaks inserted
    int32_t iTrailingChars = 0;   // length of the last inserted segment before the old tail
    int32_t iPaddingStart = -1;   // line length before padding, when padding was added
    int32_t iPaddingLength = 0;   // padding characters added (0: none)
};

// LINEEDENDCHANGEINFO::dwFlags
inline constexpr uint32_t lineedendLineCount = 0x1; // lines were inserted or removed

// The net effect of one outermost change.
struct LINEEDENDCHANGEINFO
{
    LineEdWindow hWndSource = nullptr;
    uint32_t dwFlags = 0;
    int32_t iFirstLineChanged = -1;
    int32_t iLastLineChanged = -1;
    int32_t iLastLineColorized = -1;
};

} // namespace orv
