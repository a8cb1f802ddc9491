// The end: success or failure, and the restart choice when replacements wait for it.
#pragma once

#include "setup/ui/SetupPage.h"

class QLabel;
class QRadioButton;

namespace orv::setup::ui
{

class CFinishedPage : public CSetupPage
{
public:
    explicit CFinishedPage(CSetupWizard& wizard);
    void initializePage() override;
    [[nodiscard]] bool validatePage() override;

private:
    QLabel* m_text;
    QLabel* m_question;
    QRadioButton* m_restart;
    QRadioButton* m_later;
    bool m_offerRestart = false;
};

} // namespace orv::setup::ui
