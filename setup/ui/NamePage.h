// The user's name and organisation, prefilled from the machine's values; they become the
// variables registeredowner and registeredcompany.
#pragma once

#include "setup/ui/SetupPage.h"

class QLineEdit;

namespace orv::setup::ui
{

class CNamePage : public CSetupPage
{
public:
    explicit CNamePage(CSetupWizard& wizard);
    void initializePage() override;
    [[nodiscard]] bool validatePage() override;

private:
    QLineEdit* m_name;
    QLineEdit* m_organisation;
};

} // namespace orv::setup::ui
