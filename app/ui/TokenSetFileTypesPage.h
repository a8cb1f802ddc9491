// CTokenSetFileTypesPage: the file types page of the TokenSet File
// Properties sheet - all file types, or the checked ones of the list.
#pragma once

#include "documents/TokenFileTypesPage.h"

#include <QWidget>

class QListWidget;
class QRadioButton;

namespace orv::ui
{

class CTokenSetFileTypesPage : public QWidget
{
    Q_OBJECT

public:
    CTokenSetFileTypesPage(const std::vector<CFileType>& registryTypes, bool allFileTypes,
                           const std::vector<std::string>& documentTypes, QWidget* parent = nullptr);

    // The choice and check marks as the user left them.
    [[nodiscard]] const CTokenFileTypesPage& Values();
    // Asks about unknown or no checked types; false keeps the page open.
    [[nodiscard]] bool Confirm();

private:
    void ShowChoice();

    CTokenFileTypesPage m_values;
    QRadioButton* m_all;
    QRadioButton* m_selected;
    QListWidget* m_list;
};

} // namespace orv::ui
