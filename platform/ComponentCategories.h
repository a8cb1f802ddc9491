// Component categories: named groups of classes, stored in the hive under
// HKCR\Component Categories\{catid} and HKCR\CLSID\{clsid}\Implemented Categories.
#pragma once

#include "platform/Guid.h"
#include "platform/HResult.h"

#include <string>
#include <vector>

namespace orv
{

[[nodiscard]] HRESULT RegisterCategory(const CATID& catid, const std::string& description);
[[nodiscard]] HRESULT UnregisterCategory(const CATID& catid);
[[nodiscard]] HRESULT RegisterClassImplCategories(const CLSID& clsid, const std::vector<CATID>& categories);
[[nodiscard]] HRESULT UnregisterClassImplCategories(const CLSID& clsid, const std::vector<CATID>& categories);

// Classes that implement the category, in CLSID text order.
[[nodiscard]] std::vector<CLSID> EnumClassesOfCategory(const CATID& catid);
// The category's description, or empty when unknown.
[[nodiscard]] std::string CategoryDescription(const CATID& catid);

} // namespace orv
