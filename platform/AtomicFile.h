// Writing a file so that a failure or crash at any moment leaves either the old
// or the new content: temp file in the same folder, fsync, rename.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orv
{

enum AtomicWriteStage
{
    awsTempCreated,
    awsDataWritten,
    awsBeforeRename,
};

// Collects the bytes of a new file version; Commit() replaces the target. A
// CAtomicFile destroyed without Commit() removes its temp file and leaves the
// target untouched. Failures throw CFileException naming the target.
class CAtomicFile
{
public:
    explicit CAtomicFile(std::filesystem::path target);
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    void Write(std::string_view bytes);
    // The new file's permission bits; without, an existing target's are kept
    // and a new file gets 0666 less the umask.
    void SetMode(unsigned mode) { m_mode = mode; }
    // Flushes, fsyncs, sets the permissions, renames over the target (a
    // symbolic link is followed) and syncs the folder.
    void Commit();
    // The temporary file until Commit() has renamed it; empty after.
    [[nodiscard]] const std::filesystem::path& TempPath() const { return m_temp; }

    // Test hook called at each stage; it throws to simulate a failure there.
    static void SetFaultHook(std::function<void(AtomicWriteStage)> hook);

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    int m_fd = -1;
    std::optional<unsigned> m_mode;
};

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::optional<unsigned> mode = std::nullopt);

} // namespace orv
