// The General page: start-up, results and scan switches and the default tab size.
#include "app/ui/OptionsGeneralPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orv::ui
{
namespace
{

constexpr int kMinTabSize = 1;
constexpr int kMaxTabSize = 255;
// Wide enough to type a wrong value, which the range check then refuses.
constexpr int kSpinLimit = 99999;

// Binds a check box to an int32_t member of CSettings, where nonzero means checked.
struct SSwitch
{
    const char* text;
    const char* name; // the object name, which the help's What's This table knows
    int32_t CSettings::*value;
};

// The order here is the index into m_checks, which holds exactly 5 boxes, so the two counts must
// agree.
constexpr SSwitch kSwitches[] = {
    {"On start up, show the Getting Started dialog", "showGettingStarted", &CSettings::showGettingStarted},
    {"Show &results for selected item and it's sub items.", "recursiveResults", &CSettings::recursiveResults},
    {"Display &message when scan finished.", "showFinishedMessage", &CSettings::showFinishedMessage},
    {"&Automatically rescan files when saved.", "rescanOnSave", &CSettings::rescanOnSave},
    {"Always save modified &TokenSet files used in scan", "autoSaveTokenFiles", &CSettings::autoSaveTokenFiles},
};

} // namespace

COptionsGeneralPage::COptionsGeneralPage(CSettings& settings) : m_settings(settings), m_tabSize(new QSpinBox)
{
    auto* layout = new QVBoxLayout(this);
    for (size_t i = 0; i < std::size(kSwitches); ++i)
    {
        m_checks[i] = new QCheckBox(tr(kSwitches[i].text));
        m_checks[i]->setObjectName(kSwitches[i].name);
        m_checks[i]->setChecked(settings.*kSwitches[i].value != 0);
        layout->addWidget(m_checks[i]);
    }
    m_tabSize->setObjectName("defaultTabSize");
    // The wide range lets a value such as 0 or 300 be typed, which CheckValues then refuses.
    m_tabSize->setRange(-kSpinLimit, kSpinLimit);
    m_tabSize->setValue(settings.defaultTabSize);
    auto* form = new QFormLayout;
    form->addRow(tr("&Default Tab Size:"), m_tabSize);
    layout->addLayout(form);
    layout->addStretch();
}

bool COptionsGeneralPage::CheckValues()
{
    return CheckSpinRange(*m_tabSize, kMinTabSize, kMaxTabSize);
}

// Writes 1 or 0 for each switch and stores the tab size without rechecking its range.
void COptionsGeneralPage::TakeValues()
{
    for (size_t i = 0; i < std::size(kSwitches); ++i)
        m_settings.*kSwitches[i].value = m_checks[i]->isChecked() ? 1 : 0;
    m_settings.defaultTabSize = m_tabSize->value();
}

} // namespace orv::ui
