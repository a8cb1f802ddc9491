// CResultsListView: a list of results - the ScanSet window's and the source
// window's - with what both do: columns, font, Enter and double-click going
// to the location, Select All, Next/Previous Match, Properties, Report and
// the context menu. Each answers Goto Result Location its own way.
#pragma once

#include "app/ui/AdvListView.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/MenuTable.h"
#include "app/ui/ResultsModel.h"

#include <string>

namespace orv::ui
{

class CMainFrame;

class CResultsListView : public CAdvListView, public ICommandTarget
{
    Q_OBJECT
public:
    [[nodiscard]] CResultsModel& Model() { return *m_model; }

    // Takes the program's results font (at start and on hint 1001).
    void TakeFont();

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;

protected:
    CResultsListView(std::string layoutName, ContextMenu contextMenu, CMainFrame& mainFrame, QWidget* parent);

    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    CMainFrame& m_mainFrame;
    CResultsModel* m_model;

private:
    ContextMenu m_contextMenu;
};

} // namespace orv::ui
