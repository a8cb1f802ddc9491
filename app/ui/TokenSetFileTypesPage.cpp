// The TokenSet's file types page.
#include "app/ui/TokenSetFileTypesPage.h"

#include "app/ui/PropertySheet.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv::ui
{

CTokenSetFileTypesPage::CTokenSetFileTypesPage(const std::vector<CFileType>& registryTypes, bool allFileTypes,
                                               const std::vector<std::string>& documentTypes, QWidget* parent)
    : QWidget(parent), m_values(registryTypes, allFileTypes, documentTypes),
      m_all(new QRadioButton("&All file types", this)), m_selected(new QRadioButton("&Selected file types:", this)),
      m_list(new QListWidget(this))
{
    m_all->setObjectName("allFileTypes");
    m_selected->setObjectName("selectedFileTypes");
    m_list->setObjectName("fileTypes");
    auto* choice = new QButtonGroup(this);
    choice->addButton(m_all);
    choice->addButton(m_selected);
    // Adds one checkable row per entry, in entry order. Values relies on row i matching entry i.
    for (const auto& entry : m_values.Entries())
    {
        auto* item = new QListWidgetItem(ToQString(entry.DisplayText()), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
    }
    (m_values.AllFileTypes() ? m_all : m_selected)->setChecked(true);
    // Picking m_selected unchecks m_all, so this one toggled connection covers a change in either
    // direction.
    connect(m_all, &QRadioButton::toggled, this, [this] { ShowChoice(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_all);
    layout->addWidget(m_selected);
    layout->addWidget(m_list);
    // Called directly once, because setChecked ran before the connection existed.
    ShowChoice();
}

void CTokenSetFileTypesPage::ShowChoice()
{
    m_values.SetAllFileTypes(m_all->isChecked());
    // The list is enabled or disabled as the value object decides for the current choice.
    m_list->setEnabled(m_values.ListEnabled());
}

const CTokenFileTypesPage& CTokenSetFileTypesPage::Values()
{
    auto& entries = m_values.Entries();
    // Copies the check marks back by row index. This works only while the list rows stay in entry
    // order, as the constructor built them.
    for (int row = 0; row < m_list->count(); ++row)
        entries[size_t(row)].checked = m_list->item(row)->checkState() == Qt::Checked;
    m_values.SetAllFileTypes(m_all->isChecked());
    return m_values;
}

bool CTokenSetFileTypesPage::Confirm()
{
    // Confirm sees the user's current marks, because Values refreshes them first.
    return Values().Confirm();
}

} // namespace orv::ui
