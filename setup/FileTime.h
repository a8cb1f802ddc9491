// Conversion between the archive's FILETIME stamps and POSIX file times.
#pragma once

#include <cstdint>
#include <ctime>

namespace orv::setup
{

// 100 ns ticks between 1601-01-01 and 1970-01-01.
inline constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ULL;

[[nodiscard]] constexpr timespec FileTimeToTimespec(uint64_t fileTime)
{
    if (fileTime < kFileTimeUnixEpoch)
        return {0, 0};
    uint64_t ticks = fileTime - kFileTimeUnixEpoch;
    return {static_cast<time_t>(ticks / 10000000ULL), static_cast<long>(ticks % 10000000ULL) * 100};
}

[[nodiscard]] constexpr uint64_t TimespecToFileTime(const timespec& t)
{
    if (t.tv_sec < 0)
        return kFileTimeUnixEpoch;
    return kFileTimeUnixEpoch + static_cast<uint64_t>(t.tv_sec) * 10000000ULL + static_cast<uint64_t>(t.tv_nsec) / 100;
}

} // namespace orv::setup
