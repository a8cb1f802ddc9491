// Text between the UTF-8 of the control messages and the UTF-16 of the wide
// records, and cutting either to a buffer without splitting a character.
#pragma once

#include <cstddef>
#include <string>

namespace orv
{

// Malformed UTF-8 bytes read as the Latin-1 characters of the same value.
[[nodiscard]] std::u16string Utf16FromUtf8(const std::string& text);
// A lone surrogate becomes U+FFFD.
[[nodiscard]] std::string Utf8FromUtf16(const std::u16string& text);

// How many units of text fit in maxUnits without cutting a character.
[[nodiscard]] size_t Utf8FitLength(const std::string& text, size_t maxUnits);
[[nodiscard]] size_t Utf16FitLength(const std::u16string& text, size_t maxUnits);

// Copies what fits into a buffer of size units and terminates it; false when
// the buffer is null or has no room for the terminator.
template <class Char, class Fit>
bool CopyToBuffer(const std::basic_string<Char>& text, Char* buffer, ptrdiff_t size, Fit fit)
{
    if (!buffer || size <= 0)
        return false;
    const size_t length = fit(text, static_cast<size_t>(size) - 1);
    text.copy(buffer, length);
    buffer[length] = Char{};
    return true;
}

} // namespace orv
