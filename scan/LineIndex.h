// Line starts of a scanned text, for turning byte offsets into line and column.
#pragma once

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

// One entry per line: the offset at which the next line begins. Lines end at
// CR LF, a lone CR, a lone LF or the end of the text; an empty text has none.
class CLineIndex
{
public:
    explicit CLineIndex(std::string_view text);

    [[nodiscard]] std::size_t LineCount() const { return m_count; }
    [[nodiscard]] std::uint32_t LineStart(std::size_t line) const
    {
        return line == 0 ? 0 : m_nextLineStarts[line - 1];
    }
    // The offset just after the line's terminator.
    [[nodiscard]] std::uint32_t LineEnd(std::size_t line) const { return m_nextLineStarts[line]; }
    // The line without its terminator, in `text`, the text the index was made of.
    [[nodiscard]] std::string_view Line(std::string_view text, std::size_t line) const;

    // Offsets at or past the last line start lie on the last line.
    [[nodiscard]] CTextPos PositionOf(std::uint32_t offset) const;
    // The same, without a search when the offset lies on line `near`, and
    // searching only a few lines after it when it lies a little further.
    [[nodiscard]] CTextPos PositionOf(std::uint32_t offset, std::int32_t near) const
    {
        // Inline: most of a file's matches lie on the line of the one before.
        const auto line = static_cast<std::size_t>(near);
        if (near >= 0 && line < LineCount() && offset >= LineStart(line) &&
            (offset < LineEnd(line) || line + 1 == LineCount()))
            return {near, static_cast<std::int32_t>(offset - LineStart(line))};
        return PositionAfter(offset, near);
    }

private:
    // PositionOf(offset, near) when the offset does not lie on line `near`.
    [[nodiscard]] CTextPos PositionAfter(std::uint32_t offset, std::int32_t near) const;

    // Indexes the text's whole 64-byte blocks with the Bytes type of ByteMask.h;
    // returns the offset after them.
    template <class Bytes>
    std::size_t IndexBlocks(const unsigned char* bytes, std::size_t size);
    std::size_t IndexBlocksPortable(const unsigned char* bytes, std::size_t size);
    std::size_t IndexBlocksAvx2(const unsigned char* bytes, std::size_t size);
    std::size_t IndexBlocksAvx512(const unsigned char* bytes, std::size_t size);
    // Grows the storage to hold `count` entries past m_count.
    void MakeRoom(std::size_t count);

    std::unique_ptr<std::uint32_t[]> m_nextLineStarts;
    std::size_t m_count = 0;
    std::size_t m_capacity = 0;
};

// The line that starts at `start`, up to its CR, LF or the end of the text, and
// at most `maxLength` bytes of it.
[[nodiscard]] std::string_view LineWithoutTerminator(std::string_view text, std::size_t start,
                                                     std::size_t maxLength = std::string_view::npos);

} // namespace orv
