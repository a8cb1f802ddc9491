// CTokenFrame: a TokenSet window holding its token list.
#pragma once

#include "app/HelpFiles.h"
#include "app/ui/ChildFrame.h"

namespace orv
{
class CTokenDoc;
}

namespace orv::ui
{

class CTokenView;

// A window whose only pane is a token view over its TokenSet document.
class CTokenFrame final : public CChildFrame
{
    Q_OBJECT
public:
    // The document passes to the base frame, which owns it from then on.
    CTokenFrame(CGuiApp& app, std::unique_ptr<CTokenDoc> document);
    ~CTokenFrame() override;

    [[nodiscard]] CTokenDoc& TokenDoc();
    [[nodiscard]] CTokenView& View() { return *m_view; }

    [[nodiscard]] DocKind Kind() const override { return DocKind::tokenSet; }
    [[nodiscard]] int MenuResource() const override;
    [[nodiscard]] ICommandTarget* ActiveView() override;
    [[nodiscard]] const char* HelpTopic() const override { return kHelpTokenSetTopic; }
    void LoadDocument(const std::filesystem::path& path) override;
    void SaveDocument(const std::filesystem::path& path) override;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;

private:
    // Created in the constructor and deleted in the destructor, before the document goes.
    CTokenView* m_view;
};

} // namespace orv::ui
