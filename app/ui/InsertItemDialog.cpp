// The chooser of a new scan item's kind.
#include "app/ui/InsertItemDialog.h"

#include "app/ui/DialogHelp.h"
#include "app/ui/PropertySheet.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::ui
{

// The list rows are added in the order of `classes`, so a row number is also an index into that
// vector. Row 0 starts selected; with an empty vector no row exists and the OK button starts
// disabled.
CInsertItemDialog::CInsertItemDialog(const std::string& title, const std::string& label,
                                     const std::vector<SClassChoice>& classes, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this))
{
    setWindowTitle(ToQString(title));
    m_list->setObjectName("classes");
    for (const auto& choice : classes)
        m_list->addItem(ToQString(choice.name));
    m_list->setCurrentRow(0);
    auto* caption = new QLabel(ToQString(label), this);
    caption->setBuddy(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(m_list->currentRow() >= 0);
    // OK stays usable only while a row is selected.
    connect(m_list, &QListWidget::currentRowChanged, ok, [ok](int row) { ok->setEnabled(row >= 0); });
    // Activating a row (double-click or Enter) accepts the dialog just like OK.
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    InstallDialogHelp(*this, kHelpInsertItem);
}

// The dialog lives on the stack for this one choice. Cancel or closing the window gives nullopt,
// and OK gives the selected row.
std::optional<size_t> CInsertItemDialog::Choose(QWidget* parent, const std::string& title, const std::string& label,
                                                const std::vector<SClassChoice>& classes)
{
    CInsertItemDialog dialog(title, label, classes, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

std::optional<size_t> CInsertItemDialog::Chosen() const
{
    const int row = m_list->currentRow();
    // A current row of -1, meaning no selection, maps to nullopt.
    return row >= 0 ? std::optional<size_t>(size_t(row)) : std::nullopt;
}

} // namespace orv::ui
