// Line storage with the capacity rule shared by the text and colour buffers.
#include "lineeditor/EditLine.h"

#include <cstring>

namespace orv
{

CEditLine::CEditLine(std::string_view text)
{
    // Going through Insert gives even an empty line a buffer: CapacityFor(0) is 16, with the
    // sentinel at index 0.
    Insert(0, text);
}

void CEditLine::Reserve(int n)
{
    const int capacity = CapacityFor(n);
    // The first call always allocates, since m_text starts null.
    if (m_text && capacity <= m_capacity)
        return;
    auto text = std::make_unique<char[]>(size_t(capacity));
    if (m_length > 0)
        std::memcpy(text.get(), m_text.get(), size_t(m_length));
    m_text = std::move(text);
    m_colors = std::make_unique<uint8_t[]>(size_t(capacity)); // value-initialised: zero-filled
    m_capacity = capacity;
}

void CEditLine::SetLength(int n)
{
    m_length = n;
    // CapacityFor(n) is at least n + 2, e.g. 16 for n = 14, so index n is in range.
    m_text[size_t(n)] = chSentinel;
    // Marks the line for recolouring.
    m_dwStateFlags = dwStateUnknown;
}

void CEditLine::Insert(int pos, std::string_view text)
{
    const int count = int(text.size());
    Reserve(m_length + count);
    std::memmove(m_text.get() + pos + count, m_text.get() + pos, size_t(m_length - pos));
    if (count > 0)
        std::memcpy(m_text.get() + pos, text.data(), size_t(count));
    SetLength(m_length + count);
}

void CEditLine::Erase(int pos, int count)
{
    // Truncate to a length at or past the end erases nothing.
    if (count <= 0)
        return;
    std::memmove(m_text.get() + pos, m_text.get() + pos + count, size_t(m_length - pos - count));
    SetLength(m_length - count);
}

} // namespace orv
