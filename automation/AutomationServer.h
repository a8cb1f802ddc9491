// The automation server's registration: the type library "Orvane Automation
// Objects 1.0", the classes with their ProgIDs and the AppID, written at
// every start and removed by "UnregServer".
#pragma once

#include "platform/HResult.h"
#include "platform/TypeLib.h"

#include <filesystem>

namespace orv
{

[[nodiscard]] const TypeLibDesc& OrvaneTypeLib();

// program: the executable that serves the classes (its file name maps to the AppID).
[[nodiscard]] HRESULT RegisterAutomationServer(const std::filesystem::path& program);
[[nodiscard]] HRESULT UnregisterAutomationServer(const std::filesystem::path& program);

} // namespace orv
