// Registry paths, the shared-DLL counts and module-usage owners, and string lists.
#include "setup/MachineRegistry.h"

#include "platform/Text.h"
#include "setup/ArchiveFormat.h"

#include <array>

namespace orv::setup
{
namespace
{

// Both names begin with a dot, so ReleaseReference can tell these two bookkeeping values apart
// from the value names that AddReference writes, one for each owner.
constexpr const char* kOwnerValue = ".Owner";
constexpr const char* kVersionValue = ".Version";

} // namespace

// The prefix test is case-sensitive and needs at least one character after the prefix. For
// example, "HKLM\Software\X" gives the local-machine root with path "Software\X", while "HKLM\"
// alone or "hklm\X" gives nullopt.
std::optional<CRegLocation> ParseRegistryPath(const std::string& text)
{
    static const std::array<std::pair<const char*, RegRoot>, 3> roots = {
        {{"HKCR\\", HKEY_CLASSES_ROOT}, {"HKCU\\", HKEY_CURRENT_USER}, {"HKLM\\", HKEY_LOCAL_MACHINE}}};
    for (const auto& [prefix, root] : roots)
        if (text.size() > 5 && text.compare(0, 5, prefix) == 0)
            return CRegLocation{root, text.substr(5)};
    return std::nullopt;
}

bool CSharedFiles::AddReference(const std::string& path, uint32_t sharing, const std::string& owner) const
{
    CRegKey key;
    // Both counting kinds keep one DWORD in the shared-DLL key, named by the file's path.
    if (sharing == sharingCount || sharing == sharingCountKeep)
    {
        if (key.Create(m_root, kSharedDllsKey) != ERROR_SUCCESS)
            return false;
        DWORD count = 0;
        // If the value is missing or unreadable, counting starts at zero, so the first reference
        // stores 1.
        if (key.QueryDword(path, count) != ERROR_SUCCESS)
            count = 0;
        return key.SetDword(path, count + 1) == ERROR_SUCCESS;
    }
    if (sharing == sharingOwner)
    {
        // The owner kind uses one subkey per file below the module-usage key. The path is appended
        // after a backslash, so it becomes part of the key name.
        if (key.Create(m_root, std::string(kModuleUsageKey) + "\\" + path) != ERROR_SUCCESS)
            return false;
        std::string first;
        // .Owner and an empty .Version are written only when .Owner cannot be read, so the first
        // owner ever recorded stays in .Owner. Because of the short-circuit, a failure in either
        // write returns false before the owner's own value is set.
        if (key.QueryString(kOwnerValue, first) != ERROR_SUCCESS &&
            (key.SetString(kOwnerValue, owner) != ERROR_SUCCESS || key.SetString(kVersionValue, "") != ERROR_SUCCESS))
            return false;
        // Each owner is a value name with empty data. Adding the same owner again rewrites that
        // value and adds no second user.
        return key.SetString(owner, "") == ERROR_SUCCESS;
    }
    // Any other kind, including none, records nothing and reports success.
    return true;
}

bool CSharedFiles::ReleaseReference(const std::string& path, uint32_t sharing, const std::string& owner) const
{
    CRegKey key;
    switch (sharing)
    {
    case sharingNone:
        return true;
    case sharingCount:
    case sharingCountKeep:
    {
        DWORD count = 0;
        // With no key or no count to go by, plain counting lets the file go, while count-keep
        // keeps it.
        if (key.Open(m_root, kSharedDllsKey) != ERROR_SUCCESS || key.QueryDword(path, count) != ERROR_SUCCESS)
            return sharing == sharingCount;
        // With several references the count is lowered and the file stays. For example, 3 becomes
        // 2 and false is returned.
        if (count > 1)
        {
            (void)key.SetDword(path, count - 1);
            return false;
        }
        (void)key.DeleteValue(path);
        return sharing == sharingCount;
    }
    case sharingOwner:
    {
        std::string subKey = std::string(kModuleUsageKey) + "\\" + path;
        // A file with no usage subkey has no recorded users, so it may go.
        if (key.Open(m_root, subKey) != ERROR_SUCCESS)
            return true;
        (void)key.DeleteValue(owner);
        // Any value name left that is not a bookkeeping value belongs to another owner, so the
        // file is kept and the subkey is left in place.
        for (const std::string& name : key.ValueNames())
            if (name != kOwnerValue && name != kVersionValue)
                return false;
        CRegKey parent;
        // The subkey is deleted through its parent, as a whole tree. A failure here is ignored
        // because the answer is already known to be true.
        if (parent.Open(m_root, kModuleUsageKey) == ERROR_SUCCESS)
            (void)parent.DeleteSubKeyTree(path);
        return true;
    }
    default:
        // An unrecognised kind keeps the file.
        return false;
    }
}

std::vector<std::string> ReadList(RegRoot root, const char* key, const char* value)
{
    CRegKey k;
    std::string text;
    // A missing key or value is treated the same as an empty list, so callers cannot tell the two
    // apart.
    if (k.Open(root, key) != ERROR_SUCCESS || k.QueryString(value, text) != ERROR_SUCCESS)
        return {};
    // Items are split only at newlines, which matches the line-per-item text that WriteList
    // writes.
    return SplitText(text, {.separators = "\n"});
}

bool WriteList(RegRoot root, const char* key, const char* value, const std::vector<std::string>& list)
{
    CRegKey k;
    if (k.Create(root, key) != ERROR_SUCCESS)
        return false;
    std::string text;
    // Every item, including the last, is followed by a newline. Items must therefore contain no
    // newline of their own, or they come back split.
    for (const auto& line : list)
        text += line + "\n";
    return k.SetString(value, text) == ERROR_SUCCESS;
}

} // namespace orv::setup
