// What the installing step files share: the abort signal, the temporary file
// guard, and small helpers for ids, paths and registry keys.
#pragma once

#include "setup/ArchiveFormat.h"
#include "setup/ConfinedFolder.h"
#include "setup/MachineRegistry.h"
#include "setup/SetupSystem.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orv::setup::install
{

inline constexpr const char* kSupportFolderPrefix = "ssetup"; // "%sssetup%i" with the temp folder
inline constexpr const char* kUninstallPrefix = "unfenn";
inline constexpr const char* kPendingEntryName = "PendingModuleRegistration.desktop";
inline constexpr uint32_t kLinuxPlatform = kThisPlatform;
inline constexpr int kErrorProcNotFound = 127;

// Thrown once the user chose Abort; the question was the message.
struct CInstallAbort
{
};

// Deletes a temporary file unless it was put to use.
class CTempGuard
{
public:
    CTempGuard(const CConfinedFolder& folder, std::string name) : m_folder(folder), m_name(std::move(name)) {}
    ~CTempGuard()
    {
        if (!m_name.empty())
            (void)m_folder.Remove(m_name);
    }
    CTempGuard(const CTempGuard&) = delete;
    CTempGuard& operator=(const CTempGuard&) = delete;
    void Keep() { m_name.clear(); }

private:
    const CConfinedFolder& m_folder;
    std::string m_name;
};

// Upper-cased as ids are compared.
[[nodiscard]] std::string Upper(std::string s);

// The ";"-separated ids, blanks trimmed, upper-cased.
[[nodiscard]] std::vector<std::string> SplitIdList(const std::string& text);

// Whether path lies in root (both normalised), by whole names.
[[nodiscard]] bool IsUnder(const std::filesystem::path& path, const std::filesystem::path& root);

// The longest of roots that holds path; empty when none does.
[[nodiscard]] std::filesystem::path RootHolding(const std::filesystem::path& path,
                                                const std::vector<std::string>& roots);

// A shared library by its name (".so", ".so.N").
[[nodiscard]] bool IsLibrary(const std::filesystem::path& module);

// The autostart entry that completes the work left for the next start.
[[nodiscard]] std::string PendingEntryPath(const CSetupSystem& system);

// The keys on the way to at (itself included) that do not exist yet, outermost first,
// written as the record writes them ("HKLM\\...").
[[nodiscard]] std::vector<std::string> MissingKeys(const CRegLocation& at, const std::string& keyText);

} // namespace orv::setup::install
