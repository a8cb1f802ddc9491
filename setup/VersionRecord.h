// The version record our programs and libraries embed, compared by setup's "compare version"
// overwrite mode (the counterpart of a version resource; see docs/SETUP.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace orv::setup
{

// 40 bytes: "ORVVERSNREC1", then seven little-endian words.
struct CVersionRecord
{
    char magic[12];
    uint32_t fileVersionMS; // major << 16 | minor
    uint32_t fileVersionLS; // patch << 16 | build
    uint32_t fileFlagsMask;
    uint32_t fileFlags;
    uint32_t fileOS;   // 0x4 for Linux
    uint32_t fileType; // 1 program, 2 library
    uint32_t fileSubtype;
};
static_assert(sizeof(CVersionRecord) == 40);

// Finds the first record in a file; nullopt when the file has none or cannot be read.
[[nodiscard]] std::optional<CVersionRecord> ReadVersionRecord(const std::filesystem::path& path);

enum EVersionOrder
{
    versionOlder, // the first (existing) file is older
    versionSame,
    versionNewer,
    versionMismatched, // same file version, different flags, system, type or subtype
};

[[nodiscard]] EVersionOrder CompareVersions(const CVersionRecord& existing, const CVersionRecord& incoming);

} // namespace orv::setup

// Embeds a record in the program or library that expands it (once, at namespace scope).
#define ORV_VERSION_RECORD(major, minor, patch, build, type)                                                           \
    [[gnu::used, gnu::section(".orvane_version")]] static const ::orv::setup::CVersionRecord orvVersionRecord = {      \
        {'O', 'R', 'V', 'V', 'E', 'R', 'S', 'N', 'R', 'E', 'C', '1'},                                                  \
        (major) << 16 | (minor),                                                                                       \
        (patch) << 16 | (build),                                                                                       \
        0x3F,                                                                                                          \
        0,                                                                                                             \
        0x4,                                                                                                           \
        (type),                                                                                                        \
        0}
