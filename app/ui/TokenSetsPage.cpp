// The Tokens page of the ScanSet sheets.
#include "app/ui/TokenSetsPage.h"

#include "app/ui/PropertySheet.h"
#include "documents/TokenDoc.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace orv::ui
{

// m_choices is built once from the document, and rows are added in its order, so row i is choice
// i.
CTokenSetsPage::CTokenSetsPage(CProjectDoc& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_choices(document.BuildTokenSetChoices()), m_list(new QListWidget(this))
{
    m_list->setObjectName("tokenSets");
    m_list->setIconSize(QSize(16, 16));
    auto* caption = new QLabel("&TokenSet files used in scans:", this);
    caption->setBuddy(m_list);
    auto* browse = new QPushButton("&Browse...", this);
    browse->setObjectName("browse");
    connect(browse, &QPushButton::clicked, this, &CTokenSetsPage::Browse);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    for (const auto& choice : m_choices)
        AddRow(choice);
}

// Common TokenSets and the ScanSet's own files look different; a file that
// cannot be found carries a warning sign besides " (MISSING)".
void CTokenSetsPage::AddRow(const STokenSetChoice& choice)
{
    // Missing is tested before common, so a missing common TokenSet still shows the warning sign.
    const auto icon = choice.reference->IsMissing()  ? QStyle::SP_MessageBoxWarning
                      : choice.reference->IsCommon() ? QStyle::SP_DirLinkIcon
                                                     : QStyle::SP_FileIcon;
    auto* item = new QListWidgetItem(style()->standardIcon(icon), ToQString(choice.reference->DisplayName()), m_list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(choice.checked ? Qt::Checked : Qt::Unchecked);
    if (choice.reference->IsCommon())
        item->setToolTip("Common TokenSet, found in the TokenSet folders");
}

const std::vector<STokenSetChoice>& CTokenSetsPage::Choices()
{
    // Copies the check marks back by row index, which relies on the rows mirroring m_choices one
    // to one.
    for (int row = 0; row < m_list->count(); ++row)
        m_choices[size_t(row)].checked = m_list->item(row)->checkState() == Qt::Checked;
    return m_choices;
}

void CTokenSetsPage::AddFile(const std::string& path)
{
    // A reference for the chosen path, given this document as its owner before it is compared with
    // the listed ones.
    auto reference = CTokenSetReference::ForFile(path);
    reference->SetOwner(&m_document);
    // Looks for an entry that Refers to the same file, so choosing an already listed file checks
    // it instead of adding a duplicate.
    const auto listed = std::find_if(m_choices.begin(), m_choices.end(),
                                     [&](const STokenSetChoice& c) { return c.reference->Refers(*reference); });
    // With no match, row equals the old size, which is the index the appended entry takes. For
    // example, 4 choices and no match give row 4, the new last row.
    size_t row = size_t(listed - m_choices.begin());
    if (listed == m_choices.end())
    {
        m_choices.push_back({std::move(reference), true});
        AddRow(m_choices.back());
    }
    // The entry ends up checked whether it was found or added, and becomes the current row.
    m_list->item(int(row))->setCheckState(Qt::Checked);
    m_list->setCurrentRow(int(row));
}

void CTokenSetsPage::Browse()
{
    // The dialog opens in the document's folder and filters on the TokenSet extension.
    const QString path =
        QFileDialog::getOpenFileName(this, "Browse for TokenSet File", ToQString(m_document.DocumentFolder()),
                                     QString("TokenSet File (*%1)").arg(kTokenSetExtension));
    // An empty path means the dialog was cancelled, and nothing changes.
    if (!path.isEmpty())
        AddFile(ToStdString(path));
}

} // namespace orv::ui
