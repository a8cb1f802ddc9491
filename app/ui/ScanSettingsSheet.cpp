// The Scan Settings sheet.
#include "app/ui/ScanSettingsSheet.h"

#include "app/ui/DialogHelp.h"
#include "app/ui/TokenSetsPage.h"
#include "documents/ProjectDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace orv::ui
{
namespace
{

// The option check boxes, in bit order (values 1, 2, 4, 8, 16).
constexpr const char* kOptionTexts[] = {"&Remove Obstructed Matches", "&Hide Unknown File Types", "&Pre-scan only",
                                        "&Show Matches in tagged code", "&Leave out matches in comments"};
// Mask of the five bits the check boxes own: 1 | 2 | 4 | 8 | 16 = 0x1F.
constexpr uint32_t kOptionBits = 0x1F;

} // namespace

CScanSettingsSheet::CScanSettingsSheet(CProjectDoc& document, QWidget* parent)
    : CPropertySheet("Scan Settings", parent), m_document(document)
{
    SetHelpTopic(kHelpScanSettings);
    AddPage(CreateSettingsPage(), "Scan Settings");
    // The settings page comes first, so it is the first tab.
    m_tokens = new CTokenSetsPage(document, this);
    AddPage(m_tokens, "Tokens");
}

QWidget* CScanSettingsSheet::CreateSettingsPage()
{
    auto* page = new QWidget(this);
    m_scanType = new QComboBox(page);
    m_scanType->setObjectName("scanType");
    // Combo indexes map to scan types through ScanTypeIndex and ScanTypeFromIndex, so this item
    // order has to match theirs.
    for (uint32_t bit : {scantypeStrict, scantypeSmart, scantypeFast})
        m_scanType->addItem(CToken::ScanTypeText(bit));
    m_scanType->setCurrentIndex(CProjectDoc::ScanTypeIndex(m_document.ScanType()));

    auto* form = new QFormLayout(page);
    form->addRow("&Scan Type:", m_scanType);
    for (size_t i = 0; i < m_options.size(); ++i)
    {
        m_options[i] = new QCheckBox(kOptionTexts[i], page);
        // The object name carries the bit value: "option1", "option2", "option4", and so on.
        m_options[i]->setObjectName(QString("option%1").arg(1u << i));
        // Box i shows bit 1 << i, e.g. box 2 shows bit 4.
        m_options[i]->setChecked(m_document.ScanOptions() & (1u << i));
        form->addRow(m_options[i]);
    }
    return page;
}

bool CScanSettingsSheet::Run(QWidget* parent, CProjectDoc& document)
{
    CScanSettingsSheet sheet(document, parent);
    return sheet.exec() == QDialog::Accepted;
}

bool CScanSettingsSheet::Apply()
{
    const auto& choices = m_tokens->Choices();
    // Validation comes before any write, so with bad choices the scan type and options stay
    // unchanged too.
    if (!m_document.ValidateTokenSetChoices(choices, TokenPageSheet::scanSettings))
    {
        ShowPage(m_tokens);
        return false;
    }
    // Bits outside the mask are kept and only the five are rebuilt: options 0x25 with only box 0
    // checked give 0x20 | 1 = 0x21.
    uint32_t options = m_document.ScanOptions() & ~kOptionBits;
    for (size_t i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked())
            options |= 1u << i;
    m_document.SetScanSettings(CProjectDoc::ScanTypeFromIndex(m_scanType->currentIndex()), options);
    // The TokenSet choices go to the document after the scan settings.
    m_document.ApplyTokenSetChoices(choices);
    return true;
}

} // namespace orv::ui
