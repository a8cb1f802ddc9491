// Reading and writing the configuration stream's records and string pool.
#pragma once

#include "setup/SetupConfig.h"

#include <string>

namespace orv::setup
{

class CInflateReader;

// Reads the inflated configuration; a wrong magic, a bad string reference or a
// count that disagrees with the tree fails with "Configuration data is corrupt.".
// File records get their archive table positions depth-first.
[[nodiscard]] CSetupConfig ReadConfiguration(CInflateReader& in);

// The uncompressed stream for config; the counts of the header are taken from the tree.
[[nodiscard]] std::string WriteConfiguration(const CSetupConfig& config);

} // namespace orv::setup
