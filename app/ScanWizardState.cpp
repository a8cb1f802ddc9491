// The ScanSet wizard's state and its Finish.
#include "app/ScanWizardState.h"

#include "documents/ScanSetStrings.h"
#include "platform/ComRuntime.h"
#include "platform/Prompt.h"

namespace orv
{

bool CScanWizardState::LeaveKindPage()
{
    // Going back over the kind page without changing the kind keeps the existing component and
    // whatever it already holds.
    if (m_component && m_componentKind == itemKind)
        return true;
    m_component.Reset();
    RegisterScanItemClasses();
    ComPtr<IScanItemComponent> component;
    if (FAILED(CoCreateInstance(itemKind == kindFolder ? CLSID_FolderItem : CLSID_FileItem, component)) || !component)
    {
        Prompt(ScanSetText(idsItemCreateFailed), MB_OK | MB_ICONERROR);
        return false;
    }
    m_component = std::move(component);
    m_componentKind = itemKind;
    return true;
}

bool CScanWizardState::LeavePathPage() const
{
    return ConfirmNewItemPath(itemKind == kindFolder, path);
}

void CScanWizardState::Finish(CProjectDoc& document, const std::vector<STokenSetChoice>& tokenSets)
{
    // When no component exists yet, it is made here; if that fails, the message has been shown and
    // nothing is inserted.
    if (!m_component && !LeaveKindPage())
        return;
    // The component may lack either interface; a missing one only skips that setting.
    if (auto pathInterface = m_component.As<IScanItemPath>())
        pathInterface->PutPath(path);
    if (auto options = m_component.As<IFolderItemOptions>())
        options->PutRecursive(recurse);
    document.InsertItem(0, std::make_shared<CScanItem>(std::move(m_component), itemTopLevel));
    document.ApplyTokenSetChoices(tokenSets);
    document.SetModified();
    // Dropping the wizard's reference means a later Finish or LeaveKindPage makes a fresh
    // component.
    m_component.Reset();
}

} // namespace orv
