// A JSON writer that appends to a string as values come, indented by two
// spaces per level as nlohmann::json::dump(2) would (or with no white space),
// with no document tree:
// a scan's output may hold millions of values. Strings are source bytes:
// lines that are not UTF-8 are read as Windows-1252 (platform/TextDecoding.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::cli
{

class CJsonWriter
{
public:
    // depth: the indentation the first value is written at, in levels;
    // not pretty: no white space at all.
    explicit CJsonWriter(std::string& out, std::size_t depth = 0, bool pretty = true)
        : m_out(out), m_baseDepth(depth), m_pretty(pretty)
    {
    }

    CJsonWriter& BeginObject() { return Open('{'); }
    CJsonWriter& EndObject() { return Close('}'); }
    CJsonWriter& BeginArray() { return Open('['); }
    CJsonWriter& EndArray() { return Close(']'); }
    // The name of the next member of the open object: plain ASCII, written as it is.
    CJsonWriter& Key(std::string_view name);

    CJsonWriter& String(std::string_view bytes);
    CJsonWriter& Number(std::int64_t value);
    CJsonWriter& Bool(bool value);
    CJsonWriter& Null();
    // A value written elsewhere, already in JSON, in this writer's place.
    CJsonWriter& Raw(std::string_view json);

    // Key and value at once.
    template <class T> CJsonWriter& Member(std::string_view name, const T& value)
    {
        Key(name);
        return Value(value);
    }

private:
    CJsonWriter& Value(std::string_view text) { return String(text); }
    CJsonWriter& Value(const std::string& text) { return String(text); }
    CJsonWriter& Value(const char* text) { return String(text); }
    CJsonWriter& Value(bool value) { return Bool(value); }
    template <class T> CJsonWriter& Value(T number) { return Number(static_cast<std::int64_t>(number)); }

    CJsonWriter& Open(char bracket);
    CJsonWriter& Close(char bracket);
    // What goes before a value: an array element's separator and indentation.
    void BeforeValue();
    void Indent(std::size_t depth);

    struct SLevel
    {
        bool isArray;
        std::size_t count;
    };
    std::string& m_out;
    std::size_t m_baseDepth;
    bool m_pretty;
    std::vector<SLevel> m_levels;
    bool m_afterKey = false;
};

// `bytes` as a JSON string literal, quotes included.
void AppendJsonString(std::string& out, std::string_view bytes);

} // namespace orv::cli
