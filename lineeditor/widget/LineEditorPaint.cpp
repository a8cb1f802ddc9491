// Painting: only the rows that meet the update area, each from the first
// character that shows to the right edge, in the colours of the characters'
// identifiers with the selection and highlight over them.
#include "lineeditor/TextDocument.h"
#include "lineeditor/widget/LineEditorWindow.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

namespace orv
{

namespace
{

// The fixed colour identifiers every scheme has.
constexpr uint8_t kColorDefault = 1;
constexpr uint8_t kColorMargin = 2;
constexpr uint8_t kColorSelection = 3;
constexpr uint8_t kColorHighlight = 4;

QColor ToQColor(COLORREF color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// The scheme's colours, looked up once per identifier and paint.
class CPaintColors
{
public:
    struct Pair
    {
        QColor fore;
        QColor back;
    };

    explicit CPaintColors(ILineEdDocument& document)
    {
        ComPtr<ILineEdColorScheme> scheme;
        document.get_ColorScheme(scheme.ReleaseAndGetAddressOf());
        m_scheme = scheme.As<ILineEdColorSchemeInternal>();
    }

    const Pair& Of(uint8_t id)
    {
        auto& slot = m_cache[id];
        if (!slot)
        {
            COLORREF fore = 0;
            COLORREF back = 0xFFFFFF;
            if (!m_scheme || FAILED(m_scheme->GetColors(id, &fore, &back)))
            {
                if (id != kColorDefault)
                    return slot.emplace(Of(kColorDefault));
            }
            slot.emplace(Pair{ToQColor(fore), ToQColor(back)});
        }
        return *slot;
    }

private:
    ComPtr<ILineEdColorSchemeInternal> m_scheme;
    std::array<std::optional<Pair>, 256> m_cache;
};

// The positions [from, to) of a range on one line; to is INT_MAX when the range
// goes on past the line end.
struct LineSpan
{
    int from = 0;
    int to = 0;
    [[nodiscard]] bool Has(int pos) const { return pos >= from && pos < to; }
};

LineSpan SpanOn(LINEEDRANGE range, int line)
{
    range.Normalize();
    if (range.IsEmpty() || line < range.Start.iLine || line > range.End.iLine)
        return {};
    return {line == range.Start.iLine ? range.Start.iPos : 0, line == range.End.iLine ? range.End.iPos : INT_MAX};
}

struct RowPainter
{
    QPainter& painter;
    CPaintColors& colors;
    const CTextDocument& text;
    const CLineMetrics& metrics;
    LINEEDRANGE selection; // empty when not shown
    LINEEDRANGE highlight;
    bool showTabs;
    int originX; // viewport x of a line's offset 0
    int right;   // viewport x of the right edge

    void Fill(int x0, int x1, int y, const QColor& color) const
    {
        if (x1 > x0)
            painter.fillRect(x0 + originX, y, x1 - x0, metrics.LineHeight(), color);
    }

    void DrawRun(int x0, int x1, int y, uint8_t id, const QString& run) const
    {
        const auto& pair = colors.Of(id);
        Fill(x0, x1, y, pair.back);
        painter.setPen(pair.fore);
        painter.drawText(x0 + originX, y + metrics.Ascent(), run);
    }

    QString CellText(char c, int x0, int x1) const
    {
        if (c != '\t')
            return QString(QChar(uchar(c)));
        // A fixed-pitch tab is blanks up to its stop; a proportional one is drawn as a gap.
        const int blanks = metrics.FixedPitch() ? (x1 - x0) / metrics.AverageWidth() : 1;
        QString cell(blanks, QLatin1Char(' '));
        if (showTabs)
            cell[0] = QLatin1Char('^');
        return cell;
    }

    void Paint(int line, int y) const
    {
        const CEditLine& l = text.Line(line);
        const std::string_view chars = l.View();
        const uint8_t* ids = l.Colors();
        const LineSpan sel = SpanOn(selection, line);
        const LineSpan hl = SpanOn(highlight, line);
        const auto idAt = [&](int i) { return sel.Has(i) ? kColorSelection : hl.Has(i) ? kColorHighlight : ids[i]; };

        const int from = -originX + CLineEditorWindow::kMarginWidth;
        const int to = right - originX;
        QString run;
        int runStart = 0;
        int runEnd = 0;
        uint8_t runId = 0;
        const auto flush = [&] {
            if (!run.isEmpty())
                DrawRun(runStart, runEnd, y, runId, run);
            run.clear();
        };
        const int lineEnd = metrics.ForEachCell(chars, text.TabSize(), from, to, [&](int i, int x0, int x1) {
            const uint8_t id = idAt(i);
            // Proportional glyphs go one by one, so each lands where hit-testing expects it.
            if (id != runId || x0 != runEnd || !metrics.FixedPitch())
            {
                flush();
                runStart = x0;
                runId = id;
            }
            run += CellText(chars[size_t(i)], x0, x1);
            runEnd = x1;
        });
        flush();
        if (lineEnd >= to)
            return;

        // The rest of the row: the line end's colour, then the parts of the
        // highlight and the selection that lie in virtual space.
        const int length = int(chars.size());
        Fill(lineEnd, to, y, colors.Of(ids[length]).back);
        for (const auto& [span, id] : {std::pair{hl, kColorHighlight}, std::pair{sel, kColorSelection}})
        {
            const int a = std::max(span.from, length);
            if (span.to <= a)
                continue;
            const int x0 = lineEnd + (a - length) * metrics.SpaceWidth();
            const int x1 = span.to == INT_MAX ? to : lineEnd + (span.to - length) * metrics.SpaceWidth();
            Fill(x0, std::min(x1, to), y, colors.Of(id).back);
        }
    }
};

} // namespace

void CLineEditorWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setFont(m_metrics.PaintFont());
    CPaintColors colors(*m_document);
    const QRect area = event->rect();
    const int width = viewport()->width();
    const int lineHeight = m_metrics.LineHeight();

