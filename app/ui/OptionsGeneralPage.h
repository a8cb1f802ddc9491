// The "General" page of the Options sheet.
#pragma once

#include "app/Settings.h"
#include "app/ui/OptionsSheet.h"

#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace orv::ui
{

class COptionsGeneralPage : public QWidget, public IOptionsPage
{
    Q_OBJECT

public:
    explicit COptionsGeneralPage(CSettings& settings);

    bool CheckValues() override;
    void TakeValues() override;

    [[nodiscard]] QSpinBox& TabSize() const { return *m_tabSize; }
    // The check boxes in the order of the page.
    [[nodiscard]] QCheckBox& Check(size_t index) const { return *m_checks[index]; }

private:
    CSettings& m_settings;
    std::array<QCheckBox*, 5> m_checks{};
    QSpinBox* m_tabSize;
};

} // namespace orv::ui
