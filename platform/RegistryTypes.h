// The registry's vocabulary: roots, value types and the error of a hive that
// cannot be read. The hive tree (Hive.h) and the key interface (Registry.h) share it.
#pragma once

#include "platform/Exceptions.h"

#include <cstdint>

namespace orv
{

using DWORD = uint32_t;

enum class RegRoot
{
    LocalMachine,
    CurrentUser,
    ClassesRoot, // HKEY_LOCAL_MACHINE\Software\Classes
};

inline constexpr RegRoot HKEY_LOCAL_MACHINE = RegRoot::LocalMachine;
inline constexpr RegRoot HKEY_CURRENT_USER = RegRoot::CurrentUser;
inline constexpr RegRoot HKEY_CLASSES_ROOT = RegRoot::ClassesRoot;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

// A hive or .reg file that cannot be read; the message names file and line.
class CRegistryException : public CException
{
public:
    using CException::CException;
};

} // namespace orv
