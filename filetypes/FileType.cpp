// CFileType's extension list and the text helpers file types are matched with.
#include "filetypes/FileType.h"

#include <algorithm>
#include <cctype>

namespace orv
{

std::vector<std::string> SplitList(std::string_view list)
{
    std::vector<std::string> pieces;
    while (!list.empty())
    {
        const size_t end = std::min(list.find(';'), list.size());
        if (end > 0)
            pieces.emplace_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return pieces;
}

std::string_view FileExtension(std::string_view path, bool& hasDot)
{
    const size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    hasDot = dot != std::string_view::npos;
    return hasDot ? name.substr(dot + 1) : std::string_view();
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::vector<std::string> CFileType::ExtensionList() const
{
    return SplitList(m_extensions);
}

bool CFileType::HasExtension(std::string_view ext) const
{
    const auto list = ExtensionList();
    return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return EqualsNoCase(e, ext); });
}

} // namespace orv
