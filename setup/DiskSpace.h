// The space the chosen components need on each file system, beside what it has free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::setup
{

class CInstaller;

struct CDiskSpace
{
    std::string mount; // the file system's mount point
    uint64_t required = 0;
    uint64_t available = 0;
};

// Per file system that the selected components' files go to (the nearest existing folder
// above each destination decides), in the order first met.
[[nodiscard]] std::vector<CDiskSpace> SpaceRequired(CInstaller& installer);

} // namespace orv::setup
