// The scan's one reused text buffer and the whole-file read into it.
#include "scan/TextBuffer.h"

#include "platform/Files.h"
#include "scan/ScanStrings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv
{
namespace
{

// The platform's texts are short; the result keeps at most 511 characters.
std::string Clipped(std::string text)
{
    if (text.size() > 511)
        text.resize(511);
    return text;
}

} // namespace

CSourceFile::~CSourceFile()
{
    Close();
}

void CSourceFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd); // drops the lock with the last descriptor
    m_fd = -1;
}

bool CSourceFile::Open(const std::string& path)
{
    Close();
    // Non-blocking, so a FIFO or device in the tree cannot stall the scan.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        m_error = Clipped(ScanFormat(idsScanCannotOpen, std::strerror(errno)));
        return false;
    }
    struct stat info
    {
    };
    const auto fail = [&](std::string message) {
        m_error = Clipped(std::move(message));
        ::close(fd);
        return false;
    };
    if (::fstat(fd, &info) != 0)
        return fail(ScanFormat(idsScanCannotOpen, std::strerror(errno)));
    if (!S_ISREG(info.st_mode))
        return fail(ScanText(idsScanNotRegularFile));
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        return fail(errno == EWOULDBLOCK ? ScanText(idsScanLocked)
                                         : ScanFormat(idsScanCannotOpen, std::strerror(errno)));
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(info.st_size);
    m_time = FileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    return true;
}

CTextBuffer::CTextBuffer() : m_data(new char[kInitialSize]()), m_capacity(kInitialSize) {}

bool CTextBuffer::Read(const CSourceFile& file, std::string_view& text, std::string& error)
{
    const std::uint64_t size = file.Size();
    if (size > kMaxFileSize)
    {
        error = Clipped(ScanFormat(idsScanTooLarge, std::to_string(size)));
        return false;
    }
    if (size + 1 > m_capacity)
    {
        std::unique_ptr<char[]> grown(new (std::nothrow) char[size + 1]);
        if (!grown)
        {
            error = Clipped(ScanFormat(idsScanOutOfMemory, std::to_string(size)));
            return false;
        }
        m_data = std::move(grown);
        m_capacity = size + 1;
    }

    // A file that shrinks while it is read is taken as far as it goes; bytes
    // added meanwhile are left for the next scan.
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::pread(file.Descriptor(), m_data.get() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            error = Clipped(ScanFormat(idsScanCannotRead, std::strerror(errno)));
            return false;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    m_data[done] = '\0';
    text = std::string_view(m_data.get(), done);
    return true;
}

} // namespace orv
