// The wizard frame: pages, the position list, and Cancel's "Exit Setup" question.
#include "setup/ui/SetupWizard.h"

#include "setup/Installer.h"
#include "setup/ui/DestinationPage.h"
#include "setup/ui/FinishedPage.h"
#include "setup/ui/InstallingPage.h"
#include "setup/ui/LicencePage.h"
#include "setup/ui/NamePage.h"
#include "setup/ui/OptionsPage.h"
#include "setup/ui/ReadyPage.h"
#include "setup/ui/SetupPage.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::setup::ui
{
namespace
{

// All three texts pass through Expand, so <appname> and <coname> are replaced by the installer's
// variables.
constexpr const char* kWelcomeText =
    "This program installs <appname> on your computer.\n\n"
    "Close other programs before you go on, so that Setup can replace any files they use.\n\n"
    "Choose Next to continue, or Cancel to leave Setup without installing anything.";
constexpr const char* kLegalWarning =
    "<appname> is protected by copyright law. Copying or distributing it, or any part of it, "
    "without the permission of <coname> may be unlawful.";
constexpr const char* kExitQuestion = "Setup has not finished installing <appname>. If you exit now, "
                                      "<appname> will not be installed and nothing Setup did so far stays.\n\n"
                                      "You can run Setup again later to install it.";

QWizardPage* WelcomePage(CSetupWizard& wizard)
{
    auto* page = new CSetupPage(wizard, "Welcome to Setup", "Welcome to the <appname> Setup program");
    auto* layout = new QVBoxLayout(page);
    for (const char* text : {kWelcomeText, kLegalWarning})
    {
        auto* label = new QLabel(wizard.Expand(text));
        label->setWordWrap(true);
        layout->addWidget(label);
        // Compares pointers: the stretch sits only after the welcome text, which pushes the legal
        // warning to the bottom.
        if (text == kWelcomeText)
            layout->addStretch(); // the warning at the foot of the page
    }
    return page;
}

} // namespace

CSetupWizard::CSetupWizard(CInstaller& installer, bool debug, QWidget* parent)
    : QWizard(parent), m_installer(installer), m_debug(debug)
{
    const std::string& title = installer.Config().header.windowTitle;
    // An empty configured title falls back to "<appname> Setup".
    setWindowTitle(Expand(title.empty() ? "<appname> Setup" : title));
    setWizardStyle(QWizard::ModernStyle);
    // The Finished page has neither Back nor Cancel.
    setOptions(QWizard::NoBackButtonOnLastPage | QWizard::NoCancelButtonOnLastPage);
    setPage(pageWelcome, WelcomePage(*this));
    setPage(pageLicence, new CLicencePage(*this));
    setPage(pageName, new CNamePage(*this));
    setPage(pageDestination, new CDestinationPage(*this));
    setPage(pageOptions, new COptionsPage(*this));
    setPage(pageReady, new CReadyPage(*this));
    setPage(pageInstalling, new CInstallingPage(*this));
    setPage(pageFinished, new CFinishedPage(*this));

    // The pages' titles beside them, the current one in bold: where the user is.
    auto* side = new QWidget;
    auto* list = new QVBoxLayout(side);
    // Assumes every id from 0 to pageCount - 1 was set above, because page(id) is used for the
    // label text.
    for (int id = 0; id < pageCount; ++id)
    {
        m_steps[id] = new QLabel(page(id)->title());
        m_steps[id]->setObjectName(QStringLiteral("step%1").arg(id));
        list->addWidget(m_steps[id]);
    }
    list->addStretch();
    // The Licence entry is hidden when there is no licence text, matching nextId skipping that
    // page.
    m_steps[pageLicence]->setVisible(!installer.Config().header.licence.empty());
    setSideWidget(side);
    connect(this, &QWizard::currentIdChanged, this, &CSetupWizard::ShowPosition);
    // Sets the first highlight directly, before any page change has emitted currentIdChanged.
    ShowPosition(startId());
    resize(720, 500);
}

QString CSetupWizard::Expand(const std::string& text) const
{
    return QString::fromStdString(m_installer.Variables().Expand(text));
}

int CSetupWizard::nextId() const
{
    // Without a licence text there is nothing to agree to.
    if (currentId() == pageWelcome && m_installer.Config().header.licence.empty())
        return pageName;
    return QWizard::nextId();
}

bool CSetupWizard::ConfirmExit()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Exit Setup"), Expand(kExitQuestion), QMessageBox::NoButton,
                    this);
    // Continue has the reject role and is both the default and the escape button, so Enter or Esc
    // keeps installing; only clicking Exit returns true.
    QPushButton* stay = box.addButton(QStringLiteral("&Continue with Installation"), QMessageBox::RejectRole);
    QPushButton* exit = box.addButton(QStringLiteral("E&xit Setup"), QMessageBox::AcceptRole);
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    box.exec();
    return box.clickedButton() == exit;
}

void CSetupWizard::reject()
{
    // Cancel or closing the window on the last page counts as finishing, not as an aborted setup.
    if (currentId() == pageFinished)
    {
        accept(); // the work is done: closing is finishing
        return;
    }
    // A second Cancel while an exit is already pending is ignored, and a declined question changes
    // nothing.
    if (m_exitRequested || !ConfirmExit())
        return;
    if (m_installing)
    {
        m_exitRequested = true; // the Installing page rolls back, then closes the wizard
        return;
    }
    QWizard::reject();
}

void CSetupWizard::ShowPosition(int id)
{
    for (int step = 0; step < pageCount; ++step)
    {
        QFont font = m_steps[step]->font();
        font.setBold(step == id);
        m_steps[step]->setFont(font);
        // Pages before the current one are greyed out; the current page is bold and later pages
        // stay enabled.
        m_steps[step]->setEnabled(step >= id);
    }
}

} // namespace orv::setup::ui
