// Reader of the archive appended to the setup program (or held by setup.cfg beside it).
#pragma once

#include "setup/FileHandle.h"
#include "setup/SetupConfig.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace orv::setup
{

class CSetupArchive
{
public:
    // Finds the trailer in the last 8192 bytes of program; without one, reads "setup.cfg"
    // from the program's folder. Reads and checks the header and the offset table.
    [[nodiscard]] static CSetupArchive Open(const std::filesystem::path& program);

    CSetupArchive(CSetupArchive&&) = default;
    CSetupArchive(const CSetupArchive&) = delete;
    CSetupArchive& operator=(const CSetupArchive&) = delete;

    // The file the archive is read from and where it starts in it.
    [[nodiscard]] const std::filesystem::path& Source() const { return m_source; }
    [[nodiscard]] uint32_t Offset() const { return m_offset; }
    [[nodiscard]] size_t EntryCount() const { return m_entries.size(); }

    // Writes every support file into folder; a partly written file is deleted on failure.
    void ExtractSupportFiles(const std::filesystem::path& folder) const;
    // The configuration with its file records tied to the offset table.
    [[nodiscard]] CSetupConfig ReadConfiguration() const;
    // Writes the record's data to output with the recorded time; on failure output is deleted.
    void ExtractFile(const CFileRecord& record, const std::filesystem::path& output) const;
    // The same into an open file; output names it in errors, and the caller removes it on failure.
    void ExtractFile(const CFileRecord& record, const CFileHandle& out, const std::filesystem::path& output) const;

private:
    CSetupArchive() = default;
    void ReadHeader();

    CFileHandle m_file;
    std::filesystem::path m_source;
    uint32_t m_offset = 0;
    uint32_t m_supportOffset = 0;
    uint32_t m_configOffset = 0;
    std::vector<uint32_t> m_entries;
};

// A name that stays inside the folder it is joined to: not empty, no separator, not "." or "..".
[[nodiscard]] bool IsPlainFileName(const std::string& name);

} // namespace orv::setup
