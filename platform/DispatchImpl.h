// CDispatchImpl: IDispatch from a table. An automation class declares each
// member once as {name, dispid, kind, argument counts, handler}; lookup, flag
// checking, argument counts and error reporting are done here.
#pragma once

#include "platform/ComPtr.h"
#include "platform/Dispatch.h"
#include "platform/ErrorInfo.h"
#include "platform/Variant.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

enum DispatchKind
{
    dispMethod,
    dispPropertyGet,
    dispPropertyPut,
    dispPropertyPutRef,
};

inline constexpr uint8_t kAnyArgCount = 0xFF;

template <class T> struct DispatchMember
{
    const char* name;
    DISPID id;
    DispatchKind kind;
    uint8_t minArgs;
    uint8_t maxArgs;
    // May throw CComError (or any exception) to fail the call with error information.
    HRESULT (*handler)(T& self, std::vector<Variant>& args, Variant& result);
};

// Argument readers for handlers: coerce args[index] or throw CComError with
// DISP_E_TYPEMISMATCH / DISP_E_PARAMNOTOPTIONAL.
[[nodiscard]] bool ArgBool(const std::vector<Variant>& args, size_t index);
[[nodiscard]] int32_t ArgInt32(const std::vector<Variant>& args, size_t index);
[[nodiscard]] double ArgDouble(const std::vector<Variant>& args, size_t index);
[[nodiscard]] std::string ArgString(const std::vector<Variant>& args, size_t index);
[[nodiscard]] ComPtr<IDispatch> ArgDispatch(const std::vector<Variant>& args, size_t index);
[[nodiscard]] ComPtr<IUnknown> ArgUnknown(const std::vector<Variant>& args, size_t index);
// True when args[index] exists and is not empty (an omitted optional argument).
[[nodiscard]] bool HasArg(const std::vector<Variant>& args, size_t index);

namespace detail
{
[[nodiscard]] bool NamesEqualNoCase(std::string_view a, std::string_view b);
// Picks the kind a call with these flags wants among the kinds a DISPID offers;
// returns -1 when none fits.
[[nodiscard]] int ChooseDispatchKind(uint16_t flags, unsigned offeredKindsMask);
// Validates counts, runs the handler guarded, and converts failures with error
// information into DISP_E_EXCEPTION + excep.
[[nodiscard]] HRESULT RunDispatchHandler(const GUID& source, size_t argCount, uint8_t minArgs, uint8_t maxArgs,
                                         ExcepInfo* excep, HRESULT (*call)(void*), void* context) noexcept;
} // namespace detail

// T derives from CDispatchImpl<T, IMyInterface, ...> and provides
// `static std::span<const DispatchMember<T>> DispatchTable();`.
template <class T, class Interface, class... More> class CDispatchImpl : public CComObjectImpl<Interface, More...>
{
public:
    HRESULT GetIDsOfNames(std::string_view name, DISPID& id) override
    {
        for (const auto& member : T::DispatchTable())
            if (detail::NamesEqualNoCase(member.name, name))
            {
                id = member.id;
                return S_OK;
            }
        id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT Invoke(DISPID id, uint16_t flags, std::vector<Variant>& args, Variant* result, ExcepInfo* excep) override
    {
        const auto table = T::DispatchTable();
        unsigned offered = 0;
        for (const auto& member : table)
            if (member.id == id)
                offered |= 1u << member.kind;
        const int kind = detail::ChooseDispatchKind(flags, offered);
        if (kind < 0)
            return DISP_E_MEMBERNOTFOUND;
        const DispatchMember<T>* chosen = nullptr;
        for (const auto& member : table)
            if (member.id == id && member.kind == kind)
                chosen = &member;
        struct Call
        {
            T& self;
            const DispatchMember<T>& member;
            std::vector<Variant>& args;
            Variant* result;
        } call{static_cast<T&>(*this), *chosen, args, result};
        return detail::RunDispatchHandler(
            ErrorSource(), args.size(), chosen->minArgs, chosen->maxArgs, excep,
            [](void* context) -> HRESULT {
                auto& c = *static_cast<Call*>(context);
                Variant value;
                const HRESULT hr = c.member.handler(c.self, c.args, value);
                if (c.result)
                    *c.result = std::move(value);
                return hr;
            },
            &call);
    }

protected:
    // The source GUID of error information raised by members.
    virtual const GUID& ErrorSource() const { return Interface::kIid; }
};

} // namespace orv
