// CScanSetWizard: "ScanSet Wizard" - a new ScanSet's first item (a file or a
// folder), its TokenSets, and whether to scan it at once, in four pages.
#pragma once

#include "app/ScanWizardState.h"

#include <QWizard>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QCheckBox;
class QRadioButton;

namespace orv::ui
{

class CTokenSetsPage;

class CScanSetWizard : public QWizard
{
    Q_OBJECT

public:
    enum PageId
    {
        pageIntro,
        pageSelectItem,
        pageTokenSets,
        pageFinished,
    };

    // Works on the new, empty ScanSet; Finish fills it.
    explicit CScanSetWizard(CProjectDoc& document, QWidget* parent = nullptr);

    [[nodiscard]] const CScanWizardState& State() const { return m_state; }
    [[nodiscard]] bool StartNow() const { return m_state.startNow; }

    // Chooses the item's path (a folder or a file) starting at `current`;
    // nullopt when cancelled. By default the file dialogs; tests replace it.
    std::function<std::optional<std::string>(bool folder, const std::string& current)> browse;

    void accept() override;
    void reject() override;

private:
    CProjectDoc& m_document;
    CScanWizardState m_state;
    CTokenSetsPage* m_tokenSets = nullptr;
};

} // namespace orv::ui
