// The folder item component.
#include "documents/FolderItem.h"

#include "documents/FileItem.h"
#include "documents/PathRules.h"
#include "platform/ErrorCodes.h"
#include "platform/FolderWalk.h"

namespace orv
{

HRESULT CFolderItem::GetIsFile(bool& isFile)
{
    isFile = false;
    return S_OK;
}

HRESULT CFolderItem::EditProperties(IComponentUi& ui, bool readOnly, bool& confirmed)
{
    // Recursion is passed as a set optional. The file item passes nullopt instead.
    SItemProperties properties{"Folder", m_path, (m_options & optionRecursive) != 0};
    confirmed = ui.EditItemProperties(properties, readOnly) && !readOnly;
    if (confirmed)
    {
        m_path = properties.path;
        // A dialog that returns no recursion value turns recursion on.
        PutRecursive(properties.recursive.value_or(true));
    }
    return S_OK;
}

HRESULT CFolderItem::GetSubItems(std::vector<ComPtr<IScanItemComponent>>& children)
{
    children.clear();
    // A listed name never holds "/", so each child's path is the folder's
    // prefix and its name as it is (a leading "\" is part of a Linux name).
    std::vector<SFolderEntry> found;
    // JoinPath with an empty name gives the prefix that every child path starts with. A non-zero
    // listing error becomes an HRESULT, and children stay empty.
    if (const int error = ListFolder(m_path, JoinPath(m_path, ""), (m_options & optionRecursive) != 0, found))
        return HRESULT_FROM_WIN32(error);
    children.reserve(found.size());
    for (auto& child : found)
    {
        // Subfolders become folder items and files become file items, each built from its listed
        // path.
        if (child.folder)
            children.push_back(ComPtr<IScanItemComponent>(MakeComObject<CFolderItem>(std::move(child.path))));
        else
            children.push_back(ComPtr<IScanItemComponent>(MakeComObject<CFileItem>(std::move(child.path))));
    }
    return S_OK;
}

HRESULT CFolderItem::GetRecursive(bool& recursive)
{
    recursive = (m_options & optionRecursive) != 0;
    return S_OK;
}

HRESULT CFolderItem::PutRecursive(bool recursive)
{
    // Only the recursion bit is set or cleared. Other option bits are kept.
    m_options = recursive ? (m_options | optionRecursive) : (m_options & ~uint32_t(optionRecursive));
    return S_OK;
}

void CFolderItem::ExchangeFields(CObjectStream& body, uint16_t)
{
    // The options word is the only field exchanged, and the stored version is not consulted.
    body.Exchange(m_options);
}

} // namespace orv
