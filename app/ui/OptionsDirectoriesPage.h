// The "Folders" page of the Options sheet: where TokenSet files are looked for.
#pragma once

#include "app/ui/OptionsSheet.h"

#include <QWidget>

#include <string>

class QLineEdit;

namespace orv::ui
{

class COptionsDirectoriesPage : public QWidget, public IOptionsPage
{
    Q_OBJECT

public:
    explicit COptionsDirectoriesPage(std::string& tokenFilePath);

    // Asks once about each folder of the path that does not exist; Cancel refuses.
    bool CheckValues() override;
    void TakeValues() override;

    [[nodiscard]] QLineEdit& PathEdit() const { return *m_path; }

private:
    std::string& m_tokenFilePath;
    QLineEdit* m_path;
};

} // namespace orv::ui
