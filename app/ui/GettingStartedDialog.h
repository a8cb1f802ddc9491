// CGettingStartedDialog: "Getting Started with Orvane", shown at start when
// no file was given - what to do first, and whether to ask again next time.
#pragma once

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QRadioButton;

namespace orv::ui
{

enum class GettingStartedAction
{
    scanSetWizard, // a new ScanSet made with the ScanSet Wizard
    blankScanSet,
    blankTokenSet,
    openDocument, // the File Open command
    overview,     // the help file's default topic
};

struct SGettingStartedChoice
{
    std::optional<GettingStartedAction> action; // none: the dialog was cancelled
    bool dontShowAgain = false;                 // ShowGettingStarted becomes the opposite
};

class CGettingStartedDialog : public QDialog
{
public:
    // wizardAvailable: the wizard's action can be chosen.
    explicit CGettingStartedDialog(bool wizardAvailable, QWidget* parent = nullptr);

    // Shows the dialog modally.
    static SGettingStartedChoice Run(QWidget* parent, bool wizardAvailable);

    // The action picked (whether or not the dialog was accepted) and the check box.
    [[nodiscard]] GettingStartedAction Action() const;
    [[nodiscard]] bool DontShowAgain() const;

private:
    static constexpr size_t kActionCount = 5;
    std::array<QRadioButton*, kActionCount> m_actions{};
    QCheckBox* m_dontShow;
};

} // namespace orv::ui
