// Where the bundled data (file types, report stylesheet, help pages, Common
// TokenSets) is found, for an installed program and one run from the build tree.
#pragma once

#include <filesystem>

namespace orv
{

// The folder of the running program; empty when it cannot be read.
[[nodiscard]] std::filesystem::path RunningProgramFolder();

// The first of $ORVANE_DATA_DIR, <program folder>/../data (setup's layout),
// <program folder>/../share/orvane and the source tree's data/ that holds
// `relative`; empty when none does.
[[nodiscard]] std::filesystem::path FindDataFile(const std::filesystem::path& relative,
                                                 const std::filesystem::path& programFolder);

// The source tree's data/ folder.
[[nodiscard]] std::filesystem::path SourceDataFolder();

} // namespace orv
