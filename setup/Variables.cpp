// Variable expansion and the Linux meaning of setup's folder variables.
#include "setup/Variables.h"

#include "platform/Registry.h"
#include "setup/SetupSystem.h"

#include "platform/Text.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace orv::setup
{
namespace
{

// Caps how deep Expand follows values that name other variables, so a value that refers to itself
// (x = "<x>") stops after eight rounds, and the innermost reference stays in the result as the
// literal text "<x>".
constexpr int kMaxDepth = 8;

// The session's folders; "common" folders are the system's for root and the user's otherwise.
struct CSession
{
    // Borrowed, not owned: the session lives only inside SetSystemVariables, and each value below
    // is asked of the system when its lambda runs.
    const CSetupSystem& system;
    std::string Env(const char* name, const std::string& fallback) const
    {
        return system.Environment(name).value_or(fallback);
    }
    std::string FirstOf(const char* name, const std::string& fallback) const
    {
        // Keeps only the first entry of a colon-separated list, e.g. "/usr/local/share:/usr/share"
        // gives "/usr/local/share"; a list without a colon is kept whole, because find returns
        // npos and substr then takes everything.
        std::string list = Env(name, fallback);
        return list.substr(0, list.find(':'));
    }
    std::string Home() const { return system.Home(); }
    std::string DataHome() const { return Env("XDG_DATA_HOME", Home() + "/.local/share"); }
    std::string ConfigHome() const { return Env("XDG_CONFIG_HOME", Home() + "/.config"); }
    std::string Common(const std::string& machine, const std::string& user) const
    {
        // The machine-wide folder is used only when running as administrator; any other user gets
        // the folder from their own home.
        return system.IsAdministrator() ? machine : user;
    }
    std::string Programs() const { return DataHome() + "/applications"; }
    std::string CommonPrograms() const
    {
        return Common(FirstOf("XDG_DATA_DIRS", "/usr/local/share:/usr/share") + "/applications", Programs());
    }
    std::string Startup() const { return ConfigHome() + "/autostart"; }
    std::string CommonStartup() const
    {
        return Common(FirstOf("XDG_CONFIG_DIRS", "/etc/xdg") + "/autostart", Startup());
    }
    std::string ProgramFiles() const
    {
        // A non-empty registry value wins; otherwise root gets "/opt" and any other user gets
        // "~/.local/opt".
        return MachineValue("software\\microsoft\\windows\\CurrentVersion", "ProgramFilesDir",
                            Common("/opt", Home() + "/.local/opt"));
    }
    static std::string MachineValue(const char* key, const char* name, std::string fallback)
    {
        CRegKey k;
        std::string value;
        // The fallback is used when the key cannot be opened, the value is missing, or the value
        // is empty.
        if (k.Open(HKEY_LOCAL_MACHINE, key) == ERROR_SUCCESS && k.QueryString(name, value) == ERROR_SUCCESS &&
            !value.empty())
            return value;
        return fallback;
    }
};

// One entry per system variable: its name, and a function that works out its value from the
// session.
struct SystemVariable
{
    std::string_view name;
    std::function<std::string(const CSession&)> value;
};

const std::vector<SystemVariable>& SystemVariables()
{
    // Built once, on the first call. Its order is the order in which SetSystemVariables appends
    // new variables. Several names share a folder, e.g. startmenu and programs.
    static const std::vector<SystemVariable> table = {
        {"windir", [](const CSession&) { return std::string("/usr"); }},
        {"winsysdir", [](const CSession&) { return std::string("/usr/lib"); }},
        {"programfilesdir", [](const CSession& s) { return s.ProgramFiles(); }},
        {"commonfilesdir",
         [](const CSession& s) {
             // Without a registry value this falls back below ProgramFiles, e.g. "/opt/common" for
             // root.
             return s.MachineValue("software\\microsoft\\windows\\CurrentVersion", "CommonFilesDir",
                                   s.ProgramFiles() + "/common");
         }},
        {"appdata", [](const CSession& s) { return s.DataHome(); }},
        {"commonprograms", [](const CSession& s) { return s.CommonPrograms(); }},
        {"commondesktop", [](const CSession& s) { return s.Env("XDG_DESKTOP_DIR", s.Home() + "/Desktop"); }},
        {"commonfavorites", [](const CSession& s) { return s.DataHome() + "/favorites"; }},
        {"commonstartmenu", [](const CSession& s) { return s.CommonPrograms(); }},
        {"commonstartup", [](const CSession& s) { return s.CommonStartup(); }},
        {"desktop", [](const CSession& s) { return s.Env("XDG_DESKTOP_DIR", s.Home() + "/Desktop"); }},
        {"favorites", [](const CSession& s) { return s.DataHome() + "/favorites"; }},
        {"personal", [](const CSession& s) { return s.Env("XDG_DOCUMENTS_DIR", s.Home() + "/Documents"); }},
        {"programs", [](const CSession& s) { return s.Programs(); }},
        {"recent", [](const CSession& s) { return s.DataHome() + "/recent"; }},
        {"sendto", [](const CSession& s) { return s.DataHome() + "/sendto"; }},
        {"startmenu", [](const CSession& s) { return s.Programs(); }},
        {"startup", [](const CSession& s) { return s.Startup(); }},
        {"templates", [](const CSession& s) { return s.Env("XDG_TEMPLATES_DIR", s.Home() + "/Templates"); }},
        {"registeredowner",
         [](const CSession& s) {
             return s.MachineValue("software\\microsoft\\windows NT\\CurrentVersion", "RegisteredOwner",
                                   s.system.UserName());
         }},
        {"registeredcompany",
         [](const CSession& s) {
             return s.MachineValue("software\\microsoft\\windows NT\\CurrentVersion", "RegisteredOrganization", "");
         }},
    };
    return table;
}

} // namespace

void CVariables::Set(std::string_view name, std::string value)
{
    // A linear search by exact name; an existing variable keeps its position and only its value
    // changes.
    for (auto& [n, v] : m_values)
        if (n == name)
        {
            v = std::move(value);
            return;
        }
    m_values.emplace_back(std::string(name), std::move(value));
}

std::optional<std::string> CVariables::Get(std::string_view name) const
{
    for (const auto& [n, v] : m_values)
        if (n == name)
            return v;
    return std::nullopt;
}

std::string CVariables::Expand(std::string_view text) const
{
    return Expand(text, 0);
}

std::string CVariables::Expand(std::string_view text, int depth) const
{
    std::string out;
    size_t at = 0;
    while (at < text.size())
    {
        // No '<' gives npos for both open and close, and a '<' with no later '>' also ends the
        // loop; the rest of the text is then copied unchanged.
        size_t open = text.find('<', at);
        size_t close = open == std::string_view::npos ? open : text.find('>', open + 1);
        if (close == std::string_view::npos)
            break;
        std::optional<std::string> value = Get(text.substr(open + 1, close - open - 1));
        // Copies the plain text before the '<'.
        out.append(text.substr(at, open - at));
        // A known name is replaced by its own expansion, e.g. "<a>/bin" with a = "/opt/x" gives
        // "/opt/x/bin". An unknown name, or one reached too deep, keeps only its '<' here; the
        // search restarts just after that '<', so "name>" is later copied as plain text.
        if (value && depth < kMaxDepth)
        {
            out += Expand(*value, depth + 1);
            at = close + 1;
        }
        else
        {
            out += '<';
            at = open + 1;
        }
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

void SetSystemVariables(CVariables& variables, const CSetupSystem& system)
{
    // One session serves every variable, and Set appends the variables in the table's order.
    CSession session{system};
    for (const SystemVariable& v : SystemVariables())
        variables.Set(v.name, v.value(session));
}

const std::vector<CWritableFolder>& WritableFolders()
{
    // appdata appears three times, each with a different subfolder below it, so its mime, icons
    // and applications folders become separate roots.
    static const std::vector<CWritableFolder> table = {
        {"installdir", ""},
        {"commonfilesdir", ""},
        {"programs", ""},
        {"commonprograms", ""},
        {"startmenu", ""},
        {"commonstartmenu", ""},
        {"desktop", ""},
        {"commondesktop", ""},
        {"startup", ""},
        {"commonstartup", ""},
        {"appdata", "mime"},
        {"appdata", "icons"},
        {"appdata", "applications"},
    };
    return table;
}

std::vector<std::string> WritableRoots(const CVariables& variables)
{
    std::vector<std::string> roots;
    for (const CWritableFolder& f : WritableFolders())
        if (auto value = variables.Get(f.variable); value && !value->empty())
        {
            // The value is expanded first, so a value such as "<programfilesdir>/Foo" becomes a
            // real path.
            std::filesystem::path root(variables.Expand(*value));
            if (!f.below.empty())
                root /= f.below;
            root = root.lexically_normal();
            // Normalising "/opt/x/" leaves an empty filename; parent_path turns it into "/opt/x".
            // The filesystem root "/" is kept as it is.
            if (!root.has_filename() && root != root.root_path())
                root = root.parent_path(); // without the trailing separator

            // A result that is still relative is left out.
            if (root.is_absolute())
                roots.push_back(root.string());
        }
    return roots;
}

bool IsWritableFolderText(std::string_view text)
{
    auto parts = SplitTextViews(text, {.separators = "/"});
    // Any ".." component rejects the text, whatever its prefix.
    if (std::find(parts.begin(), parts.end(), "..") != parts.end())
        return false;
    return std::any_of(WritableFolders().begin(), WritableFolders().end(), [&](const CWritableFolder& f) {
        std::string start = "<" + std::string(f.variable) + ">";
        if (!f.below.empty())
            start += "/" + std::string(f.below);
        // The prefix must end the text or be followed by '/': "<appdata>/mime/x" matches, while
        // "<installdir>x" and "<appdata>/other" do not.
        return text.starts_with(start) && (text.size() == start.size() || text[start.size()] == '/');
    });
}

} // namespace orv::setup
