// The installing step that copies the files: extraction beside the target,
// the overwrite rules, replacement at restart for files in use, shared counts.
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

namespace
{

// Used when the archive stored no permission bits.
constexpr unsigned kDefaultMode = 0644;

// The outcome of comparing the existing file with the incoming one in ShouldOverwrite.
enum EComparison
{
    compareOlder,
    compareSame,
    compareOther, // newer, mismatched, or no answer
};

// The permission bits the archive stored, the default when none, less write for read-only files.
unsigned InstalledMode(const CFileRecord& file)
{
    // Example: stored 0755 with the read-only attribute gives 0555; no stored bits and read-only
    // gives 0444.
    unsigned mode = (file.attributes >> kAttributeModeShift) & kAttributeModeMask;
    if (mode == 0)
        mode = kDefaultMode;
    if (file.attributes & kAttributeReadOnly)
        mode &= ~0222u;
    return mode;
}

} // namespace

void CInstaller::CopyFiles()
{
    // Files not marked for Linux are skipped; the cancel check runs before each file, so
    // cancelling stops between files.
    for (const CComponent* c : SelectedComponents())
        for (const CFileRecord& file : c->files)
            if (file.platforms & kLinuxPlatform)
            {
                CheckCancel();
                CopyFile(*c, file);
            }
}

