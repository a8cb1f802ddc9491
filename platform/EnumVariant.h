// IEnumVARIANT: the enumerator behind a collection's _NewEnum, over a snapshot of values.
#pragma once

#include "platform/ComPtr.h"
#include "platform/Variant.h"

#include <cstdint>
#include <vector>

namespace orv
{

struct IEnumVARIANT : IUnknown
{
    static constexpr IID kIid = MakeGuid("{00020404-0000-0000-C000-000000000046}");

    // Copies up to count values into out; S_FALSE when fewer were left.
    virtual HRESULT Next(uint32_t count, Variant* out, uint32_t* fetched) = 0;
    virtual HRESULT Skip(uint32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumVARIANT** copy) = 0;
};

class CEnumVariant final : public CComObjectImpl<IEnumVARIANT>
{
public:
    // next lets a clone resume at the same position as its source.
    explicit CEnumVariant(std::vector<Variant> items, size_t next = 0) : m_items(std::move(items)), m_next(next) {}

    HRESULT Next(uint32_t count, Variant* out, uint32_t* fetched) override
    {
        // A null out is accepted only for count 0, which returns S_OK with zero fetched.
        if (!out && count > 0)
            return E_POINTER;
        uint32_t done = 0;
        // Copies rather than moves, so the snapshot stays intact for Reset and Clone.
        for (; done < count && m_next < m_items.size(); ++done)
            out[done] = m_items[m_next++];
        if (fetched)
            *fetched = done;
        // With 5 items, position 3 and count 4, two values are copied, fetched is 2 and the result
        // is S_FALSE.
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(uint32_t count) override
    {
        // left is the number of unread items; with 2 left, Skip(5) moves to the end and returns
        // S_FALSE.
        const size_t left = m_items.size() - m_next;
        m_next += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    // The clone gets its own copy of the items and the current position, so advancing one does not
    // move the other.
    HRESULT Clone(IEnumVARIANT** copy) override
    {
        if (!copy)
            return E_POINTER;
        *copy = MakeComObject<CEnumVariant>(m_items, m_next).Detach();
        return S_OK;
    }

private:
    std::vector<Variant> m_items;
    size_t m_next;
};

} // namespace orv
