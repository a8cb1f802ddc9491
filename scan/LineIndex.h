// Line starts of a scanned text, for turning byte offsets into line and column.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

namespace orv
{

// A zero-based line and a zero-based byte column (a tab counts one).
struct CTextPos
{
    std::int32_t line = 0;
    std::int32_t column = 0;

    auto operator<=>(const CTextPos&) const = default;
};

// The line ends of a text, kept as one bit per byte with a count of the ends
// before each 64-byte block: an offset's line is two loads and a bit count,
// and indexing writes nothing per line. Lines end at CR LF, a lone CR, a lone
// LF or the end of the text; an empty text has none. The text is indexed up
// to its first NUL, where a scanned text ends.
class CLineIndex
{
public:
    CLineIndex() = default;
    explicit CLineIndex(std::string_view text) { Index(text); }
    CLineIndex(const CLineIndex&) = delete;
    CLineIndex& operator=(const CLineIndex&) = delete;

    // Indexes `text` afresh, in the storage of the texts before it.
    void Index(std::string_view text);

    // The bytes indexed: the text up to its first NUL.
    [[nodiscard]] std::size_t Size() const { return m_size; }
    [[nodiscard]] std::size_t LineCount() const { return m_count; }
    [[nodiscard]] std::uint32_t LineStart(std::size_t line) const { return line == 0 ? 0 : LineEnd(line - 1); }
    // The offset just after the line's terminator.
    [[nodiscard]] std::uint32_t LineEnd(std::size_t line) const;
    // The line without its terminator, in `text`, the text the index was made of.
    [[nodiscard]] std::string_view Line(std::string_view text, std::size_t line) const;

    // Offsets at or past the last line start lie on the last line.
    [[nodiscard]] CTextPos PositionOf(std::uint32_t offset) const;

    // The line an offset was last found on, so that the offsets after it on
    // the same line need no look-up.
    struct SNearLine
    {
        std::int32_t line = -1;
        std::uint32_t start = 0;
        std::uint32_t end = 0; // past the terminator; the last line runs on
    };
    // PositionOf, kept in `near` for the next call.
    [[nodiscard]] CTextPos PositionOf(std::uint32_t offset, SNearLine& near) const
    {
        // Inline: most of a file's matches lie on the line of the one before.
        if (offset >= near.start && offset < near.end)
            return {near.line, static_cast<std::int32_t>(offset - near.start)};
        return Locate(offset, near);
    }
    // The line `near` holds, as Line gives it.
    [[nodiscard]] std::string_view Line(std::string_view text, const SNearLine& near) const
    {
        return LineText(text, near.start, std::min<std::size_t>(near.end, m_size));
    }

private:
    // The text from `start` to `end` without the line terminator before `end`.
    [[nodiscard]] static std::string_view LineText(std::string_view text, std::size_t start, std::size_t end);
    [[nodiscard]] CTextPos Locate(std::uint32_t offset, SNearLine& near) const;
    // The offset of line end number `end`, looked for from block `near` on.
    [[nodiscard]] std::uint32_t EndOffset(std::size_t end, std::size_t near) const;

    // Indexes the text's whole 64-byte blocks up to a NUL with the Bytes type
    // of ByteMask.h; returns the offset after them, or the NUL's.
    template <class Bytes> std::size_t IndexBlocks(const unsigned char* bytes, std::size_t size);
    std::size_t IndexBlocksPortable(const unsigned char* bytes, std::size_t size);
    std::size_t IndexBlocksAvx2(const unsigned char* bytes, std::size_t size);
    std::size_t IndexBlocksAvx512(const unsigned char* bytes, std::size_t size);

    // Bit k of block b: byte 64 b + k ends a line.
    std::unique_ptr<std::uint64_t[]> m_ends;
    // Line ends in the blocks before block b.
    std::unique_ptr<std::uint32_t[]> m_before;
    std::size_t m_blocks = 0;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::size_t m_count = 0;
};

// The line that starts at `start`, up to its CR, LF or the end of the text, and
// at most `maxLength` bytes of it.
[[nodiscard]] std::string_view LineWithoutTerminator(std::string_view text, std::size_t start,
                                                     std::size_t maxLength = std::string_view::npos);

} // namespace orv
