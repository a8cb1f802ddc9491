// The installer: start-up checks, component choice, and the installing steps that copy files,
// create shortcuts, write registry values, run commands and register modules, recording each
// action in the uninstall log. Every question goes through the prompt interface.
#pragma once

#include "platform/Registry.h"
#include "setup/Archive.h"
#include "setup/ConfinedFolder.h"
#include "setup/SetupSystem.h"
#include "setup/UninstallLog.h"
#include "setup/Variables.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace orv::setup
{

using StatusFn = std::function<void(const std::string&)>;

// Shows a fatal start-up error with setup's closing lines.
void ShowFatalError(const std::string& text);

class CInstaller
{
public:
    CInstaller(CSetupSystem& system, StatusFn status);
    ~CInstaller(); // removes the support folder
    CInstaller(const CInstaller&) = delete;
    CInstaller& operator=(const CInstaller&) = delete;

    // Opens the archive of setupExe, creates the support folder, extracts the support files,
    // reads the configuration, sets the variables, checks administrator and platform and
    // runs the phase 0 commands. False when setup must stop (the reason has been shown);
    // a damaged archive throws CSetupError.
    [[nodiscard]] bool Start(const std::filesystem::path& setupExe);
    // Start's first half, for a front end carried among the support files: opens the archive,
    // creates the support folder, extracts the support files and reads the configuration.
    void Unpack(const std::filesystem::path& setupExe);
    void SetStatus(StatusFn status) { m_status = std::move(status); }
    [[nodiscard]] CSetupSystem& System() { return m_system; }

    [[nodiscard]] CVariables& Variables() { return m_vars; }
    [[nodiscard]] const CSetupConfig& Config() const { return m_config; }
    [[nodiscard]] const std::filesystem::path& SupportFolder() const { return m_supportDir; }

    // Destination page: a missing folder is created after the user agrees; false keeps the page.
    [[nodiscard]] bool ChooseDestination(const std::string& folder);
    // Options page: the components named (case-insensitively; none: the defaults), those
    // always installed, parents of chosen ones and everything they need. Throws CException
    // for an unknown identifier.
    // exact: ids alone (with what they bring), also when empty.
    void SelectComponents(const std::vector<std::string>& ids, bool exact = false);
    [[nodiscard]] std::vector<const CComponent*> SelectedComponents() const;

    // The installing steps; false when one failed (the error has been shown) or was cancelled,
    // and then everything done so far has been undone: no files, log, uninstaller or key stay.
    [[nodiscard]] bool Install(bool debug);
    // Asked between files and steps; true cancels the installation.
    void SetCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
    [[nodiscard]] bool RestartNeeded() const;
    // Finished page: its text, and the restart question when a restart is needed.
    [[nodiscard]] std::string FinishedText(bool success) const;
    void Finish();

private:
    struct CopyResult;
    void RunPhase(uint32_t phase);
    void RunCommand(const CCommandRecord& command);
    void CreateUninstallFiles();
    [[nodiscard]] std::string UninstallCommand() const;
    void Steps(bool debug);
    void CheckCancel() const;
    // Refuses (before anything is written) a destination reached through a symbolic link.
    void CheckDestinations() const;
    void RollBack();
    void CopyFiles();
    void CopyFile(const CComponent& owner, const CFileRecord& file);
    bool CopyOnce(const CComponent& owner, const CFileRecord& file, std::string& error);
    // Whether the incoming file replaces the one at target (true when there is none).
    [[nodiscard]] bool ReplacesExisting(const CFileRecord& file, const CConfinedFolder& folder,
                                        const std::filesystem::path& incoming, bool& sameVersion);
    // Counts a shared file's reference and logs the file for the uninstaller.
    void AccountFile(const CFileRecord& file, const std::filesystem::path& target, const std::string& ownerModule);
    enum EPlacement
    {
        placeDone,
        placeAtRestart, // in use: renamed at the next start
        placeKeptSame,  // in use, and the same version is there already
        placeFailed,
    };
    [[nodiscard]] EPlacement PutInPlace(const CConfinedFolder& folder, const std::string& temp, const std::string& name,
                                        bool sameVersion, std::string& error);
    [[nodiscard]] bool ShouldOverwrite(const CFileRecord& file, const std::filesystem::path& target,
                                       const std::filesystem::path& incoming, bool& sameVersion);
    void CreateShortcuts();
    void WriteRegistry();
    void RegisterModules();
    // Creates folder and its parents by path (the destination the user chose).
    void CreateFolders(const std::filesystem::path& folder);
    // A path inside the folders setup writes into, or CSetupError.
    [[nodiscard]] std::filesystem::path SafePath(const std::string& text) const;
    // The folder, created as needed, reached from its writable root without following links.
    [[nodiscard]] CConfinedFolder OpenFolder(const std::filesystem::path& folder);
    void Log(const CLogRecord& record);
    void SchedulePostReboot();

    CSetupSystem& m_system;
    StatusFn m_status;
    std::optional<CSetupArchive> m_archive;
    CSetupConfig m_config;
    CVariables m_vars;
    std::filesystem::path m_setupExe;
    std::filesystem::path m_supportDir;
    std::set<const CComponent*> m_selected;
    std::unique_ptr<CUninstallLogWriter> m_log;
    std::vector<CLogRecord> m_records; // everything done, also before the log existed
    std::function<bool()> m_cancelled;
    struct UninstallKey
    {
        bool existed = false;
        std::string displayName, uninstallString;
    };
    std::optional<UninstallKey> m_keyBefore; // the product's uninstall key before setup wrote it
    std::vector<std::filesystem::path> m_toRegister;
    std::set<std::filesystem::path> m_replacedAtRestart;
    std::vector<std::string> m_pendingRegistrations;
    bool m_restart = false;
    RegRoot m_machine;
};

// Completes what waited for a restart: pending replacements, then pending module
// registrations (failures are shown); removes the autostart entry that started it.
void CompletePendingWork(CSetupSystem& system);

// Whether replacements wait for a restart (the pending rename list is not empty).
[[nodiscard]] bool ReplacementsPending(const CSetupSystem& system);

// Where setup keeps machine-wide records: the machine for root, the user's hive otherwise.
[[nodiscard]] RegRoot MachineRoot(const CSetupSystem& system);

// Registers (or unregisters) a library with its entry point, or a program with
// /RegServer (/UnregServer); the error text, or empty on success.
[[nodiscard]] std::string SelfRegister(CSetupSystem& system, const std::filesystem::path& module, bool unregister);

} // namespace orv::setup
