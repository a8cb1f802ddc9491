// Listing a folder with getdents64.
#include "platform/FolderWalk.h"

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

// The entries are read straight into a buffer on the stack: opendir's heap
// buffer cost as much as the reading in a tree of small folders.
int ReadFolder(const std::string& folderPath, const std::string& prefix, bool withFolders,
               std::vector<SFolderEntry>& entries)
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
                entries.push_back({prefix + name, kind == EntryKind::folder});
        }
    }
}

} // namespace

int ListFolder(const std::string& folderPath, const std::string& prefix, bool withFolders,
               std::vector<SFolderEntry>& entries)
{
    entries.clear();
    if (const int error = ReadFolder(folderPath, prefix, withFolders, entries))
        return error;
    std::sort(entries.begin(), entries.end(), [named = prefix.size()](const SFolderEntry& a, const SFolderEntry& b) {
        return NameLess(std::string_view(a.path).substr(named), std::string_view(b.path).substr(named));
    });
    return 0;
}

} // namespace orv
