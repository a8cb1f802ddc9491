// CTokenView: a TokenSet window's token list - clipboard, delete, undo and
// drag and drop of tokens between TokenSet windows.
#pragma once

#include "app/ui/AdvListView.h"
#include "app/ui/CommandTarget.h"
#include "documents/Document.h"

#include <memory>
#include <vector>

namespace orv
{
class CToken;
class CTokenDoc;
} // namespace orv

namespace orv::ui
{

class CMainFrame;
class CTokenModel;

class CTokenView final : public CAdvListView, public IDocumentView, public ICommandTarget
{
    Q_OBJECT
public:
    CTokenView(CMainFrame& mainFrame, CTokenDoc& document, QWidget* parent = nullptr);
    ~CTokenView() override;

    [[nodiscard]] CTokenModel& Model() { return *m_model; }
    // The selected tokens in list order.
    [[nodiscard]] std::vector<std::shared_ptr<CToken>> SelectedTokens() const;
    // The first selected row, or the end of the list.
    [[nodiscard]] size_t InsertionPosition() const;
    // Inserts tokens from the position in one "Insert" step; the first is
    // focused and the others selected.
    void InsertAndSelect(size_t position, const std::vector<std::shared_ptr<CToken>>& tokens);
    // A token with the defaults, inserted at the insertion position when its sheet is confirmed.
    void NewToken();

    void OnUpdate(IDocumentView* sender, int hint, const void* object) override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CMainFrame& m_mainFrame;
    CTokenDoc& m_document;
    CTokenModel* m_model;
};

} // namespace orv::ui
