// The finished page.
#include "setup/ui/FinishedPage.h"

#include "setup/Installer.h"
#include "setup/Messages.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv::setup::ui
{

CFinishedPage::CFinishedPage(CSetupWizard& wizard)
    : CSetupPage(wizard, "Finished", "Setup has finished installing <appname>")
{
    // The wizard can finish from this page.
    setFinalPage(true);
    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("result"));
    m_text->setWordWrap(true);
    m_question = new QLabel(QString::fromUtf8(MessageText(msgRestartQuestion)));
    m_question->setWordWrap(true);
    m_restart = new QRadioButton(QStringLiteral("Yes, &Restart now."));
    m_restart->setObjectName(QStringLiteral("restart"));
    m_later = new QRadioButton(QStringLiteral("No, I will restart the computer later."));
    m_later->setObjectName(QStringLiteral("later"));
    // Yes is preselected, so pressing Finish without changing anything completes the pending work.
    m_restart->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{m_text, m_question, m_restart, m_later})
        layout->addWidget(w);
    layout->addStretch();
}

void CFinishedPage::initializePage()
{
    // The result text depends on whether the installation succeeded.
    m_text->setText(QString::fromStdString(Installer().FinishedText(Wizard().Installed())));
    // The restart question and its two choices appear only after a successful install that needs a
    // restart; otherwise all three are hidden.
    m_offerRestart = Wizard().Installed() && Installer().RestartNeeded();
    for (QWidget* w : std::initializer_list<QWidget*>{m_question, m_restart, m_later})
        w->setVisible(m_offerRestart);
}

bool CFinishedPage::validatePage()
{
    // A restart here completes what waited for it, without restarting the computer.
    if (m_offerRestart && m_restart->isChecked())
        CompletePendingWork(Installer().System());
    return true;
}

} // namespace orv::setup::ui
