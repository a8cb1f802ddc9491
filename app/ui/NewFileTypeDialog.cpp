// The New File Type dialog: the name is checked before the dialog closes.
#include "app/ui/NewFileTypeDialog.h"

#include "app/ui/PropertySheet.h"
#include "filetypes/FileTypeRegistry.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>

namespace orv::ui
{

// m_types is kept by reference, so the caller's vector must outlive the dialog. Row 0 of the list
// is "<blank>" and row i+1 is types[i].
CNewFileTypeDialog::CNewFileTypeDialog(const std::vector<CFileType>& types, uint32_t defaultTabSize, QWidget* parent)
    : QDialog(parent), m_types(types), m_defaultTabSize(defaultTabSize), m_name(new QLineEdit), m_base(new QListWidget)
{
    setWindowTitle(tr("New File Type"));
    m_name->setObjectName("name");
    m_base->setObjectName("base");
    m_base->addItem(tr("<blank>"));
    for (const CFileType& type : types)
        m_base->addItem(ToQString(type.Name()));
    m_base->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(tr("&Name:"), m_name);
    form->addRow(tr("&Copy settings from:"), m_base);
    form->addRow(buttons);
}

// Keeps the dialog open while ConfirmNewFileTypeName rejects the name, returning focus to the
// selected name text. Otherwise it builds m_result from the chosen base.
void CNewFileTypeDialog::accept()
{
    const std::string name = ToStdString(m_name->text());
    if (!ConfirmNewFileTypeName(name, m_types))
    {
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    const int base = m_base->currentRow();
    // Row 0 gives a fresh record with the default tab size; row k copies m_types[k-1], so row 2
    // copies types[1]. The name is then overwritten either way.
    m_result = base > 0 ? m_types[static_cast<size_t>(base - 1)] : CFileType({}, m_defaultTabSize);
    m_result->SetName(name);
    QDialog::accept();
}

} // namespace orv::ui
