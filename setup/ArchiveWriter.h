// Writer of the setup archive: support files, configuration and file entries, plus the trailer.
#pragma once

#include "setup/SetupConfig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::setup
{

struct CSupportFile
{
    std::string name;
    std::string content;   // the bytes stored in the archive, unless reference is set
    std::string reference; // path of an existing file copied at extraction instead
};

enum EEntryStorage
{
    storageDeflated, // kind 1, zlib stream
    storageRaw,      // kind 1, bytes as they are
    storageBeside,   // kind 2, a separate file in setup's folder
};

struct CEntrySource
{
    EEntryStorage storage = storageDeflated;
    std::string data;       // kind 1
    std::string besideName; // kind 2
};

// The archive with absolute offsets counted from base (the size of the program it follows).
// entries are in configuration order, depth-first, one per file record.
[[nodiscard]] std::string BuildArchive(uint32_t base, const std::vector<CSupportFile>& support,
                                       const CSetupConfig& config, const std::vector<CEntrySource>& entries);

// program + archive + trailer (archive offset, marker, zero bytes to an 8-byte boundary).
[[nodiscard]] std::string BuildSetupProgram(const std::string& program, const std::vector<CSupportFile>& support,
                                            const CSetupConfig& config, const std::vector<CEntrySource>& entries);

// One zlib stream of the bytes at the best compression.
[[nodiscard]] std::string Deflate(const std::string& bytes);

} // namespace orv::setup
