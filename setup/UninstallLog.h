// The uninstall log: the variables, then one record per action setup took, appended as it goes.
#pragma once

#include "setup/FileHandle.h"
#include "setup/Variables.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orv::setup
{

enum ELogKind : uint32_t
{
    logShortcut = 0,
    logRegistry = 1,
    logFile = 2,
    logFolder = 3, // a folder setup created; removed when empty
};

struct CLogRecord
{
    ELogKind kind = logShortcut;
    std::string path;   // shortcut, file or folder; the key path for registry records
    std::string name;   // registry value name, or the file's owner module
    uint32_t flags = 0; // registry uninstall flags, or the file's install flags
    uint32_t sharing = 0;
};

class CUninstallLogWriter
{
public:
    // Creates the log (failing if it exists) and writes the variables.
    CUninstallLogWriter(const std::filesystem::path& path, const CVariables& variables);
    // The same into a file already created (empty) at path.
    CUninstallLogWriter(CFileHandle file, const std::filesystem::path& path, const CVariables& variables);
    // Appends one record and flushes it, so an interrupted setup still leaves a usable log.
    void Append(const CLogRecord& record);

private:
    std::filesystem::path m_path;
    CFileHandle m_file;
};

struct CUninstallLog
{
    CVariables variables;
    std::vector<CLogRecord> records;
};

// Reads a whole log; anything unreadable fails with "Invalid or currupt uninstall log file".
[[nodiscard]] CUninstallLog ReadUninstallLog(const std::filesystem::path& path);

} // namespace orv::setup
