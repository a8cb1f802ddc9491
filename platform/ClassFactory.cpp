// The ordinary class factory.
#include "platform/ClassFactory.h"

#include "platform/ErrorInfo.h"

namespace orv
{

HRESULT CClassFactory::CreateInstance(IUnknown* outer, const IID& iid, void** object)
{
    // The out-parameter is nulled before any other check, so every failure leaves *object null.
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return m_create(iid, object);
}

// Server locks count in the same CModuleLock as live objects, so a locked module answers S_FALSE
// from CanUnloadNow.
HRESULT CClassFactory::LockServer(bool lock)
{
    if (lock)
        m_module.Lock();
    else
        m_module.Unlock();
    return S_OK;
}

HRESULT GetClassFactory(CreateInstanceFn create, CModuleLock& module, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!create)
        return CLASS_E_CLASSNOTAVAILABLE;
    // The reference returned by MakeComObject is dropped at the end of the expression, leaving the
    // caller with only the reference QueryInterface added.
    return CallGuarded(IClassFactory::kIid,
                       [&] { return MakeComObject<CClassFactory>(create, module)->QueryInterface(iid, object); });
}

} // namespace orv
