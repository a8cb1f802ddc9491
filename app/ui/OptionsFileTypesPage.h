// The "File Types" page of the Options sheet: the file type table, edited in
// the sheet's copy, and the extensions of files that are safely ignored.
#pragma once

#include "app/ui/OptionsSheet.h"
#include "filetypes/FileType.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace orv::ui
{

class COptionsFileTypesPage : public QWidget, public IOptionsPage
{
    Q_OBJECT

public:
    COptionsFileTypesPage(std::vector<CFileType>& types, std::string& typesToExclude, uint32_t defaultTabSize);

    bool CheckValues() override;
    void TakeValues() override;

    void NewType();
    void DeleteType();

    [[nodiscard]] QComboBox& TypeList() const { return *m_list; }
    [[nodiscard]] QLineEdit& IgnoreEdit() const { return *m_ignore; }

private:
    void Select(int index);
    void ShowSelected();
    [[nodiscard]] CFileType* Selected();

    std::vector<CFileType>& m_types;
    std::string& m_typesToExclude;
    uint32_t m_defaultTabSize;
    QComboBox* m_list;
    std::vector<QLineEdit*> m_fields; // in the order of the field table
    QSpinBox* m_tabSize;
    QPushButton* m_delete;
    QLineEdit* m_ignore;
};

} // namespace orv::ui
