// The TokenSet File Properties sheet.
#include "app/ui/TokenSetPropertiesSheet.h"

#include "app/ui/AuthorCommentPage.h"
#include "app/ui/DialogHelp.h"
#include "app/ui/TokenSetFileTypesPage.h"
#include "documents/TokenDoc.h"

namespace orv::ui
{

// Both pages start from the document's current values. The document changes only in Apply.
CTokenSetPropertiesSheet::CTokenSetPropertiesSheet(CTokenDoc& document, const std::vector<CFileType>& registryTypes,
                                                   QWidget* parent)
    : CPropertySheet("TokenSet File Properties", parent), m_document(document),
      m_general(new CAuthorCommentPage(document.Author(), document.Comment(), this)),
      m_fileTypes(new CTokenSetFileTypesPage(registryTypes, document.AllFileTypes(), document.FileTypes(), this))
{
    SetHelpTopic(kHelpTokenSetProperties);
    AddPage(m_general, "General");
    AddPage(m_fileTypes, "File Types");
}

bool CTokenSetPropertiesSheet::Edit(QWidget* parent, CTokenDoc& document, const std::vector<CFileType>& registryTypes)
{
    CTokenSetPropertiesSheet sheet(document, registryTypes, parent);
    // By the time OK is accepted, Apply has already written the document.
    return sheet.exec() == QDialog::Accepted;
}

bool CTokenSetPropertiesSheet::Apply()
{
    // The file types are confirmed first. On refusal that page is shown, the sheet stays open and
    // the document is unchanged.
    if (!m_fileTypes->Confirm())
    {
        ShowPage(m_fileTypes);
        return false;
    }
    const CTokenFileTypesPage& types = m_fileTypes->Values();
    // Everything reaches the document in a single SetProperties call: author, comment, the
    // all-types flag and the checked names.
    m_document.SetProperties(m_general->Author(), m_general->Comment(), types.AllFileTypes(), types.CheckedNames());
    return true;
}

} // namespace orv::ui