void CInstaller::CopyFile(const CComponent& owner, const CFileRecord& file)
{
    // A name IsPlainFileName rejects fails the install as a corrupt configuration.
    if (!IsPlainFileName(file.name))
        throw CSetupError(msgConfigCorrupt);
    (void)SafePath(m_vars.Expand(file.folder));
    for (;;)
    {
        std::string error;
        if (CopyOnce(owner, file, error))
            return;
        std::string target = m_vars.Expand(file.folder) + "/" + file.name;
        // Any answer other than retry or ignore aborts the installation; ignore leaves this file
        // uninstalled and goes on.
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
    // The target is rebuilt on each retry.
    fs::path target = SafePath(m_vars.Expand(file.folder)) / file.name;
    m_status(std::string(MessageText(msgCopyingFile)) + " " + target.string());
    try
    {
        CConfinedFolder folder = OpenFolder(target.parent_path());
        std::string tempName;
        // The temporary file is made in the target's own folder, so the later rename stays inside
        // one folder and one file system; it is created 0600 and gets its final mode only after
        // extraction finishes.
        CFileHandle out = folder.CreateUnique(".setup-", 0600, tempName);
        if (!out.IsOpen())
        {
            error = FormatMessage(msgNoTempFile, folder.Path().string());
            return false;
        }
        // Keep is called only once the temporary name has been renamed over the target or queued
        // for rename at restart.
        CTempGuard guard(folder, tempName);
        const fs::path temp = folder.Path() / tempName;
        m_archive->ExtractFile(file, out, temp);
        if (::fchmod(out.Fd(), InstalledMode(file)) != 0)
            throw CFileException(temp.string(), std::strerror(errno));
        out.Close();

        const std::string ownerModule = m_vars.Expand(owner.owner);
        bool sameVersion = false;
        // sameVersion is filled in by ReplacesExisting and read by PutInPlace when the target is
        // busy.
        if (!ReplacesExisting(file, folder, temp, sameVersion))
        {
            // Not ours to remove later, unless it is shared and counted.
            if (file.sharing != sharingNone)
                AccountFile(file, target, ownerModule);
            return true;
        }
        switch (PutInPlace(folder, tempName, file.name, sameVersion, error))
        {
        case placeFailed:
            return false;
        // An in-use file of equal version is left as it is, with no shared count, log entry or
        // registration.
        case placeKeptSame:
            return true;
        case placeDone:
        case placeAtRestart:
            guard.Keep();
            break;
        }
        // Only files actually placed or queued get a shared count, a log entry and, if flagged,
        // self-registration.
        AccountFile(file, target, ownerModule);
        if (file.installFlags & kInstallSelfRegister)
            m_toRegister.push_back(target);
        return true;
    }
    catch (const std::exception& e)
    {
        error = e.what();
    }
    return false;
}

bool CInstaller::ReplacesExisting(const CFileRecord& file, const CConfinedFolder& folder, const fs::path& incoming,
                                  bool& sameVersion)
{
    struct stat existing
    {
    };
    // No existing entry of that name means there is nothing to keep, so the file is installed.
    if (!folder.Stat(file.name, existing))
        return true;
    // A link in the file's place is replaced, never written through or compared.
    const fs::path target = folder.Path() / file.name;
    bool overwrite = S_ISLNK(existing.st_mode) || ShouldOverwrite(file, target, incoming, sameVersion);
    // An existing file without any write bit asks for confirmation unless kInstallReadOnlySilent
    // is set; answering no keeps the existing file.
    if (overwrite && !(file.installFlags & kInstallReadOnlySilent) && (existing.st_mode & 0222) == 0)
        overwrite = Prompt(FormatMessage(msgReadOnly, target.string()), MB_YESNO | MB_ICONQUESTION) == IDYES;
    return overwrite;
}

void CInstaller::AccountFile(const CFileRecord& file, const fs::path& target, const std::string& ownerModule)
{
    // Failure to record the reference throws, naming the shared-files key.
    if (!CSharedFiles(m_machine).AddReference(target.string(), file.sharing, ownerModule))
        throw CSetupError(FormatMessage(msgRegistryFailed, target.string(), kSharedDllsKey));
    Log({logFile, target.string(), ownerModule, file.installFlags, file.sharing});
}

CInstaller::EPlacement CInstaller::PutInPlace(const CConfinedFolder& folder, const std::string& temp,
                                              const std::string& name, bool sameVersion, std::string& error)
{
    // Rename gives 0 or an errno value.
    const int rc = m_system.Rename(folder, temp, name);
    if (rc == 0)
        return placeDone;
    const fs::path target = folder.Path() / name;
    // Only EBUSY and ETXTBSY count as in use; any other error fails this attempt and leads to the
    // retry prompt.
    if (rc != EBUSY && rc != ETXTBSY)
    {
        error = FormatMessage(msgRenameFailed, (folder.Path() / temp).string(), target.string(), rc);
        return placeFailed;
    }
    // In use: an equal version may stay; another is renamed into place at restart.
    if (sameVersion)
        return placeKeptSame;
    // Pending renames are stored as pairs, source then target, appended to those already listed;
    // pending[size - 2] is the temporary path just added.
    auto pending = ReadList(m_machine, kSessionManagerKey, kPendingRenamesValue);
    pending.push_back((folder.Path() / temp).string());
    pending.push_back(target.string());
    if (!WriteList(m_machine, kSessionManagerKey, kPendingRenamesValue, pending))
        throw CSetupError(FormatMessage(msgRenameFailed, pending[pending.size() - 2], target.string(), rc));
    // RegisterModules defers registration of files in this set, and m_restart asks for a restart.
    m_replacedAtRestart.insert(target);
    m_restart = true;
    SchedulePostReboot();
    return placeAtRestart;
}

bool CInstaller::ShouldOverwrite(const CFileRecord& file, const fs::path& target, const fs::path& incoming,
                                 bool& sameVersion)
{
    const uint32_t mode = file.overwrite & kOverwriteModeMask;
    // overwriteNever keeps any existing file without comparing.
    if (mode == overwriteNever)
        return false;
    EComparison result = compareOther;
    if (mode != overwriteAlways)
    {
        std::optional<CVersionRecord> mine, theirs;
        // Version records are read only in version mode; when either is missing, and in modes
        // other than always, never or by version, the modification time decides.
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
                // Example: an mtime 1 s past the Unix epoch gives kFileTimeUnixEpoch + 10000000
                // ticks; if file.time is larger the existing file counts as older and is replaced.
                uint64_t existing = TimespecToFileTime(st.st_mtim);
                result = existing < file.time ? compareOlder : existing == file.time ? compareSame : compareOther;
            }
        }
    }
    sameVersion = result == compareSame;
    // An equal file is overwritten unless kOverwriteKeepSame is set; a newer or incomparable one
    // is kept except in always mode.
    bool overwrite = mode == overwriteAlways || result == compareOlder ||
                     (result == compareSame && !(file.overwrite & kOverwriteKeepSame));
    if (overwrite && (file.overwrite & kOverwriteAsk))
    {
        // The reason shown is that the file exists in always mode, otherwise that it is older or
        // the same.
        EMessage reason = mode == overwriteAlways  ? msgFileExists
                          : result == compareOlder ? msgOlderExists
                                                   : msgSameExists;
        std::string question = target.string() + "\r\n\r\n" + MessageText(reason) + MessageText(msgRecommendOverwrite) +
                               MessageText(msgAskOverwrite);
        overwrite = Prompt(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) == IDYES;
    }
    return overwrite;
}

} // namespace orv::setup
