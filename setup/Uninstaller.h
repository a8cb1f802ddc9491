// The uninstaller: replays an uninstall log backwards in five steps, then removes its own
// registry entry, log and program copy.
#pragma once

#include "setup/Installer.h"

namespace orv::setup
{

class CUninstaller
{
public:
    CUninstaller(CSetupSystem& system, StatusFn status) : m_system(system), m_status(std::move(status)) {}
    CUninstaller(const CUninstaller&) = delete;
    CUninstaller& operator=(const CUninstaller&) = delete;

    // Removes what the log records. stubLaunch: started by another uninstaller, which
    // already asked. False when nothing was removed (the reason has been shown).
    [[nodiscard]] bool Run(const std::filesystem::path& logPath, bool stubLaunch);

private:
    void Unregister(const std::vector<CLogRecord>& records, std::vector<bool>& goes);
    void UndoRegistry(const CLogRecord& record);
    void RemoveFolders(const std::vector<CLogRecord>& records);
    void RemoveOwnEntries(const CVariables& vars, const std::filesystem::path& logPath);

    CSetupSystem& m_system;
    StatusFn m_status;
};

} // namespace orv::setup
