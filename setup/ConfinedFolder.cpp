// Walking below a root with openat and O_NOFOLLOW, creating with mkdirat and O_EXCL.
#include "setup/ConfinedFolder.h"

#include "setup/InstallerSteps.h"
#include "setup/Messages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <unistd.h>

namespace orv::setup
{
namespace fs = std::filesystem;

namespace
{

// O_NOFOLLOW makes openat fail on a symbolic link, and O_DIRECTORY makes it fail on anything that
// is not a folder.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

CConfinedFolder CConfinedFolder::Open(const fs::path& root, const fs::path& folder, EOpen mode,
                                      std::vector<fs::path>* created)
{
    // A missing path, which Walk reports as nullopt, becomes msgNoDirectory.
    std::optional<CConfinedFolder> opened = Walk(root, folder, mode, created);
    if (!opened)
        throw CSetupError(FormatMessage(msgNoDirectory, folder.lexically_normal().string()));
    return std::move(*opened);
}

void CConfinedFolder::CheckNoLinks(const fs::path& root, const fs::path& folder)
{
    (void)Walk(root, folder, openCheck, nullptr);
}

std::optional<CConfinedFolder> CConfinedFolder::Walk(const fs::path& root, const fs::path& folder, int mode,
                                                     std::vector<fs::path>* created)
{
    const fs::path base = root.lexically_normal();
    const fs::path target = folder.lexically_normal();
    // A target outside the root is refused before anything is opened.
    if (base.empty() || !install::IsUnder(target, base))
        throw CSetupError(FormatMessage(msgLinkInDestination, target.string(), base.string()));
    // The root itself is opened by path and may be reached through links. Each part below it is
    // opened relative to the previous descriptor, e.g. /opt, then "app", then "bin" for
    // /opt/app/bin.
    CFileHandle fd(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen())
    {
        // When only checking, a missing root is not an error.
        if (mode == openCheck && errno == ENOENT)
            return std::nullopt;
        throw CSetupError(FormatMessage(msgNoDirectory, base.string()));
    }
    fs::path path = base;
    for (const fs::path& part : target.lexically_relative(base))
    {
        if (part.empty() || part == ".")
            continue;
        path /= part;
        // The result of mkdirat is used only to record folders this call made. An existing folder
        // (EEXIST) just falls through to openat.
        if (mode == openCreate && ::mkdirat(fd.Fd(), part.c_str(), 0755) == 0 && created)
            created->push_back(path);
        CFileHandle next(::openat(fd.Fd(), part.c_str(), kFolderFlags));
        if (!next.IsOpen())
        {
            struct stat st
            {
            };
            // fstatat without following links tells a link apart from a missing part or a
            // non-folder.
            const bool exists = ::fstatat(fd.Fd(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            if (exists && S_ISLNK(st.st_mode))
                throw CSetupError(FormatMessage(msgLinkInDestination, path.string(), base.string()));
            // Checking stops at what is missing or no folder: copying the file reports that.
            if (mode == openCheck || (mode == openExisting && !exists && errno == ENOENT))
                return std::nullopt;
            throw CSetupError(FormatMessage(msgNoDirectory, path.string()));
        }
        // The descriptor for the next part replaces the current one, and the previous folder is
        // closed.
        fd = std::move(next);
    }
    return CConfinedFolder(std::move(fd), path);
}

CFileHandle CConfinedFolder::CreateNew(const std::string& name, unsigned mode) const
{
    return CFileHandle(
        ::openat(Fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode)));
}

CFileHandle CConfinedFolder::CreateUnique(const std::string& prefix, unsigned mode, std::string& name) const
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    // sizeof kLetters - 2 leaves out the terminating NUL, so indices run 0..61 over the 62
    // letters.
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = prefix;
        for (int i = 0; i < 6; ++i)
            name += kLetters[pick(random)];
        CFileHandle file = CreateNew(name, mode);
        // Only a name clash (EEXIST) leads to another try. Any other failure returns at once with
        // errno kept for the caller. After 100 clashes, a closed handle is returned.
        if (file.IsOpen() || errno != EEXIST)
            return file;
    }
    return CFileHandle();
}

void CConfinedFolder::WriteReplacing(const std::string& name, const std::string& bytes, unsigned mode) const
{
    std::string temp;
    // The temporary file is created in the same folder, so renameat can replace name in one step.
    // Readers therefore see either the old content or the new.
    CFileHandle file = CreateUnique(".setup-", 0600, temp);
    if (!file.IsOpen())
        throw CSetupError(FormatMessage(msgNoTempFile, m_path.string()));
    try
    {
        file.WriteAll(bytes.data(), bytes.size(), (m_path / name).string());
        // fsync runs before the rename so that the data is on disk when the new name appears.
        if (::fchmod(file.Fd(), static_cast<mode_t>(mode)) != 0 || ::fsync(file.Fd()) != 0)
            throw CFileException((m_path / name).string(), std::strerror(errno));
        file.Close();
        if (int rc = Rename(temp, name); rc != 0)
            throw CSetupError(FormatMessage(msgRenameFailed, (m_path / temp).string(), (m_path / name).string(), rc));
    }
    catch (...)
    {
        (void)Remove(temp);
        throw;
    }
}

int CConfinedFolder::Rename(const std::string& from, const std::string& to) const
{
    // These helpers return 0 or the errno value instead of throwing, leaving the decision to the
    // caller.
    return ::renameat(Fd(), from.c_str(), Fd(), to.c_str()) == 0 ? 0 : errno;
}

int CConfinedFolder::Remove(const std::string& name) const
{
    return ::unlinkat(Fd(), name.c_str(), 0) == 0 ? 0 : errno;
}

int CConfinedFolder::RemoveFolder(const std::string& name) const
{
    return ::unlinkat(Fd(), name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

bool CConfinedFolder::Stat(const std::string& name, struct stat& st) const
{
    // Links are not followed, so a link is reported as a link.
    return ::fstatat(Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace orv::setup
