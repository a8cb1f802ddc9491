// The installing steps, in the order the user sees them announced.
#include "setup/Installer.h"

#include "platform/Files.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "setup/ArchiveFormat.h"
#include "setup/DesktopEntry.h"
#include "setup/FileTime.h"
#include "setup/InstallerSteps.h"
#include "setup/MachineRegistry.h"
#include "setup/Messages.h"
#include "setup/Uninstaller.h"
#include "setup/VersionRecord.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::setup
{
namespace fs = std::filesystem;

using namespace install;

// The answer to the prompt is ignored, since only OK is offered.
void ShowFatalError(const std::string& text)
{
    (void)Prompt(text + MessageText(msgFatalSuffix) + MessageText(msgContactVendor), MB_OK | MB_ICONSTOP);
}

RegRoot MachineRoot(const CSetupSystem& system)
{
    return system.IsAdministrator() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// The registry root is fixed once here, from whether the process runs as administrator.
CInstaller::CInstaller(CSetupSystem& system, StatusFn status)
    : m_system(system), m_status(std::move(status)), m_machine(MachineRoot(system))
{
}

CInstaller::~CInstaller()
{
    // Errors go into the error_code, so a partly removed support folder never makes the destructor
    // throw.
    if (!m_supportDir.empty())
    {
        std::error_code ec;
        fs::remove_all(m_supportDir, ec);
    }
}

void CInstaller::Unpack(const fs::path& setupExe)
{
    // A second call does nothing once the archive is open, so Start after a front end's own Unpack
    // neither reopens it nor extracts again.
    if (m_archive)
        return;
    m_setupExe = setupExe;
    m_archive.emplace(CSetupArchive::Open(setupExe));

    std::string temp = m_system.Environment("TMPDIR").value_or("/tmp");
    if (temp.back() != '/')
        temp += '/';
    // Tries <temp>ssetup0, ssetup1 and so on with owner-only rights. EEXIST moves on to the next
    // number; any other mkdir error, or reaching 0xFFFF, throws.
    for (unsigned i = 0; m_supportDir.empty(); ++i)
    {
        std::string dir = temp + kSupportFolderPrefix + std::to_string(i);
        if (::mkdir(dir.c_str(), 0700) == 0)
            m_supportDir = dir;
        else if (errno != EEXIST || i == 0xFFFF)
            throw CSetupError(msgNoSupportDir);
    }
    // Extraction needs the folder made above, and the configuration is read only afterwards.
    m_archive->ExtractSupportFiles(m_supportDir);
    m_config = m_archive->ReadConfiguration();
}

bool CInstaller::Start(const fs::path& setupExe)
{
    Unpack(setupExe);

    const CSetupHeader& h = m_config.header;
    SetSystemVariables(m_vars, m_system);
    m_vars.Set("definstallpath", h.defaultInstallDir);
    m_vars.Set("definstallfolder", fs::path(m_vars.Expand(h.defaultInstallDir)).filename().string());
    m_vars.Set("clientareastring1", MessageText(msgClientArea1));
    m_vars.Set("clientareastring2", MessageText(msgClientArea2));
    m_vars.Set("appname", h.appName);
    m_vars.Set("coname", h.companyName);
    m_vars.Set("installdir", h.defaultInstallDir);
    m_vars.Set("appexe", h.appExe);
    // The default stays unexpanded, so it follows whatever installdir holds when it is expanded
    // later, for example after ChooseDestination.
    m_vars.Set("uninstalldir", h.uninstallDir.empty() ? "<installdir>/Uninstall" : h.uninstallDir);
    m_vars.Set("finishedtext", MessageText(msgFinishedText));
    m_vars.Set("finishedtextreboot", MessageText(msgFinishedTextReboot));
    if (h.flags & kSetupAdminRequired)
        m_vars.Set("adminreqd", "1");
    m_vars.Set("setupexe", setupExe.string());
    m_vars.Set("supportdir", m_supportDir.string());
    // installdir is set again, expanded, once appname, coname and the system variables exist, so a
    // default such as a path naming <appname> resolves.
    m_vars.Set("installdir", m_vars.Expand(h.defaultInstallDir));

    // The administrator check runs before the platform check; each shows its message and returns
    // false without running any command.
    if ((h.flags & kSetupAdminRequired) && !m_system.IsAdministrator())
    {
        (void)Prompt(MessageText(msgAdminRequired), MB_OK | MB_ICONSTOP);
        return false;
    }
    // When this build's platform bit is missing, the message lists the platforms the setup does
    // support, one per line.
    if (!(h.platforms & kLinuxPlatform))
    {
        static constexpr std::pair<uint32_t, EMessage> names[] = {{kPlatformI386, msgPlatformI386},
                                                                  {kPlatformArmhf, msgPlatformArmhf},
                                                                  {kPlatformArm64, msgPlatformArm64},
                                                                  {kPlatformAmd64, msgPlatformAmd64}};
        std::string text = m_vars.Expand(MessageText(msgUnsupportedPlatform));
        for (const auto& [bit, name] : names)
            if (h.platforms & bit)
                text += std::string(MessageText(name)) + "\r\n";
        (void)Prompt(text, MB_OK | MB_ICONSTOP);
        return false;
    }
    // The defaults are selected first so that the phase 0 commands of default and always-installed
    // components run.
    SelectComponents({});
    try
    {
        RunPhase(0);
    }
    catch (const CException& e)
    {
        (void)Prompt(e.what(), MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

bool CInstaller::ChooseDestination(const std::string& folder)
{
    // A relative folder is made absolute against the current directory after normalising.
    fs::path path = fs::path(m_vars.Expand(folder)).lexically_normal();
    if (!path.is_absolute())
        path = fs::absolute(path);
    std::error_code ec;
    if (!fs::is_directory(path, ec))
    {
        if (Prompt(FormatMessage(msgCreateFolder, path.string()), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        // installdir already points at the new folder when creation fails. Folders CreateFolders
        // makes are logged, so a later rollback removes them.
        m_vars.Set("installdir", path.string());
        try
        {
            CreateFolders(path);
        }
        catch (const CException& e)
        {
            (void)Prompt(e.what(), MB_OK | MB_ICONSTOP);
            return false;
        }
    }
    m_vars.Set("installdir", path.string());
    return true;
}

void CInstaller::SelectComponents(const std::vector<std::string>& ids, bool exact)
{
    // Ids are keyed upper-cased; when two components share an id, the one visited later wins.
    std::map<std::string, const CComponent*> byId;
    ForEachComponent(m_config.components, [&](const CComponent& c) { byId[Upper(c.id)] = &c; });
    std::set<const CComponent*> chosen;
    ForEachComponent(m_config.components, [&](const CComponent& c) {
        // Always-installed components are chosen in every case; default-selected ones only when no
        // ids were given and exact is false.
        if ((c.flags & kComponentAlways) || (ids.empty() && !exact && (c.flags & kComponentSelected)))
            chosen.insert(&c);
    });
    for (const std::string& id : ids)
    {
        auto it = byId.find(Upper(id));
        // An unknown id throws before m_selected is touched, so the previous selection stays.
        if (it == byId.end())
            throw CException(FormatMessage(msgUnknownComponent, id));
        chosen.insert(it->second);
    }
    // Parents and needed components until nothing is added.
    std::vector<const CComponent*> work(chosen.begin(), chosen.end());
    // Each component enters the work list only when newly inserted, so cycles among parents or
    // needs still end; needed ids with no component are skipped.
    while (!work.empty())
    {
        const CComponent* c = work.back();
        work.pop_back();
        std::vector<const CComponent*> more;
        if (c->parent)
            more.push_back(c->parent);
        for (const std::string& need : SplitIdList(c->needs))
            if (auto it = byId.find(need); it != byId.end())
                more.push_back(it->second);
        for (const CComponent* m : more)
            if (chosen.insert(m).second)
                work.push_back(m);
    }
    m_selected = std::move(chosen);
}

std::vector<const CComponent*> CInstaller::SelectedComponents() const
{
    std::vector<const CComponent*> list;
    // The result follows configuration order, not the set's pointer order, so commands, copies and
    // listings run in the order the configuration gives.
    ForEachComponent(m_config.components, [&](const CComponent& c) {
        if (m_selected.count(&c))
            list.push_back(&c);
    });
    return list;
}

bool CInstaller::Install(bool debug)
{
    try
    {
        // Destinations are checked before the first write. CInstallAbort is not a std::exception,
        // so a cancel rolls back silently while other errors are shown first.
        CheckDestinations();
        Steps(debug);
        return true;
    }
    catch (const CInstallAbort&)
    {
    }
    catch (const std::exception& e)
    {
        (void)Prompt(e.what(), MB_OK | MB_ICONSTOP);
    }
    RollBack();
    return false;
}

void CInstaller::Steps(bool debug)
{
    m_status(MessageText(msgCreatingUninstall));
    // The uninstaller and its log come first, so every later action is appended to the log as it
    // happens.
    CreateUninstallFiles();
    if (debug)
    {
        std::string list = MessageText(msgInstallingOptions);
        for (const CComponent* c : SelectedComponents())
            for (const CFileRecord& f : c->files)
                list += m_vars.Expand(f.folder) + "/" + f.name + "\r\n";
        (void)Prompt(list, MB_OK | MB_ICONINFORMATION);
    }
    RunPhase(1);
    CopyFiles();
    RunPhase(2);
    // Files that could only be replaced at the next start are listed through the status callback,
    // one per line.
    if (!m_replacedAtRestart.empty())
    {
        m_status(MessageText(msgUpdatingShared));
        std::string list = MessageText(msgFilesAtReboot);
        for (const fs::path& p : m_replacedAtRestart)
            list += p.string() + "\r\n";
        m_status(list);
    }
    CheckCancel();
    m_status(MessageText(msgCreatingShortcuts));
    CreateShortcuts();
    RunPhase(3);
    CheckCancel();
    m_status(MessageText(msgUpdatingRegistry));
    WriteRegistry();
    RunPhase(4);
    CheckCancel();
    m_status(MessageText(msgRegisteringComponents));
    RegisterModules();
    RunPhase(5);
}

void CInstaller::CheckCancel() const
{
    // With no cancel callback set, cancelling never happens.
    if (m_cancelled && m_cancelled())
        throw CInstallAbort{};
}

void CInstaller::CheckDestinations() const
{
    // The uninstall folder is always checked. Files count only when meant for this platform, and
    // shortcuts contribute the folder that holds them.
    std::set<fs::path> folders = {SafePath(m_vars.Expand("<uninstalldir>"))};
    for (const CComponent* c : SelectedComponents())
    {
        for (const CFileRecord& f : c->files)
            if (f.platforms & kLinuxPlatform)
                folders.insert(SafePath(m_vars.Expand(f.folder)));
        for (const CShortcutRecord& s : c->shortcuts)
            folders.insert(SafePath(m_vars.Expand(s.path)).parent_path());
    }
    const std::vector<std::string> roots = WritableRoots(m_vars);
    for (const fs::path& folder : folders)
        CConfinedFolder::CheckNoLinks(RootHolding(folder, roots), folder);
}

void CInstaller::RollBack()
{
    m_status(MessageText(msgRollingBack));
    // The log path is handed over only when the log writer exists; the writer is destroyed before
    // Remove runs.
    const std::string log = m_log ? m_vars.Get("uninstalllog").value_or("") : "";
    m_log.reset();
    CUninstaller undo(m_system, m_status);
    (void)undo.Remove(m_vars, m_records, m_vars.Expand("<appname>"), log);
    // Restores the values the key had before setup wrote it, with failures ignored; a key that did
    // not exist before is left to Remove and m_records.
    if (m_keyBefore && m_keyBefore->existed)
    {
        CRegKey key;
        if (key.Create(m_machine, std::string(kUninstallKey) + "\\" + m_vars.Expand("<appname>")) == ERROR_SUCCESS)
        {
            (void)key.SetString("DisplayName", m_keyBefore->displayName);
            (void)key.SetString("UninstallString", m_keyBefore->uninstallString);
        }
    }
    // Clearing the records makes a second rollback undo nothing more.
    m_records.clear();
}

void CInstaller::RunPhase(uint32_t phase)
{
    for (const CComponent* c : SelectedComponents())
        for (const CCommandRecord& command : c->commands)
            if (command.phase == phase)
                RunCommand(command);
}

void CInstaller::RunCommand(const CCommandRecord& command)
{
    if (!command.status.empty())
        m_status(m_vars.Expand(command.status));
    std::string module = m_vars.Expand(command.module);
    std::string arguments = m_vars.Expand(command.arguments);
    std::string failure;
    // For a program, a nonzero result fails; a negative result reports the error out-value instead
    // of the return code.
    if (command.kind == commandRun)
    {
        int error = 0;
        int rc = m_system.RunProgram(module, SplitArguments(arguments), error);
        if (rc != 0)
            failure = std::string(MessageText(msgExecFailed)) +
                      FormatMessage(msgCommandReturned, module, arguments, static_cast<unsigned>(rc < 0 ? error : rc));
    }
    else if (command.kind == commandCall)
    {
        // For a library, the named function gets the expanded arguments as one string, and a
        // nonzero return fails; the library is closed in each case once it was opened.
        void* library = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            failure = FormatMessage(msgLoadFailed, module, static_cast<unsigned>(errno));
        else
        {
            using Entry = int (*)(const char*);
            auto entry = reinterpret_cast<Entry>(::dlsym(library, command.function.c_str()));
            if (!entry)
                failure = FormatMessage(msgExportNotFound, command.function, module, kErrorProcNotFound);
            else if (int rc = entry(arguments.c_str()); rc != 0)
                failure = FormatMessage(msgFunctionReturned, command.function, module, rc);
            ::dlclose(library);
        }
    }
    // Command kinds other than run and call do nothing. A failure throws, which Install turns into
    // a rollback.
    if (!failure.empty())
        throw CSetupError(failure + MessageText(msgCommandIncomplete));
}

fs::path CInstaller::SafePath(const std::string& text) const
{
    fs::path path(text);
    // Relative paths and any ".." part are refused, the latter checked before normalising so it
    // cannot be folded away. For example, "/opt/app/../etc" is refused.
    if (!path.is_absolute())
        throw CSetupError(msgConfigCorrupt);
    for (const fs::path& part : path)
        if (part == "..")
            throw CSetupError(msgConfigCorrupt);
    path = path.lexically_normal();
    // The normalised path must also lie inside one of the writable roots.
    if (RootHolding(path, WritableRoots(m_vars)).empty())
        throw CSetupError(msgConfigCorrupt);
    return path;
}

CConfinedFolder CInstaller::OpenFolder(const fs::path& folder)
{
    const fs::path root = RootHolding(folder, WritableRoots(m_vars));
    if (root.empty())
        throw CSetupError(msgConfigCorrupt);
    // The root itself is made by path; below it, CConfinedFolder::Open creates and opens the
    // folder without following links, listing what it made.
    CreateFolders(root);
    std::vector<fs::path> created;
    auto logCreated = [&] {
        for (const fs::path& made : created)
            Log({logFolder, made.string(), "", 0, 0});
    };
    try
    {
        CConfinedFolder opened = CConfinedFolder::Open(root, folder, CConfinedFolder::openCreate, &created);
        logCreated();
        return opened;
    }
    catch (...)
    {
        // On failure, the folders made so far are logged before the error propagates.
        logCreated(); // the folders made before the failure go on rollback
        throw;
    }
}

void CInstaller::Log(const CLogRecord& record)
{
    // m_records always gets the record; the file gets it only once m_log exists.
    m_records.push_back(record);
    if (m_log)
        m_log->Append(record);
}

void CInstaller::CreateFolders(const fs::path& folder)
{
    fs::path path;
    // Builds the path one part at a time. For "/opt/app", "/" and "/opt" give EEXIST as
    // directories, and "/opt/app" is created and logged. An existing non-directory, or any other
    // error, throws.
    for (const fs::path& part : folder)
    {
        path /= part;
        if (::mkdir(path.c_str(), 0755) == 0)
            Log({logFolder, path.string(), "", 0, 0});
        else if (errno != EEXIST || !fs::is_directory(path))
            throw CSetupError(FormatMessage(msgNoDirectory, path.string()));
    }
}

bool CInstaller::RestartNeeded() const
{
    // Also true when an earlier run left replacements pending.
    return m_restart || ReplacementsPending(m_system);
}

std::string CInstaller::FinishedText(bool success) const
{
    if (!success)
        return m_vars.Expand(MessageText(msgInstallFailed));
    return m_vars.Expand(RestartNeeded() ? "<finishedtextreboot>" : "<finishedtext>");
}

void CInstaller::Finish()
{
    // The pending work is done only when the user agrees to restart now.
    if (RestartNeeded() && Prompt(MessageText(msgRestartQuestion), MB_YESNO | MB_ICONQUESTION) == IDYES)
        CompletePendingWork(m_system);
}

} // namespace orv::setup
