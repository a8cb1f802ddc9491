// What every page of the setup wizard shares: the wizard, its installer, and texts with the
// installer's variables replaced.
#pragma once

#include "setup/ui/SetupWizard.h"

#include <QWizardPage>

namespace orv::setup::ui
{

class CSetupPage : public QWizardPage
{
public:
    CSetupPage(CSetupWizard& wizard, const char* title, const char* subTitle) : m_wizard(wizard)
    {
        setTitle(wizard.Expand(title));
        setSubTitle(wizard.Expand(subTitle));
    }

protected:
    [[nodiscard]] CSetupWizard& Wizard() const { return m_wizard; }
    [[nodiscard]] CInstaller& Installer() const { return m_wizard.Installer(); }

private:
    CSetupWizard& m_wizard;
};

} // namespace orv::setup::ui
