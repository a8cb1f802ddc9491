// The components as a tree with check boxes: always-installed ones checked for good, the
// components a checked one needs checked with it, and the space the choice needs on each
// file system beside what it has free.
#pragma once

#include "setup/ui/SetupPage.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::setup::ui
{

class COptionsPage : public CSetupPage
{
public:
    explicit COptionsPage(CSetupWizard& wizard);
    void initializePage() override;

private:
    void Fill();
    void Changed(QTreeWidgetItem* item);
    // Check boxes, description and space from the installer's current choice.
    void ShowChoice();

    QTreeWidget* m_tree;
    QLabel* m_description;
    QLabel* m_space;
};

} // namespace orv::setup::ui
