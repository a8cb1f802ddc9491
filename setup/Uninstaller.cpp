// Uninstall steps, each over the log's records from the last one recorded to the first.
#include "setup/Uninstaller.h"

#include "platform/Prompt.h"
#include "setup/ArchiveFormat.h"
#include "setup/MachineRegistry.h"
#include "setup/Messages.h"

#include <unistd.h>

namespace orv::setup
{
namespace fs = std::filesystem;

namespace
{

constexpr unsigned kStepPause = 1000;
constexpr unsigned kOkPause = 200;

// Opens the parent of a key path and names the last key, for deleting it.
bool OpenParent(const CRegLocation& at, CRegKey& parent, std::string& name)
{
    size_t slash = at.path.rfind('\\');
    name = slash == std::string::npos ? at.path : at.path.substr(slash + 1);
    return parent.Open(at.root, slash == std::string::npos ? "" : at.path.substr(0, slash)) == ERROR_SUCCESS;
}

} // namespace

bool CUninstaller::Run(const fs::path& logPath, bool stubLaunch)
{
    CUninstallLog log;
    try
    {
        log = ReadUninstallLog(logPath);
    }
    catch (const CSetupError& e)
    {
        (void)Prompt(e.what(), MB_OK | MB_ICONSTOP);
        return false;
    }
    const CVariables& vars = log.variables;
    if (!vars.Get("adminreqd").value_or("").empty() && !m_system.IsAdministrator())
    {
        (void)Prompt(MessageText(msgUninstallAdmin), MB_OK | MB_ICONSTOP);
        return false;
    }
    if (!stubLaunch && Prompt(vars.Expand(MessageText(msgConfirmRemove)), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;

    m_status(vars.Expand(MessageText(msgRemovingTitle)));
    std::vector<CLogRecord> records(log.records.rbegin(), log.records.rend());
    std::vector<bool> goes(records.size(), false);
    auto step = [&](EMessage title, auto&& body) {
        m_status(MessageText(title));
        body();
        m_system.Pause(kStepPause);
        m_status(std::string(MessageText(title)) + " " + MessageText(msgStepDone));
        m_system.Pause(kOkPause);
    };
    step(msgStepUnregister, [&] { Unregister(records, goes); });
    step(msgStepRegistry, [&] {
        for (const CLogRecord& r : records)
            if (r.kind == logRegistry)
                UndoRegistry(r);
    });
    step(msgStepFiles, [&] {
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].kind == logFile && goes[i])
                ::unlink(records[i].path.c_str());
    });
    step(msgStepShortcuts, [&] {
        for (const CLogRecord& r : records)
            if (r.kind == logShortcut)
                ::unlink(r.path.c_str());
    });
    step(msgStepFolders, [&] { RemoveFolders(records); });
    RemoveOwnEntries(vars, logPath);
    // Folders and keys that held only those entries can go now.
    RemoveFolders(records);
    for (const CLogRecord& r : records)
        if (r.kind == logRegistry && r.name.empty())
            UndoRegistry(r);
    (void)Prompt(vars.Expand(MessageText(msgRemoved)), MB_OK | MB_ICONINFORMATION);
    return true;
}

void CUninstaller::Unregister(const std::vector<CLogRecord>& records, std::vector<bool>& goes)
{
    CSharedFiles shared(MachineRoot(m_system));
    for (size_t i = 0; i < records.size(); ++i)
    {
        const CLogRecord& r = records[i];
        if (r.kind != logFile)
            continue;
        bool released = shared.ReleaseReference(r.path, r.sharing, r.name);
        goes[i] = released && !(r.flags & kInstallPermanent);
        if (goes[i] && (r.flags & kInstallSelfRegister))
            if (std::string error = SelfRegister(m_system, r.path, true); !error.empty())
                m_status(error);
    }
}

void CUninstaller::UndoRegistry(const CLogRecord& r)
{
    std::optional<CRegLocation> at = ParseRegistryPath(r.path);
    if (!at)
        return;
    if (!r.name.empty())
    {
        CRegKey key;
        if ((r.flags & kRegRemove) && key.Open(at->root, at->path) == ERROR_SUCCESS)
            (void)key.DeleteValue(r.name);
        return;
    }
    CRegKey key;
    if (!(r.flags & (kRegRemove | kRegRemoveTree)) || key.Open(at->root, at->path) != ERROR_SUCCESS)
        return;
    // A key alone goes only when nothing but its default value is left in it.
    if (!(r.flags & kRegRemoveTree))
    {
        if (!key.SubKeyNames().empty())
            return;
        for (const std::string& value : key.ValueNames())
            if (!value.empty())
                return;
    }
    CRegKey parent;
    std::string name;
    if (OpenParent(*at, parent, name))
        (void)parent.DeleteSubKeyTree(name);
}

void CUninstaller::RemoveFolders(const std::vector<CLogRecord>& records)
{
    for (const CLogRecord& r : records)
        if (r.kind == logFolder)
            ::rmdir(r.path.c_str()); // only when empty; anything left there stays
}

void CUninstaller::RemoveOwnEntries(const CVariables& vars, const fs::path& logPath)
{
    CRegLocation at{MachineRoot(m_system), std::string(kUninstallKey) + "\\" + vars.Get("appname").value_or("")};
    CRegKey parent;
    std::string name;
    if (OpenParent(at, parent, name) && !name.empty())
        (void)parent.DeleteSubKeyTree(name);
    ::unlink(logPath.c_str());
    // A running program may delete its own file here, so no helper process is needed.
    if (auto exe = vars.Get("uninstallexe"))
        ::unlink(exe->c_str());
}

} // namespace orv::setup
