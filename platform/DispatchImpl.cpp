// The shared parts of table-driven IDispatch: argument readers, flag matching
// and guarded invocation.
#include "platform/DispatchImpl.h"
#include "platform/Text.h"

#include <cctype>

namespace orv
{
namespace
{

// An argument counts as missing both when args is too short and when its Variant is empty, so an
// omitted optional argument cannot fill a required position.
const Variant& RequiredArg(const std::vector<Variant>& args, size_t index)
{
    if (index >= args.size() || args[index].IsEmpty())
        throw CComError(DISP_E_PARAMNOTOPTIONAL, "A required argument is missing.");
    return args[index];
}

// convert is a Variant member function that writes into value and returns an HRESULT; a failed
// coercion becomes DISP_E_TYPEMISMATCH with a 1-based position, so index 0 reports argument 1.
template <class T, class Convert> T ReadArg(const std::vector<Variant>& args, size_t index, Convert convert)
{
    T value{};
    if (FAILED((RequiredArg(args, index).*convert)(value)))
        throw CComError(DISP_E_TYPEMISMATCH, "Type mismatch in argument " + std::to_string(index + 1) + ".");
    return value;
}

} // namespace

bool ArgBool(const std::vector<Variant>& args, size_t index)
{
    return ReadArg<bool>(args, index, &Variant::ToBool);
}
int32_t ArgInt32(const std::vector<Variant>& args, size_t index)
{
    return ReadArg<int32_t>(args, index, &Variant::ToInt32);
}
double ArgDouble(const std::vector<Variant>& args, size_t index)
{
    return ReadArg<double>(args, index, &Variant::ToDouble);
}
std::string ArgString(const std::vector<Variant>& args, size_t index)
{
    return ReadArg<std::string>(args, index, &Variant::ToString);
}
ComPtr<IDispatch> ArgDispatch(const std::vector<Variant>& args, size_t index)
{
    return ReadArg<ComPtr<IDispatch>>(args, index, &Variant::ToDispatch);
}
ComPtr<IUnknown> ArgUnknown(const std::vector<Variant>& args, size_t index)
{
    return ReadArg<ComPtr<IUnknown>>(args, index, &Variant::ToUnknown);
}

bool HasArg(const std::vector<Variant>& args, size_t index)
{
    // The same test as RequiredArg, but answering instead of throwing, for optional parameters.
    return index < args.size() && !args[index].IsEmpty();
}

namespace detail
{

// Member names compare as the platform's text helpers do.
bool NamesEqualNoCase(std::string_view a, std::string_view b)
{
    return EqualsNoCase(a, b);
}

int ChooseDispatchKind(uint16_t flags, unsigned offered)
{
    // offered holds one bit per DispatchKind, as Invoke builds it; a DISPID with a get and a put
    // gives 0b0110.
    const auto has = [&](DispatchKind kind) { return (offered & (1u << kind)) != 0; };
    if (flags & DISPATCH_PROPERTYPUTREF)
        return has(dispPropertyPutRef) ? dispPropertyPutRef : has(dispPropertyPut) ? dispPropertyPut : -1;
    if (flags & DISPATCH_PROPERTYPUT)
        return has(dispPropertyPut) ? dispPropertyPut : -1;
    // Script engines ask for METHOD|PROPERTYGET when they cannot tell which.
    if ((flags & DISPATCH_PROPERTYGET) && has(dispPropertyGet))
        return dispPropertyGet;
    if ((flags & DISPATCH_METHOD) && has(dispMethod))
        return dispMethod;
    return -1;
}

HRESULT RunDispatchHandler(const GUID& source, size_t argCount, uint8_t minArgs, uint8_t maxArgs, ExcepInfo* excep,
                           HRESULT (*call)(void*), void* context) noexcept
{
    // Counts are checked before the handler runs; kAnyArgCount removes the upper bound, so minArgs
    // 1, maxArgs 2 rejects three arguments while maxArgs kAnyArgCount accepts them.
    if (argCount < minArgs || (maxArgs != kAnyArgCount && argCount > maxArgs))
        return DISP_E_BADPARAMCOUNT;
    // Clears leftovers so only information raised during this call can end up in excep.
    ClearErrorInfo();
    const HRESULT hr = CallGuarded(source, [&] { return call(context); });
    // Without excep, any error information stays on the thread for the caller to take.
    if (SUCCEEDED(hr) || !excep)
        return hr;
    // GetErrorInfo consumes the information, so it moves into excep exactly once; the handler's
    // own HRESULT is kept in scode.
    auto info = GetErrorInfo();
    if (!info)
        return hr;
    excep->scode = hr;
    excep->description = std::move(info->description);
    excep->source = info->source;
    return DISP_E_EXCEPTION;
}

} // namespace detail
} // namespace orv
