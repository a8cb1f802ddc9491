// File names and line texts in text and count output, made safe for a
// terminal and for tools that read one result per line: control characters
// (C0, DEL and C1), bytes that are not UTF-8, and a backslash that comes
// before an "x" are written as \xHH, so that a name cannot start a line of
// its own or move the cursor. Reversible: each "\xHH" stands for the byte HH,
// and every other byte is itself.
#pragma once

#include <string>
#include <string_view>

namespace orv::cli
{

void AppendEscapedText(std::string& out, std::string_view bytes);

[[nodiscard]] inline std::string EscapedText(std::string_view bytes)
{
    std::string out;
    AppendEscapedText(out, bytes);
    return out;
}

} // namespace orv::cli
