// File helpers: 64-bit last-write times, deny-write (advisory) locks, unique
// temporary file names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace orv
{

// Last-write time in 100-nanosecond units since 1601-01-01 UTC (the unit the
// stored documents use); nullopt when the file cannot be examined.
[[nodiscard]] std::optional<int64_t> GetLastWriteTime(const std::filesystem::path& path);
[[nodiscard]] int64_t FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);

enum FileLockMode
{
    lockDenyWrite, // shared: readers coexist, writers that honour locks are refused
    lockExclusive,
};

// An advisory lock (flock) on an open file, held while the object lives.
// CAtomicFile refuses to replace a file on which a deny-write lock is held.
class CFileLock
{
public:
    CFileLock() = default;
    ~CFileLock();
    CFileLock(CFileLock&& other) noexcept;
    CFileLock& operator=(CFileLock&& other) noexcept;
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Opens path (creating it for lockExclusive) and locks it; wait=false fails
    // at once when another holder conflicts. Returns false with errno set.
    [[nodiscard]] bool Acquire(const std::filesystem::path& path, FileLockMode mode, bool wait);
    void ReleaseLock();
    [[nodiscard]] bool IsLocked() const { return m_fd >= 0; }
    [[nodiscard]] int Descriptor() const { return m_fd; }

private:
    int m_fd = -1;
};

// Creates a new empty file "<prefix>XXXXXX<suffix>" in folder and returns its path.
[[nodiscard]] std::filesystem::path CreateUniqueFile(const std::filesystem::path& folder, const std::string& prefix,
                                                     const std::string& suffix);
// The same, returning the open descriptor (O_CLOEXEC) and the path in created.
[[nodiscard]] int CreateUniqueFileDescriptor(const std::filesystem::path& folder, const std::string& prefix,
                                             const std::string& suffix, std::filesystem::path& created);

} // namespace orv
