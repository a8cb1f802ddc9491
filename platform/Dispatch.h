// Late binding: the IDispatch-style interface (name to DISPID, Invoke with a
// vector of Variant arguments) that scripts and automation clients use.
#pragma once

#include "platform/Guid.h"
#include "platform/HResult.h"
#include "platform/Unknown.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

class Variant;

using DISPID = int32_t;
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_NEWENUM = -4;

enum DispatchFlags : uint16_t
{
    DISPATCH_METHOD = 1,
    DISPATCH_PROPERTYGET = 2,
    DISPATCH_PROPERTYPUT = 4,
    DISPATCH_PROPERTYPUTREF = 8,
};

// Filled when Invoke returns DISP_E_EXCEPTION.
struct ExcepInfo
{
    HRESULT scode = S_OK;
    std::string description;
    GUID source;
};

struct IDispatch : IUnknown
{
    static constexpr IID kIid = MakeGuid("{00020400-0000-0000-C000-000000000046}");

    // Names compare without regard to case; DISP_E_UNKNOWNNAME when absent.
    virtual HRESULT GetIDsOfNames(std::string_view name, DISPID& id) = 0;
    // Arguments are in call order (args[0] is the first); a property put takes
    // the new value as its last argument. result and excep may be null.
    virtual HRESULT Invoke(DISPID id, uint16_t flags, std::vector<Variant>& args, Variant* result,
                           ExcepInfo* excep) = 0;
};

} // namespace orv
