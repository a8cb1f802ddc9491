// The folder item component.
#include "documents/FolderItem.h"

#include "platform/ErrorCodes.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <strings.h>

namespace orv
{
namespace
{

struct SChild
{
    std::string name;
    bool folder;
};

bool NameLess(const SChild& a, const SChild& b)
{
    const int folded = strcasecmp(a.name.c_str(), b.name.c_str());
    return folded != 0 ? folded < 0 : a.name < b.name;
}

} // namespace

HRESULT CFolderItem::GetIsFile(bool& isFile)
{
    isFile = false;
    return S_OK;
}

HRESULT CFolderItem::EditProperties(IComponentUi& ui, bool readOnly, bool& confirmed)
{
    SItemProperties properties{"Folder", m_path, (m_options & optionRecursive) != 0};
    confirmed = ui.EditItemProperties(properties, readOnly) && !readOnly;
    if (confirmed)
    {
        m_path = properties.path;
        PutRecursive(properties.recursive.value_or(true));
    }
    return S_OK;
}

HRESULT CFolderItem::GetSubItems(std::vector<ComPtr<IScanItemComponent>>& children)
{
    namespace fs = std::filesystem;
    children.clear();
    std::error_code ec;
    fs::directory_iterator it(m_path, ec);
    if (ec)
        return HRESULT_FROM_WIN32(ec.value() ? ec.value() : ERROR_FILE_NOT_FOUND);

    const bool recursive = (m_options & optionRecursive) != 0;
    std::vector<SChild> found;
    for (; it != fs::directory_iterator(); it.increment(ec))
    {
        if (ec)
            return HRESULT_FROM_WIN32(ec.value());
        const fs::directory_entry& entry = *it;
        std::error_code statError;
        if (entry.is_symlink(statError) && entry.is_directory(statError))
            continue;
        if (entry.is_directory(statError))
        {
            if (recursive)
                found.push_back({entry.path().filename().string(), true});
        }
        else if (entry.is_regular_file(statError))
        {
            found.push_back({entry.path().filename().string(), false});
        }
    }
    std::sort(found.begin(), found.end(), NameLess);
    for (const auto& child : found)
    {
        auto component = CreateItemComponent(JoinPath(m_path, child.name), child.folder);
        if (!component)
            return E_OUTOFMEMORY;
        if (child.folder)
            component.As<IFolderItemOptions>()->PutRecursive(true);
        children.push_back(std::move(component));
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
    m_options =
        recursive ? (m_options | optionRecursive) : (m_options & ~uint32_t(optionRecursive));
    return S_OK;
}

void CFolderItem::ExchangeFields(CObjectStream& body, uint16_t)
{
    body.Exchange(m_options);
}

} // namespace orv
