// The licence text and the box the user ticks to agree; Next is refused until it is ticked.
#pragma once

#include "setup/ui/SetupPage.h"

class QCheckBox;

namespace orv::setup::ui
{

class CLicencePage : public CSetupPage
{
public:
    explicit CLicencePage(CSetupWizard& wizard);
    [[nodiscard]] bool validatePage() override;

private:
    QCheckBox* m_agree;
};

} // namespace orv::setup::ui
