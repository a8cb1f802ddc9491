// Class factories (IClassFactory with LockServer) and the per-module lock count
// that decides whether a loaded module may be unloaded.
#pragma once

#include "platform/ComPtr.h"
#include "platform/Unknown.h"

#include <atomic>
#include <new>

namespace orv
{

struct IClassFactory : IUnknown
{
    static constexpr IID kIid = MakeGuid("{00000001-0000-0000-C000-000000000046}");

    // A non-null outer fails with CLASS_E_NOAGGREGATION (no aggregation here).
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;
};

// Counts server locks and live objects of one module (each module defines its
// own instance); DllCanUnloadNow answers S_OK only when the count is zero.
class CModuleLock
{
public:
    CModuleLock() = default;
    CModuleLock(const CModuleLock&) = delete;
    CModuleLock& operator=(const CModuleLock&) = delete;

    void Lock() { ++m_count; }
    void Unlock() { --m_count; }
    [[nodiscard]] long Count() const { return m_count; }
    [[nodiscard]] HRESULT CanUnloadNow() const { return m_count == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<long> m_count{0};
};

// Held as a member by objects that keep their module loaded while alive.
class CModuleRef
{
public:
    explicit CModuleRef(CModuleLock& module) : m_module(module) { m_module.Lock(); }
    ~CModuleRef() { m_module.Unlock(); }
    CModuleRef(const CModuleRef& other) : CModuleRef(other.m_module) {}
    CModuleRef& operator=(const CModuleRef&) = delete;

private:
    CModuleLock& m_module;
};

using CreateInstanceFn = HRESULT (*)(const IID& iid, void** object);

// Creates T (a CComObjectImpl derivative with a default constructor) and asks it for iid.
template <class T> HRESULT CreateComInstance(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    try
    {
        ComPtr<T> instance = MakeComObject<T>();
        return instance->QueryInterface(iid, object);
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    catch (...)
    {
        return E_UNEXPECTED;
    }
}

// The ordinary factory: creates through a function and locks a module.
class CClassFactory final : public CComObjectImpl<IClassFactory>
{
public:
    CClassFactory(CreateInstanceFn create, CModuleLock& module) : m_create(create), m_module(module) {}

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override;
    HRESULT LockServer(bool lock) override;

private:
    CreateInstanceFn m_create;
    CModuleLock& m_module;
};

// The body of a module's DllGetClassObject: a CClassFactory over `create`
// asked for iid, or CLASS_E_CLASSNOTAVAILABLE when `create` is null (the
// module serves no class of that id).
[[nodiscard]] HRESULT GetClassFactory(CreateInstanceFn create, CModuleLock& module, const IID& iid, void** object);

} // namespace orv
