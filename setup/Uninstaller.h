// The uninstaller: replays an uninstall log backwards in five steps, then removes its own
// registry entry, log and program copy. It deletes only inside the folders setup writes into,
// as the session (not the log) names them, and inside the log's installation folder.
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
    // already asked. False when anything was refused or failed (the reasons have been shown).
    [[nodiscard]] bool Run(const std::filesystem::path& logPath, bool stubLaunch);

    // Undoes records (in the order they were recorded) in the five steps, touching only
    // what lies inside the writable folders of folders (installdir and the session's folders),
    // then removes the product's uninstall key, the log and its program copy beside it (none
    // when logPath is empty). One line for each item refused or not removed.
    [[nodiscard]] std::vector<std::string> Remove(const CVariables& folders, const std::vector<CLogRecord>& records,
                                                  const std::string& appName, const std::filesystem::path& logPath);

private:
    // The reason a log cannot be trusted, or empty; sets installdir in folders when it can.
    [[nodiscard]] std::string CheckLog(const std::filesystem::path& logPath, const CVariables& logged,
                                       CVariables& folders) const;
    [[nodiscard]] bool Confined(const std::filesystem::path& path) const;
    // Removes a file, link or (empty) folder inside the writable folders; refusals and failures
    // are noted.
    void RemoveItem(const std::string& path, bool folder);
    void Unregister(const std::vector<CLogRecord>& records, std::vector<bool>& goes);
    void UndoRegistry(const CLogRecord& record);
    void RemoveFolders(const std::vector<CLogRecord>& records);
    void RemoveOwnEntries(const std::string& appName, const std::filesystem::path& logPath);

    CSetupSystem& m_system;
    StatusFn m_status;
    std::vector<std::string> m_roots;
    std::vector<std::string> m_problems;
};

} // namespace orv::setup
