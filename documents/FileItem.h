// The file item component: one file to scan.
#pragma once

#include "documents/ItemComponentImpl.h"

namespace orv
{

class CFileItem final : public CItemComponentImpl<>
{
public:
    using CItemComponentImpl::CItemComponentImpl;

    HRESULT GetIsFile(bool& isFile) override;
    HRESULT EditProperties(IComponentUi& ui, bool readOnly, bool& confirmed) override;
    CLSID GetClassId() const override { return CLSID_FileItem; }

protected:
    void ExchangeFields(CObjectStream&, uint16_t) override {}
};

} // namespace orv
