/*
 * Finds the running program's folder and searches a fixed list of candidate folders for a data
 * file. FindDataFile builds the list in priority order: the environment override, two folders
 * beside the program's parent folder, then the source data folder. It returns the first candidate
 * that holds the file.
 */
#include "filetypes/DataFolder.h"

#include <cstdlib>
#include <vector>

namespace orv
{

std::filesystem::path RunningProgramFolder()
{
    std::error_code error;
    // This reads the /proc/self/exe link, which exists on Linux; any failure yields an empty path,
    // which FindDataFile treats as having no program folder.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path SourceDataFolder()
{
    return ORVANE_SOURCE_DATA_DIR;
}

std::filesystem::path FindDataFile(const std::filesystem::path& relative, const std::filesystem::path& programFolder)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> folders;
    // An unset or empty variable adds no candidate.
    if (const char* data = std::getenv("ORVANE_DATA_DIR"); data && *data)
        folders.emplace_back(data);
    if (!programFolder.empty())
    {
        folders.push_back(programFolder.parent_path() / "data");
        folders.push_back(programFolder.parent_path() / "share" / "orvane");
    }
    folders.push_back(SourceDataFolder());
    std::error_code error;
    // The error_code overload of exists means a folder that cannot be examined does not throw; the
    // search moves on to the next candidate.
    for (const fs::path& folder : folders)
        if (fs::exists(folder / relative, error))
            return folder / relative;
    return {};
}

} // namespace orv
