// The destination folder, typed or chosen with Browse; Next creates a missing folder after
// asking, and stays on the page when the user declines or the folder cannot be made.
#pragma once

#include "setup/ui/SetupPage.h"

class QLineEdit;

namespace orv::setup::ui
{

class CDestinationPage : public CSetupPage
{
public:
    explicit CDestinationPage(CSetupWizard& wizard);
    void initializePage() override;
    [[nodiscard]] bool validatePage() override;

private:
    void Browse();
    QLineEdit* m_folder;
};

} // namespace orv::setup::ui
