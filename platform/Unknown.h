// The root component interface (QueryInterface/AddRef/Release) and CComObjectImpl,
// the one implementation of identity and reference counting that classes inherit.
#pragma once

#include "platform/Guid.h"
#include "platform/HResult.h"

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace orv
{

// Interfaces declare `static constexpr IID kIid` and, when they extend another
// interface than IUnknown, `using base_interface = IBase;` so QueryInterface
// also answers the base's identifier.
struct IUnknown
{
    static constexpr IID kIid = MakeGuid("{00000000-0000-0000-C000-000000000046}");

    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

namespace detail
{
template <class I>
concept HasBaseInterface = requires
{
    typename I::base_interface;
};

template <class I> constexpr bool AnswersIid(const IID& iid)
{
    if (iid == I::kIid)
        return true;
    if constexpr (HasBaseInterface<I>)
        return AnswersIid<typename I::base_interface>(iid);
    else
        return false;
}
} // namespace detail

// Implements IUnknown for a class offering the given interfaces. The object
// starts with a count of zero; hand it out through ComPtr (see MakeComObject).
// Override QueryInterfaceExtra to answer further identifiers.
template <class First, class... Rest> class CComObjectImpl : public First, public Rest...
{
public:
    CComObjectImpl() = default;
    CComObjectImpl(const CComObjectImpl&) = delete;
    CComObjectImpl& operator=(const CComObjectImpl&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid == IUnknown::kIid)
            *object = static_cast<IUnknown*>(static_cast<First*>(this));
        else
            FindInterface<First, Rest...>(iid, object);
        if (!*object && !QueryInterfaceExtra(iid, object))
            return E_NOINTERFACE;
        static_cast<IUnknown*>(*object)->AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override
    {
        const uint32_t left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ~CComObjectImpl() override = default;

    // Sets *object (without AddRef) and returns true for an extra interface.
    virtual bool QueryInterfaceExtra(const IID&, void**) { return false; }

private:
    template <class I, class... More> void FindInterface(const IID& iid, void** object)
    {
        if (detail::AnswersIid<I>(iid))
            *object = static_cast<I*>(this);
        else if constexpr (sizeof...(More) > 0)
            FindInterface<More...>(iid, object);
    }

    std::atomic<uint32_t> m_refs{0};
};

} // namespace orv
