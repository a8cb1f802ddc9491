// The ScanSet Properties sheet.
#include "app/ui/ScanSetPropertiesSheet.h"

#include "app/ui/AuthorCommentPage.h"
#include "app/ui/DialogHelp.h"
#include "app/ui/TokenSetsPage.h"

namespace orv::ui
{

CScanSetPropertiesSheet::CScanSetPropertiesSheet(CProjectDoc& document, QWidget* parent)
    : CPropertySheet("ScanSet Properties", parent), m_document(document),
      m_general(new CAuthorCommentPage(document.Author(), document.Comment(), this)),
      m_tokens(new CTokenSetsPage(document, this))
{
    SetHelpTopic(kHelpScanSetProperties);
    // The order of AddPage calls is the order of the tabs.
    AddPage(m_general, "General");
    AddPage(m_tokens, "Tokens");
}

bool CScanSetPropertiesSheet::Edit(QWidget* parent, CProjectDoc& document,
                                   const std::vector<std::string>& tokenSearchFolders)
{
    // The Tokens page reads the search folders while it is built, so they are set before the sheet
    // is constructed.
    document.SetTokenSearchFolders(tokenSearchFolders);
    CScanSetPropertiesSheet sheet(document, parent);
    return sheet.exec() == QDialog::Accepted;
}

bool CScanSetPropertiesSheet::Apply()
{
    const auto& choices = m_tokens->Choices();
    // Validation comes before any write, so with bad TokenSet choices the document keeps its
    // author and comment too, and the Tokens page is brought forward.
    if (!m_document.ValidateTokenSetChoices(choices, TokenPageSheet::properties))
    {
        ShowPage(m_tokens);
        return false;
    }
    // Author, comment and TokenSet choices are handed over in one call, only after validation
    // passed.
    m_document.ApplyProperties(m_general->Author(), m_general->Comment(), choices);
    return true;
}

} // namespace orv::ui
