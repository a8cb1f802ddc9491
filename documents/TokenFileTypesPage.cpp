// The TokenSet file types page: entries and confirmation.
#include "documents/TokenFileTypesPage.h"

#include "documents/TokenStrings.h"
#include "platform/Prompt.h"
#include "platform/Text.h"

#include <algorithm>

namespace orv
{
namespace
{
// OK and Cancel with a question icon, and MB_DEFBUTTON2 makes Cancel the default button, so
// accepting the default answer keeps the page open.
constexpr unsigned kQuestionStyle = MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2;
}

std::string CTokenFileTypesPage::SEntry::DisplayText() const
{
    return known ? name : name + TokenText(idsFileTypeUnknownSuffix);
}

CTokenFileTypesPage::CTokenFileTypesPage(const std::vector<CFileType>& registryTypes, bool allFileTypes,
                                         const std::vector<std::string>& documentTypes)
    : m_allFileTypes(allFileTypes)
{
    // Compares case-insensitively, so a document type "CPP" checks the registry entry "cpp".
    auto listed = [&](const std::string& name) {
        return std::any_of(documentTypes.begin(), documentTypes.end(),
                           [&](const std::string& d) { return EqualsNoCase(d, name); });
    };
    for (const CFileType& type : registryTypes)
        m_entries.push_back({type.Name(), true, listed(type.Name())});
    // Document names that match no registry name are appended after every registry entry, marked
    // unknown and already checked.
    for (const std::string& name : documentTypes)
    {
        const bool known = std::any_of(registryTypes.begin(), registryTypes.end(),
                                       [&](const CFileType& t) { return EqualsNoCase(t.Name(), name); });
        if (!known)
            m_entries.push_back({name, false, true});
    }
}

std::vector<std::string> CTokenFileTypesPage::CheckedNames() const
{
    std::vector<std::string> names;
    for (const SEntry& entry : m_entries)
        if (entry.checked)
            names.push_back(entry.name);
    return names;
}

bool CTokenFileTypesPage::Confirm() const
{
    // When all file types are chosen, the list is ignored and no question is asked.
    if (m_allFileTypes)
        return true;
    const bool unknown =
        std::any_of(m_entries.begin(), m_entries.end(), [](const SEntry& e) { return e.checked && !e.known; });
    // An unknown name counts only when it is checked, so CheckedNames cannot then be empty; at
    // most one of the two questions is asked, and any answer but OK returns false.
    if (unknown && Prompt(TokenText(idsTokenSetUnknownTypesSelected), kQuestionStyle) != IDOK)
        return false;
    if (CheckedNames().empty() && Prompt(TokenText(idsTokenSetNoTypesSelected), kQuestionStyle) != IDOK)
        return false;
    return true;
}

} // namespace orv
