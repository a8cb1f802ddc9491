// The Folders page and its check of the TokenSet search path.
#include "app/ui/OptionsDirectoriesPage.h"

#include "platform/Prompt.h"
#include "platform/StringTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <filesystem>
#include <set>

namespace orv::ui
{
namespace
{

const char* const kMissingFolder =
    "%s\r\n\r\nThis folder does not exist and will not be used to search for TokenSet files.";

} // namespace

// Holds a reference to the caller's string, which only TakeValues writes.
COptionsDirectoriesPage::COptionsDirectoriesPage(std::string& tokenFilePath)
    : m_tokenFilePath(tokenFilePath), m_path(new QLineEdit(ToQString(tokenFilePath)))
{
    m_path->setObjectName("tokenFilePath");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("&Path to search for TokenSet files:"));
    label->setBuddy(m_path);
    layout->addWidget(label);
    layout->addWidget(m_path);
    layout->addStretch();
}

// Splits the text on ';'. For "a;;b;a" with a and b missing, it asks about "a" and "b" once each;
// the empty piece and the repeated "a" are skipped.
bool COptionsDirectoriesPage::CheckValues()
{
    const std::string path = ToStdString(m_path->text());
    std::set<std::string> asked;
    for (size_t start = 0; start <= path.size();)
    {
        // find returns npos past the last ';', which is clipped to size; start then becomes size+1
        // and ends the loop. Because the loop test is <=, a trailing piece after the last ';' is
        // still examined.
        const size_t end = std::min(path.find(';', start), path.size());
        const std::string folder = path.substr(start, end - start);
        start = end + 1;
        // The error_code overload does not throw; a failed check reads as "not a directory" and
        // the user is asked.
        std::error_code error;
        if (folder.empty() || std::filesystem::is_directory(folder, error) || !asked.insert(folder).second)
            continue;
        // Cancel is the default button; any answer but OK refuses the sheet and puts focus on the
        // path.
        if (Prompt(FormatText(kMissingFolder, folder), MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
        {
            m_path->setFocus();
            return false;
        }
    }
    return true;
}

void COptionsDirectoriesPage::TakeValues()
{
    TakeText(m_tokenFilePath, m_path->text());
}

} // namespace orv::ui
