// The recent-file list of the File menu: newest first, at most 16 paths,
// read at start and written at exit under "Recent File List".
#pragma once

#include <string>
#include <vector>

namespace orv::ui
{

class CRecentFileList
{
public:
    static constexpr size_t kSize = 16;

    [[nodiscard]] const std::vector<std::string>& Files() const { return m_files; }
    // Moves the path to the top (a path differing only in case counts as the same).
    void Add(const std::string& path);
    void Remove(const std::string& path);

    // "File1" ... "File16"; reading stops at the first empty or missing value.
    void Read();
    void Write() const;

private:
    std::vector<std::string> m_files;
};

} // namespace orv::ui
