// The text script mksetup reads: product texts, support files and components with their
// files, shortcuts, registry values and commands (the format is described in docs/SETUP.md).
#pragma once

#include "setup/ArchiveWriter.h"
#include "setup/SetupConfig.h"

#include <filesystem>
#include <string_view>

namespace orv::setup
{

struct CSetupScript
{
    CSetupConfig config;
    std::vector<CSupportFile> support;
    std::vector<CEntrySource> entries; // one per file record, depth-first
};

// Parses a script; relative source paths are taken from baseDir. Source files are read
// (sizes, times, permissions and bytes). Errors throw CException "<name>:<line>: <what>".
[[nodiscard]] CSetupScript ParseSetupScript(std::string_view text, std::string_view name,
                                            const std::filesystem::path& baseDir);

} // namespace orv::setup
