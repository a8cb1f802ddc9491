// Building code extracts.
#include "automation/CodeExtract.h"

#include "documents/Results.h"

#include <algorithm>
#include <cstdio>

namespace orv
{
namespace
{

constexpr const char* kHighlightOn = "<u><strong>";
constexpr const char* kHighlightOff = "</strong></u>";

std::string LineNumber(int zeroBasedLine)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%06d", zeroBasedLine + 1);
    return buffer;
}

// The line's length without its line break.
size_t ContentLength(const std::string& line)
{
    size_t length = line.size();
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    return length;
}

// Escapes the line with the highlight opened at `open` and closed at `close`
// (npos: not on this line). The pieces are escaped apart, so source bytes can
// never be mistaken for the marks.
std::string MarkLine(const std::string& line, size_t open, size_t close)
{
    const size_t length = ContentLength(line);
    if (open != std::string::npos)
        open = std::min(open, length);
    if (close != std::string::npos)
        close = std::max(std::min(close, length), open == std::string::npos ? 0 : open);
    std::string out;
    size_t from = 0;
    const auto emit = [&](size_t to, const char* mark) {
        out += EscapeExtractHtml(std::string_view(line).substr(from, to - from));
        out += mark;
        from = to;
    };
    if (open != std::string::npos)
        emit(open, kHighlightOn);
    if (close != std::string::npos)
        emit(close, kHighlightOff);
    out += EscapeExtractHtml(std::string_view(line).substr(from));
    return out;
}

} // namespace

std::string EscapeExtractHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        switch (c)
        {
        case '&':
            out += "&amp";
            break;
        case '"':
            out += "&quot";
            break;
        case '<':
            out += "&lt";
            break;
        case '>':
            out += "&gt";
            break;
        case '\r':
            break;
        case '\n':
            out += "\r\n";
            break;
        default:
            out += c;
        }
    return out;
}

std::string BuildCodeExtract(const CResult& result, const std::vector<std::string>& lines, int linesBefore,
                             int linesAfter)
{
    if (!result.HasPosition())
        return {};
    const bool isMatch = (result.Code() & rescodeAllMatches) != 0;
    const SResultPosition start = result.Start();
    const SResultPosition end = result.End();
    const int first = std::max(0, start.line - (isMatch ? std::max(0, linesBefore) : 0));
    if (first >= int(lines.size()))
        return {};
    int last = end.line + (isMatch ? std::max(0, linesAfter) : 0);
    if (end.column == 0)
        --last;
    last = std::min(last, int(lines.size()) - 1);

    std::string extract;
    bool continuing = false;
    for (int line = first; line <= last; ++line)
    {
        const std::string number = LineNumber(line);
        extract += continuing ? kHighlightOff + number + ": " + kHighlightOn : number + ": ";
        const std::string& text = lines[size_t(line)];
        const bool onStart = isMatch && line == start.line;
        const bool onEnd = isMatch && line == end.line;
        if (!onStart && !onEnd)
        {
            extract += EscapeExtractHtml(text);
            continue;
        }
        extract += MarkLine(text, onStart ? size_t(std::max(0, start.column)) : std::string::npos,
                            onEnd ? size_t(std::max(0, end.column)) : std::string::npos);
        if (onStart && end.line != start.line)
            continuing = true;
        if (onEnd)
            continuing = false;
    }
    if (continuing) // the end line lies beyond the extract: close the highlight all the same
        extract += kHighlightOff;
    return extract;
}

} // namespace orv