    painter.fillRect(QRect(0, area.top(), kMarginWidth, area.height()), colors.Of(kColorMargin).back);
    painter.setClipRect(QRect(kMarginWidth, 0, width - kMarginWidth, viewport()->height()) & area);

    RowPainter rows{painter,
                    colors,
                    *m_text,
                    m_metrics,
                    SelectionVisible() ? m_sel : LINEEDRANGE{},
                    m_highlight,
                    m_showTabs,
                    kMarginWidth - m_leftColumn * m_metrics.ColumnWidth(),
                    width};
    const int firstRow = std::max(area.top(), 0) / lineHeight;
    const int lastRow = area.bottom() / lineHeight;
    int row = firstRow;
    for (; row <= lastRow && m_topLine + row < m_text->LineCount(); ++row)
        rows.Paint(m_topLine + row, row * lineHeight);
    if (row <= lastRow)
        painter.fillRect(
            QRect(kMarginWidth, row * lineHeight, width - kMarginWidth, area.bottom() - row * lineHeight + 1),
            colors.Of(kColorDefault).back);
    painter.setClipping(false);
    PaintCarets(painter, colors.Of(kColorDefault).fore);
}

void CLineEditorWindow::PaintCarets(QPainter& painter, const QColor& color) const
{
    const int lineHeight = m_metrics.LineHeight();
    if (m_dropActive)
    {
        // The drop caret: a dotted bar where the text would go.
        const QPoint at = PointOf(m_dropPos);
        for (int y = at.y(); y < at.y() + lineHeight; y += 2)
            painter.fillRect(at.x() - 1, y, 2, 1, color);
        return;
    }
    if (!hasFocus() || !m_caretOn)
        return;
    QPoint at = PointOf(m_sel.End);
    if (at.x() > kMarginWidth)
        at.rx() -= 1;
    if (at.x() >= kMarginWidth - 1)
        painter.fillRect(at.x(), at.y(), 2, lineHeight, color);
}

} // namespace orv
