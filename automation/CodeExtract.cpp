// Building code extracts.
#include "automation/CodeExtract.h"

#include "documents/Results.h"
#include "platform/TextDecoding.h"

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

// The part of a line an extract shows: all of it, or on a long line a
// window that begins a little before `anchor` (a match's start or end on it).
struct SWindow
{
    size_t from;
    size_t to;
};

SWindow WindowAround(std::string_view line, size_t anchor)
{
    if (line.size() <= kMaxExtractLine)
        return {0, line.size()};
    const auto characterStart = [&](size_t at) {
        for (int back = 0; back < 3 && at > 0 && at < line.size() && (line[at] & 0xC0) == 0x80; ++back)
            --at;
        return at;
    };
    const size_t from = characterStart(anchor > kMaxExtractLine / 3 ? anchor - kMaxExtractLine / 3 : 0);
    return {from, characterStart(std::min(line.size(), from + kMaxExtractLine))};
}

// Escapes the line with the highlight opened at `open` and closed at `close`
// (npos: not on this line), shown in a window around them when it is long;
// the window's bytes are read as Windows-1252 when they are not UTF-8. The
// pieces are escaped apart, so source bytes can never be mistaken for the marks.
std::string MarkLine(const std::string& line, size_t open, size_t close)
{
    const size_t length = ContentLength(line);
    if (open != std::string::npos)
        open = std::min(open, length);
    if (close != std::string::npos)
        close = std::max(std::min(close, length), open == std::string::npos ? 0 : open);
    const std::string_view content = std::string_view(line).substr(0, length);
    const SWindow window = WindowAround(content, open != std::string::npos    ? open
                                                 : close != std::string::npos ? close
                                                                              : 0);
    const bool legacy = !IsValidUtf8(content.substr(window.from, window.to - window.from));
    const auto piece = [&](size_t from, size_t to) {
        const std::string_view bytes = content.substr(from, to - from);
        return EscapeExtractHtml(legacy ? Windows1252ToUtf8(bytes) : std::string(bytes));
    };
    const auto inWindow = [&](size_t at) {
        return at == std::string::npos ? at : std::clamp(at, window.from, window.to);
    };
    open = inWindow(open);
    close = inWindow(close);
    std::string out(window.from > 0 ? kElision : std::string_view());
    size_t from = window.from;
    const auto emit = [&](size_t to, const char* mark) {
        out += piece(from, to);
        out += mark;
        from = to;
    };
    if (open != std::string::npos)
        emit(open, kHighlightOn);
    if (close != std::string::npos)
        emit(close, kHighlightOff);
    out += piece(from, window.to);
    if (window.to < content.size())
        out += kElision;
    return out + EscapeExtractHtml(std::string_view(line).substr(length));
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
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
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
            extract += MarkLine(text, std::string::npos, std::string::npos);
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
