// CFileType's extension list and the text helpers file types are matched with.
#include "filetypes/FileType.h"

#include "platform/Text.h"

#include <algorithm>
#include <cctype>

namespace orv
{

std::vector<std::string> SplitList(std::string_view list)
{
    return SplitText(list, {});
}

std::string_view FileExtension(std::string_view path, bool& hasDot)
{
    // Both '/' and '\' separate folders, so dots in folder names are ignored. "a/b.tar.gz" gives
    // "gz", and "a/file." gives an empty extension with hasDot true.
    const size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    hasDot = dot != std::string_view::npos;
    return hasDot ? name.substr(dot + 1) : std::string_view();
}

bool operator==(const CFileType& a, const CFileType& b)
{
    // Names and texts are compared byte for byte, with case mattering, unlike the lookups, which
    // ignore case.
    return a.Name() == b.Name() && a.Extensions() == b.Extensions() && a.StartComment() == b.StartComment() &&
           a.EndComment() == b.EndComment() && a.TabSize() == b.TabSize();
}

std::vector<std::string> CFileType::ExtensionList() const
{
    return SplitList(m_extensions);
}

bool CFileType::HasExtension(std::string_view ext) const
{
    const auto list = ExtensionList();
    // The extension text is split again on every call.
    return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return EqualsNoCase(e, ext); });
}

} // namespace orv
