// The installing steps, in the order the user sees them announced.
#include "setup/Installer.h"

#include "platform/Files.h"
#include "platform/Prompt.h"
#include "setup/ArchiveFormat.h"
#include "setup/DesktopEntry.h"
#include "setup/FileTime.h"
#include "setup/MachineRegistry.h"
#include "setup/Messages.h"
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

namespace
{

constexpr const char* kSupportFolderPrefix = "ssetup"; // "%sssetup%i" with the temp folder
constexpr const char* kUninstallPrefix = "unfenn";
constexpr const char* kPendingEntryName = "PendingModuleRegistration.desktop";
constexpr uint32_t kLinuxPlatform = kPlatformNT5;
constexpr unsigned kDefaultMode = 0644;
constexpr int kErrorProcNotFound = 127;

// Thrown once the user chose Abort; the question was the message.
struct CInstallAbort
{
};

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(';', start);
        std::string item = text.substr(start, end == std::string::npos ? end : end - start);
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!item.empty())
            out.push_back(Upper(item));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

bool IsUnder(const fs::path& path, const fs::path& root)
{
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p)
    {
        if (r->empty())
            continue; // a trailing separator
        if (p == path.end() || *p != *r)
            return false;
    }
    return true;
}

bool IsLibrary(const fs::path& module)
{
    std::string name = module.filename().string();
    return name.size() > 3 && (name.ends_with(".so") || name.find(".so.") != std::string::npos);
}

// Deletes a temporary file unless it was put to use.
class CTempGuard
{
public:
    explicit CTempGuard(fs::path path) : m_path(std::move(path)) {}
    ~CTempGuard()
    {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    CTempGuard(const CTempGuard&) = delete;
    CTempGuard& operator=(const CTempGuard&) = delete;
    void Keep() { m_path.clear(); }

private:
    fs::path m_path;
};

void WriteFileAtomically(const fs::path& target, const std::string& text, unsigned mode)
{
    fs::path temp;
    int fd = CreateUniqueFileDescriptor(target.parent_path(), ".setup-", "", temp);
    if (fd < 0)
        throw CFileException(target.string(), std::strerror(errno));
    CTempGuard guard(temp);
    CFileHandle file(fd);
    file.WriteAll(text.data(), text.size(), temp.string());
    ::fchmod(file.Fd(), mode);
    file.Close();
    if (::rename(temp.c_str(), target.c_str()) != 0)
        throw CFileException(target.string(), std::strerror(errno));
    guard.Keep();
}

std::string PendingEntryPath(const CSetupSystem& system)
{
    CVariables vars;
    SetSystemVariables(vars, system);
    return vars.Get("commonstartup").value_or("") + "/" + kPendingEntryName;
}

// The keys on the way to at (itself included) that do not exist yet, outermost first,
// written as the record writes them ("HKLM\\...").
std::vector<std::string> MissingKeys(const CRegLocation& at, const std::string& keyText)
{
    std::vector<std::string> missing;
    const size_t prefix = keyText.size() - at.path.size();
    for (size_t end = 0; end != std::string::npos;)
    {
        end = at.path.find('\\', end + 1);
        std::string path = at.path.substr(0, end);
        CRegKey probe;
        if (probe.Open(at.root, path) != ERROR_SUCCESS)
            missing.push_back(keyText.substr(0, prefix) + path);
    }
    return missing;
}

enum EComparison
{
    compareOlder,
    compareSame,
    compareOther, // newer, mismatched, or no answer
};

} // namespace

void ShowFatalError(const std::string& text)
{
    (void)Prompt(text + MessageText(msgFatalSuffix) + MessageText(msgContactVendor), MB_OK | MB_ICONSTOP);
}

