// CTokenSetPropertiesSheet: the "TokenSet File Properties" sheet - author and
// comment, and the file types the TokenSet's tokens apply to.
#pragma once

#include "app/ui/PropertySheet.h"
#include "filetypes/FileType.h"

#include <vector>

namespace orv
{
class CTokenDoc;
} // namespace orv

namespace orv::ui
{

class CAuthorCommentPage;
class CTokenSetFileTypesPage;

class CTokenSetPropertiesSheet : public CPropertySheet
{
    Q_OBJECT

public:
    // registryTypes: the file types of the registry, in registry order.
    CTokenSetPropertiesSheet(CTokenDoc& document, const std::vector<CFileType>& registryTypes,
                             QWidget* parent = nullptr);

    // Shows the sheet modally; on OK the document takes the values (one
    // change, marked modified) and true is returned.
    static bool Edit(QWidget* parent, CTokenDoc& document, const std::vector<CFileType>& registryTypes);

protected:
    bool Apply() override;

private:
    CTokenDoc& m_document;
    CAuthorCommentPage* m_general;
    CTokenSetFileTypesPage* m_fileTypes;
};

} // namespace orv::ui
