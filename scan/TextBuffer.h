// The scan's one reused text buffer and the whole-file read into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orv
{

// A file opened for reading with other writers denied (an advisory shared
// lock), held until the object goes.
class CSourceFile
{
public:
    CSourceFile() = default;
    ~CSourceFile();
    CSourceFile(const CSourceFile&) = delete;
    CSourceFile& operator=(const CSourceFile&) = delete;

    // Opens a regular file; on failure returns false with the reason in Error().
    [[nodiscard]] bool Open(const std::string& path);
    void Close();
    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    [[nodiscard]] int Descriptor() const { return m_fd; }
    [[nodiscard]] std::uint64_t Size() const { return m_size; }
    // Last-write time in platform/Files.h units.
    [[nodiscard]] std::int64_t LastWriteTime() const { return m_time; }
    [[nodiscard]] const std::string& Error() const { return m_error; }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::int64_t m_time = 0;
    std::string m_error;
};

class CTextBuffer
{
public:
    static constexpr std::size_t kInitialSize = 8193;
    // Offsets into the text are 32-bit.
    static constexpr std::uint64_t kMaxFileSize = 0xFFFFFFFEu;

    CTextBuffer();
    CTextBuffer(const CTextBuffer&) = delete;
    CTextBuffer& operator=(const CTextBuffer&) = delete;

    // Reads the whole open file, grows the buffer when needed (never shrinks)
    // and puts a NUL after the bytes. The text is every byte read: the scan
    // ends it at its first NUL. On failure returns false with the reason in
    // `error`.
    [[nodiscard]] bool Read(const CSourceFile& file, std::string_view& text, std::string& error);

    [[nodiscard]] std::size_t Capacity() const { return m_capacity; }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
};

} // namespace orv
