// The ScanSet window and its document's commands.
#include "app/ui/ProjectFrame.h"

#include "app/HelpFiles.h"
#include "app/ui/CommandIds.h"
#include "app/ui/GuiApp.h"
#include "app/ui/Icons.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MenuTable.h"
#include "app/ui/ProjectView.h"
#include "app/ui/ResultsView.h"
#include "app/ui/ScanSetPropertiesSheet.h"
#include "app/ui/SourceFileFrame.h"
#include "app/ui/UiStrings.h"
#include "documents/ProjectDoc.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QSplitter>

namespace orv::ui
{

// The splitter holds the tree on the left and the results on the right, at a 1:3 stretch and an
// initial 240/720 split.
CProjectFrame::CProjectFrame(CGuiApp& app, std::unique_ptr<CProjectDoc> document)
    : CChildFrame(app, std::move(document)), m_splitter(new QSplitter(Qt::Horizontal, this))
{
    m_tree = new CProjectView(*this, ProjectDoc(), m_splitter);
    m_results = new CResultsView(app.MainFrame(), m_splitter);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_results);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 3);
    m_splitter->setSizes({240, 720});
    setWidget(m_splitter);
    setWindowIcon(ScanSetIcon());
    resize(900, 500);
    // Tree selection changes refill the results, new results of an item are appended, and
    // activating a result row opens its source file.
    m_tree->onSelectionChanged = [this] { RefillResults(); };
    m_tree->onResults = [this](const CScanItem* item) { OnResults(item); };
    m_results->onGotoResult = [this](const CResultsModel::SRow& row) { GotoResult(row); };
    // This records only the last of the two panes to gain focus. Focus moving to any other widget
    // leaves it unchanged, so ActiveView and HelpTopic keep following the pane used last.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == m_tree || now == m_results)
            m_lastFocus = now;
    });
    // The tree counts as the active pane until a focus change says otherwise.
    m_lastFocus = m_tree;
}

// Deleting the splitter deletes both views as its children. Their destructors detach them from the
// document before the base class destroys it.
CProjectFrame::~CProjectFrame()
{
    // The views leave the document before it goes.
    delete m_splitter;
}

CProjectDoc& CProjectFrame::ProjectDoc()
{
    return static_cast<CProjectDoc&>(Document());
}

int CProjectFrame::MenuResource() const
{
    return menuScanSet;
}

ICommandTarget* CProjectFrame::ActiveView()
{
    if (m_lastFocus == m_results)
        return m_results;
    return m_tree;
}

const char* CProjectFrame::HelpTopic() const
{
    return m_lastFocus == m_results ? kHelpResultsTopic : kHelpScanSetTopic;
}

// With only two panes, the direction is ignored and the focus just toggles.
void CProjectFrame::NextPane(bool)
{
    QWidget* next = m_lastFocus == m_tree ? static_cast<QWidget*>(m_results) : m_tree;
    next->setFocus();
    m_lastFocus = next;
}

void CProjectFrame::UpdateTitle()
{
    CChildFrame::UpdateTitle();
    m_tree->RefreshRoot();
}

void CProjectFrame::LoadDocument(const std::filesystem::path& path)
{
    ProjectDoc().Load(path);
}

void CProjectFrame::SaveDocument(const std::filesystem::path& path)
{
    ProjectDoc().Save(path);
}

bool CProjectFrame::CanCloseDocument()
{
    return ProjectDoc().CanClose();
}

void CProjectFrame::RefillResults()
{
    // The recursive flag counts as set for any non-zero setting.
    m_results->Model().SetItems(m_tree->SelectedResultItems(), App().App().Settings().recursiveResults != 0);
}

void CProjectFrame::OnResults(const CScanItem* item)
{
    // Results are appended only for an item whose results the tree currently shows, and only when
    // that item has a results list.
    if (m_tree->ShowsResultsOf(*item, App().App().Settings().recursiveResults != 0) && item->Results())
        m_results->Model().Append(item->Results());
}

