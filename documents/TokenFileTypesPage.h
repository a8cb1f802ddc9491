// The logic of the TokenSet's file types page: known and unknown type names,
// the all/selected choice and the questions asked on leaving the page.
#pragma once

#include "filetypes/FileType.h"

#include <string>
#include <vector>

namespace orv
{

class CTokenFileTypesPage
{
public:
    struct SEntry
    {
        std::string name;
        bool known = true;
        bool checked = false;
        // The name, with " (Unknown)" for a name the registry does not have.
        [[nodiscard]] std::string DisplayText() const;
    };

    // Registry types in registry order, checked when the document lists them
    // (case-insensitive); then the document's unknown names, checked.
    CTokenFileTypesPage(const std::vector<CFileType>& registryTypes, bool allFileTypes,
                        const std::vector<std::string>& documentTypes);

    [[nodiscard]] bool AllFileTypes() const { return m_allFileTypes; }
    void SetAllFileTypes(bool all) { m_allFileTypes = all; }
    // The list is enabled only for the selected-file-types choice.
    [[nodiscard]] bool ListEnabled() const { return !m_allFileTypes; }
    [[nodiscard]] std::vector<SEntry>& Entries() { return m_entries; }
    [[nodiscard]] const std::vector<SEntry>& Entries() const { return m_entries; }
    [[nodiscard]] std::vector<std::string> CheckedNames() const;

    // Asks, for the selected-file-types choice, about unknown checked names and
    // about an empty selection (OK and Cancel); false keeps the page open.
    [[nodiscard]] bool Confirm() const;

private:
    bool m_allFileTypes;
    std::vector<SEntry> m_entries;
};

} // namespace orv
