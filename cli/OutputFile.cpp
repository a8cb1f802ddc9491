// All-or-nothing output files for orvane-cli.
#include "cli/OutputFile.h"

#include "cli/Command.h"
#include "platform/Exceptions.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::cli
{
namespace
{

// The temporary file an interrupting signal removes; read by the handler.
std::array<char, 4096> g_pendingTemp{};

// Runs as a signal handler. It removes the pending temporary file, restores the default action and
// raises the signal again, so the process still dies with that signal's status.
extern "C" void RemovePendingAndDie(int signal)
{
    if (g_pendingTemp[0] != '\0')
        ::unlink(g_pendingTemp.data());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void SetPendingTemp(const std::string& path)
{
    // The static initializer installs the handlers only on the first call.
    static const bool installed = [] {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        {
            struct sigaction action
            {
            };
            action.sa_handler = RemovePendingAndDie;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
    // The first byte goes last, so that the handler never reads half a path.
    g_pendingTemp[0] = '\0';
    // An empty path, or one too long for the buffer, leaves nothing for the handler to remove.
    if (path.empty() || path.size() >= g_pendingTemp.size())
        return;
    std::memcpy(g_pendingTemp.data() + 1, path.data() + 1, path.size() - 1);
    g_pendingTemp[path.size()] = '\0';
    // The first byte is written last, which makes the complete path visible to the handler at
    // once.
    g_pendingTemp[0] = path[0];
}

bool IsSpecialFile(const std::string& path)
{
    struct stat info
    {
    };
    // Something that exists and is not a regular file, such as a device or a FIFO, counts as
    // special. A path that does not exist counts as not special and goes through a temporary file.
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

} // namespace

// Strips the exception's own "path: " prefix so the caller can name the file its own way. For
// example, path "out.json" with the text "out.json: No space left on device" gives "No space left
// on device".
std::string FileErrorReason(const CFileException& error)
{
    const std::string_view what = error.what();
    const std::string prefix = error.Path() + ": ";
    return std::string(what.starts_with(prefix) ? what.substr(prefix.size()) : what);
}

// Buffers the stream and writes to the temporary file, or straight to a
// special file; keeps the first write error for Commit.
class COutputFile::CBuffer final : public std::streambuf
{
public:
    explicit CBuffer(const std::string& path)
    {
        if (IsSpecialFile(path))
        {
            // Opened without O_CREAT or O_TRUNC, so the special file is written in place.
            m_fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (m_fd < 0)
                throw CFileException(path, std::strerror(errno));
        }
        else
        {
            m_file.emplace(path);
            // From here on, an interrupting signal removes the temporary file.
            SetPendingTemp(m_file->TempPath().string());
        }
        // All writes collect in the 64 KiB buffer and reach the file only through sync.
        setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
    }
    ~CBuffer() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // Clears the path so a later signal does not unlink a path this buffer no longer owns.
        SetPendingTemp({});
    }
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    void Commit()
    {
        // Flushes what is left; after any failed write, the first error recorded is the one
        // thrown.
        if (sync() != 0)
            throw CFileException(m_error.Path(), FileErrorReason(m_error));
        if (m_file)
            m_file->Commit();
        else if (::close(std::exchange(m_fd, -1)) != 0)
            throw CFileException({}, std::strerror(errno));
    }

protected:
    int_type overflow(int_type c) override
    {
        // A full buffer is written out first and then the overflowing character starts the emptied
        // one. A failed write returns eof, which sets the stream's badbit.
        if (sync() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
        {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        // After the first failure every later sync fails too, and m_error keeps that first error.
        if (m_failed)
            return -1;
        const std::string_view bytes(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        try
        {
            if (m_file)
                m_file->Write(bytes);
            else
                WriteDirect(bytes);
        }
        catch (const CFileException& error)
        {
            m_error = error;
            m_failed = true;
            return -1;
        }
        // The put area is reset only after a write succeeds.
        setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
        return 0;
    }

private:
    void WriteDirect(std::string_view bytes) const
    {
        while (!bytes.empty())
        {
            const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
            // A write interrupted by a signal is retried; a partial write loops over the rest.
            if (written < 0 && errno != EINTR)
                throw CFileException({}, std::strerror(errno));
            if (written > 0)
                bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    std::optional<CAtomicFile> m_file;
    int m_fd = -1;
    std::array<char, 1 << 16> m_bytes{};
    bool m_failed = false;
    CFileException m_error{{}, {}};
};

COutputFile::COutputFile(std::string option, std::string path)
    : m_option(std::move(option)), m_path(std::move(path)), m_stream(nullptr)
{
    try
    {
        // An open failure becomes bad input naming the option and the path, for example "-o x:
        // Permission denied".
        m_buffer = std::make_unique<CBuffer>(m_path);
    }
    catch (const CFileException& error)
    {
        Fail(FileErrorReason(error));
    }
    // The stream, built with no buffer, is attached only once the buffer exists.
    m_stream.rdbuf(m_buffer.get());
}

COutputFile::~COutputFile() = default;

void COutputFile::Commit()
{
    try
    {
        m_buffer->Commit();
    }
    catch (const CFileException& error)
    {
        Fail(FileErrorReason(error));
    }
}

void COutputFile::Fail(const std::string& reason) const
{
    // InputError makes main print the message and exit 2.
    throw InputError(m_option + " " + m_path + ": " + reason);
}

} // namespace orv::cli
