// The scan item properties sheet of the file and folder components.
#include "app/ui/ItemPropertiesSheet.h"

#include "app/ui/DialogHelp.h"
#include "documents/ScanItem.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orv::ui
{

// The line edit is created without a parent and is placed onto the page below. m_values is
// initialised before the body runs, so IsFolder already answers correctly here.
CItemPropertiesSheet::CItemPropertiesSheet(const SItemProperties& properties, SheetAccess access, QWidget* parent)
    : CPropertySheet(ToQString(properties.kind) + " Properties", parent), m_values(properties), m_access(access),
      m_path(new QLineEdit(ToQString(properties.path)))
{
    SetHelpTopic(kHelpItemProperties);
    auto* page = new QWidget(this);
    m_path->setParent(page);
    m_path->setObjectName("path");
    m_path->setMinimumWidth(360);
    auto* caption = new QLabel(IsFolder() ? "&Folder:" : "&File:", page);
    caption->setBuddy(m_path);
    auto* browse = new QPushButton("&Browse...", page);
    browse->setObjectName("browse");
    connect(browse, &QPushButton::clicked, this, &CItemPropertiesSheet::Browse);

    auto* grid = new QGridLayout(page);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_path, 0, 1);
    grid->addWidget(browse, 0, 2);
    // Only a folder item carries a recursive value, so only a folder gets the check box. For a
    // file, m_recursive stays null, and Apply then leaves the recursive value alone.
    if (properties.recursive)
    {
        m_recursive = new QCheckBox("Include &sub-folders", page);
        m_recursive->setObjectName("recursive");
        m_recursive->setChecked(*properties.recursive);
        grid->addWidget(m_recursive, 1, 1, 1, 2);
    }
    grid->setRowStretch(2, 1);
    AddPage(page, ToQString(properties.kind));
    // A read-only sheet disables every widget on the page, including the Browse button.
    if (access == SheetAccess::readOnly)
        for (QWidget* child : page->findChildren<QWidget*>())
            child->setEnabled(false);
}

// Even when OK is pressed, a read-only sheet returns false and leaves `properties` unchanged.
// Cancel also leaves it unchanged.
bool CItemPropertiesSheet::Edit(QWidget* parent, SItemProperties& properties, SheetAccess access)
{
    CItemPropertiesSheet sheet(properties, access, parent);
    if (sheet.exec() != QDialog::Accepted || access == SheetAccess::readOnly)
        return false;
    properties = sheet.Values();
    return true;
}

bool CItemPropertiesSheet::IsFolder() const
{
    return m_values.recursive.has_value();
}

// The path is edited in a copy and stored only after ConfirmNewItemPath accepts it. On refusal,
// focus goes back to the path field and false is returned, leaving m_values as it was.
bool CItemPropertiesSheet::Apply()
{
    if (m_access == SheetAccess::readOnly)
        return true;
    std::string path = m_values.path;
    TakeText(path, m_path->text());
    if (!ConfirmNewItemPath(IsFolder(), path))
    {
        m_path->setFocus();
        return false;
    }
    m_values.path = std::move(path);
    if (m_recursive)
        m_values.recursive = m_recursive->isChecked();
    return true;
}

// The file or folder dialog starts from the current text. Cancelling returns an empty string,
// which leaves the field unchanged.
void CItemPropertiesSheet::Browse()
{
    const QString start = m_path->text();
    const QString chosen = IsFolder() ? QFileDialog::getExistingDirectory(this, "Browse for Folder", start)
                                      : QFileDialog::getOpenFileName(this, "Browse for File", start);
    if (!chosen.isEmpty())
        m_path->setText(chosen);
}

} // namespace orv::ui
