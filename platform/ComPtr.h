// ComPtr<T>: an owning smart pointer for reference-counted component interfaces.
#pragma once

#include "platform/Unknown.h"

#include <utility>

namespace orv
{

template <class T> class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to p.
    ComPtr(T* p) : m_p(p) { AddRefIfAny(); }
    ComPtr(const ComPtr& other) : m_p(other.m_p) { AddRefIfAny(); }
    ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> ComPtr(const ComPtr<U>& other) : m_p(other.Get()) { AddRefIfAny(); }
    ~ComPtr() { ReleaseIfAny(); }

    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_p, other.m_p);
        return *this;
    }

    // Adopts a pointer that already carries a reference for us (an out-parameter result).
    [[nodiscard]] static ComPtr Attach(T* p)
    {
        ComPtr result;
        result.m_p = p;
        return result;
    }
    // Gives up ownership without releasing.
    [[nodiscard]] T* Detach() { return std::exchange(m_p, nullptr); }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    void Reset()
    {
        ReleaseIfAny();
        m_p = nullptr;
    }
    // Releases the current pointer and returns the slot for an out-parameter.
    T** ReleaseAndGetAddressOf()
    {
        Reset();
        return &m_p;
    }
    void** ReleaseAndGetVoidAddress() { return reinterpret_cast<void**>(ReleaseAndGetAddressOf()); }

    // QueryInterface for U; an empty pointer when not offered.
    template <class U> [[nodiscard]] ComPtr<U> As() const
    {
        ComPtr<U> result;
        if (m_p)
            m_p->QueryInterface(U::kIid, result.ReleaseAndGetVoidAddress());
        return result;
    }

    // Hands out a counted copy into an out-parameter (E_POINTER for a null slot).
    template <class U> HRESULT CopyTo(U** out) const
    {
        if (!out)
            return E_POINTER;
        *out = m_p;
        if (m_p)
            m_p->AddRef();
        return S_OK;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_p == b.m_p; }

private:
    void AddRefIfAny()
    {
        if (m_p)
            m_p->AddRef();
    }
    void ReleaseIfAny()
    {
        if (m_p)
            m_p->Release();
    }

    T* m_p = nullptr;
};

// Creates a CComObjectImpl-derived object and returns its first counted reference.
template <class T, class... Args> [[nodiscard]] ComPtr<T> MakeComObject(Args&&... args)
{
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

// True when both pointers are the same component (compared through IUnknown).
template <class A, class B> [[nodiscard]] bool IsSameObject(A* a, B* b)
{
    if (!a || !b)
        return a == nullptr && b == nullptr;
    return ComPtr<A>(a).template As<IUnknown>().Get() == ComPtr<B>(b).template As<IUnknown>().Get();
}

} // namespace orv
