// The File Types page: a drop-down list of the types, the fields of the
// selected one, New and Delete, and the checks asked on OK.
#include "app/ui/OptionsFileTypesPage.h"

#include "app/ui/NewFileTypeDialog.h"
#include "filetypes/FileTypeRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orv::ui
{
namespace
{

constexpr int kMinTabSize = 1;
constexpr int kMaxTabSize = 255;

// Pairs a label and object name with a getter and setter member pointer, so one loop builds, loads
// and stores all four text fields.
struct SFieldAccess
{
    const char* label;
    const char* name;
    const std::string& (CFileType::*get)() const;
    void (CFileType::*set)(std::string);
};

// The order here is the order of m_fields; ShowSelected and the edit handlers index both with the
// same i.
constexpr SFieldAccess kFields[] = {
    {"&Name:", "name", &CFileType::Name, &CFileType::SetName},
    {"E&xtensions:", "extensions", &CFileType::Extensions, &CFileType::SetExtensions},
    {"&Start Comment:", "startComment", &CFileType::StartComment, &CFileType::SetStartComment},
    {"&End Comment:", "endComment", &CFileType::EndComment, &CFileType::SetEndComment},
};

} // namespace

// Edits go straight into the caller's vector as the user types, and combo row n always stands for
// m_types[n].
COptionsFileTypesPage::COptionsFileTypesPage(std::vector<CFileType>& types, std::string& typesToExclude,
                                             uint32_t defaultTabSize)
    : m_types(types), m_typesToExclude(typesToExclude), m_defaultTabSize(defaultTabSize), m_list(new QComboBox),
      m_tabSize(new QSpinBox), m_delete(new QPushButton(tr("&Delete"))),
      m_ignore(new QLineEdit(ToQString(typesToExclude)))
{
    m_list->setObjectName("fileTypes");
    m_ignore->setObjectName("ignoreFileTypes");
    for (const CFileType& type : m_types)
        m_list->addItem(ToQString(type.Name()));
    auto* add = new QPushButton(tr("Ne&w..."));
    auto* top = new QHBoxLayout;
    auto* listLabel = new QLabel(tr("File &Type:"));
    listLabel->setBuddy(m_list);
    top->addWidget(listLabel);
    top->addWidget(m_list, 1);
    top->addWidget(add);
    top->addWidget(m_delete);

    auto* form = new QFormLayout;
    for (size_t i = 0; i < std::size(kFields); ++i)
    {
        auto* edit = new QLineEdit;
        edit->setObjectName(kFields[i].name);
        // textEdited fires only on user typing, not on the setText calls in ShowSelected, so
        // loading a record never writes it back. The stored value is fetched, TakeText applies the
        // text, and the setter stores the result. The Name field also renames the combo row.
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            CFileType* type = Selected();
            if (!type)
                return;
            std::string value = (type->*kFields[i].get)();
            TakeText(value, text);
            (type->*kFields[i].set)(std::move(value));
            if (kFields[i].get == &CFileType::Name)
                m_list->setItemText(m_list->currentIndex(), text);
        });
        form->addRow(tr(kFields[i].label), edit);
        m_fields.push_back(edit);
    }
    m_tabSize->setObjectName("tabSize");
    m_tabSize->setRange(kMinTabSize, kMaxTabSize);
    // valueChanged also fires on programmatic setValue, which is why ShowSelected blocks this spin
    // box's signals.
    connect(m_tabSize, &QSpinBox::valueChanged, this, [this](int value) {
        if (CFileType* type = Selected())
            type->SetTabSize(static_cast<uint32_t>(value));
    });
    form->addRow(tr("Ta&b Size:"), m_tabSize);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(form);
    layout->addStretch();
    auto* label = new QLabel(tr("&Ignore files with these extensions:"));
    label->setBuddy(m_ignore);
    layout->addWidget(label);
    layout->addWidget(m_ignore);

    connect(m_list, &QComboBox::currentIndexChanged, this, &COptionsFileTypesPage::ShowSelected);
    connect(add, &QPushButton::clicked, this, &COptionsFileTypesPage::NewType);
    connect(m_delete, &QPushButton::clicked, this, &COptionsFileTypesPage::DeleteType);
    // With no types the combo index is -1, so the page starts with every field cleared and
    // disabled.
    ShowSelected();
}

// Returns null for index -1 or an index past the vector. The pointer is invalidated by push_back
// or erase on m_types.
CFileType* COptionsFileTypesPage::Selected()
{
    const int index = m_list->currentIndex();
    return index >= 0 && static_cast<size_t>(index) < m_types.size() ? &m_types[static_cast<size_t>(index)] : nullptr;
}

void COptionsFileTypesPage::Select(int index)
{
    m_list->setCurrentIndex(index);
    ShowSelected(); // also when the index did not change but the list did
}

// Without a selection, every field is cleared and disabled, the tab size shows 1 and Delete is
// disabled.
void COptionsFileTypesPage::ShowSelected()
{
    const CFileType* type = Selected();
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        m_fields[i]->setText(type ? ToQString((type->*kFields[i].get)()) : QString());
        m_fields[i]->setEnabled(type != nullptr);
    }
    // Blocks valueChanged until the function returns, so showing a tab size does not store it into
    // the record.
    const QSignalBlocker quiet(m_tabSize);
    m_tabSize->setValue(type ? static_cast<int>(type->TabSize()) : kMinTabSize);
    m_tabSize->setEnabled(type != nullptr);
    m_delete->setEnabled(type != nullptr);
}

// The dialog may copy any existing type. The new record is appended to both vector and combo so
// their indexes stay aligned, then selected with the Name field (first in kFields) focused.
void COptionsFileTypesPage::NewType()
{
    CNewFileTypeDialog dialog(m_types, m_defaultTabSize, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.Result())
        return;
    m_types.push_back(*dialog.Result());
    m_list->addItem(ToQString(m_types.back().Name()));
    Select(m_list->count() - 1);
    m_fields.front()->setFocus();
    m_fields.front()->selectAll();
}

// The vector entry is erased before the combo row. The blocker keeps removeItem from calling
// ShowSelected mid-change, and Select refreshes explicitly. For example, deleting index 2 of 3
// selects index 1, and deleting the only type selects -1.
void COptionsFileTypesPage::DeleteType()
{
    const CFileType* type = Selected();
    if (!type || !ConfirmDeleteFileType(type->Name()))
        return;
    const int index = m_list->currentIndex();
    m_types.erase(m_types.begin() + index);
    const QSignalBlocker quiet(m_list);
    m_list->removeItem(index);
    Select(std::min(index, m_list->count() - 1));
}

// If ConfirmFileTypesPage points at a record, it is selected so the user sees it; its apply flag
// decides whether OK proceeds.
bool COptionsFileTypesPage::CheckValues()
{
    const SFileTypesPageCheck check = ConfirmFileTypesPage(m_types);
    if (check.selection)
        Select(static_cast<int>(*check.selection));
    return check.apply;
}

// Only the ignore list is written here, because type edits already went into m_types.
void COptionsFileTypesPage::TakeValues()
{
    TakeText(m_typesToExclude, m_ignore->text());
}

} // namespace orv::ui
