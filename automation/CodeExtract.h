// The HTML code extract of a result: numbered source lines around it with
// the match underlined, escaped the way the report library expects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv
{

class CResult;

// "&" "\"" "<" ">" become "&amp;" "&quot;" "&lt;" "&gt;"; carriage returns
// go; a line feed becomes CR LF.
[[nodiscard]] std::string EscapeExtractHtml(std::string_view text);

// The most bytes of one source line an extract shows: a longer line shows a
// window around the match (or its start), with "…" where it goes on.
inline constexpr std::size_t kMaxExtractLine = 320;

// lines: the source text, each line with its line break (the last may have none).
// Empty for a result without a position or when the text is shorter than the
// first line. A line that is not UTF-8 is shown as Windows-1252.
[[nodiscard]] std::string BuildCodeExtract(const CResult& result, const std::vector<std::string>& lines,
                                           int linesBefore, int linesAfter);

} // namespace orv
