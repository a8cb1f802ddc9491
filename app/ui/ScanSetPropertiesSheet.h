// CScanSetPropertiesSheet: the "ScanSet Properties" sheet - author, comment
// and the TokenSets the ScanSet uses.
#pragma once

#include "app/ui/PropertySheet.h"

#include <string>
#include <vector>

namespace orv
{
class CProjectDoc;
} // namespace orv

namespace orv::ui
{

class CAuthorCommentPage;
class CTokenSetsPage;

class CScanSetPropertiesSheet : public CPropertySheet
{
    Q_OBJECT

public:
    // The Tokens page lists the document's TokenSet search folders; set them
    // (TokenFilePath split at ";") before, or use Edit.
    explicit CScanSetPropertiesSheet(CProjectDoc& document, QWidget* parent = nullptr);

    // Sets the document's search folders, shows the sheet modally and on OK
    // lets the document take the values; true on OK.
    static bool Edit(QWidget* parent, CProjectDoc& document, const std::vector<std::string>& tokenSearchFolders);

protected:
    bool Apply() override;

private:
    CProjectDoc& m_document;
    CAuthorCommentPage* m_general;
    CTokenSetsPage* m_tokens;
};

} // namespace orv::ui
