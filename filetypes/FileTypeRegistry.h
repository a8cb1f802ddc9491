// The machine-wide file type table and the values beside it, kept under
// HKEY_LOCAL_MACHINE\Software\Vennick Software\Orvane.
#pragma once

#include "filetypes/FileType.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

inline constexpr std::string_view kMachineKey = "Software\\Vennick Software\\Orvane";

class CFileTypeRegistry
{
public:
    // Replaces the list with the "FileTypes" subkeys in registry order and reads
    // IgnoreFileTypes and TokenFilePath. Missing keys and values of the wrong
    // type or size leave defaults; nothing is reported.
    void Load(uint32_t defaultTabSize = kBuiltInTabSize);
    // Rewrites the whole "FileTypes" key from the list, so deleted types go.
    void Save() const;
    // Writes IgnoreFileTypes (as the program does at exit).
    void SaveTypesToExclude() const;

    [[nodiscard]] const std::vector<CFileType>& Types() const { return m_types; }
    [[nodiscard]] std::vector<CFileType>& Types() { return m_types; }

    // The first type of that name, without regard to case.
    [[nodiscard]] const CFileType* FindByName(std::string_view name) const;
    // The first type, in list order, listing the extension of the file name.
    [[nodiscard]] const CFileType* FindForFile(std::string_view path) const;

    // IgnoreFileTypes: the text, and its extensions.
    [[nodiscard]] const std::string& TypesToExclude() const { return m_typesToExclude; }
    [[nodiscard]] const std::vector<std::string>& ExcludedExtensions() const { return m_excluded; }
    void SetTypesToExclude(std::string text);

    // TokenFilePath: the folders, separated by ";", searched for TokenSet files.
    [[nodiscard]] const std::string& TokenFilePath() const { return m_tokenFilePath; }

private:
    std::vector<CFileType> m_types;
    std::string m_typesToExclude;
    std::vector<std::string> m_excluded;
    std::string m_tokenFilePath;
};

// The file types page's checks on OK, asked in order with OK and Cancel.
struct SFileTypesPageCheck
{
    bool apply = true;               // every question was passed with OK
    std::optional<size_t> selection; // the type the page shows selected afterwards
};
[[nodiscard]] SFileTypesPageCheck ConfirmFileTypesPage(const std::vector<CFileType>& types);

// The New dialog's name check; shows the message and returns false for an
// empty or already used name.
[[nodiscard]] bool ConfirmNewFileTypeName(std::string_view name, const std::vector<CFileType>& types);
// Asks whether to delete the type; true on Yes.
[[nodiscard]] bool ConfirmDeleteFileType(std::string_view name);

// The bundled default table, found as FindDataFile finds data; the source
// tree's copy when none is found.
[[nodiscard]] std::filesystem::path DefaultFileTypesReg();
// Imports a .reg file; "%ORVANE_DATA%" in its strings becomes the file's own folder.
void ImportFileTypesReg(const std::filesystem::path& path);

} // namespace orv
