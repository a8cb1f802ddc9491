// Registry work of setup: "HKLM\..." paths, shared-file accounting and the pending lists.
#pragma once

#include "platform/Registry.h"

#include <optional>
#include <string>
#include <vector>

namespace orv::setup
{

struct CRegLocation
{
    RegRoot root;
    std::string path;
};

// "HKCR\", "HKCU\" or "HKLM\" followed by the key path; nullopt for anything else.
[[nodiscard]] std::optional<CRegLocation> ParseRegistryPath(const std::string& text);

inline constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr const char* kSharedDllsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
inline constexpr const char* kModuleUsageKey = "Software\\Microsoft\\Windows\\CurrentVersion\\ModuleUsage";
inline constexpr const char* kPendingRegistrationsKey = "Software\\FennSetupPendingModuleRegistrations";
inline constexpr const char* kSessionManagerKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
inline constexpr const char* kPendingRenamesValue = "PendingFileRenameOperations";

// Shared-file accounting under root (the machine for root, the user otherwise).
class CSharedFiles
{
public:
    explicit CSharedFiles(RegRoot root) : m_root(root) {}

    // Kinds 1 and 3 count the file; kind 2 records owner as one of its users.
    [[nodiscard]] bool AddReference(const std::string& path, uint32_t sharing, const std::string& owner) const;
    // Undoes AddReference; true when the file may go (kind 0 always, kind 3 never).
    [[nodiscard]] bool ReleaseReference(const std::string& path, uint32_t sharing, const std::string& owner) const;

private:
    RegRoot m_root;
};

// A newline-separated list kept in one string value; empty when absent.
[[nodiscard]] std::vector<std::string> ReadList(RegRoot root, const char* key, const char* value);
[[nodiscard]] bool WriteList(RegRoot root, const char* key, const char* value, const std::vector<std::string>& list);

} // namespace orv::setup
