// Desktop entry text: Exec quoting follows the desktop entry specification.
#include "setup/DesktopEntry.h"

#include "setup/ArchiveFormat.h"
#include "setup/SetupConfig.h"

namespace orv::setup
{
namespace
{

// Tested with & against number7 in FormatDesktopEntry; other bits of that field are not read here.
constexpr uint32_t kShortcutTerminal = 1; // number field, bit 0: run in a terminal

// Wraps path in double quotes and puts a backslash before each ", `, $ and \, so a"b becomes
// "a\"b" and spaces in the path stay inside one argument.
std::string QuoteExec(const std::string& path)
{
    std::string out = "\"";
    for (char c : path)
    {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Values may not hold line breaks.
std::string Line(const char* key, const std::string& value)
{
    std::string clean;
    // A CR or LF becomes a space, so a value cannot start a new key line.
    for (char c : value)
        clean += (c == '\n' || c == '\r') ? ' ' : c;
    return std::string(key) + "=" + clean + "\n";
}

} // namespace

std::string FormatDesktopEntry(const CShortcutRecord& s)
{
    // Without a display name the stem of the entry's file is used: "Menu/Editor.lnk" gives
    // "Editor".
    std::string name = s.string4.empty() ? DesktopEntryPath(s.path).stem().string() : s.string4;
    std::string text = "[Desktop Entry]\n";
    if (s.kind == shortcutLink)
    {
        text += "Type=Link\n" + Line("Name", name) + Line("URL", s.target);
    }
    else
    {
        std::string exec = QuoteExec(s.target);
        // Arguments are appended as given, unquoted, so they may hold several words.
        if (!s.arguments.empty())
            exec += " " + s.arguments;
        text += "Type=Application\n" + Line("Name", name) + Line("Exec", exec);
        text += (s.number7 & kShortcutTerminal) ? "Terminal=true\n" : "Terminal=false\n";
    }
    if (!s.string6.empty())
        text += Line("Icon", s.string6);
    if (!s.string8.empty())
        text += Line("Comment", s.string8);
    return text;
}

std::filesystem::path DesktopEntryPath(const std::string& path)
{
    std::filesystem::path p(path);
    // Other extensions are kept unchanged.
    if (p.extension() == ".lnk" || p.extension() == ".url")
        p.replace_extension(".desktop");
    return p;
}

} // namespace orv::setup
