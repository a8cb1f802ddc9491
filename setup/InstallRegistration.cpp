// The installing steps after the files: launchers, registry values, module
// registration, and the work left for the next start after a restart.
#include "setup/Installer.h"

#include "platform/Files.h"
#include "platform/Prompt.h"
#include "setup/ArchiveFormat.h"
#include "setup/DesktopEntry.h"
#include "setup/FileTime.h"
#include "setup/InstallerSteps.h"
#include "setup/MachineRegistry.h"
#include "setup/Messages.h"
#include "setup/VersionRecord.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::setup
{
namespace fs = std::filesystem;
using namespace install;

void CInstaller::CreateShortcuts()
{
    for (const CComponent* c : SelectedComponents())
        for (const CShortcutRecord& s : c->shortcuts)
        {
            // Works on a copy so the expanded strings do not change the component's record.
            CShortcutRecord e = s;
            for (std::string* text : {&e.target, &e.path, &e.string4, &e.arguments, &e.string6, &e.string8})
                *text = m_vars.Expand(*text);
            // SafePath checks the expanded path before a .lnk or .url ending is turned into
            // .desktop.
            fs::path path = DesktopEntryPath(SafePath(e.path).string());
            // WriteReplacing writes to a temporary file and renames it over any existing entry;
            // mode 0755 makes the entry executable.
            OpenFolder(path.parent_path()).WriteReplacing(path.filename(), FormatDesktopEntry(e), 0755);
            Log({logShortcut, path.string(), "", 0, 0});
        }
}

void CInstaller::WriteRegistry()
{
    for (const CComponent* c : SelectedComponents())
        for (const CRegistryRecord& r : c->registry)
        {
            std::string keyText = m_vars.Expand(r.key);
            // A key that does not parse fails the install as a corrupt configuration.
            std::optional<CRegLocation> at = ParseRegistryPath(keyText);
            if (!at)
                throw CSetupError(msgConfigCorrupt);
            std::string data = m_vars.Expand(r.data);
            // Taken before Create, so the list holds only keys this record brings into being.
            std::vector<std::string> created = MissingKeys(*at, keyText);
            CRegKey key;
            LONG rc = key.Create(at->root, at->path);
            if (rc == ERROR_SUCCESS)
                switch (r.type)
                {
                // Type 0 only makes the key and sets no value.
                case 0:
                    break;
                case kRegDword:
                    // strtoul with base 0 reads "16", "0x10" and "020" all as 16.
                    rc = key.SetDword(r.name, static_cast<DWORD>(std::strtoul(data.c_str(), nullptr, 0)));
                    break;
                case kRegBinary:
                {
                    std::vector<uint8_t> bytes;
                    // Data is read as hex pairs: "0A1F" gives 0A and 1F; an odd trailing character
                    // is dropped.
                    for (size_t i = 0; i + 1 < data.size(); i += 2)
                        bytes.push_back(static_cast<uint8_t>(std::stoul(data.substr(i, 2), nullptr, 16)));
                    rc = key.SetBinary(r.name, bytes);
                    break;
                }
                default:
                    rc = key.SetString(r.name, data);
                }
            if (rc != ERROR_SUCCESS)
            {
                // Outside HKEY_CURRENT_USER a failure without administrator rights is reported in
                // the status line and the record is skipped, with no log entry.
                if (at->root != HKEY_CURRENT_USER && !m_system.IsAdministrator())
                {
                    m_status(FormatMessage(msgRegistrySkipped, r.name, keyText));
                    continue;
                }
                throw CSetupError(FormatMessage(msgRegistryFailed, r.name, keyText));
            }
            // Keys this record brings into being go with it when it asks to be removed.
            if (r.uninstallFlags & (kRegRemove | kRegRemoveTree))
                for (const std::string& k : created)
                    Log({logRegistry, k, "", kRegRemove, 0});
            // The record is logged after the keys it created.
            Log({logRegistry, keyText, r.name, r.uninstallFlags, 0});
        }
}

void CInstaller::RegisterModules()
{
    for (const fs::path& module : m_toRegister)
    {
        // A module renamed into place only at restart is registered at the next start instead,
        // since until then the old file stays at that path.
        if (m_replacedAtRestart.count(module))
        {
            m_pendingRegistrations.push_back(module.string());
            continue;
        }
        if (std::string error = SelfRegister(m_system, module, false); !error.empty())
            throw CSetupError(error);
    }
    if (m_pendingRegistrations.empty())
        return;
    // New entries are added to those already recorded, so an earlier pending list survives;
    // failing to save only warns.
    auto list = ReadList(m_machine, kPendingRegistrationsKey, "");
    list.insert(list.end(), m_pendingRegistrations.begin(), m_pendingRegistrations.end());
    if (!WriteList(m_machine, kPendingRegistrationsKey, "", list))
        (void)Prompt(MessageText(msgFinalizeFailed), MB_OK | MB_ICONWARNING);
}

void CInstaller::SchedulePostReboot()
{
    CShortcutRecord entry;
    entry.kind = shortcutLauncher;
    // The entry runs the uninstaller with /postreboot and is written where PendingEntryPath says.
    entry.target = m_vars.Expand("<uninstallexe>");
    entry.arguments = "/postreboot";
    entry.string4 = "Setup";
    fs::path path = PendingEntryPath(m_system);
    try
    {
        // Failing to write the entry only warns; the pending renames already stored stay.
        OpenFolder(path.parent_path()).WriteReplacing(path.filename(), FormatDesktopEntry(entry), 0755);
    }
    catch (const std::exception&)
    {
        (void)Prompt(MessageText(msgFinalizeFailed), MB_OK | MB_ICONWARNING);
    }
}

bool ReplacementsPending(const CSetupSystem& system)
{
    return !ReadList(MachineRoot(system), kSessionManagerKey, kPendingRenamesValue).empty();
}

void CompletePendingWork(CSetupSystem& system)
{
    // The post-reboot entry is removed first so it does not run again.
    RegRoot root = MachineRoot(system);
    ::unlink(PendingEntryPath(system).c_str());

    auto renames = ReadList(root, kSessionManagerKey, kPendingRenamesValue);
    std::vector<std::string> left;
    // Entries go in pairs, source then target; a failed rename keeps its pair for a later start,
    // and an unpaired last entry is dropped.
    for (size_t i = 0; i + 1 < renames.size(); i += 2)
        if (system.Rename(renames[i], renames[i + 1]) != 0)
            left.insert(left.end(), {renames[i], renames[i + 1]});
    (void)WriteList(root, kSessionManagerKey, kPendingRenamesValue, left);

    // The list is read before its key is deleted; the part before the last backslash is opened as
    // parent and the last name deleted with its subtree.
    auto modules = ReadList(root, kPendingRegistrationsKey, "");
    const std::string key = kPendingRegistrationsKey;
    CRegKey parent;
    if (parent.Open(root, key.substr(0, key.rfind('\\'))) == ERROR_SUCCESS)
        (void)parent.DeleteSubKeyTree(key.substr(key.rfind('\\') + 1));
    // A failed registration only warns and the remaining modules go on.
    for (const std::string& module : modules)
        if (!SelfRegister(system, module, false).empty())
            (void)Prompt(FormatMessage(msgPostRebootFailed, module), MB_OK | MB_ICONWARNING);
}

std::string SelfRegister(CSetupSystem& system, const fs::path& module, bool unregister)
{
    // Libraries go through the system's register calls; anything else is run with /RegServer or
    // /UnregServer.
    if (IsLibrary(module))
    {
        HRESULT hr = unregister ? system.UnregisterModule(module) : system.RegisterModule(module);
        // An empty string means success.
        if (SUCCEEDED(hr))
            return {};
        if (hr == CO_E_DLLNOTFOUND)
            return FormatMessage(msgLoadLibraryFailed, static_cast<unsigned>(hr));
        if (hr == CO_E_ERRORINDLL)
            return FormatMessage(msgEntryNotFound, unregister ? "DllUnregisterServer" : "DllRegisterServer");
        return FormatMessage(msgModuleReturned, module.string(), static_cast<unsigned>(hr));
    }
    int error = 0;
    int rc = system.RunProgram(module, {unregister ? "/UnregServer" : "/RegServer"}, error);
    if (rc == 0)
        return {};
    // A negative rc reports the error value RunProgram filled in instead of an exit code.
    return FormatMessage(msgModuleReturned, module.string(), static_cast<unsigned>(rc < 0 ? error : rc));
}

} // namespace orv::setup
