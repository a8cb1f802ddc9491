// The Getting Started dialog.
#include "app/ui/GettingStartedDialog.h"

#include "app/ui/DialogHelp.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv::ui
{
namespace
{

// In the order of GettingStartedAction.
constexpr const char* kActionTexts[] = {
    "Create a new ScanSet with the ScanSet &Wizard", "Create a new &blank ScanSet",    "Create a new blank &TokenSet",
    "&Open an existing ScanSet or TokenSet",         "Display an o&verview of Orvane",
};

} // namespace

// The check box is built in the initialiser list and parented to the dialog, so DontShowAgain can
// still read it after exec returns.
CGettingStartedDialog::CGettingStartedDialog(bool wizardAvailable, QWidget* parent)
    : QDialog(parent), m_dontShow(new QCheckBox("Dont show this dialog in &future", this))
{
    setWindowTitle("Getting Started with Orvane");
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel("Orvane finds source code that may mishandle dates. What would you like to do?", this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* group = new QButtonGroup(this);
    for (size_t i = 0; i < kActionCount; ++i)
    {
        m_actions[i] = new QRadioButton(kActionTexts[i], this);
        // The names action0 to action4 are what the dialog help table looks up for What's This
        // texts.
        m_actions[i]->setObjectName(QString("action%1").arg(i));
        group->addButton(m_actions[i]);
        layout->addWidget(m_actions[i]);
    }
    const auto wizard = size_t(GettingStartedAction::scanSetWizard);
    m_actions[wizard]->setEnabled(wizardAvailable);
    // When the wizard is unavailable, its button is disabled and the blank ScanSet button is
    // checked instead. Either way, the exclusive group starts with one enabled choice checked.
    m_actions[wizardAvailable ? wizard : size_t(GettingStartedAction::blankScanSet)]->setChecked(true);

    m_dontShow->setObjectName("dontShow");
    layout->addSpacing(8);
    layout->addWidget(m_dontShow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    InstallDialogHelp(*this, kHelpGettingStarted);
}

SGettingStartedChoice CGettingStartedDialog::Run(QWidget* parent, bool wizardAvailable)
{
    CGettingStartedDialog dialog(wizardAvailable, parent);
    SGettingStartedChoice choice;
    // The action is filled in only on OK; on Cancel it keeps SGettingStartedChoice's default.
    if (dialog.exec() == QDialog::Accepted)
        choice.action = dialog.Action();
    // The check box is read whether the dialog was accepted or cancelled.
    choice.dontShowAgain = dialog.DontShowAgain();
    return choice;
}

GettingStartedAction CGettingStartedDialog::Action() const
{
    // The index converts straight to the enum, which relies on kActionTexts being in
    // GettingStartedAction's order.
    for (size_t i = 0; i < kActionCount; ++i)
        if (m_actions[i]->isChecked())
            return GettingStartedAction(i);
    // Reached only when no button is checked, in which case blank ScanSet is the fallback.
    return GettingStartedAction::blankScanSet;
}

bool CGettingStartedDialog::DontShowAgain() const
{
    return m_dontShow->isChecked();
}

} // namespace orv::ui
