// File and folder references: display, resolution and stored form.
#include "documents/FileReference.h"

#include "documents/ObjectStream.h"
#include "documents/PathRules.h"
#include "platform/StringTable.h"

#include <cerrno>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace orv
{
namespace
{

constexpr const char* kUninitialized = "Attempt to resolve uninitialized file/folder name";
constexpr const char* kUnknownSpecial = "Unknown special folder name <%s>";
constexpr const char* kNotOnSearchPath = "The %s could not be found on the search path";
constexpr const char* kMissing = "%s - %s";
constexpr const char* kWrongKind = "'%s' refers to a %s rather than a %s";
constexpr const char* kSpecialDisplay = "<%s>\\%s";

const char* KindName(bool folder) { return folder ? "folder" : "file"; }

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// 0 when the path exists (isFolder set), else the errno of the failed lookup.
int Examine(const std::string& path, bool& isFolder)
{
    struct stat info{};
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
    m_special = kind == refSpecial ? std::move(special) : std::string();
}

std::string CFileReference::DisplayText() const
{
    return m_kind == refSpecial ? FormatText(kSpecialDisplay, m_special, m_path) : m_path;
}

bool operator==(const CFileReference& a, const CFileReference& b)
{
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
        candidate = CombinePath(m_path, context.baseFolder);
        break;
    case refSpecial:
        if (IsAbsolutePath(m_path))
        {
            candidate = m_path;
            break;
        }
        for (const auto& [name, folder] : context.specialFolders)
            if (EqualNoCase(name, m_special))
            {
                candidate = CombinePath(m_path, folder);
                break;
            }
        if (candidate.empty())
        {
            error = FormatText(kUnknownSpecial, m_special);
            return false;
        }
        break;
    case refSearchPath:
        if (IsAbsolutePath(m_path))
        {
            candidate = m_path;
            break;
        }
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
        error = FormatText(kNotOnSearchPath, KindName(wantFolder));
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
        error = kUninitialized;
        return false;
    }

    bool isFolder = false;
    if (const int failure = Examine(candidate, isFolder))
    {
        error = FormatText(kMissing, std::strerror(failure), candidate);
        return false;
    }
    if (isFolder != wantFolder)
    {
        error = FormatText(kWrongKind, candidate, KindName(isFolder), KindName(wantFolder));
        return false;
    }
    resolved = candidate;
    return true;
}

void CFileReference::Serialize(CObjectStream& stream, const std::string& documentFolder)
{
    if (stream.IsStoring())
    {
        stream.WriteDword(m_kind);
        stream.WriteString(m_path);
        if (m_kind == refRelative)
            stream.WriteString(MakeRelativePath(m_path, documentFolder));
        else if (m_kind == refSpecial)
            stream.WriteString(m_special);
        return;
    }
    const uint32_t kind = stream.ReadDword();
    if (kind > refSearchPath)
        throw CException(FormatText("unknown file reference kind %u", kind));
    m_kind = static_cast<FileReferenceKind>(kind);
    m_path = stream.ReadString();
    m_special.clear();
    if (m_kind == refRelative)
    {
        const std::string relative = stream.ReadString();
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
