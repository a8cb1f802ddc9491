// The first installing step: the uninstaller, its log and its registry key.
#include "setup/Installer.h"

#include "platform/AtomicFile.h"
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

} // namespace orv::setup
