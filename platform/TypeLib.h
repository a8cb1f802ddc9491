// Static type-library descriptions: enumerations with named values and
// interfaces with their members' DISPIDs, kept as plain constant tables.
#pragma once

#include "platform/Dispatch.h"
#include "platform/DispatchImpl.h"
#include "platform/Guid.h"
#include "platform/HResult.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orv
{

struct EnumValueDesc
{
    const char* name;
    int32_t value;
};

struct EnumDesc
{
    const char* name;
    std::span<const EnumValueDesc> values;
};

struct MemberDesc
{
    const char* name;
    DISPID id;
    DispatchKind kind;
};

struct InterfaceDesc
{
    const char* name;
    IID iid;
    std::span<const MemberDesc> members;
};

struct TypeLibDesc
{
    const char* name; // e.g. "Orvane Automation Objects 1.0"
    GUID libid;
    uint16_t majorVersion;
    uint16_t minorVersion;
    std::span<const EnumDesc> enums;
    std::span<const InterfaceDesc> interfaces;
};

// The value of an enumerator by name (case-insensitive), across every enum of the library.
[[nodiscard]] std::optional<int32_t> FindEnumValue(const TypeLibDesc& lib, std::string_view name);
[[nodiscard]] const InterfaceDesc* FindInterface(const TypeLibDesc& lib, const IID& iid);

// HKCR\TypeLib\{libid}\<major>.<minor> = name, and HKCR\Interface\{iid} = name.
[[nodiscard]] HRESULT RegisterTypeLib(const TypeLibDesc& lib);
[[nodiscard]] HRESULT UnregisterTypeLib(const TypeLibDesc& lib);

} // namespace orv
