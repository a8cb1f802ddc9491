// CProjectFrame: the ScanSet window - the tree and the results list side by
// side - and the commands of its document: scans, their progress, closing.
#pragma once

#include "app/ui/ChildFrame.h"
#include "app/ui/ResultsModel.h"

#include <memory>
#include <vector>

class QSplitter;

namespace orv
{
class CProjectDoc;
class CScanItem;
} // namespace orv

namespace orv::ui
{

class CProjectView;
class CResultsView;

class CProjectFrame final : public CChildFrame
{
    Q_OBJECT
public:
    CProjectFrame(CGuiApp& app, std::unique_ptr<CProjectDoc> document);
    ~CProjectFrame() override;

    [[nodiscard]] CProjectDoc& ProjectDoc();
    [[nodiscard]] CProjectView& Tree() { return *m_tree; }
    [[nodiscard]] CResultsView& Results() { return *m_results; }

    [[nodiscard]] DocKind Kind() const override { return DocKind::scanSet; }
    [[nodiscard]] int MenuResource() const override;
    [[nodiscard]] ICommandTarget* ActiveView() override;
    [[nodiscard]] const char* HelpTopic() const override;
    void NextPane(bool forward) override;
    void UpdateTitle() override;
    void LoadDocument(const std::filesystem::path& path) override;
    void SaveDocument(const std::filesystem::path& path) override;
    [[nodiscard]] bool CanCloseDocument() override;

    // Sets up and starts a scan of the items (empty: the active item, else all).
    void StartScan(std::vector<std::shared_ptr<CScanItem>> items = {});
    // Shows the results of the tree's selection again.
    void RefillResults();

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;

private:
    void OnResults(const CScanItem* item);
    void GotoResult(const CResultsModel::SRow& row);

    QSplitter* m_splitter;
    CProjectView* m_tree;
    CResultsView* m_results;
    QWidget* m_lastFocus = nullptr;
};

} // namespace orv::ui
