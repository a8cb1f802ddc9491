// The folder item component.
#include "documents/FolderItem.h"

#include "documents/FileItem.h"
#include "platform/ErrorCodes.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace orv
{
namespace
{

struct SChild
{
    std::string path; // the folder's prefix and the listed name
    bool folder;
};

unsigned char FoldCase(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
}

// Ignoring case as strcasecmp does in the C locale the program runs in, then
// by bytes, so names differing only in case keep one order.
bool NameLess(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return FoldCase(a[i]) < FoldCase(b[i]);
    return a.size() != b.size() ? a.size() < b.size() : a < b;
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

struct SFileDescriptor
{
    int fd;
    ~SFileDescriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

// One pass over the folder with the types the listing gives; only links and
// entries of unknown type are looked up. The entries are read straight into a
// buffer on the stack: opendir's heap buffer cost as much as the reading in a
// tree of small folders. Returns 0 or the errno.
int ListFolder(const std::string& folderPath, const std::string& prefix, bool withFolders, std::vector<SChild>& found)
{
    const SFileDescriptor folder{open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0)
        return errno ? errno : ENOENT;
    alignas(dirent64) char buffer[32 * 1024];
    for (;;)
    {
        const ssize_t filled = getdents64(folder.fd, buffer, sizeof buffer);
        if (filled <= 0)
            return filled == 0 ? 0 : errno;
        for (ssize_t at = 0; at < filled;)
        {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            const EntryKind kind = KindOf(folder.fd, name, entry->d_type);
            if (kind == EntryKind::file || (kind == EntryKind::folder && withFolders))
                found.push_back({prefix + name, kind == EntryKind::folder});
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
    // A listed name never holds "/", so each child's path is the folder's
    // prefix and its name as it is (a leading "\" is part of a Linux name).
    const std::string prefix = JoinPath(m_path, "");
    std::vector<SChild> found;
    if (const int error = ListFolder(m_path, prefix, (m_options & optionRecursive) != 0, found))
        return HRESULT_FROM_WIN32(error);
    std::sort(found.begin(), found.end(), [named = prefix.size()](const SChild& a, const SChild& b) {
        return NameLess(std::string_view(a.path).substr(named), std::string_view(b.path).substr(named));
    });
    children.reserve(found.size());
    for (auto& child : found)
    {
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
    m_options = recursive ? (m_options | optionRecursive) : (m_options & ~uint32_t(optionRecursive));
    return S_OK;
}

void CFolderItem::ExchangeFields(CObjectStream& body, uint16_t)
{
    body.Exchange(m_options);
}

} // namespace orv
