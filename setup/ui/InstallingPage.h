// Runs the installation as soon as it is shown: the current action, the file, its folder and
// a progress bar follow the installer's status lines. Exit Setup meanwhile rolls back.
#pragma once

#include "setup/ui/SetupPage.h"

#include <map>

class QLabel;
class QProgressBar;

namespace orv::setup::ui
{

class CInstallingPage : public CSetupPage
{
public:
    explicit CInstallingPage(CSetupWizard& wizard);
    void initializePage() override;
    [[nodiscard]] bool isComplete() const override { return m_done; }

private:
    void Run();
    void Status(const std::string& line);

    QLabel* m_action;
    QLabel* m_file;
    QLabel* m_folder;
    QProgressBar* m_progress;
    std::map<std::string, uint64_t> m_sizes; // target path → bytes
    uint64_t m_total = 0;
    uint64_t m_copied = 0;
    uint64_t m_current = 0; // the size of the file being copied
    bool m_done = false;
};

} // namespace orv::setup::ui
