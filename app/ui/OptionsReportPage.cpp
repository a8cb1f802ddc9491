// The Reports page and the rule of the known stylesheet list.
#include "app/ui/OptionsReportPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace orv::ui
{
namespace
{

constexpr int kMinLines = 0;
constexpr int kMaxLines = 255;
constexpr int kSpinLimit = 99999;

// A cancelled dialog returns an empty path, which becomes nullopt.
std::optional<QString> AskStyleSheetFile(QWidget* parent)
{
    // Existing files only; the dialog has no read-only box.
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(),
                                                      QObject::tr("Cascading Style Sheets (*.css);;All Files (*)"));
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

// Wide range, as on the General page, so CheckValues can refuse out-of-range counts.
QSpinBox* LinesSpin(int value)
{
    auto* spin = new QSpinBox;
    spin->setRange(-kSpinLimit, kSpinLimit);
    spin->setValue(value);
    return spin;
}

} // namespace

// Keeps the list newest first, without duplicates and capped at kMaxListEntries. For example,
// [a,b,c] with b becomes [b,a,c]. An empty path leaves the list unchanged.
void RememberStyleSheet(std::vector<std::string>& styleSheets, const std::string& path)
{
    if (path.empty())
        return;
    std::erase(styleSheets, path);
    styleSheets.insert(styleSheets.begin(), path);
    if (styleSheets.size() > CSettings::kMaxListEntries)
        styleSheets.resize(CSettings::kMaxListEntries);
}

// m_chooser starts as the file dialog and is called through the member by Browse.
COptionsReportPage::COptionsReportPage(CSettings& settings)
    : m_settings(settings), m_before(LinesSpin(settings.codeExtractLinesBefore)),
      m_after(LinesSpin(settings.codeExtractLinesAfter)), m_styleSheet(new QComboBox),
      m_recycle(new QCheckBox(tr("&Recycle Report Window"))), m_chooser(&AskStyleSheetFile)
{
    auto* layout = new QVBoxLayout(this);
    auto* extracts = new QGroupBox(tr("Code Extracts:"));
    auto* lines = new QFormLayout(extracts);
    lines->addRow(tr("Lines &Before:"), m_before);
    lines->addRow(tr("Lines &After:"), m_after);
    layout->addWidget(extracts);

    auto* css = new QGroupBox(tr("Cascading Style Sheet:"));
    auto* cssLayout = new QFormLayout(css);
    m_styleSheet->setEditable(true);
    for (const std::string& path : settings.styleSheets)
        m_styleSheet->addItem(ToQString(path));
    // Set after the items, so the selected sheet shows even when it is not in the list.
    m_styleSheet->setEditText(ToQString(settings.selectedStyleSheet));
    auto* browse = new QPushButton(tr("Br&owse..."));
    connect(browse, &QPushButton::clicked, this, &COptionsReportPage::Browse);
    auto* row = new QHBoxLayout;
    row->addWidget(m_styleSheet, 1);
    row->addWidget(browse);
    auto* fileLabel = new QLabel(tr("&File Name:"));
    fileLabel->setBuddy(m_styleSheet);
    cssLayout->addRow(fileLabel, row);
    layout->addWidget(css);

    m_recycle->setChecked(settings.recycleReportsWindow != 0);
    layout->addWidget(m_recycle);
    layout->addStretch();
}

// A cancelled chooser leaves the text as it was.
void COptionsReportPage::Browse()
{
    if (const auto path = m_chooser(this))
    {
        m_styleSheet->setEditText(*path);
        m_styleSheet->lineEdit()->selectAll();
        m_styleSheet->setFocus();
    }
}

bool COptionsReportPage::CheckValues()
{
    // Short-circuits, so After is checked only once Before passes.
    return CheckSpinRange(*m_before, kMinLines, kMaxLines) && CheckSpinRange(*m_after, kMinLines, kMaxLines);
}

void COptionsReportPage::TakeValues()
{
    // Clamping at 0 keeps negative counts out even when CheckValues was not passed.
    m_settings.codeExtractLinesBefore = std::max(m_before->value(), 0);
    m_settings.codeExtractLinesAfter = std::max(m_after->value(), 0);
    // For an editable combo this is the typed text. An empty path is not remembered but still
    // becomes the selected sheet.
    const std::string path = ToStdString(m_styleSheet->currentText());
    RememberStyleSheet(m_settings.styleSheets, path);
    m_settings.selectedStyleSheet = path;
    m_settings.recycleReportsWindow = m_recycle->isChecked() ? 1 : 0;
}

} // namespace orv::ui
