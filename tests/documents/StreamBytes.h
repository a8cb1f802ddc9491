// Builds object stream bytes in tests from the documented layout, value by value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::test
{

class StreamBytes
{
public:
    StreamBytes& Byte(uint8_t v)
    {
        m_bytes += static_cast<char>(v);
        return *this;
    }
    StreamBytes& Word(uint16_t v) { return Byte(uint8_t(v)).Byte(uint8_t(v >> 8)); }
    StreamBytes& Dword(uint32_t v) { return Word(uint16_t(v)).Word(uint16_t(v >> 16)); }
    StreamBytes& Raw(std::string_view raw)
    {
        m_bytes += raw;
        return *this;
    }
    StreamBytes& Raw(const StreamBytes& other) { return Raw(other.str()); }
    // A string with the shortest length prefix.
    StreamBytes& Str(std::string_view text)
    {
        if (text.size() < 0xFF)
            Byte(uint8_t(text.size()));
        else if (text.size() < 0xFFFE)
            Byte(0xFF).Word(uint16_t(text.size()));
        else
            Byte(0xFF).Word(0xFFFF).Dword(uint32_t(text.size()));
        return Raw(text);
    }
    // A class record introduced by the new-class tag.
    StreamBytes& NewClass(std::string_view name, uint16_t schema)
    {
        return Word(0xFFFF).Word(schema).Word(uint16_t(name.size())).Raw(name);
    }

    [[nodiscard]] const std::string& str() const { return m_bytes; }
    operator const std::string&() const { return m_bytes; }

private:
    std::string m_bytes;
};

} // namespace orv::test