RegRoot MachineRoot(const CSetupSystem& system)
{
    return system.IsAdministrator() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

CInstaller::CInstaller(CSetupSystem& system, StatusFn status)
    : m_system(system), m_status(std::move(status)), m_machine(MachineRoot(system))
{
}

CInstaller::~CInstaller()
{
    if (!m_supportDir.empty())
    {
        std::error_code ec;
        fs::remove_all(m_supportDir, ec);
    }
}

bool CInstaller::Start(const fs::path& setupExe)
{
    m_setupExe = setupExe;
    m_archive.emplace(CSetupArchive::Open(setupExe));

    std::string temp = m_system.Environment("TMPDIR").value_or("/tmp");
    if (temp.back() != '/')
        temp += '/';
    for (unsigned i = 0; m_supportDir.empty(); ++i)
    {
        std::string dir = temp + kSupportFolderPrefix + std::to_string(i);
        if (::mkdir(dir.c_str(), 0700) == 0)
            m_supportDir = dir;
        else if (errno != EEXIST || i == 0xFFFF)
            throw CSetupError(msgNoSupportDir);
    }
    m_archive->ExtractSupportFiles(m_supportDir);
    m_config = m_archive->ReadConfiguration();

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
    m_vars.Set("uninstalldir", h.uninstallDir.empty() ? "<installdir>/Uninstall" : h.uninstallDir);
    m_vars.Set("finishedtext", MessageText(msgFinishedText));
    m_vars.Set("finishedtextreboot", MessageText(msgFinishedTextReboot));
    if (h.flags & kSetupAdminRequired)
        m_vars.Set("adminreqd", "1");
    m_vars.Set("setupexe", setupExe.string());
    m_vars.Set("supportdir", m_supportDir.string());
    m_vars.Set("installdir", m_vars.Expand(h.defaultInstallDir));

    if ((h.flags & kSetupAdminRequired) && !m_system.IsAdministrator())
    {
        (void)Prompt(MessageText(msgAdminRequired), MB_OK | MB_ICONSTOP);
        return false;
    }
    if (!(h.platforms & kLinuxPlatform))
    {
        static constexpr std::pair<uint32_t, EMessage> names[] = {{kPlatformWin95, msgPlatformWin95},
                                                                  {kPlatformWin98, msgPlatformWin98},
                                                                  {kPlatformNT4, msgPlatformNT4},
                                                                  {kPlatformNT5, msgPlatformNT5}};
        std::string text = m_vars.Expand(MessageText(msgUnsupportedPlatform));
        for (const auto& [bit, name] : names)
            if (h.platforms & bit)
                text += std::string(MessageText(name)) + "\r\n";
        (void)Prompt(text, MB_OK | MB_ICONSTOP);
        return false;
    }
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
    fs::path path = fs::path(m_vars.Expand(folder)).lexically_normal();
    if (!path.is_absolute())
        path = fs::absolute(path);
    std::error_code ec;
    if (!fs::is_directory(path, ec))
    {
        if (Prompt(FormatMessage(msgCreateFolder, path.string()), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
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

void CInstaller::SelectComponents(const std::vector<std::string>& ids)
{
    std::map<std::string, const CComponent*> byId;
    ForEachComponent(m_config.components, [&](const CComponent& c) { byId[Upper(c.id)] = &c; });
    std::set<const CComponent*> chosen;
    ForEachComponent(m_config.components, [&](const CComponent& c) {
        if ((c.flags & kComponentAlways) || (ids.empty() && (c.flags & kComponentSelected)))
            chosen.insert(&c);
    });
    for (const std::string& id : ids)
    {
        auto it = byId.find(Upper(id));
        if (it == byId.end())
            throw CException(FormatMessage(msgUnknownComponent, id));
        chosen.insert(it->second);
    }
    // Parents and needed components until nothing is added.
    std::vector<const CComponent*> work(chosen.begin(), chosen.end());
    while (!work.empty())
    {
        const CComponent* c = work.back();
        work.pop_back();
        std::vector<const CComponent*> more;
        if (c->parent)
            more.push_back(c->parent);
        for (const std::string& need : SplitList(c->needs))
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
        m_status(MessageText(msgCreatingUninstall));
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
        if (!m_replacedAtRestart.empty())
        {
            m_status(MessageText(msgUpdatingShared));
            std::string list = MessageText(msgFilesAtReboot);
            for (const fs::path& p : m_replacedAtRestart)
                list += p.string() + "\r\n";
            m_status(list);
        }
        m_status(MessageText(msgCreatingShortcuts));
        CreateShortcuts();
        RunPhase(3);
        m_status(MessageText(msgUpdatingRegistry));
        WriteRegistry();
        RunPhase(4);
        m_status(MessageText(msgRegisteringComponents));
        RegisterModules();
        RunPhase(5);
        return true;
    }
    catch (const CInstallAbort&)
    {
        return false;
    }
    catch (const std::exception& e)
    {
        (void)Prompt(e.what(), MB_OK | MB_ICONSTOP);
        return false;
    }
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
    if (!failure.empty())
        throw CSetupError(failure + MessageText(msgCommandIncomplete));
}

fs::path CInstaller::SafePath(const std::string& text) const
{
    fs::path path(text);
    if (!path.is_absolute())
        throw CSetupError(msgConfigCorrupt);
    for (const fs::path& part : path)
        if (part == "..")
            throw CSetupError(msgConfigCorrupt);
    path = path.lexically_normal();
    for (std::string_view name : FolderVariables())
        if (auto value = m_vars.Get(name); value && !value->empty())
            if (IsUnder(path, fs::path(m_vars.Expand(*value)).lexically_normal()))
                return path;
    throw CSetupError(msgConfigCorrupt);
}

void CInstaller::Log(const CLogRecord& record)
{
    if (m_log)
        m_log->Append(record);
    else
        m_unlogged.push_back(record);
}

void CInstaller::CreateFolders(const fs::path& folder)
{
    fs::path path;
    for (const fs::path& part : folder)
    {
        path /= part;
        if (::mkdir(path.c_str(), 0755) == 0)
            Log({logFolder, path.string(), "", 0, 0});
        else if (errno != EEXIST || !fs::is_directory(path))
            throw CSetupError(FormatMessage(msgNoDirectory, path.string()));
    }
}

void CInstaller::CreateUninstallFiles()
{
    fs::path folder = SafePath(m_vars.Expand("<uninstalldir>"));
    CreateFolders(folder);
    fs::path base;
    for (unsigned i = 0;; ++i)
    {
        base = folder / (kUninstallPrefix + std::to_string(i));
        std::error_code ec;
        if (!fs::exists(base.string() + ".log", ec) && !fs::exists(base.string() + ".exe", ec))
            break;
    }
    m_vars.Set("uninstalllog", base.string() + ".log");
    m_vars.Set("uninstallexe", base.string() + ".exe");
    CVariables expanded;
    for (const auto& [name, value] : m_vars.All())
        expanded.Set(name, m_vars.Expand(value));
    m_log = std::make_unique<CUninstallLogWriter>(base.string() + ".log", expanded);
    for (const CLogRecord& r : m_unlogged)
        m_log->Append(r);
    m_unlogged.clear();

    fs::path exe = base.string() + ".exe";
    std::error_code ec;
    if (!fs::copy_file(m_setupExe, exe, ec))
        throw CFileException(exe.string(), ec.message());
    fs::permissions(exe, fs::perms(0755), ec);

    CRegKey key;
    std::string appName = m_vars.Expand("<appname>");
    CRegLocation at{m_machine, std::string(kUninstallKey) + "\\" + appName};
    // The keys above the product's own go when they are left empty.
    std::vector<std::string> created =
        MissingKeys(at, (m_machine == HKEY_LOCAL_MACHINE ? "HKLM\\" : "HKCU\\") + at.path);
    if (!created.empty())
        created.pop_back();
    for (const std::string& k : created)
        Log({logRegistry, k, "", kRegRemove, 0});
    if (key.Create(at.root, at.path) != ERROR_SUCCESS || key.SetString("DisplayName", appName) != ERROR_SUCCESS ||
        key.SetString("UninstallString", UninstallCommand()) != ERROR_SUCCESS)
        throw CSetupError(msgNoUninstallKey);
}

std::string CInstaller::UninstallCommand() const
{
    // A path with blanks is quoted so that the command still runs from a shell.
    std::string exe = m_vars.Expand("<uninstallexe>");
    if (exe.find_first_of(" \t") != std::string::npos)
        exe = "\"" + exe + "\"";
    return exe + m_vars.Expand(" /uninstall:\"<uninstalllog>\"");
}

void CInstaller::CopyFiles()
{
    for (const CComponent* c : SelectedComponents())
        for (const CFileRecord& file : c->files)
            if (file.platforms & kLinuxPlatform)
                CopyFile(*c, file);
}

void CInstaller::CopyFile(const CComponent& owner, const CFileRecord& file)
{
    if (!IsPlainFileName(file.name))
        throw CSetupError(msgConfigCorrupt);
    (void)SafePath(m_vars.Expand(file.folder));
    for (;;)
    {
        std::string error;
        if (CopyOnce(owner, file, error))
            return;
        std::string target = m_vars.Expand(file.folder) + "/" + file.name;
        switch (Prompt(FormatMessage(msgFileError, target, error), MB_ABORTRETRYIGNORE | MB_ICONSTOP))
        {
        case IDRETRY:
            continue;
        case IDIGNORE:
            return;
        default:
            throw CInstallAbort{};
        }
    }
}

bool CInstaller::CopyOnce(const CComponent& owner, const CFileRecord& file, std::string& error)
{
    fs::path folder = SafePath(m_vars.Expand(file.folder));
    fs::path target = folder / file.name;
    m_status(std::string(MessageText(msgCopyingFile)) + " " + target.string());
    try
    {
        CreateFolders(folder);
        fs::path temp;
        int fd = CreateUniqueFileDescriptor(folder, ".setup-", "", temp);
        if (fd < 0)
        {
            error = FormatMessage(msgNoTempFile, folder.string());
            return false;
        }
        ::close(fd);
        CTempGuard guard(temp);
        m_archive->ExtractFile(file, temp);

        std::string ownerModule = m_vars.Expand(owner.owner);
        CSharedFiles shared(m_machine);
        auto account = [&] {
            if (!shared.AddReference(target.string(), file.sharing, ownerModule))
                throw CSetupError(FormatMessage(msgRegistryFailed, target.string(), kSharedDllsKey));
            Log({logFile, target.string(), ownerModule, file.installFlags, file.sharing});
        };

        struct stat existing
        {
        };
        bool sameVersion = false;
        if (::lstat(target.c_str(), &existing) == 0)
        {
            bool overwrite = ShouldOverwrite(file, target, temp, sameVersion);
            if (overwrite && !(file.installFlags & kInstallReadOnlySilent) && (existing.st_mode & 0222) == 0)
                overwrite = Prompt(FormatMessage(msgReadOnly, target.string()), MB_YESNO | MB_ICONQUESTION) == IDYES;
            if (!overwrite)
            {
                // Not ours to remove later, unless it is shared and counted.
                if (file.sharing != sharingNone)
                    account();
                return true;
            }
        }

        unsigned mode = (file.attributes >> kAttributeModeShift) & kAttributeModeMask;
        if (mode == 0)
            mode = kDefaultMode;
        if (file.attributes & kAttributeReadOnly)
            mode &= ~0222u;
        ::chmod(temp.c_str(), mode);

        int rc = m_system.Rename(temp, target);
        if (rc == EBUSY || rc == ETXTBSY)
        {
            if (sameVersion)
                return true;
            auto pending = ReadList(m_machine, kSessionManagerKey, kPendingRenamesValue);
            pending.push_back(temp.string());
            pending.push_back(target.string());
            if (!WriteList(m_machine, kSessionManagerKey, kPendingRenamesValue, pending))
                throw CSetupError(FormatMessage(msgRenameFailed, temp.string(), target.string(), rc));
            guard.Keep();
            m_replacedAtRestart.insert(target);
            m_restart = true;
            SchedulePostReboot();
        }
        else if (rc != 0)
        {
            error = FormatMessage(msgRenameFailed, temp.string(), target.string(), rc);
            return false;
        }
        else
            guard.Keep();
        account();
        if (file.installFlags & kInstallSelfRegister)
            m_toRegister.push_back(target);
        return true;
    }
    catch (const CSetupError& e)
    {
        error = e.what();
    }
    catch (const std::exception& e)
    {
        error = e.what();
    }
    return false;
}

bool CInstaller::ShouldOverwrite(const CFileRecord& file, const fs::path& target, const fs::path& incoming,
                                 bool& sameVersion)
{
    const uint32_t mode = file.overwrite & kOverwriteModeMask;
    if (mode == overwriteNever)
        return false;
    EComparison result = compareOther;
    if (mode != overwriteAlways)
    {
        std::optional<CVersionRecord> mine, theirs;
        if (mode == overwriteByVersion)
        {
            theirs = ReadVersionRecord(target);
            mine = ReadVersionRecord(incoming);
        }
        if (mine && theirs)
        {
            EVersionOrder order = CompareVersions(*theirs, *mine);
            result = order == versionOlder ? compareOlder : order == versionSame ? compareSame : compareOther;
        }
        else if (CFileHandle::OpenRead(target).IsOpen())
        {
            struct stat st
            {
            };
            if (::stat(target.c_str(), &st) == 0)
            {
                uint64_t existing = TimespecToFileTime(st.st_mtim);
                result = existing < file.time ? compareOlder : existing == file.time ? compareSame : compareOther;
            }
        }
    }
    sameVersion = result == compareSame;
    bool overwrite = mode == overwriteAlways || result == compareOlder ||
                     (result == compareSame && !(file.overwrite & kOverwriteKeepSame));
    if (overwrite && (file.overwrite & kOverwriteAsk))
    {
        EMessage reason = mode == overwriteAlways  ? msgFileExists
                          : result == compareOlder ? msgOlderExists
                                                   : msgSameExists;
        std::string question = target.string() + "\r\n\r\n" + MessageText(reason) + MessageText(msgRecommendOverwrite) +
                               MessageText(msgAskOverwrite);
        overwrite = Prompt(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) == IDYES;
    }
    return overwrite;
}

void CInstaller::CreateShortcuts()
{
    for (const CComponent* c : SelectedComponents())
        for (const CShortcutRecord& s : c->shortcuts)
        {
            CShortcutRecord e = s;
            for (std::string* text : {&e.target, &e.path, &e.string4, &e.arguments, &e.string6, &e.string8})
                *text = m_vars.Expand(*text);
            fs::path path = DesktopEntryPath(SafePath(e.path).string());
            CreateFolders(path.parent_path());
            WriteFileAtomically(path, FormatDesktopEntry(e), 0755);
            Log({logShortcut, path.string(), "", 0, 0});
        }
}

void CInstaller::WriteRegistry()
{
    for (const CComponent* c : SelectedComponents())
        for (const CRegistryRecord& r : c->registry)
        {
            std::string keyText = m_vars.Expand(r.key);
            std::optional<CRegLocation> at = ParseRegistryPath(keyText);
            if (!at)
                throw CSetupError(msgConfigCorrupt);
            std::string data = m_vars.Expand(r.data);
            std::vector<std::string> created = MissingKeys(*at, keyText);
            CRegKey key;
            LONG rc = key.Create(at->root, at->path);
            if (rc == ERROR_SUCCESS)
                switch (r.type)
                {
                case 0:
                    break;
                case kRegDword:
                    rc = key.SetDword(r.name, static_cast<DWORD>(std::strtoul(data.c_str(), nullptr, 0)));
                    break;
                case kRegBinary:
                {
                    std::vector<uint8_t> bytes;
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
            Log({logRegistry, keyText, r.name, r.uninstallFlags, 0});
        }
}

void CInstaller::RegisterModules()
{
    for (const fs::path& module : m_toRegister)
    {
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
    auto list = ReadList(m_machine, kPendingRegistrationsKey, "");
    list.insert(list.end(), m_pendingRegistrations.begin(), m_pendingRegistrations.end());
    if (!WriteList(m_machine, kPendingRegistrationsKey, "", list))
        (void)Prompt(MessageText(msgFinalizeFailed), MB_OK | MB_ICONWARNING);
}

void CInstaller::SchedulePostReboot()
{
    CShortcutRecord entry;
    entry.kind = shortcutLauncher;
    entry.target = m_vars.Expand("<uninstallexe>");
    entry.arguments = "/postreboot";
    entry.string4 = "Setup";
    fs::path path = PendingEntryPath(m_system);
    try
    {
        CreateFolders(path.parent_path());
        WriteFileAtomically(path, FormatDesktopEntry(entry), 0755);
    }
    catch (const std::exception&)
    {
        (void)Prompt(MessageText(msgFinalizeFailed), MB_OK | MB_ICONWARNING);
    }
}

bool CInstaller::RestartNeeded() const
{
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
    if (RestartNeeded() && Prompt(MessageText(msgRestartQuestion), MB_YESNO | MB_ICONQUESTION) == IDYES)
        CompletePendingWork(m_system);
}

bool ReplacementsPending(const CSetupSystem& system)
{
    return !ReadList(MachineRoot(system), kSessionManagerKey, kPendingRenamesValue).empty();
}

void CompletePendingWork(CSetupSystem& system)
{
    RegRoot root = MachineRoot(system);
    ::unlink(PendingEntryPath(system).c_str());

    auto renames = ReadList(root, kSessionManagerKey, kPendingRenamesValue);
    std::vector<std::string> left;
    for (size_t i = 0; i + 1 < renames.size(); i += 2)
        if (system.Rename(renames[i], renames[i + 1]) != 0)
            left.insert(left.end(), {renames[i], renames[i + 1]});
    (void)WriteList(root, kSessionManagerKey, kPendingRenamesValue, left);

    auto modules = ReadList(root, kPendingRegistrationsKey, "");
    const std::string key = kPendingRegistrationsKey;
    CRegKey parent;
    if (parent.Open(root, key.substr(0, key.rfind('\\'))) == ERROR_SUCCESS)
        (void)parent.DeleteSubKeyTree(key.substr(key.rfind('\\') + 1));
    for (const std::string& module : modules)
        if (!SelfRegister(system, module, false).empty())
            (void)Prompt(FormatMessage(msgPostRebootFailed, module), MB_OK | MB_ICONWARNING);
}

std::string SelfRegister(CSetupSystem& system, const fs::path& module, bool unregister)
{
    if (IsLibrary(module))
    {
        HRESULT hr = unregister ? system.UnregisterModule(module) : system.RegisterModule(module);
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
    return FormatMessage(msgModuleReturned, module.string(), static_cast<unsigned>(rc < 0 ? error : rc));
}

} // namespace orv::setup
