// The author and comment page.
#include "app/ui/AuthorCommentPage.h"

#include "app/ui/PropertySheet.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace orv::ui
{

CAuthorCommentPage::CAuthorCommentPage(const std::string& author, const std::string& comment, QWidget* parent)
    : QWidget(parent), m_author(author), m_comment(comment), m_authorEdit(new QLineEdit(ToQString(author), this)),
      m_commentEdit(new QPlainTextEdit(this))
{
    m_authorEdit->setObjectName("author");
    m_commentEdit->setObjectName("comment");
    // Tab moves focus instead of inserting a tab into the comment.
    m_commentEdit->setTabChangesFocus(true);
    m_commentEdit->setPlainText(ToQString(comment));
    // Stores the text exactly as the editor holds it, not the stored bytes, so Comment can tell
    // whether the user changed the field.
    m_commentShown = m_commentEdit->toPlainText();
    auto* form = new QFormLayout(this);
    form->addRow("&Author:", m_authorEdit);
    form->addRow("&Comment:", m_commentEdit);
}

std::string CAuthorCommentPage::Author() const
{
    std::string author = m_author;
    // The stored bytes are the starting value, which TakeText replaces with the edit's text when
    // the field was changed.
    TakeText(author, m_authorEdit->text());
    return author;
}

std::string CAuthorCommentPage::Comment() const
{
    std::string comment = m_comment;
    TakeText(comment, m_commentShown, m_commentEdit->toPlainText());
    return comment;
}

} // namespace orv::ui
