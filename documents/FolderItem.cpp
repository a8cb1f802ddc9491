// The folder item component.
#include "documents/FolderItem.h"

#include "documents/FileItem.h"
#include "platform/ErrorCodes.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <strings.h>
#include <sys/stat.h>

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

enum class EntryKind
{
    folder,
    file,
    other,
};

// Symbolic links count as what they point to, except that a link to a folder
// is left out, as a cycle could start there.
EntryKind KindOf(int folderFd, const char* name, unsigned char type)
{
    if (type == DT_DIR)
        return EntryKind::folder;
    if (type == DT_REG)
        return EntryKind::file;
    if (type != DT_LNK && type != DT_UNKNOWN)
        return EntryKind::other;
    struct stat info
    {
    };
    if (type == DT_UNKNOWN)
    {
        if (fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return EntryKind::other;
        if (S_ISDIR(info.st_mode))
            return EntryKind::folder;
        if (!S_ISLNK(info.st_mode))
            return S_ISREG(info.st_mode) ? EntryKind::file : EntryKind::other;
    }
    if (fstatat(folderFd, name, &info, 0) != 0)
        return EntryKind::other;
    return S_ISREG(info.st_mode) ? EntryKind::file : EntryKind::other;
}

// One pass over the folder with the types the listing gives; only links and
// entries of unknown type are looked up. Returns 0 or the errno.
int ListFolder(const std::string& path, bool withFolders, std::vector<SChild>& found)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(path.c_str()), &closedir);
    if (!folder)
        return errno ? errno : ENOENT;
    const int folderFd = dirfd(folder.get());
    for (;;)
    {
        errno = 0;
        const dirent* entry = readdir(folder.get());
        if (!entry)
            return errno;
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        switch (KindOf(folderFd, name, entry->d_type))
        {
        case EntryKind::folder:
            if (withFolders)
                found.push_back({name, true});
            break;
        case EntryKind::file:
            found.push_back({name, false});
            break;
        case EntryKind::other:
            break;
        }
    }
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
    children.clear();
    std::vector<SChild> found;
    if (const int error = ListFolder(m_path, (m_options & optionRecursive) != 0, found))
        return HRESULT_FROM_WIN32(error);
    std::sort(found.begin(), found.end(), NameLess);
    // A listed name never holds "/", so each child's path is the folder's
    // prefix and its name as it is (a leading "\" is part of a Linux name).
    const std::string prefix = JoinPath(m_path, "");
    children.reserve(found.size());
    for (const auto& child : found)
    {
        std::string path = prefix + child.name;
        if (child.folder)
            children.push_back(ComPtr<IScanItemComponent>(MakeComObject<CFolderItem>(std::move(path))));
        else
            children.push_back(ComPtr<IScanItemComponent>(MakeComObject<CFileItem>(std::move(path))));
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
