// Atomic file replacement: temp file beside the target, fsync, rename, folder sync.
#include "platform/AtomicFile.h"

#include "platform/Exceptions.h"
#include "platform/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv
{
namespace
{

std::mutex g_hookMutex;
std::function<void(AtomicWriteStage)> g_faultHook;

// Copies the hook under the lock and calls the copy after releasing it. A hook may therefore call
// SetFaultHook itself without deadlocking on the non-recursive mutex, and an exception it throws
// leaves no lock held.
void RunFaultHook(AtomicWriteStage stage)
{
    std::function<void(AtomicWriteStage)> hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_faultHook;
    }
    if (hook)
        hook(stage);
}

// Permission bits for a file that did not exist before: 0666 less the umask,
// read without changing it (umask() would race with other threads).
mode_t NewFileMode()
{
    // Reads the umask from the "Umask:" line. For example, Umask 0022 gives 0666 & ~022 = 0644.
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
    {
        if (key == "Umask:")
        {
            unsigned mask = 022;
            status >> std::oct >> mask;
            return 0666 & ~mask;
        }
        // Skips the rest of any line whose first word is not the key.
        status.ignore(4096, '\n');
    }
    // No Umask line was found, so the result falls back to 0644.
    return 0644;
}

std::filesystem::path ResolveTarget(const std::filesystem::path& target)
{
    std::error_code ec;
    // Only a target that is itself a symbolic link is resolved, so the rename replaces the file it
    // points to. If resolution fails, the link path is kept, and renaming onto it replaces the
    // link itself.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec)))
    {
        auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec)
            return resolved;
    }
    return target;
}

[[noreturn]] void ThrowErrno(const std::filesystem::path& target, const char* action)
{
    throw CFileException(target.string(), std::string(action) + ": " + std::strerror(errno));
}

} // namespace

void CAtomicFile::SetFaultHook(std::function<void(AtomicWriteStage)> hook)
{
    std::lock_guard lock(g_hookMutex);
    g_faultHook = std::move(hook);
}

CAtomicFile::CAtomicFile(std::filesystem::path target) : m_target(ResolveTarget(target))
{
    auto folder = m_target.parent_path();
    if (folder.empty())
        folder = ".";
    // The temp file is a dot-prefixed name in the target's own folder, so the later rename stays
    // within one file system.
    m_fd = CreateUniqueFileDescriptor(folder, "." + m_target.filename().string() + ".", ".tmp", m_temp);
    try
    {
        RunFaultHook(awsTempCreated);
    }
    catch (...)
    {
        // No destructor runs for a throwing constructor.
        ::close(m_fd);
        ::unlink(m_temp.c_str());
        throw;
    }
}

CAtomicFile::~CAtomicFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
}

void CAtomicFile::Write(std::string_view bytes)
{
    // Loops because write may store fewer bytes than asked. An interrupted call is retried, and
    // any other error throws.
    while (!bytes.empty())
    {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            ThrowErrno(m_target, "cannot write");
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void CAtomicFile::Commit()
{
    RunFaultHook(awsDataWritten);
    struct stat old
    {
    };
    const bool existed = ::stat(m_target.c_str(), &old) == 0;
    // Mode precedence is an explicit SetMode first, then the existing file's bits including
    // setuid, setgid and sticky (07777), then NewFileMode.
    const mode_t mode = m_mode ? *m_mode : existed ? (old.st_mode & 07777) : NewFileMode();
    // fchmod runs before fsync so the permissions are flushed with the data before the name
    // changes.
    if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0)
        ThrowErrno(m_target, "cannot write");
    ::close(m_fd);
    // Marks the descriptor closed so the destructor does not close it a second time.
    m_fd = -1;

    // Honour deny-write locks on the file being replaced.
    CFileLock targetLock;
    // Only a lock attempt that fails with EWOULDBLOCK, meaning another holder, stops the commit.
    // Other lock failures let it proceed.
    if (existed && !targetLock.Acquire(m_target, lockExclusive, false) && errno == EWOULDBLOCK)
        throw CFileException(m_target.string(), "the file is in use by another program");
    RunFaultHook(awsBeforeRename);
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        ThrowErrno(m_target, "cannot replace");
    // After the rename the temp path names the new target, so clearing it keeps the destructor
    // from unlinking it.
    m_temp.clear();

    auto folder = m_target.parent_path();
    // Syncing the folder makes the rename itself durable. Failing to open the folder is ignored
    // because the content is already in place.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
    }
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::optional<unsigned> mode)
{
    // If Write or Commit throws, the destructor of file removes the temp file and the target stays
    // as it was.
    CAtomicFile file(path);
    if (mode)
        file.SetMode(*mode);
    file.Write(bytes);
    file.Commit();
}

} // namespace orv
