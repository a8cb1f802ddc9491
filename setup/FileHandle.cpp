// POSIX descriptor ownership and whole-buffer reads and writes.
#include "setup/FileHandle.h"

#include "platform/Exceptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::setup
{

CFileHandle::~CFileHandle()
{
    Close();
}

CFileHandle& CFileHandle::operator=(CFileHandle&& other) noexcept
{
    // Without the self check, Close would shut the descriptor that Release then hands back.
    if (this != &other)
    {
        Close();
        m_fd = other.Release();
    }
    return *this;
}

CFileHandle CFileHandle::OpenRead(const std::filesystem::path& path)
{
    return CFileHandle(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

CFileHandle CFileHandle::Create(const std::filesystem::path& path, unsigned mode)
{
    // O_TRUNC empties an existing file; mode applies only when the file is newly made.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        throw CFileException(path.string(), std::strerror(errno));
    return CFileHandle(fd);
}

uint64_t CFileHandle::Size() const
{
    struct stat st
    {
    };
    // An fstat failure reads as size 0.
    if (::fstat(m_fd, &st) != 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

size_t CFileHandle::ReadAt(uint64_t offset, void* data, size_t size) const
{
    size_t done = 0;
    auto* out = static_cast<char*>(data);
    while (done < size)
    {
        // pread leaves the descriptor's offset untouched, so reads at different offsets do not
        // disturb each other; EINTR retries, while 0 at end of file or any other error ends the
        // loop with the count so far.
        ssize_t n = ::pread(m_fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

void CFileHandle::WriteAll(const void* data, size_t size, const std::string& path) const
{
    const auto* in = static_cast<const char*>(data);
    while (size > 0)
    {
        ssize_t n = ::write(m_fd, in, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 is reported as ENOSPC.
        if (n <= 0)
            throw CFileException(path, std::strerror(n < 0 ? errno : ENOSPC));
        in += n;
        size -= static_cast<size_t>(n);
    }
}

void CFileHandle::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int CFileHandle::Release()
{
    int fd = m_fd;
    m_fd = -1;
    return fd;
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
    CFileHandle file = CFileHandle::OpenRead(path);
    if (!file.IsOpen())
        throw CFileException(path.string(), std::strerror(errno));
    // The buffer is sized by fstat and then cut to what was actually read, so a file that shrinks
    // meanwhile gives fewer bytes and a failed Size gives an empty string.
    std::string bytes(file.Size(), '\0');
    bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
    return bytes;
}

} // namespace orv::setup
