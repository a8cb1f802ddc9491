// A folder reached from a trusted root one name at a time without following symbolic links,
// so that what setup creates, replaces or deletes in it stays below the root even when a link
// inside the root points elsewhere, or one is planted while setup runs.
#pragma once

#include "setup/FileHandle.h"

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace orv::setup
{

class CConfinedFolder
{
public:
    enum EOpen
    {
        openExisting,
        openCreate, // missing folders below the root are made (mode 0755)
    };

    // Opens root (following links: it was chosen by the user or the session) and then each
    // name of folder below it. folder must lie in root; a symbolic link, a name that is not a
    // folder, or a missing folder under openExisting throws CSetupError naming the place.
    // created receives each folder made, outermost first.
    [[nodiscard]] static CConfinedFolder Open(const std::filesystem::path& root, const std::filesystem::path& folder,
                                              EOpen mode, std::vector<std::filesystem::path>* created = nullptr);

    // Throws CSetupError when a name on the way from root to folder, as far as the folders
    // exist, is a symbolic link or not a folder.
    static void CheckNoLinks(const std::filesystem::path& root, const std::filesystem::path& folder);

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    [[nodiscard]] int Fd() const { return m_fd.Fd(); }

    // A new empty file "<prefix>XXXXXX" (O_EXCL, no links); its name in name.
    [[nodiscard]] CFileHandle CreateUnique(const std::string& prefix, unsigned mode, std::string& name) const;
    // A new file of that name (O_EXCL, no links); invalid handle and errno when it cannot be made.
    [[nodiscard]] CFileHandle CreateNew(const std::string& name, unsigned mode) const;
    // Writes bytes to a unique temporary file and renames it over name.
    void WriteReplacing(const std::string& name, const std::string& bytes, unsigned mode) const;
    // Renames within the folder; 0 or the errno value. A link at to is replaced, not followed.
    [[nodiscard]] int Rename(const std::string& from, const std::string& to) const;
    // 0 or the errno value; a link is removed itself.
    [[nodiscard]] int Remove(const std::string& name) const;
    [[nodiscard]] int RemoveFolder(const std::string& name) const;
    // lstat of a name in the folder.
    [[nodiscard]] bool Stat(const std::string& name, struct stat& st) const;

private:
    static constexpr int openCheck = -1; // stop quietly at the first missing name
    [[nodiscard]] static std::optional<CConfinedFolder> Walk(const std::filesystem::path& root,
                                                             const std::filesystem::path& folder, int mode,
                                                             std::vector<std::filesystem::path>* created);
    CConfinedFolder(CFileHandle fd, std::filesystem::path path) : m_fd(std::move(fd)), m_path(std::move(path)) {}
    CFileHandle m_fd;
    std::filesystem::path m_path;
};

} // namespace orv::setup
