// CTokenPropertiesSheet: the "Token Properties" sheet - General and Comment
// pages over a copy of a token; OK checks the expressions first.
#pragma once

#include "app/ui/PropertySheet.h"
#include "documents/Token.h"

#include <memory>

class QPlainTextEdit;

namespace orv::ui
{

class CTokenGeneralPage;

class CTokenPropertiesSheet : public CPropertySheet
{
    Q_OBJECT

public:
    CTokenPropertiesSheet(const CToken& token, SheetAccess access, QWidget* parent = nullptr);

    // Shows the sheet modally on the token; on OK the token takes the page
    // values and true is returned. Fits CTokenDoc::EditToken:
    //   doc.EditToken(token, [&](CToken& copy) { return CTokenPropertiesSheet::Edit(this, copy); });
    static bool Edit(QWidget* parent, CToken& token, SheetAccess access = SheetAccess::editable);

    // The values taken on OK (the token's values before).
    [[nodiscard]] const CToken& Values() const { return *m_values; }

protected:
    bool Apply() override;

private:
    std::shared_ptr<CToken> m_values;
    SheetAccess m_access;
    CTokenGeneralPage* m_general;
    QPlainTextEdit* m_comment;
    QString m_commentShown;
};

} // namespace orv::ui
