// CAuthorCommentPage: the first page of the TokenSet and ScanSet properties
// sheets - the document's author and comment.
#pragma once

#include <QString>
#include <QWidget>

#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace orv::ui
{

class CAuthorCommentPage : public QWidget
{
    Q_OBJECT

public:
    CAuthorCommentPage(const std::string& author, const std::string& comment, QWidget* parent = nullptr);

    // The edited texts; fields the user left alone keep their bytes.
    [[nodiscard]] std::string Author() const;
    [[nodiscard]] std::string Comment() const;

private:
    std::string m_author;
    std::string m_comment;
    QLineEdit* m_authorEdit;
    QPlainTextEdit* m_commentEdit;
    QString m_commentShown;
};

} // namespace orv::ui
