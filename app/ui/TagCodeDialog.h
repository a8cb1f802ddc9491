// CTagCodeDialog: the "Tag Code" dialog - the tag's type, the reviewer's name
// and a comment chosen from the remembered ones or typed anew.
#pragma once

#include "scan/CodeTag.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;

namespace orv::ui
{

class CTagCodeDialog : public QDialog
{
    Q_OBJECT
public:
    // An empty user name in `fields` starts as the login name.
    CTagCodeDialog(const CCodeTag& fields, const std::vector<std::string>& comments, QWidget* parent = nullptr);

    [[nodiscard]] CCodeTag Fields() const;

    // Edits the type, user name and comment of `fields`; on OK the comment
    // goes to the front of `comments` (at most ten). False for Cancel.
    static bool Run(QWidget* parent, CCodeTag& fields, std::vector<std::string>& comments);

    void accept() override;

private:
    QComboBox* m_type;
    QLineEdit* m_userName;
    QComboBox* m_comment;
};

// The login name of the user running the program; empty when unknown.
[[nodiscard]] std::string LoginName();

} // namespace orv::ui
