// The streaming JSON writer.
#include "cli/JsonWriter.h"

#include "platform/TextDecoding.h"

#include <charconv>
#include <stdexcept>

namespace orv::cli
{
namespace
{

void AppendEscaped(std::string& out, std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char byte : utf8)
    {
        const auto c = static_cast<unsigned char>(byte);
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
        default:
            if (c < 0x20)
                out += {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            else
                out += byte;
        }
    }
}

} // namespace

void AppendJsonString(std::string& out, std::string_view bytes)
{
    out += '"';
    if (IsValidUtf8(bytes))
        AppendEscaped(out, bytes);
    else
        AppendEscaped(out, DecodeLines(bytes));
    out += '"';
}

CJsonWriter& CJsonWriter::Key(std::string_view name)
{
    if (m_levels.empty() || m_levels.back().isArray)
        throw std::logic_error("a JSON member outside an object");
    m_out += m_levels.back().count++ ? ",\n" : "\n";
    Indent(m_levels.size());
    AppendJsonString(m_out, name);
    m_out += ": ";
    m_afterKey = true;
    return *this;
}

void CJsonWriter::BeforeValue()
{
    if (m_afterKey || m_levels.empty())
    {
        m_afterKey = false;
        return;
    }
    m_out += m_levels.back().count++ ? ",\n" : "\n";
    Indent(m_levels.size());
}

void CJsonWriter::Indent(std::size_t depth)
{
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
    const bool empty = m_levels.back().count == 0;
    m_levels.pop_back();
    if (!empty)
    {
        m_out += '\n';
        Indent(m_levels.size());
    }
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
