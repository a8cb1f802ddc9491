// Look-ups in static type-library tables and their registration in the hive.
#include "platform/TypeLib.h"

#include "platform/ErrorInfo.h"
#include "platform/Hive.h"
#include "platform/Registry.h"

#include <algorithm>

namespace orv
{
namespace
{

// Builds the key below the classes root from the library id and version; major 1, minor 0 gives
// "TypeLib\" then the formatted libid then "\1.0".
std::string VersionKey(const TypeLibDesc& lib)
{
    return "TypeLib\\" + FormatGuid(lib.libid) + "\\" + std::to_string(lib.majorVersion) + "." +
           std::to_string(lib.minorVersion);
}

// Takes the list by value so callers can move theirs in. A CRegistryException from the import
// becomes a reported SELFREG_E_TYPELIB error carrying the library id; any other exception passes
// through to the caller.
HRESULT Apply(std::vector<RegOperation> ops, const TypeLibDesc& lib)
{
    try
    {
        ImportRegOperations(std::move(ops), lib.name);
    }
    catch (const CRegistryException& e)
    {
        return ReportError(SELFREG_E_TYPELIB, e.what(), lib.libid);
    }
    return S_OK;
}

} // namespace

// Searches enums in table order and the values of each in order, so when two enumerators share a
// name ignoring case, the first listed wins.
std::optional<int32_t> FindEnumValue(const TypeLibDesc& lib, std::string_view name)
{
    for (const auto& e : lib.enums)
        for (const auto& v : e.values)
            if (detail::NamesEqualNoCase(v.name, name))
                return v.value;
    return std::nullopt;
}

const InterfaceDesc* FindInterface(const TypeLibDesc& lib, const IID& iid)
{
    const auto it = std::find_if(lib.interfaces.begin(), lib.interfaces.end(),
                                 [&](const InterfaceDesc& d) { return d.iid == iid; });
    // A pointer into the library's own table, or null when no interface has that IID.
    return it == lib.interfaces.end() ? nullptr : &*it;
}

HRESULT RegisterTypeLib(const TypeLibDesc& lib)
{
    // The version key's default value comes first; each interface then adds two entries, its name
    // and a TypeLib subkey naming this library's id.
    std::vector<RegOperation> ops{ClassesString(VersionKey(lib), "", lib.name)};
    for (const auto& itf : lib.interfaces)
    {
        const std::string key = "Interface\\" + FormatGuid(itf.iid);
        ops.push_back(ClassesString(key, "", itf.name));
        ops.push_back(ClassesString(key + "\\TypeLib", "", FormatGuid(lib.libid)));
    }
    return Apply(std::move(ops), lib);
}

HRESULT UnregisterTypeLib(const TypeLibDesc& lib)
{
    // Deletes at the libid level, one step above the version key that RegisterTypeLib writes.
    std::vector<RegOperation> ops{ClassesDeleteKey("TypeLib\\" + FormatGuid(lib.libid))};
    for (const auto& itf : lib.interfaces)
        ops.push_back(ClassesDeleteKey("Interface\\" + FormatGuid(itf.iid)));
    return Apply(std::move(ops), lib);
}

} // namespace orv
