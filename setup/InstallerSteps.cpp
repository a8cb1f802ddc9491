// The helpers the installing steps share.
#include "setup/InstallerSteps.h"

#include "platform/Text.h"
#include "setup/Variables.h"

#include <algorithm>
#include <cctype>

namespace orv::setup::install
{
namespace fs = std::filesystem;

std::string Upper(std::string s)
{
    // Converting through unsigned char keeps bytes above 127 valid input for toupper; the change
    // is made byte by byte.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The ";"-separated ids, blanks trimmed, upper-cased.
std::vector<std::string> SplitIdList(const std::string& text)
{
    std::vector<std::string> out;
    // Each id is trimmed and then upper-cased, so it matches the keys built with Upper.
    for (const std::string_view id : SplitTextViews(text, {.trim = true}))
        out.push_back(Upper(std::string(id)));
    return out;
}

bool IsUnder(const fs::path& path, const fs::path& root)
{
    auto r = root.begin();
    auto p = path.begin();
    // Compares whole parts: "/opt/app" lies in "/opt", but "/optx" does not, and a path equal to
    // root counts as inside.
    for (; r != root.end(); ++r, ++p)
    {
        if (r->empty())
            continue; // a trailing separator
        if (p == path.end() || *p != *r)
            return false;
    }
    return true;
}

fs::path RootHolding(const fs::path& path, const std::vector<std::string>& roots)
{
    fs::path best;
    for (const std::string& root : roots)
        if (IsUnder(path, root) && root.size() > best.native().size())
            best = root;
    return best;
}

bool IsLibrary(const fs::path& module)
{
    std::string name = module.filename().string();
    // Example: "libx.so" and "libx.so.1" count, while ".so" alone is too short.
    return name.size() > 3 && (name.ends_with(".so") || name.find(".so.") != std::string::npos);
}

std::string PendingEntryPath(const CSetupSystem& system)
{
    CVariables vars;
    SetSystemVariables(vars, system);
    return vars.Get("commonstartup").value_or("") + "/" + kPendingEntryName;
}

// The keys on the way to at (itself included) that do not exist yet, outermost first,
// written as the record writes them ("HKLM\\...").
std::vector<std::string> MissingKeys(const CRegLocation& at, const std::string& keyText)
{
    std::vector<std::string> missing;
    // prefix is the length of the root text; for keyText "HKLM\\Software\\X" and path
    // "Software\\X", it covers "HKLM\\".
    const size_t prefix = keyText.size() - at.path.size();
    for (size_t end = 0; end != std::string::npos;)
    {
        // The search starts past the last backslash found, so it probes "Software", then
        // "Software\\X". When find returns npos, substr gives the whole path, which is probed
        // last, and the loop ends.
        end = at.path.find('\\', end + 1);
        std::string path = at.path.substr(0, end);
        CRegKey probe;
        if (probe.Open(at.root, path) != ERROR_SUCCESS)
            missing.push_back(keyText.substr(0, prefix) + path);
    }
    return missing;
}

} // namespace orv::setup::install
