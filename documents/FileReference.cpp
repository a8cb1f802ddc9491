// File and folder references: display, resolution and stored form.
#include "documents/FileReference.h"

#include "documents/ObjectStream.h"
#include "documents/PathRules.h"
#include "documents/ScanSetStrings.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace orv
{
namespace
{

const char* KindName(bool folder)
{
    return folder ? "folder" : "file";
}

// 0 when the path exists (isFolder set), else the errno of the failed lookup.
int Examine(const std::string& path, bool& isFolder)
{
    struct stat info
    {
    };
    // An empty path is reported as ENOENT without calling stat.
    if (path.empty())
        return ENOENT;
    if (stat(path.c_str(), &info) != 0)
        return errno;
    isFolder = S_ISDIR(info.st_mode);
    return 0;
}

bool Exists(const std::string& path)
{
    bool isFolder = false;
    return Examine(path, isFolder) == 0;
}

} // namespace

CFileReference::CFileReference(FileReferenceKind kind, std::string path, std::string special)
{
    Set(kind, std::move(path), std::move(special));
}

void CFileReference::Set(FileReferenceKind kind, std::string path, std::string special)
{
    m_kind = kind;
    m_path = std::move(path);
    // Only special references keep a folder name. Other kinds hold it empty, which is what
    // operator== and Serialize rely on.
    m_special = kind == refSpecial ? std::move(special) : std::string();
}

std::string CFileReference::DisplayText() const
{
    return m_kind == refSpecial ? ScanSetFormat(idsRefSpecialDisplay, m_special, m_path) : m_path;
}

bool operator==(const CFileReference& a, const CFileReference& b)
{
    // The folder name is compared only for special references.
    return a.m_kind == b.m_kind && a.m_path == b.m_path && (a.m_kind != refSpecial || a.m_special == b.m_special);
}

bool CFileReference::Resolve(const SResolveContext& context, ResolveWant want, std::string& resolved,
                             std::string& error) const
{
    const bool wantFolder = want == ResolveWant::folder;
    resolved.clear();
    error.clear();
    std::string candidate;
    switch (m_kind)
    {
    case refAbsolute:
        candidate = m_path;
        break;
    case refRelative:
        // A relative reference is joined with the context's base folder.
        candidate = CombinePath(m_path, context.baseFolder);
        break;
    case refSpecial:
        // An absolute path in a special reference is used as it is, without looking up the folder
        // name.
        if (IsAbsolutePath(m_path))
        {
            candidate = m_path;
            break;
        }
        // Folder names match ignoring case, and the first match in the list is used.
        for (const auto& [name, folder] : context.specialFolders)
            if (EqualsNoCase(name, m_special))
            {
                candidate = CombinePath(m_path, folder);
                break;
            }
        // No matching name leaves the candidate empty, and the call fails with the
        // unknown-special-folder message.
        if (candidate.empty())
        {
            error = ScanSetFormat(idsRefUnknownSpecial, m_special);
            return false;
        }
        break;
    case refSearchPath:
        if (IsAbsolutePath(m_path))
        {
            candidate = m_path;
            break;
        }
        // Folders are tried in order. The first existing entry of the wanted kind returns at once,
        // skipping the checks at the end, and an entry of the wrong kind is passed over silently.
        for (const auto& folder : context.searchPath)
        {
            bool isFolder = false;
            const std::string path = CombinePath(m_path, folder);
            if (Examine(path, isFolder) == 0 && isFolder == wantFolder)
            {
                resolved = path;
                return true;
            }
        }
        error = ScanSetFormat(idsRefNotOnSearchPath, KindName(wantFolder));
        // The message lists the searched folders separated by ';'. For example, folders a and b
        // add " - a;b", while an empty search path just ends the message with ".".
        if (context.searchPath.empty())
        {
            error += ".";
        }
        else
        {
            error += " - ";
            for (size_t i = 0; i < context.searchPath.size(); ++i)
                error += (i ? ";" : "") + context.searchPath[i];
        }
        return false;
    default:
        // This is reached for refUninitialized and any other kind value.
        error = ScanSetText(idsRefUninitialized);
        return false;
    }

    // Absolute, relative and special candidates share these checks: the path must exist, and it
    // must be a folder exactly when a folder is wanted.
    bool isFolder = false;
    if (const int failure = Examine(candidate, isFolder))
    {
        error = ScanSetFormat(idsRefMissing, std::strerror(failure), candidate);
        return false;
    }
    if (isFolder != wantFolder)
    {
        error = ScanSetFormat(idsRefWrongKind, candidate, KindName(isFolder), KindName(wantFolder));
        return false;
    }
    resolved = candidate;
    return true;
}

void CFileReference::Serialize(CObjectStream& stream, const std::string& documentFolder)
{
    if (stream.IsStoring())
    {
        // The stored form is the kind as a dword and the path. A relative reference then adds its
        // path relative to documentFolder, and a special reference adds its folder name.
        stream.WriteDword(m_kind);
        stream.WriteString(m_path);
        if (m_kind == refRelative)
            stream.WriteString(MakeRelativePath(m_path, documentFolder));
        else if (m_kind == refSpecial)
            stream.WriteString(m_special);
        return;
    }
    const uint32_t kind = stream.ReadDword();
    // Kinds 0 to 4 load, so refUninitialized is accepted. Anything larger throws.
    if (kind > refSearchPath)
        throw CException(ScanSetFormat(idsRefUnknownKind, kind));
    m_kind = static_cast<FileReferenceKind>(kind);
    m_path = stream.ReadString();
    // This is cleared so a reloaded reference of another kind does not keep an old folder name.
    m_special.clear();
    if (m_kind == refRelative)
    {
        const std::string relative = stream.ReadString();
        // The stored absolute path is kept unless the relative path, joined with the current
        // document folder, exists. In that case the reference follows the moved ScanSet.
        if (!relative.empty() && !documentFolder.empty())
        {
            std::string moved = CombinePath(relative, documentFolder);
            if (Exists(moved))
                m_path = std::move(moved);
        }
    }
    else if (m_kind == refSpecial)
    {
        m_special = stream.ReadString();
    }
}

} // namespace orv
