// The Select Report dialog.
#include "app/ui/SelectReportDialog.h"

#include "app/HelpFiles.h"
#include "app/ui/DialogHelp.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orv::ui
{

CSelectReportDialog::CSelectReportDialog(const std::vector<ReportEntry>& offered, std::optional<size_t> preselect,
                                         QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this))
{
    setWindowTitle(tr("Select Report"));
    auto* label = new QLabel(tr("&Report:"), this);
    label->setBuddy(m_list);
    // One icon is shared by every line.
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    m_list->setIconSize(QSize(16, 16));
    m_list->setUniformItemSizes(true);
    for (size_t i = 0; i < offered.size(); ++i)
    {
        auto* item = new QListWidgetItem(icon, QString::fromStdString(offered[i].title), m_list);
        // The row stays equal to the index in offered; Selected returns that row, not this id.
        item->setData(Qt::UserRole, offered[i].id); // the catalogue number
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click has already made its row current, so Selected returns that row.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // OK is enabled only while a row is current.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_ok->setEnabled(row >= 0); });
    // Without a preselect the first entry is selected; an empty list selects nothing.
    if (!offered.empty())
        m_list->setCurrentRow(int(preselect.value_or(0)));
    // Set directly because an empty list emits no currentRowChanged, so OK starts disabled there.
    m_ok->setEnabled(m_list->currentRow() >= 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(320, 360);
    InstallDialogHelp(*this, kHelpReportsTopic);
}

std::optional<size_t> CSelectReportDialog::Selected() const
{
    const int row = m_list->currentRow();
    // currentRow is -1 when no row is current.
    return row >= 0 ? std::optional<size_t>(size_t(row)) : std::nullopt;
}

std::optional<size_t> CSelectReportDialog::Choose(QWidget* parent, const std::vector<ReportEntry>& offered,
                                                  std::optional<size_t> preselect)
{
    CSelectReportDialog dialog(offered, preselect, parent);
    // Cancel or closing the dialog gives nullopt, whatever row is selected.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Selected();
}

} // namespace orv::ui
