// A stored reference to a file or folder: how the user expressed its location
// (absolute, relative to the ScanSet, below a special folder, on a search
// path), resolved to a concrete path only when used.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orv
{

class CObjectStream;

enum FileReferenceKind : uint32_t
{
    refUninitialized = 0,
    refAbsolute = 1,
    refRelative = 2,   // absolute path that follows the ScanSet's folder when moved
    refSpecial = 3,    // path below a named special folder
    refSearchPath = 4, // name looked for in the search-path folders
};

enum class ResolveWant
{
    file,
    folder,
};

// What the caller knows when a reference is resolved.
struct SResolveContext
{
    std::string baseFolder;
    std::vector<std::string> searchPath;
    std::vector<std::pair<std::string, std::string>> specialFolders; // name, folder
};

// What a reference resolves against: the document that holds it (a ScanSet).
class IResolveContextSource
{
public:
    [[nodiscard]] virtual SResolveContext ResolveContext() const = 0;

protected:
    ~IResolveContextSource() = default;
};

class CFileReference
{
public:
    CFileReference() = default;
    CFileReference(FileReferenceKind kind, std::string path, std::string special = {});

    void Set(FileReferenceKind kind, std::string path, std::string special = {});
    void SetRelative(std::string path) { Set(refRelative, std::move(path)); }
    void SetOnSearchPath(std::string path) { Set(refSearchPath, std::move(path)); }

    [[nodiscard]] FileReferenceKind Kind() const { return m_kind; }
    [[nodiscard]] const std::string& Path() const { return m_path; }
    [[nodiscard]] const std::string& Special() const { return m_special; }

    // The path, or "<special>\path" for a special-folder reference.
    [[nodiscard]] std::string DisplayText() const;

    friend bool operator==(const CFileReference& a, const CFileReference& b);

    // Never throws: false with `error` set when the reference does not lead to
    // an existing file or folder of the wanted kind.
    [[nodiscard]] bool Resolve(const SResolveContext& context, ResolveWant want, std::string& resolved,
                               std::string& error) const;

    // Stores or loads the reference. A relative reference also stores its path
    // relative to documentFolder and, on loading, follows it when the file is
    // there. An unknown kind fails the load.
    void Serialize(CObjectStream& stream, const std::string& documentFolder);

private:
    FileReferenceKind m_kind = refUninitialized;
    std::string m_path;
    std::string m_special;
};

} // namespace orv
