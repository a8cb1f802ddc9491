// The first installing step: the uninstaller, its log and its registry key.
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

// Snapshots the product's current uninstall key for RollBack. It then picks a free numbered name
// in the uninstall folder, writes the log with every record made so far and a copy of the setup
// program, and only then creates the key.
void CInstaller::CreateUninstallFiles()
{
    CRegKey key;
    const std::string appName = m_vars.Expand("<appname>");
    const CRegLocation at{m_machine, std::string(kUninstallKey) + "\\" + appName};
    UninstallKey before;
    // When the key cannot be opened, existed stays false. When it opens, a failed query is ignored
    // and leaves that value as the query left it.
    before.existed = key.Open(at.root, at.path) == ERROR_SUCCESS;
    if (before.existed)
    {
        (void)key.QueryString("DisplayName", before.displayName);
        (void)key.QueryString("UninstallString", before.uninstallString);
        key.Close();
    }
    // The snapshot is stored even when no key existed, and before anything is written. RollBack
    // restores values only when existed is true, so a key that setup created is not refilled with
    // empty values.
    m_keyBefore = before;

    CConfinedFolder folder = OpenFolder(SafePath(m_vars.Expand("<uninstalldir>")));
    std::string base;
    // Tries unfenn0, unfenn1 and so on until neither the .log nor the .exe of that number exists
    // in the folder, so a pair left by another installation there is not overwritten.
    for (unsigned i = 0;; ++i)
    {
        base = kUninstallPrefix + std::to_string(i);
        struct stat st
        {
        };
        if (!folder.Stat(base + ".log", st) && !folder.Stat(base + ".exe", st))
            break;
    }
    const fs::path log = folder.Path() / (base + ".log");
    const fs::path exe = folder.Path() / (base + ".exe");
    m_vars.Set("uninstalllog", log.string());
    m_vars.Set("uninstallexe", exe.string());
    // The log gets every variable with its value already expanded, not as text that still names
    // other variables.
    CVariables expanded;
    for (const auto& [name, value] : m_vars.All())
        expanded.Set(name, m_vars.Expand(value));
    m_log = std::make_unique<CUninstallLogWriter>(folder.CreateNew(base + ".log", 0644), log, expanded);
    // The folders OpenFolder just made were logged while m_log was still null, so they went only
    // to m_records; replaying the records puts them into the file too.
    for (const CLogRecord& r : m_records)
        m_log->Append(r);

    // The uninstaller is a byte copy of the running setup program, created executable; an open
    // failure reports the errno text for that path.
    CFileHandle copy = folder.CreateNew(base + ".exe", 0755);
    if (!copy.IsOpen())
        throw CFileException(exe.string(), std::strerror(errno));
    const std::string program = ReadWholeFile(m_setupExe);
    copy.WriteAll(program.data(), program.size(), exe.string());
    copy.Close();

    // The keys above the product's own go when they are left empty.
    std::vector<std::string> created =
        MissingKeys(at, (m_machine == HKEY_LOCAL_MACHINE ? "HKLM\\" : "HKCU\\") + at.path);
    // MissingKeys lists outermost first, so pop_back drops the product key itself and keeps only
    // the missing keys above it.
    if (!created.empty())
        created.pop_back();
    for (const std::string& k : created)
        Log({logRegistry, k, "", kRegRemove, 0});
    // The parent keys are logged before the key is created, so a rollback after a failed write
    // still knows them; any of the three failures throws msgNoUninstallKey.
    if (key.Create(at.root, at.path) != ERROR_SUCCESS || key.SetString("DisplayName", appName) != ERROR_SUCCESS ||
        key.SetString("UninstallString", UninstallCommand()) != ERROR_SUCCESS)
        throw CSetupError(msgNoUninstallKey);
}

std::string CInstaller::UninstallCommand() const
{
    // A path with blanks is quoted so that the command still runs from a shell.
    std::string exe = m_vars.Expand("<uninstallexe>");
    // Example: "/opt/My App/Uninstall/unfenn0.exe" holds a blank, so the result is the quoted path
    // followed by /uninstall:"/opt/My App/Uninstall/unfenn0.log"; the log path is quoted in every
    // case.
    if (exe.find_first_of(" \t") != std::string::npos)
        exe = "\"" + exe + "\"";
    return exe + m_vars.Expand(" /uninstall:\"<uninstalllog>\"");
}

} // namespace orv::setup
