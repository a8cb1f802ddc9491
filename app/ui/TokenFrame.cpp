// The TokenSet window.
#include "app/ui/TokenFrame.h"

#include "app/ui/CommandIds.h"
#include "app/ui/GuiApp.h"
#include "app/ui/Icons.h"
#include "app/ui/MenuTable.h"
#include "app/ui/TokenSetPropertiesSheet.h"
#include "app/ui/TokenView.h"
#include "documents/TokenDoc.h"

namespace orv::ui
{

CTokenFrame::CTokenFrame(CGuiApp& app, std::unique_ptr<CTokenDoc> document) : CChildFrame(app, std::move(document))
{
    // The view is created over this frame's document and becomes its only widget.
    m_view = new CTokenView(app.MainFrame(), TokenDoc(), this);
    setWidget(m_view);
    setWindowIcon(TokenIcon(alertInformation));
    resize(860, 420);
}

CTokenFrame::~CTokenFrame()
{
    // The view leaves the document before it goes.
    delete m_view;
}

CTokenDoc& CTokenFrame::TokenDoc()
{
    return static_cast<CTokenDoc&>(Document());
}

int CTokenFrame::MenuResource() const
{
    return menuTokenSet;
}

ICommandTarget* CTokenFrame::ActiveView()
{
    // The view always gets commands first, whatever has focus.
    return m_view;
}

void CTokenFrame::LoadDocument(const std::filesystem::path& path)
{
    TokenDoc().Load(path);
}

void CTokenFrame::SaveDocument(const std::filesystem::path& path)
{
    TokenDoc().Save(path);
}

bool CTokenFrame::OnUpdateCommand(int id, SCommandState& state)
{
    // Properties is always enabled; every other id goes to the base frame.
    if (id == ID_FILE_PROPERTIES)
    {
        state.enabled = true;
        return true;
    }
    return CChildFrame::OnUpdateCommand(id, state);
}

bool CTokenFrame::OnCommand(int id)
{
    if (id == ID_FILE_PROPERTIES)
    {
        (void)CTokenSetPropertiesSheet::Edit(this, TokenDoc(), App().App().FileTypes().Types());
        return true;
    }
    return CChildFrame::OnCommand(id);
}

} // namespace orv::ui
