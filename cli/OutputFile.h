// An output file that is all or nothing: the bytes go to a temporary file
// beside the target, which replaces the target only when the command has
// succeeded. A failure, an exception or an interrupting signal (SIGINT,
// SIGTERM, SIGHUP) leaves the target as it was and no temporary file behind.
#pragma once

#include "platform/AtomicFile.h"

#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

namespace orv
{
class CFileException;
}

namespace orv::cli
{

// What went wrong with a file, without the (temporary) path it names.
[[nodiscard]] std::string FileErrorReason(const CFileException& error);

class COutputFile
{
public:
    // option: how the command line named it ("-o"), for messages. A target that
    // exists and is no regular file (/dev/null, a FIFO) is written directly.
    COutputFile(std::string option, std::string path);
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    [[nodiscard]] std::ostream& Stream() { return m_stream; }
    // Flushes and puts the file in place; InputError when that fails.
    void Commit();

private:
    class CBuffer;

    [[noreturn]] void Fail(const std::string& reason) const;

    std::string m_option;
    std::string m_path;
    std::unique_ptr<CBuffer> m_buffer;
    std::ostream m_stream;
};

} // namespace orv::cli
