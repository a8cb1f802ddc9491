// The "File Types" page of the Options sheet: the extensions of files that are
// safely ignored, and the file types for reference.
#pragma once

#include "app/ui/OptionsSheet.h"

#include <QWidget>

#include <string>

class QLineEdit;

namespace orv::ui
{

class COptionsFileTypesPage : public QWidget, public IOptionsPage
{
    Q_OBJECT

public:
    explicit COptionsFileTypesPage(std::string& typesToExclude);

    bool CheckValues() override { return true; }
    void TakeValues() override;

    [[nodiscard]] QLineEdit& IgnoreEdit() const { return *m_ignore; }

private:
    std::string& m_typesToExclude;
    QLineEdit* m_ignore;
};

} // namespace orv::ui
