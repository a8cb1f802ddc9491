// File times, advisory locks and unique temporary files.
#include "platform/Files.h"

#include "platform/Exceptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orv
{

namespace
{
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600LL;
} // namespace

int64_t FileTimeFromUnix(int64_t seconds, int64_t nanoseconds)
{
    // Gives 100-nanosecond ticks counted from 1601; seconds 0 and nanoseconds 150 give 11644473600
    // × 10,000,000 + 1 = 116444736000000001, the sub-tick remainder truncated.
    return (seconds + kEpochDifference) * 10'000'000LL + nanoseconds / 100;
}

std::optional<int64_t> GetLastWriteTime(const std::filesystem::path& path)
{
    struct stat info
    {
    };
    // Any stat failure, including a missing file, gives nullopt.
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
}

CFileLock::~CFileLock()
{
    ReleaseLock();
}

CFileLock::CFileLock(CFileLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

CFileLock& CFileLock::operator=(CFileLock&& other) noexcept
{
    if (this != &other)
    {
        ReleaseLock();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool CFileLock::Acquire(const std::filesystem::path& path, FileLockMode mode, bool wait)
{
    // A lock held before is dropped first, so a failed Acquire leaves the object holding nothing.
    ReleaseLock();
    // Shared mode opens read-only without O_CREAT, so the file must already exist; exclusive mode
    // creates it.
    const int flags = mode == lockExclusive ? O_RDWR | O_CREAT : O_RDONLY;
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const int operation = (mode == lockExclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
    int rc;
    // Retries a blocking wait that a signal interrupted.
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    // With wait false and the lock held elsewhere, flock fails here and false is returned.
    if (rc != 0)
    {
        // errno is saved around close so the caller still sees why flock failed.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    m_fd = fd;
    return true;
}

void CFileLock::ReleaseLock()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1)); // closing the last descriptor drops the flock
}

int CreateUniqueFileDescriptor(const std::filesystem::path& folder, const std::string& prefix,
                               const std::string& suffix, std::filesystem::path& created)
{
    // mkostemps fills the six X characters just before the suffix; prefix "tmp" and suffix ".dat"
    // give tmpXXXXXX.dat with the X's replaced.
    std::string pattern = (folder / (prefix + "XXXXXX" + suffix)).string();
    // The suffix length tells mkostemps where the X's end; the name is rewritten inside pattern's
    // buffer, which is why created is taken from pattern afterward.
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        throw CFileException((folder / prefix).string(), std::strerror(errno));
    created = pattern;
    return fd;
}

std::filesystem::path CreateUniqueFile(const std::filesystem::path& folder, const std::string& prefix,
                                       const std::string& suffix)
{
    std::filesystem::path created;
    ::close(CreateUniqueFileDescriptor(folder, prefix, suffix, created));
    // The descriptor is closed but the file stays on disk, empty, for the caller to open by name.
    return created;
}

} // namespace orv
