// The folder item component: a folder whose files, and optionally sub-folders,
// become sub-items when a scan is prepared.
#pragma once

#include "documents/ItemComponentImpl.h"

namespace orv
{

class CFolderItem final : public CItemComponentImpl<IScanItemContainer, IFolderItemOptions>
{
public:
    using CItemComponentImpl::CItemComponentImpl;

    HRESULT GetIsFile(bool& isFile) override;
    HRESULT EditProperties(IComponentUi& ui, bool readOnly, bool& confirmed) override;
    CLSID GetClassId() const override { return CLSID_FolderItem; }

    // Regular files and (when recursive) real sub-folders, sorted by name
    // ignoring case. Symbolic links to folders are left out: they could form
    // cycles. Devices, pipes and sockets are left out: reading them can block.
    HRESULT GetSubItems(std::vector<ComPtr<IScanItemComponent>>& children) override;

    HRESULT GetRecursive(bool& recursive) override;
    HRESULT PutRecursive(bool recursive) override;

protected:
    void ExchangeFields(CObjectStream& body, uint16_t storedVersion) override;

private:
    enum : uint32_t
    {
        optionRecursive = 1,
    };
    uint32_t m_options = optionRecursive;
};

} // namespace orv
