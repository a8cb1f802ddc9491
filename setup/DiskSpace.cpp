// Sizes of the selected files summed per file system, with statvfs's free space.
#include "setup/DiskSpace.h"

#include "setup/Installer.h"
#include "setup/InstallerSteps.h"

#include <map>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace orv::setup
{
namespace fs = std::filesystem;

namespace
{

// The nearest folder above path (itself included) that exists, with its device.
fs::path ExistingAbove(fs::path path, dev_t& device)
{
    struct stat st
    {
    };
    // Climbs one parent at a time until stat succeeds or only the root is left; for a missing
    // "/opt/new/app" with "/opt" present, the result is "/opt" with its device.
    while (::stat(path.c_str(), &st) != 0 && path.has_relative_path())
        path = path.parent_path();
    device = st.st_dev;
    return path;
}

fs::path MountPoint(fs::path path, dev_t device)
{
    struct stat st
    {
    };
    // Climbs while the parent is on the same device; the first parent on another device ends the
    // climb, so the path returned is where that file system is mounted.
    while (path.has_relative_path() && ::stat(path.parent_path().c_str(), &st) == 0 && st.st_dev == device)
        path = path.parent_path();
    return path;
}

} // namespace

std::vector<CDiskSpace> SpaceRequired(CInstaller& installer)
{
    std::vector<CDiskSpace> list;
    // Maps each device to its position in list, so files on one file system add up in a single
    // entry and entries keep the order first met.
    std::map<dev_t, size_t> index;
    for (const CComponent* c : installer.SelectedComponents())
        for (const CFileRecord& f : c->files)
        {
            if (!(f.platforms & install::kLinuxPlatform))
                continue;
            dev_t device = 0;
            const fs::path existing = ExistingAbove(fs::path(installer.Variables().Expand(f.folder)), device);
            auto [at, added] = index.emplace(device, list.size());
            if (added)
            {
                struct statvfs vfs
                {
                };
                CDiskSpace space;
                space.mount = MountPoint(existing, device).string();
                // available stays 0 when statvfs fails; f_bavail counts blocks free to
                // unprivileged users, in units of f_frsize.
                if (::statvfs(existing.c_str(), &vfs) == 0)
                    space.available = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
                list.push_back(space);
            }
            list[at->second].required += f.size;
        }
    return list;
}

} // namespace orv::setup
