// The destination page.
#include "setup/ui/DestinationPage.h"

#include "setup/Installer.h"
#include "setup/ui/FolderBrowser.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::setup::ui
{

CDestinationPage::CDestinationPage(CSetupWizard& wizard)
    : CSetupPage(wizard, "Choose Destination Folder", "Select where you would like to install <appname>")
{
    auto* layout = new QVBoxLayout(this);
    // The two client-area texts are expanded once, when the page is built.
    for (const char* text : {"<clientareastring1>", "<clientareastring2>"})
    {
        auto* label = new QLabel(wizard.Expand(text));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* box = new QGroupBox(QStringLiteral("Destination Folder"));
    auto* row = new QHBoxLayout(box);
    m_folder = new QLineEdit;
    m_folder->setObjectName(QStringLiteral("folder"));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."));
    browse->setObjectName(QStringLiteral("browse"));
    // A stretch factor of 1 lets the text field take all the width the Browse button does not
    // need.
    row->addWidget(m_folder, 1);
    row->addWidget(browse);
    // The stretch above the group box pushes the box to the bottom of the page.
    layout->addStretch();
    layout->addWidget(box);
    connect(browse, &QPushButton::clicked, this, &CDestinationPage::Browse);
}

void CDestinationPage::initializePage()
{
    // Refilled from installdir each time the page is entered, so a /installdir value or an earlier
    // choice shows, and any unaccepted typing is replaced.
    m_folder->setText(Wizard().Expand("<installdir>"));
}

bool CDestinationPage::validatePage()
{
    // When ChooseDestination returns false the wizard stays on this page.
    return Installer().ChooseDestination(m_folder->text().toStdString());
}

void CDestinationPage::Browse()
{
    // The browser opens at the folder currently typed and is also given the expanded
    // definstallfolder; only an accepted dialog changes the field.
    CFolderBrowser browser(m_folder->text(), Wizard().Expand("<definstallfolder>"), this);
    if (browser.exec() == QDialog::Accepted)
        m_folder->setText(browser.Chosen());
}

} // namespace orv::setup::ui
