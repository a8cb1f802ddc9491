// The Tag Code dialog.
#include "app/ui/TagCodeDialog.h"

#include "platform/Prompt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace orv::ui
{
namespace
{

// By tag type value.
constexpr const char* kTypeNames[kTagTypeCount] = {"No Issues", "Checked", "Tested", "Requires Review"};
// Length cap for the remembered comments, applied by Run.
constexpr size_t kMaxComments = 10;
constexpr const char* kUserNameColon = "The user name cannot contain a colon (:).";

QString FromBytes(const std::string& text)
{
    // The bytes are read as UTF-8 with their explicit length.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::string LoginName()
{
    // Uses the password entry of the real user id, then the USER variable, then an empty name.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return entry->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

CTagCodeDialog::CTagCodeDialog(const CCodeTag& fields, const std::vector<std::string>& comments, QWidget* parent)
    : QDialog(parent), m_type(new QComboBox(this)), m_userName(new QLineEdit(this)), m_comment(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Tag Code"));
    for (const char* name : kTypeNames)
        m_type->addItem(QString::fromUtf8(name));
    // An out-of-range type shows as the nearest end of the list.
    m_type->setCurrentIndex(std::clamp(fields.type, 0, kTagTypeCount - 1));
    // An empty name starts as the login name.
    m_userName->setText(FromBytes(fields.userName.empty() ? LoginName() : fields.userName));
    m_comment->setEditable(true);
    // Typed text does not join the list here; Run updates the remembered comments on OK.
    m_comment->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& comment : comments)
        m_comment->addItem(FromBytes(comment));
    // Set after the items are added, so the tag's own comment shows rather than the first item.
    m_comment->setEditText(FromBytes(fields.comment));
    m_comment->setMinimumWidth(320);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Tag &Type:"), m_type);
    form->addRow(QStringLiteral("&User Name:"), m_userName);
    form->addRow(QStringLiteral("&Comment:"), m_comment);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

CCodeTag CTagCodeDialog::Fields() const
{
    CCodeTag fields;
    fields.type = m_type->currentIndex();
    fields.userName = m_userName->text().toStdString();
    fields.comment = m_comment->currentText().toStdString();
    return fields;
}

void CTagCodeDialog::accept()
{
    // The name is written between the tag line's colons without escaping.
    if (m_userName->text().contains(':'))
    {
        // The dialog stays open with focus back on the name for correction.
        Prompt(kUserNameColon, MB_OK | MB_ICONEXCLAMATION);
        m_userName->setFocus();
        return;
    }
    QDialog::accept();
}

bool CTagCodeDialog::Run(QWidget* parent, CCodeTag& fields, std::vector<std::string>& comments)
{
    // Only type, user name and comment are copied back; every other field of `fields` keeps its
    // value.
    CTagCodeDialog dialog(fields, comments, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const CCodeTag chosen = dialog.Fields();
    fields.type = chosen.type;
    fields.userName = chosen.userName;
    fields.comment = chosen.comment;
    if (!fields.comment.empty())
    {
        // Keeps the list most-recent-first without duplicates: [a, b, c] with b chosen becomes [b,
        // a, c]. A new comment with ten entries stored drops the last. An empty comment leaves the
        // list as it was.
        std::erase(comments, fields.comment);
        comments.insert(comments.begin(), fields.comment);
        if (comments.size() > kMaxComments)
            comments.resize(kMaxComments);
    }
    return true;
}

} // namespace orv::ui
