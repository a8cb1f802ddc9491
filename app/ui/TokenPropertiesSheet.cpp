// The Token Properties sheet.
#include "app/ui/TokenPropertiesSheet.h"

#include "app/ui/DialogHelp.h"
#include "app/ui/TokenGeneralPage.h"

#include <QPlainTextEdit>

namespace orv::ui
{

// m_values holds a clone, so the caller's token is untouched until Edit copies the accepted values
// back.
CTokenPropertiesSheet::CTokenPropertiesSheet(const CToken& token, SheetAccess access, QWidget* parent)
    : CPropertySheet("Token Properties", parent), m_values(token.Clone()), m_access(access),
      m_general(new CTokenGeneralPage(this)), m_comment(new QPlainTextEdit(this))
{
    SetHelpTopic(kHelpTokenProperties);
    m_general->Load(token);
    m_comment->setObjectName("comment");
    m_comment->setPlainText(ToQString(token.Comment()));
    // Keeps the text exactly as the editor shows it, so Apply can hand both it and the current
    // text to TakeText.
    m_commentShown = m_comment->toPlainText();
    m_comment->setTabChangesFocus(true);
    AddPage(m_general, "General");
    AddPage(m_comment, "Comment");
    if (access == SheetAccess::readOnly)
    {
        m_general->SetReadOnly(true);
        m_comment->setEnabled(false);
    }
}

bool CTokenPropertiesSheet::Edit(QWidget* parent, CToken& token, SheetAccess access)
{
    CTokenPropertiesSheet sheet(token, access, parent);
    // A read-only sheet returns false even on OK, so the token is never changed.
    if (sheet.exec() != QDialog::Accepted || access == SheetAccess::readOnly)
        return false;
    token.CopyFrom(sheet.Values());
    return true;
}

bool CTokenPropertiesSheet::Apply()
{
    if (m_access == SheetAccess::readOnly)
        return true;
    // Works on a fresh clone, so a failed check leaves m_values as it was.
    const auto edited = m_values->Clone();
    m_general->Store(*edited);
    std::string comment = edited->Comment();
    TakeText(comment, m_commentShown, m_comment->toPlainText());
    edited->SetComment(std::move(comment));
    // Any result other than tokfieldNone means an expression was not confirmed. The sheet then
    // shows the General page with that field focused, and stays open.
    if (const TokenPageField field = ConfirmTokenPage(edited->Expression(), edited->ExcludeExpression());
        field != tokfieldNone)
    {
        ShowPage(m_general);
        m_general->FocusField(field);
        return false;
    }
    // Only now does the edited copy replace m_values, which Edit then copies into the token.
    m_values = edited;
    return true;
}

} // namespace orv::ui
