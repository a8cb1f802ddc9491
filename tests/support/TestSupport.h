// Test helpers shared by every test program: temporary folders and files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orv::test
{

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

    // Writes the bytes to a file below the folder (creating parent folders) and returns its path.
    std::filesystem::path Write(std::string_view relative, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};

std::string ReadFile(const std::filesystem::path& path);

// The repository root and build tree, as CTest passes them.
std::filesystem::path SourceDir();
std::filesystem::path BinaryDir();

} // namespace orv::test
