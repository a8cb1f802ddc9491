// The recent-file list and its place in the user's hive.
#include "app/ui/RecentFileList.h"

#include "app/Settings.h"
#include "platform/Registry.h"

#include <algorithm>
#include <cctype>

namespace orv::ui
{
namespace
{

// Keeps the recent-file list in memory and stores it as numbered string values under a key in the
// current user's registry hive. Paths compare without regard to ASCII case, so adding a path first
// removes any case variant of it, then inserts it at the front and trims the list to kSize.
const std::string kRecentKey = std::string(kUserKey) + "\\Recent File List";

std::string ValueName(size_t index)
{
    return "File" + std::to_string(index + 1);
}

bool SamePath(const std::string& a, const std::string& b)
{
    // The four-iterator std::equal returns false when the lengths differ. Each byte is lowercased
    // through unsigned char to stay within tolower's domain.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

void CRecentFileList::Add(const std::string& path)
{
    Remove(path);
    m_files.insert(m_files.begin(), path);
    // For example, with 16 entries, adding a new path makes 17, and the oldest one is dropped.
    if (m_files.size() > kSize)
        m_files.resize(kSize);
}

void CRecentFileList::Remove(const std::string& path)
{
    std::erase_if(m_files, [&](const std::string& file) { return SamePath(file, path); });
}

void CRecentFileList::Read()
{
    m_files.clear();
    CRegKey key;
    if (key.Open(HKEY_CURRENT_USER, kRecentKey) != ERROR_SUCCESS)
        return;
    for (size_t i = 0; i < kSize; ++i)
    {
        std::string path;
        if (key.QueryString(ValueName(i), path) != ERROR_SUCCESS || path.empty())
            break;
        m_files.push_back(path);
    }
}

void CRecentFileList::Write() const
{
    CRegKey key;
    if (key.Create(HKEY_CURRENT_USER, kRecentKey) != ERROR_SUCCESS)
        return;
    for (size_t i = 0; i < kSize; ++i)
        key.SetString(ValueName(i), i < m_files.size() ? m_files[i] : std::string());
}

} // namespace orv::ui
