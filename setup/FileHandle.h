// A POSIX file descriptor owned by one object, with the few whole-buffer operations setup needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace orv::setup
{

class CFileHandle
{
public:
    CFileHandle() = default;
    explicit CFileHandle(int fd) : m_fd(fd) {}
    ~CFileHandle();
    CFileHandle(CFileHandle&& other) noexcept : m_fd(other.Release()) {}
    CFileHandle& operator=(CFileHandle&& other) noexcept;
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;

    // Opens for reading; an invalid handle when the file cannot be opened.
    [[nodiscard]] static CFileHandle OpenRead(const std::filesystem::path& path);
    // Creates or truncates a file for writing; throws CFileException on failure.
    [[nodiscard]] static CFileHandle Create(const std::filesystem::path& path, unsigned mode = 0600);

    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    [[nodiscard]] int Fd() const { return m_fd; }
    [[nodiscard]] uint64_t Size() const;
    // Reads up to size bytes at offset; returns the count read (short only at the end of file).
    [[nodiscard]] size_t ReadAt(uint64_t offset, void* data, size_t size) const;
    // Writes everything or throws CFileException naming path.
    void WriteAll(const void* data, size_t size, const std::string& path) const;
    void Close();
    int Release();

private:
    int m_fd = -1;
};

// The whole content of a file; throws CFileException when it cannot be read.
[[nodiscard]] std::string ReadWholeFile(const std::filesystem::path& path);

} // namespace orv::setup
