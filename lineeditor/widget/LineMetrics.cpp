// Font measurements. Characters are single bytes shown as Latin-1.
#include "lineeditor/widget/LineMetrics.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace orv
{

CLineMetrics::CLineMetrics(const QFont& font) : m_font(font), m_paintFont(font)
{
    m_paintFont.setKerning(false);
    const QFontMetrics metrics(m_paintFont);
    m_lineHeight = std::max(1, metrics.height());
    m_ascent = metrics.ascent();
    // Some font databases do not flag monospaced faces; equal advances say it as well.
    const QFontMetricsF exact(m_paintFont);
    const qreal narrow = exact.horizontalAdvance(QLatin1Char('i'));
    m_fixedPitch = QFontInfo(m_paintFont).fixedPitch() || (narrow == exact.horizontalAdvance(QLatin1Char('W')) &&
                                                           narrow == exact.horizontalAdvance(QLatin1Char(' ')));
    if (m_fixedPitch)
    {
        // Glyph advances may be fractional; spacing them to a whole pixel keeps
        // drawn runs on the same columns as the caret and hit-testing.
        const qreal advance = exact.horizontalAdvance(QLatin1Char('x'));
        m_averageWidth = std::max(1, int(std::lround(advance)));
        m_paintFont.setLetterSpacing(QFont::AbsoluteSpacing, m_averageWidth - advance);
        m_widths.fill(m_averageWidth);
        return;
    }
    m_averageWidth = std::max(1, metrics.averageCharWidth());
    for (int c = 0; c < 256; ++c)
        m_widths[size_t(c)] = metrics.horizontalAdvance(QChar(c));
    m_widths[' '] = std::max(1, m_widths[' ']);
}

int CLineMetrics::PixelOffset(std::string_view line, int pos, int tabSize) const
{
    const int inLine = std::clamp(pos, 0, int(line.size()));
    int x = 0;
    for (int i = 0; i < inLine; ++i)
        x = Advance(x, line[size_t(i)], tabSize);
    return x + std::max(pos - int(line.size()), 0) * SpaceWidth();
}

int CLineMetrics::HitPosition(std::string_view line, int x, int tabSize) const
{
    x = std::max(x, 0);
    int start = 0;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const int end = Advance(start, line[i], tabSize);
        if (x < end)
            return 2 * (x - start) <= end - start ? int(i) : int(i) + 1;
        start = end;
    }
    // Past the end each blank is the width of five spaces over five, i.e. one space.
    return int(line.size()) + (x - start) / SpaceWidth();
}

} // namespace orv
