// Component categories kept in the hive, in the layout the registry uses for them.
#include "platform/ComponentCategories.h"

#include "platform/ErrorInfo.h"
#include "platform/Hive.h"
#include "platform/Registry.h"

namespace orv
{
namespace
{

constexpr std::string_view kCategoriesKey = "Component Categories";
constexpr std::string_view kImplementedKey = "Implemented Categories";
// Descriptions are stored under a locale number, US English.
constexpr std::string_view kLocaleValue = "409";
constexpr GUID kCategoriesSource = MakeGuid("{0002E005-0000-0000-C000-000000000046}");

// Builds the category's own key path under HKEY_CLASSES_ROOT; CategoryDescription opens this same
// key to read the locale value.
std::string CategoryKey(const CATID& catid)
{
    return std::string(kCategoriesKey) + "\\" + FormatGuid(catid);
}

// The per-class parent key: each implemented category is a child key named by the formatted CATID,
// with no values, so membership is just the key's existence.
std::string ImplementedKey(const CLSID& clsid)
{
    return "CLSID\\" + FormatGuid(clsid) + "\\" + std::string(kImplementedKey);
}

// Runs a batch of registry operations and turns a CRegistryException into REGDB_E_WRITEREGDB plus
// thread error information naming kCategoriesSource; other exception types are not caught here.
HRESULT Apply(std::vector<RegOperation> ops)
{
    try
    {
        ImportRegOperations(std::move(ops), kCategoriesKey);
    }
    catch (const CRegistryException& e)
    {
        return ReportError(REGDB_E_WRITEREGDB, e.what(), kCategoriesSource);
    }
    return S_OK;
}

} // namespace

HRESULT RegisterCategory(const CATID& catid, const std::string& description)
{
    // Stores the description as a string value named by kLocaleValue under the category key.
    return Apply({ClassesString(CategoryKey(catid), kLocaleValue, description)});
}

HRESULT UnregisterCategory(const CATID& catid)
{
    return Apply({ClassesDeleteKey(CategoryKey(catid))});
}

HRESULT RegisterClassImplCategories(const CLSID& clsid, const std::vector<CATID>& categories)
{
    std::vector<RegOperation> ops;
    for (const auto& catid : categories)
        ops.push_back(ClassesKey(ImplementedKey(clsid) + "\\" + FormatGuid(catid)));
    return Apply(std::move(ops));
}

HRESULT UnregisterClassImplCategories(const CLSID& clsid, const std::vector<CATID>& categories)
{
    std::vector<RegOperation> ops;
    for (const auto& catid : categories)
        ops.push_back(ClassesDeleteKey(ImplementedKey(clsid) + "\\" + FormatGuid(catid)));
    return Apply(std::move(ops));
}

std::vector<CLSID> EnumClassesOfCategory(const CATID& catid)
{
    std::vector<CLSID> classes;
    CRegKey clsidRoot;
    // With no CLSID key the result is simply empty, not an error.
    if (clsidRoot.Open(HKEY_CLASSES_ROOT, "CLSID") != ERROR_SUCCESS)
        return classes;
    const std::string member = std::string(kImplementedKey) + "\\" + FormatGuid(catid);
    for (const auto& name : clsidRoot.SubKeyNames())
    {
        CRegKey implemented;
        const auto clsid = ParseGuid(name);
        // Subkeys whose names do not parse as a GUID are skipped; a class counts as a member when
        // its Implemented Categories\{catid} key opens.
        if (clsid && implemented.Open(clsidRoot, name + "\\" + member) == ERROR_SUCCESS)
            classes.push_back(*clsid);
    }
    return classes;
}

std::string CategoryDescription(const CATID& catid)
{
    CRegKey key;
    std::string description;
    // Either failure, a missing category key or a missing locale value, yields an empty string.
    if (key.Open(HKEY_CLASSES_ROOT, CategoryKey(catid)) != ERROR_SUCCESS ||
        key.QueryString(kLocaleValue, description) != ERROR_SUCCESS)
        description.clear();
    return description;
}

} // namespace orv
