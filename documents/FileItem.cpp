// The file item component.
#include "documents/FileItem.h"

namespace orv
{

HRESULT CFileItem::GetIsFile(bool& isFile)
{
    isFile = true;
    return S_OK;
}

HRESULT CFileItem::EditProperties(IComponentUi& ui, bool readOnly, bool& confirmed)
{
    SItemProperties properties{"File", m_path, std::nullopt};
    // A read-only dialog never counts as confirmed, so the path changes only when editing was
    // allowed and the UI reports a change.
    confirmed = ui.EditItemProperties(properties, readOnly) && !readOnly;
    if (confirmed)
        m_path = properties.path;
    return S_OK;
}

} // namespace orv
