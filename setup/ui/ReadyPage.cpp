// The ready page.
#include "setup/ui/ReadyPage.h"

#include "setup/Installer.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv::setup::ui
{

CReadyPage::CReadyPage(CSetupWizard& wizard)
    : CSetupPage(wizard, "Ready to Install", "Setup is ready to being the installation")
{
    // A commit page: once Install is pressed, the later pages offer no Back.
    setCommitPage(true);
    setButtonText(QWizard::CommitButton, QStringLiteral("&Install"));
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addStretch();
}

void CReadyPage::initializePage()
{
    // Variables such as <appname> and <installdir> are expanded in the summary.
    QString text = Wizard().Expand("Setup will install <appname> into this folder:\n    <installdir>\n\n"
                                   "with these components:\n");
    for (const CComponent* c : Installer().SelectedComponents())
        if (!c->name.empty())
            text += QStringLiteral("    ") + Wizard().Expand(c->name) + QLatin1Char('\n');
    text += QStringLiteral("\nChoose Install to begin, or Back to change any of these.");
    // The text is shown as plain text so that expanded names containing '<' are not read as
    // markup.
    m_summary->setText(text);
}

} // namespace orv::setup::ui
