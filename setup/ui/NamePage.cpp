// The name and organisation page.
#include "setup/ui/NamePage.h"

#include "setup/Installer.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace orv::setup::ui
{

CNamePage::CNamePage(CSetupWizard& wizard)
    : CSetupPage(wizard, "Name and Organisation Information", "Please enter your name and organisation name")
{
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("name"));
    m_organisation = new QLineEdit;
    m_organisation->setObjectName(QStringLiteral("organisation"));
    auto* layout = new QFormLayout(this);
    auto* intro = new QLabel(QStringLiteral("Type your name and the name of the organisation you work for."));
    intro->setWordWrap(true);
    layout->addRow(intro);
    layout->addRow(QStringLiteral("&Name:"), m_name);
    layout->addRow(QStringLiteral("&Organisation:"), m_organisation);
}

void CNamePage::initializePage()
{
    // Reads the variables each time the page is entered. Values stored by validatePage therefore
    // come back when the user returns to this page.
    m_name->setText(Wizard().Expand("<registeredowner>"));
    m_organisation->setText(Wizard().Expand("<registeredcompany>"));
}

bool CNamePage::validatePage()
{
    CVariables& vars = Installer().Variables();
    // The typed text is stored as it is, empty included, and Next is never refused.
    vars.Set("registeredowner", m_name->text().toStdString());
    vars.Set("registeredcompany", m_organisation->text().toStdString());
    return true;
}

} // namespace orv::setup::ui
