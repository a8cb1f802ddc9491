// CScanSettingsSheet: the "Scan Settings" sheet shown before a scan - scan
// type and options, and the TokenSets to use.
#pragma once

#include "app/ui/PropertySheet.h"

#include <array>

class QCheckBox;
class QComboBox;

namespace orv
{
class CProjectDoc;
} // namespace orv

namespace orv::ui
{

class CTokenSetsPage;

class CScanSettingsSheet : public CPropertySheet
{
    Q_OBJECT

public:
    explicit CScanSettingsSheet(CProjectDoc& document, QWidget* parent = nullptr);

    // Shows the sheet modally; on OK the document takes the scan type, the
    // options and the checked TokenSets. Fits SScanEnvironment::showScanSettings:
    //   env.showScanSettings = [this](CProjectDoc& doc) { return CScanSettingsSheet::Run(this, doc); };
    static bool Run(QWidget* parent, CProjectDoc& document);

protected:
    bool Apply() override;

private:
    QWidget* CreateSettingsPage();

    CProjectDoc& m_document;
    QComboBox* m_scanType = nullptr;
    std::array<QCheckBox*, 5> m_options{};
    CTokenSetsPage* m_tokens;
};

} // namespace orv::ui
