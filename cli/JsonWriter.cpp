// The streaming JSON writer.
#include "cli/JsonWriter.h"

#include "platform/TextDecoding.h"

#include <charconv>
#include <stdexcept>

namespace orv::cli
{
namespace
{

// Escapes only the quote, the backslash and bytes below 0x20. Every byte from 0x20 up, including
// DEL and all bytes of 0x80 or above, is copied as is, so the input must already be UTF-8.
void AppendEscaped(std::string& out, std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto plain = [](unsigned char c) { return c >= 0x20 && c != '"' && c != '\\'; };
    for (std::size_t at = 0; at < utf8.size();)
    {
        // Runs of bytes that need no escape go in at once.
        std::size_t end = at;
        // Scans ahead over bytes that need no escaping so a whole run is copied with one append.
        while (end < utf8.size() && plain(static_cast<unsigned char>(utf8[end])))
            ++end;
        out.append(utf8.data() + at, end - at);
        if (end == utf8.size())
            return;
        // Moves past the byte being escaped before the switch writes its replacement.
        at = end + 1;
        const auto c = static_cast<unsigned char>(utf8[end]);
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: // the other C0 controls
            out += {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        }
    }
}

} // namespace

void AppendJsonString(std::string& out, std::string_view bytes)
{
    out += '"';
    // Bytes that are not valid UTF-8 are first decoded by DecodeLines, so the string written out
    // is valid JSON text.
    if (IsValidUtf8(bytes))
        AppendEscaped(out, bytes);
    else
        AppendEscaped(out, DecodeLines(bytes));
    out += '"';
}

CJsonWriter& CJsonWriter::Key(std::string_view name)
{
    // A key is only legal directly inside an object; at the top level or inside an array it is a
    // logic error.
    if (m_levels.empty() || m_levels.back().isArray)
        throw std::logic_error("a JSON member outside an object");
    // The post-increment tests the old count, so every member but the first gets a leading comma.
    if (m_levels.back().count++)
        m_out += ',';
    Indent(m_levels.size());
    // Member names are the program's own ASCII: nothing to check or escape.
    m_out += '"';
    m_out += name;
    m_out += m_pretty ? "\": " : "\":";
    // Tells BeforeValue that the value which follows belongs to this key and needs no comma or
    // indentation.
    m_afterKey = true;
    return *this;
}

void CJsonWriter::BeforeValue()
{
    // A value after a key, or a top-level value, gets no separator or newline.
    if (m_afterKey || m_levels.empty())
    {
        m_afterKey = false;
        return;
    }
    if (m_levels.back().count++)
        m_out += ',';
    Indent(m_levels.size());
}

void CJsonWriter::Indent(std::size_t depth)
{
    if (!m_pretty)
        return;
    m_out += '\n';
    // Two spaces per level, counted from the base depth; for example, base 1 at depth 2 gives 6
    // spaces.
    m_out.append(2 * (m_baseDepth + depth), ' ');
}

CJsonWriter& CJsonWriter::Open(char bracket)
{
    BeforeValue();
    m_out += bracket;
    m_levels.push_back({bracket == '[', 0});
    return *this;
}

CJsonWriter& CJsonWriter::Close(char bracket)
{
    if (m_levels.empty() || m_levels.back().isArray != (bracket == ']'))
        throw std::logic_error("unbalanced JSON brackets");
    // An empty container closes on the same line, as "[]" or "{}", matching nlohmann's dump.
    const bool empty = m_levels.back().count == 0;
    m_levels.pop_back();
    // The closing bracket is indented one level out, at its parent's depth, after the pop.
    if (!empty)
        Indent(m_levels.size());
    m_out += bracket;
    return *this;
}

CJsonWriter& CJsonWriter::String(std::string_view bytes)
{
    BeforeValue();
    AppendJsonString(m_out, bytes);
    return *this;
}

CJsonWriter& CJsonWriter::Number(std::int64_t value)
{
    BeforeValue();
    // 24 bytes hold the longest int64, 20 characters with the sign, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, std::end(digits), value);
    m_out.append(digits, end.ptr);
    return *this;
}

CJsonWriter& CJsonWriter::Bool(bool value)
{
    BeforeValue();
    m_out += value ? "true" : "false";
    return *this;
}

CJsonWriter& CJsonWriter::Raw(std::string_view json)
{
    BeforeValue();
    // Written with only the separator and indentation; the caller answers for its being valid
    // JSON.
    m_out += json;
    return *this;
}

CJsonWriter& CJsonWriter::Null()
{
    BeforeValue();
    m_out += "null";
    return *this;
}

} // namespace orv::cli