namespace
{

// This is a depth-first search in document order for the item that owns the results list, compared
// by pointer. It returns the first match, or null.
std::shared_ptr<CScanItem> ItemWithResults(const std::vector<std::shared_ptr<CScanItem>>& items, const CResults* list)
{
    for (const auto& item : items)
    {
        if (item->Results().get() == list)
            return item;
        if (auto found = ItemWithResults(item->SubItems(), list))
            return found;
    }
    return nullptr;
}

} // namespace

void CProjectFrame::GotoResult(const CResultsModel::SRow& row)
{
    const auto item = ItemWithResults(ProjectDoc().Items(), row.list);
    // This beeps when no item owns the row's list any more, for example after its results were
    // cleared, and also while a scan runs.
    if (!item || ProjectDoc().IsScanning())
    {
        QApplication::beep();
        return;
    }
    (void)CSourceFileFrame::OpenResults(App(), row.list->FileName(), item->Results(), item, row.result, &ProjectDoc());
}

void CProjectFrame::StartScan(std::vector<std::shared_ptr<CScanItem>> items)
{
    // Only setupNoEngine produces a message; other outcomes are silent. The results are refilled
    // in every case, so starting a scan also resets the results pane.
    const ScanSetupResult result = ProjectDoc().StartScan(App().ScanEnvironment(), std::move(items));
    if (result == setupNoEngine)
        Prompt(UiText(idsUiNoScanEngine), MB_OK | MB_ICONEXCLAMATION);
    RefillResults();
}

bool CProjectFrame::OnCommand(int id)
{
    CProjectDoc& document = ProjectDoc();
    switch (id)
    {
    // Match navigation always goes to the results pane, even when the tree has the focus.
    case ID_NEXT_MATCH:
    case ID_PREV_MATCH:
        // The results pane first, whichever pane has the focus.
        return m_results->OnCommand(id);
    case ID_SCAN_START:
        // While scanning, this only beeps. OnUpdateCommand keeps the command enabled during a
        // scan, so this branch can be reached.
        if (document.IsScanning())
            QApplication::beep();
        else
            StartScan();
        return true;
    case ID_SCAN_CANCEL:
        document.CancelScan();
        return true;
    case ID_FILE_PROPERTIES:
        (void)CScanSetPropertiesSheet::Edit(this, document, document.TokenSearchFolders());
        return true;
    case ID_SCAN_CLEAR_RESULTS:
        // After a Yes, each top-level item's results are cleared and its views notified one item
        // at a time, then the pane is refilled once.
        if (Prompt(UiText(idsUiClearScanResults), MB_YESNO | MB_ICONQUESTION) == IDYES)
        {
            for (const auto& item : document.Items())
            {
                item->ClearResults();
                document.UpdateAllViews(nullptr, hintItemChanged, item.get());
            }
            RefillResults();
        }
        return true;
    default:
        return CChildFrame::OnCommand(id);
    }
}

bool CProjectFrame::OnUpdateCommand(int id, SCommandState& state)
{
    CProjectDoc& document = ProjectDoc();
    switch (id)
    {
    case ID_NEXT_MATCH:
    case ID_PREV_MATCH:
        return m_results->OnUpdateCommand(id, state);
    case ID_SCAN_START:
        // The command stays enabled while scanning, so pressing it then gives the beep in
        // OnCommand.
        state.enabled = document.IsScanning() || document.CanStartScan();
        return true;
    case ID_SCAN_CANCEL:
        state.enabled = document.IsScanning();
        return true;
    case ID_SCAN_CLEAR_RESULTS:
    {
        state.enabled = !document.IsScanning();
        return true;
    }
    case ID_FILE_PROPERTIES:
        state.enabled = true;
        return true;
    default:
        return CChildFrame::OnUpdateCommand(id, state);
    }
}

} // namespace orv::ui
