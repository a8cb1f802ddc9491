// One line of a line editor document: its bytes with an end-of-line sentinel,
// one colour identifier per byte, and the colorizer's state for the line.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace orv
{

class CEditLine
{
public:
    static constexpr char chSentinel = '\r';
    static constexpr uint32_t dwStateUnknown = 0xFFFFFFFFu;

    explicit CEditLine(std::string_view text = {});
    virtual ~CEditLine() = default;
    CEditLine(const CEditLine&) = delete;
    CEditLine& operator=(const CEditLine&) = delete;

    // Buffer size for a line of n characters: room for the sentinel and some growth.
    [[nodiscard]] static constexpr int CapacityFor(int n) { return (n + 17) & ~15; }

    [[nodiscard]] int Length() const { return m_length; }
    [[nodiscard]] int Capacity() const { return m_capacity; }
    // The characters followed by the sentinel at index Length().
    [[nodiscard]] const char* Text() const { return m_text.get(); }
    [[nodiscard]] std::string_view View() const { return {m_text.get(), size_t(m_length)}; }
    // Length() + 1 colour identifiers; the last one colours the line end.
    [[nodiscard]] uint8_t* Colors() { return m_colors.get(); }
    [[nodiscard]] const uint8_t* Colors() const { return m_colors.get(); }

    uint32_t m_dwStateFlags = dwStateUnknown;
    uint32_t m_dwOverrideColor = 0;

    void Insert(int pos, std::string_view text);
    void Append(std::string_view text) { Insert(m_length, text); }
    void Erase(int pos, int count);
    void Truncate(int length) { Erase(length, m_length - length); }

private:
    // Makes room for n characters, keeping the text; colours restart at zero
    // when the buffers move.
    void Reserve(int n);
    void SetLength(int n);

    std::unique_ptr<char[]> m_text;
    std::unique_ptr<uint8_t[]> m_colors;
    int m_length = 0;
    int m_capacity = 0;
};

} // namespace orv
