// The summary before installing; its Next button reads "&Install" and there is no way back
// once it is pressed.
#pragma once

#include "setup/ui/SetupPage.h"

class QLabel;

namespace orv::setup::ui
{

class CReadyPage : public CSetupPage
{
public:
    explicit CReadyPage(CSetupWizard& wizard);
    void initializePage() override;

private:
    QLabel* m_summary;
};

} // namespace orv::setup::ui
