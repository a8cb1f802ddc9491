// Measurements of the editor's font and where characters of a line fall in
// pixels: the cells of painting, the caret's offset and hit-testing, for
// fixed-pitch fonts by columns and for proportional fonts by glyph widths.
#pragma once

#include <QFont>

#include <array>
#include <string_view>

namespace orv
{

class CLineMetrics
{
public:
    explicit CLineMetrics(const QFont& font);

    [[nodiscard]] const QFont& Font() const { return m_font; }
    // The font to draw with: a fixed-pitch font spaced so each glyph takes AverageWidth() pixels.
    [[nodiscard]] const QFont& PaintFont() const { return m_paintFont; }
    [[nodiscard]] int LineHeight() const { return m_lineHeight; }
    [[nodiscard]] int Ascent() const { return m_ascent; }
    [[nodiscard]] int AverageWidth() const { return m_averageWidth; }
    [[nodiscard]] bool FixedPitch() const { return m_fixedPitch; }
    // The horizontal scroll unit.
    [[nodiscard]] int ColumnWidth() const { return m_fixedPitch ? m_averageWidth : 3 * m_averageWidth; }
    [[nodiscard]] int CharWidth(unsigned char c) const { return m_widths[c]; }
    [[nodiscard]] int SpaceWidth() const { return m_widths[' ']; }

    // The pixel span [x0, x1) of the character after one ending at x.
    [[nodiscard]] int Advance(int x, char c, int tabSize) const
    {
        if (c != '\t')
            return x + m_widths[static_cast<unsigned char>(c)];
        const int stop = tabSize * SpaceWidth();
        return stop > 0 ? x + stop - x % stop : x;
    }
    // Offset of a position from the line's start; virtual space counts in space widths.
    [[nodiscard]] int PixelOffset(std::string_view line, int pos, int tabSize) const;
    // The position under offset x: before a character when x is within its first
    // half, else after it; past the line end in space widths. Proportional fonts only
    // need this; fixed-pitch hit-testing goes by display columns.
    [[nodiscard]] int HitPosition(std::string_view line, int x, int tabSize) const;

    // Calls fn(index, x0, x1) for each character whose cell meets [from, to) and
    // returns the offset of the line end (or of the first cell at or past `to`).
    template <class Fn> int ForEachCell(std::string_view line, int tabSize, int from, int to, Fn&& fn) const
    {
        int x = 0;
        for (size_t i = 0; i < line.size(); ++i)
        {
            if (x >= to)
                return x;
            const int next = Advance(x, line[i], tabSize);
            if (next > from)
                fn(int(i), x, next);
            x = next;
        }
        return x;
    }

private:
    QFont m_font;
    QFont m_paintFont;
    int m_lineHeight = 1;
    int m_ascent = 0;
    int m_averageWidth = 1;
    bool m_fixedPitch = true;
    std::array<int, 256> m_widths{};
};

} // namespace orv
