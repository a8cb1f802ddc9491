// Memory and file byte sources and sinks.
#include "documents/ByteStream.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv
{
namespace
{
// Sink capacity is rounded up to a whole number of these steps, so a run of small writes does not
// reallocate on every call.
constexpr size_t kGrowStep = 4096;
}

size_t CMemorySource::Read(void* buffer, size_t size)
{
    // The size is clamped to the unread bytes, so a read at the end copies nothing and returns 0.
    const size_t n = std::min(size, m_bytes.size() - m_pos);
    std::memcpy(buffer, m_bytes.data() + m_pos, n);
    m_pos += n;
    return n;
}

void CMemorySink::Write(const void* data, size_t size)
{
    const size_t needed = m_bytes.size() + size;
    // The needed size is rounded up to the next multiple of kGrowStep: needing 5000 bytes reserves
    // 8192, and needing exactly 4096 reserves 4096.
    if (needed > m_bytes.capacity())
        m_bytes.reserve((needed + kGrowStep - 1) / kGrowStep * kGrowStep);
    m_bytes.append(static_cast<const char*>(data), size);
}

CFileSource::CFileSource(const std::filesystem::path& path) : m_path(path.string())
{
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw CFileException(m_path, std::strerror(errno));
    struct stat info
    {
    };
    // A path that opens but is not a regular file is refused here.
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        // If fstat succeeded, errno does not describe this failure, so a directory reports EISDIR,
        // and a zero code falls back to EINVAL below. The descriptor is closed before throwing
        // because the destructor does not run for a constructor that throws.
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(m_fd);
        throw CFileException(m_path, std::strerror(error ? error : EINVAL));
    }
    // The size is fixed at open, and Read and Remaining are measured against it.
    m_size = static_cast<uint64_t>(info.st_size);
}

CFileSource::~CFileSource()
{
    ::close(m_fd);
}

size_t CFileSource::Read(void* buffer, size_t size)
{
    // The file may shrink while we read; never report more than was there at open.
    size = static_cast<size_t>(std::min<uint64_t>(size, m_size - m_pos));
    size_t done = 0;
    while (done < size)
    {
        // read may return fewer bytes than asked, so the loop goes on until size is met, the file
        // ends, or an error other than EINTR occurs.
        const ssize_t n = ::read(m_fd, static_cast<char*>(buffer) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw CFileException(m_path, std::strerror(errno));
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    m_pos += done;
    if (done < size)
        m_size = m_pos; // shrunk under us: the end is here now
    return done;
}

} // namespace orv
