// CResultsView: the ScanSet window's results list.
#pragma once

#include "app/ui/ResultsListView.h"

#include <functional>

namespace orv::ui
{

class CResultsView final : public CResultsListView
{
    Q_OBJECT
public:
    explicit CResultsView(CMainFrame& mainFrame, QWidget* parent = nullptr);

    // Goto Result Location on the first selected row.
    std::function<void(const CResultsModel::SRow&)> onGotoResult;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;
};

} // namespace orv::ui
