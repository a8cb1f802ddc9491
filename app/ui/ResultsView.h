// CResultsView: the ScanSet window's results list.
#pragma once

#include "app/ui/AdvListView.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/ResultsModel.h"

#include <functional>
namespace orv::ui
{

class CMainFrame;

class CResultsView final : public CAdvListView, public ICommandTarget
{
    Q_OBJECT
public:
    explicit CResultsView(CMainFrame& mainFrame, QWidget* parent = nullptr);

    [[nodiscard]] CResultsModel& Model() { return *m_model; }
    // Goto Result Location on the first selected row.
    std::function<void(const CResultsModel::SRow&)> onGotoResult;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CMainFrame& m_mainFrame;
    CResultsModel* m_model;
};

} // namespace orv::ui
