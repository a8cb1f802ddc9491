// CSourceResultsView: the source window's results pane - the results of its
// document, going to their location in the editor.
#pragma once

#include "app/ui/ResultsListView.h"
#include "documents/Document.h"
#include "lineeditor/LineEdTypes.h"

#include <functional>

namespace orv
{
class CSourceFileDoc;
}

namespace orv::ui
{

class CSourceResultsView final : public CResultsListView, public IDocumentView
{
    Q_OBJECT
public:
    CSourceResultsView(CMainFrame& mainFrame, CSourceFileDoc& document, QWidget* parent = nullptr);
    ~CSourceResultsView() override;

    // Selects the result's row alone and goes to its location.
    void ShowResult(const CResult* result);
    // Selects in the editor the smallest range covering the selected results.
    void GotoSelectedResults();

    // Selects a range in the editor (the window's editor, which scrolls to it).
    std::function<void(const LINEEDRANGE&)> selectInEditor;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;
    void OnUpdate(IDocumentView* sender, int hint, const void* object) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refill();

    CSourceFileDoc& m_document;
    bool m_filled = false;
};

} // namespace orv::ui
