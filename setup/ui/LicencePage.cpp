// The licence page.
#include "setup/ui/LicencePage.h"

#include "platform/Prompt.h"
#include "setup/Installer.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orv::setup::ui
{

CLicencePage::CLicencePage(CSetupWizard& wizard)
    : CSetupPage(wizard, "Licence Agreement", "Please read the following licence agreement carefully")
{
    // Variables in the licence text are expanded before it is shown.
    auto* text = new QPlainTextEdit(wizard.Expand(wizard.Installer().Config().header.licence));
    text->setReadOnly(true);
    text->setObjectName(QStringLiteral("licence"));
    m_agree = new QCheckBox(
        QStringLiteral("&I have read and understood the above License Agreement and agree to be bound by its terms."));
    m_agree->setObjectName(QStringLiteral("agree"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_agree);
}

bool CLicencePage::validatePage()
{
    // Next is allowed only when the box is ticked. Otherwise a warning is shown and the user stays
    // on the page.
    if (m_agree->isChecked())
        return true;
    (void)Prompt("Before installing this product, you must read and agree to the terms and conditions as set out "
                 "in the Licence Agreement.\r\n\r\nAfter closing this message, tick the box below the agreement "
                 "to accept it, or choose Cancel to leave Setup.",
                 MB_OK | MB_ICONEXCLAMATION);
    // Returning false keeps the wizard on the licence page.
    return false;
}

} // namespace orv::setup::ui
