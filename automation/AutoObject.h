// CAutoObject: the base of every automation wrapper - table-driven dispatch,
// ObjectType, error information from the class's CLSID, and the check that
// the wrapped object still exists.
#pragma once

#include "automation/AutomationIds.h"
#include "automation/AutomationStrings.h"
#include "platform/DispatchImpl.h"
#include "platform/ErrorInfo.h"
#include "platform/HResult.h"
#include "platform/TypeLib.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orv
{

// What the wrapper cache needs of any wrapper.
class IAutoWrapper
{
public:
    virtual ~IAutoWrapper() = default;
    // The wrapped object is gone: members that need it fail with E_UNEXPECTED.
    virtual void Detach() = 0;
    [[nodiscard]] virtual IDispatch* AsDispatch() = 0;
};

// Throws the program's own error: 0x80040000 plus the text's number.
template <class... Args> [[noreturn]] void RaiseAutomationError(AutomationStringId id, const Args&... args)
{
    throw CComError(MakeItfError(id), FormatText(AutomationText(id), args...));
}
[[noreturn]] void RaiseObjectGone();

// A Variant holding the wrapper, or an empty object reference.
[[nodiscard]] Variant ObjectVariant(const ComPtr<IDispatch>& object);

// T: the wrapper class; I: its default interface. T provides
// `static constexpr ObjectTypeConstants kObjectType`, `static constexpr const CLSID& kClsid`
// and `static std::span<const DispatchMember<T>> Members()` (without ObjectType).
template <class T, class I> class CAutoObject : public CDispatchImpl<T, I, ISupportErrorInfo>, public IAutoWrapper
{
public:
    HRESULT InterfaceSupportsErrorInfo(const IID& iid) override { return detail::AnswersIid<I>(iid) ? S_OK : S_FALSE; }
    void Detach() override { m_detached = true; }
    IDispatch* AsDispatch() override { return static_cast<I*>(this); }

    static std::span<const DispatchMember<T>> DispatchTable()
    {
        static const std::vector<DispatchMember<T>> table = [] {
            std::vector<DispatchMember<T>> members(T::Members().begin(), T::Members().end());
            members.push_back({"ObjectType", DISPID_OBJECTTYPE, dispPropertyGet, 0, 0,
                               [](T&, std::vector<Variant>&, Variant& result) -> HRESULT {
                                   result = int32_t(T::kObjectType);
                                   return S_OK;
                               }});
            return members;
        }();
        return table;
    }

protected:
    const GUID& ErrorSource() const override { return T::kClsid; }
    void CheckAttached() const
    {
        if (m_detached)
            RaiseObjectGone();
    }
    // The wrapped object of a weak reference, or E_UNEXPECTED when it is gone.
    template <class U> std::shared_ptr<U> Lock(const std::weak_ptr<U>& target) const
    {
        auto object = target.lock();
        if (!object || m_detached)
            RaiseObjectGone();
        return object;
    }

private:
    bool m_detached = false;
};

// The type library's view of a wrapper class's members.
template <class T> std::span<const MemberDesc> MemberDescsOf()
{
    static const std::vector<MemberDesc> members = [] {
        std::vector<MemberDesc> rows;
        for (const auto& member : T::DispatchTable())
            rows.push_back({member.name, member.id, member.kind});
        return rows;
    }();
    return members;
}

} // namespace orv
