// Uninstall steps, each over the log's records from the last one recorded to the first.
#include "setup/Uninstaller.h"

#include "platform/Prompt.h"
#include "setup/ArchiveFormat.h"
#include "setup/InstallerSteps.h"
#include "setup/MachineRegistry.h"
#include "setup/Messages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::setup
{
namespace fs = std::filesystem;
using install::IsUnder;
using install::RootHolding;

namespace
{

// Pauses in milliseconds passed to CSetupSystem::Pause after each step and after its done message.
constexpr unsigned kStepPause = 1000;
constexpr unsigned kOkPause = 200;

// Opens the parent of a key path and names the last key, for deleting it.
bool OpenParent(const CRegLocation& at, CRegKey& parent, std::string& name)
{
    // Example: "Software\Orv\App" opens "Software\Orv" and names "App"; a path without a backslash
    // opens the root itself with an empty subpath.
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
    // Any non-empty "adminreqd" variable in the log means only an administrator may uninstall.
    if (!vars.Get("adminreqd").value_or("").empty() && !m_system.IsAdministrator())
    {
        (void)Prompt(MessageText(msgUninstallAdmin), MB_OK | MB_ICONSTOP);
        return false;
    }
    CVariables folders;
    if (std::string refusal = CheckLog(logPath, vars, folders); !refusal.empty())
    {
        (void)Prompt(refusal, MB_OK | MB_ICONSTOP);
        return false;
    }
    // A stub launch skips the confirmation question.
    if (!stubLaunch && Prompt(vars.Expand(MessageText(msgConfirmRemove)), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;

    m_status(vars.Expand(MessageText(msgRemovingTitle)));
    std::vector<std::string> problems = Remove(folders, log.records, vars.Expand("<appname>"), logPath);
    // Run returns true only when Remove reports no problems; each problem becomes one line of the
    // warning.
    if (problems.empty())
    {
        (void)Prompt(vars.Expand(MessageText(msgRemoved)), MB_OK | MB_ICONINFORMATION);
        return true;
    }
    std::string text = vars.Expand(MessageText(msgNotRemovedAll));
    for (const std::string& line : problems)
        text += line + "\r\n";
    (void)Prompt(text, MB_OK | MB_ICONWARNING);
    return false;
}

std::string CUninstaller::CheckLog(const fs::path& logPath, const CVariables& logged, CVariables& folders) const
{
    const fs::path log = fs::absolute(logPath).lexically_normal();
    struct stat st
    {
    };
    // Whoever may rewrite the log may choose what is deleted: only its owner's own runs use it.
    if (::stat(log.c_str(), &st) != 0 || (st.st_uid != ::geteuid() && st.st_uid != 0) || (st.st_mode & 022))
        return FormatMessage(msgLogWritable, log.string());

    SetSystemVariables(folders, m_system);
    const std::string installDir = logged.Get("installdir").value_or("");
    const fs::path dir = fs::path(installDir).lexically_normal();
    // The install folder must be absolute, must not be "/" itself, must hold the log and must
    // contain no ".." part.
    bool trusted = dir.is_absolute() && dir.has_relative_path() && IsUnder(log, dir) &&
                   std::none_of(dir.begin(), dir.end(), [](const fs::path& part) { return part == ".."; });
    // Not a folder that holds the session's own folders (the home folder, "/usr", ...).
    std::vector<std::string> sessionFolders = WritableRoots(folders);
    sessionFolders.push_back(m_system.Home());
    // Example: an installdir of "/home" with HOME set to "/home/u" is refused, since the user's
    // own folder lies under it.
    for (const std::string& folder : sessionFolders)
        trusted = trusted && !IsUnder(fs::path(folder).lexically_normal(), dir);
    if (!trusted)
        return FormatMessage(msgLogInstallDir, log.string(), installDir);
    // installdir is set in folders only after these checks pass; Remove derives its roots from
    // folders.
    folders.Set("installdir", dir.string());
    return {};
}

std::vector<std::string> CUninstaller::Remove(const CVariables& folders, const std::vector<CLogRecord>& recorded,
                                              const std::string& appName, const fs::path& logPath)
{
    // The roots are set first because every RemoveItem and Confined call checks paths against
    // them.
    m_roots = WritableRoots(folders);
    m_problems.clear();
    // Records are undone newest first; goes is indexed like this reversed list.
    std::vector<CLogRecord> records(recorded.rbegin(), recorded.rend());
    std::vector<bool> goes(records.size(), false);
    auto step = [&](EMessage title, auto&& body) {
        m_status(MessageText(title));
        body();
        m_system.Pause(kStepPause);
        m_status(std::string(MessageText(title)) + " " + MessageText(msgStepDone));
        m_system.Pause(kOkPause);
    };
    // Modules are unregistered while their files still exist; files go before the folders holding
    // them, and folders are removed only when empty.
    step(msgStepUnregister, [&] { Unregister(records, goes); });
    step(msgStepRegistry, [&] {
        for (const CLogRecord& r : records)
            if (r.kind == logRegistry)
                UndoRegistry(r);
    });
    step(msgStepFiles, [&] {
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].kind == logFile && goes[i])
                RemoveItem(records[i].path, false);
    });
    step(msgStepShortcuts, [&] {
        for (const CLogRecord& r : records)
            if (r.kind == logShortcut)
                RemoveItem(r.path, false);
    });
    step(msgStepFolders, [&] { RemoveFolders(records); });
    // An empty logPath skips removing the program's own uninstall entry and files.
    if (!logPath.empty())
        RemoveOwnEntries(appName, logPath);
    // Folders and keys that held only those entries can go now.
    RemoveFolders(records);
    // Only key records (empty name) are retried here; value records were handled in the registry
    // step.
    for (const CLogRecord& r : records)
        if (r.kind == logRegistry && r.name.empty())
            UndoRegistry(r);
    return m_problems;
}

bool CUninstaller::Confined(const fs::path& path) const
{
    // The ".." check runs on the path as given, before lexical normalization could hide such
    // parts.
    return path.is_absolute() && std::none_of(path.begin(), path.end(), [](const fs::path& p) { return p == ".."; }) &&
           !RootHolding(path.lexically_normal(), m_roots).empty();
}

void CUninstaller::RemoveItem(const std::string& text, bool folder)
{
    auto note = [&](std::string line) {
        // Each problem is reported once, both to the status line and to the returned list.
        if (std::find(m_problems.begin(), m_problems.end(), line) == m_problems.end())
        {
            m_status(line);
            m_problems.push_back(std::move(line));
        }
    };
    const fs::path path = fs::path(text).lexically_normal();
    const fs::path root = Confined(text) ? RootHolding(path, m_roots) : fs::path();
    // A path with no holding root, or one that is a root or lies above one, is never deleted
    // through a confined folder.
    if (root.empty() || IsUnder(root, path))
    {
        // Folders setup made on the way to one of its folders: rmdir removes them only when empty.
        const bool onTheWay = folder && path.is_absolute() && std::any_of(m_roots.begin(), m_roots.end(), [&](auto& r) {
                                  return IsUnder(fs::path(r), path);
                              });
        if (onTheWay)
            (void)::rmdir(path.c_str());
        else
            note(FormatMessage(msgRefusedOutside, text));
        return;
    }
    struct stat st
    {
    };
    // lstat does not follow links, so a dangling link still counts as present and is removed;
    // other lstat failures fall through to the removal attempt.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT)
        return; // gone already
    try
    {
        // The parent is opened as a CConfinedFolder below root, and the name is removed within it.
        CConfinedFolder parent = CConfinedFolder::Open(root, path.parent_path(), CConfinedFolder::openExisting);
        const std::string name = path.filename().string();
        const int rc = folder ? parent.RemoveFolder(name) : parent.Remove(name);
        // A folder that still holds files may report ENOTEMPTY or EEXIST; both mean it stays,
        // which is expected and not a problem.
        if (rc != 0 && rc != ENOENT && !(folder && (rc == ENOTEMPTY || rc == EEXIST)))
            note(FormatMessage(msgRemoveFailed, text, std::strerror(rc)));
    }
    catch (const CSetupError& e)
    {
        note(FormatMessage(msgRemoveFailed, text, e.what()));
    }
}

void CUninstaller::Unregister(const std::vector<CLogRecord>& records, std::vector<bool>& goes)
{
    CSharedFiles shared(MachineRoot(m_system));
    for (size_t i = 0; i < records.size(); ++i)
    {
        const CLogRecord& r = records[i];
        if (r.kind != logFile)
            continue;
        // A file goes only once its shared reference is released and it is not marked permanent.
        bool released = shared.ReleaseReference(r.path, r.sharing, r.name);
        goes[i] = released && !(r.flags & kInstallPermanent);
        // A module outside the installation is never loaded: its unregistration could run anything.
        if (goes[i] && (r.flags & kInstallSelfRegister) && !Confined(r.path))
            continue;
        if (goes[i] && (r.flags & kInstallSelfRegister))
            if (std::string error = SelfRegister(m_system, r.path, true); !error.empty())
                m_status(error);
    }
}

void CUninstaller::UndoRegistry(const CLogRecord& r)
{
    std::optional<CRegLocation> at = ParseRegistryPath(r.path);
    // A record whose path does not parse is skipped silently.
    if (!at)
        return;
    if (!r.name.empty())
    {
        CRegKey key;
        // A value record deletes its value only when kRegRemove is set.
        if ((r.flags & kRegRemove) && key.Open(at->root, at->path) == ERROR_SUCCESS)
            (void)key.DeleteValue(r.name);
        return;
    }
    CRegKey key;
    // A key record needs kRegRemove or kRegRemoveTree; with kRegRemoveTree the key goes with
    // whatever it holds.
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
            RemoveItem(r.path, true); // only when empty; anything left there stays
}

void CUninstaller::RemoveOwnEntries(const std::string& appName, const fs::path& logPath)
{
    // The program's entry below kUninstallKey on the machine root, named after appName.
    CRegLocation at{MachineRoot(m_system), std::string(kUninstallKey) + "\\" + appName};
    CRegKey parent;
    std::string name;
    // The name check keeps an empty appName, whose path then ends in a backslash, from reaching
    // DeleteSubKeyTree.
    if (OpenParent(at, parent, name) && !name.empty())
        (void)parent.DeleteSubKeyTree(name);
    // The program copy beside the log, whatever the log says; a running program may delete
    // its own file, so no helper process is needed.
    fs::path exe = fs::absolute(logPath);
    // The first call removes the log itself and the second the file with the same stem and ".exe",
    // e.g. "/opt/app/uninst.log" and "/opt/app/uninst.exe"; both are refused unless they lie
    // within a root.
    RemoveItem(exe.string(), false);
    RemoveItem(exe.replace_extension(".exe").string(), false);
}

} // namespace orv::setup
