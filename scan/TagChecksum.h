// The change checksum of tagged code and its 8-character text form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv
{

// A CRC-32 in which every run of blanks, tabs, carriage returns and the letter
// 'n' counts as one blank. The odd set (with 'n') is what checksums already
// written into users' files were computed with, so it must never change.
class CTagChecksum
{
public:
    void Reset()
    {
        m_register = 0xFFFFFFFFu;
        m_lastWasSpace = false;
    }
    void Add(const char* bytes, std::size_t length);
    void Add(std::string_view bytes) { Add(bytes.data(), bytes.size()); }
    [[nodiscard]] std::uint32_t Value() const { return ~m_register; }

private:
    std::uint32_t m_register = 0xFFFFFFFFu;
    bool m_lastWasSpace = false;
};

// Seven base-32 digits (A-Z, 2-7), most significant first, then a check character.
[[nodiscard]] std::string EncodeTagChecksum(std::uint32_t value);

// The value of an 8-character checksum text, or nothing when the text is not one.
[[nodiscard]] std::optional<std::uint32_t> DecodeTagChecksum(std::string_view text);

} // namespace orv
