// Variable expansion and the Linux meaning of setup's folder variables.
#include "setup/Variables.h"

#include "platform/Registry.h"
#include "setup/SetupSystem.h"

#include <functional>

namespace orv::setup
{
namespace
{

constexpr int kMaxDepth = 8;

// The session's folders; "common" folders are the system's for root and the user's otherwise.
struct CSession
{
    const CSetupSystem& system;
    std::string Env(const char* name, const std::string& fallback) const
    {
        return system.Environment(name).value_or(fallback);
    }
    std::string FirstOf(const char* name, const std::string& fallback) const
    {
        std::string list = Env(name, fallback);
        return list.substr(0, list.find(':'));
    }
    std::string Home() const { return system.Home(); }
    std::string DataHome() const { return Env("XDG_DATA_HOME", Home() + "/.local/share"); }
    std::string ConfigHome() const { return Env("XDG_CONFIG_HOME", Home() + "/.config"); }
    std::string Common(const std::string& machine, const std::string& user) const
    {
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
        return MachineValue("software\\microsoft\\windows\\CurrentVersion", "ProgramFilesDir",
                            Common("/opt", Home() + "/.local/opt"));
    }
    static std::string MachineValue(const char* key, const char* name, std::string fallback)
    {
        CRegKey k;
        std::string value;
        if (k.Open(HKEY_LOCAL_MACHINE, key) == ERROR_SUCCESS && k.QueryString(name, value) == ERROR_SUCCESS &&
            !value.empty())
            return value;
        return fallback;
    }
};

struct SystemVariable
{
    std::string_view name;
    std::function<std::string(const CSession&)> value;
    bool folder;
};

const std::vector<SystemVariable>& SystemVariables()
{
    static const std::vector<SystemVariable> table = {
        {"windir", [](const CSession&) { return std::string("/usr"); }, true},
        {"winsysdir", [](const CSession&) { return std::string("/usr/lib"); }, true},
        {"programfilesdir", [](const CSession& s) { return s.ProgramFiles(); }, true},
        {"commonfilesdir",
         [](const CSession& s) {
             return s.MachineValue("software\\microsoft\\windows\\CurrentVersion", "CommonFilesDir",
                                   s.ProgramFiles() + "/common");
         },
         true},
        {"appdata", [](const CSession& s) { return s.DataHome(); }, true},
        {"commonprograms", [](const CSession& s) { return s.CommonPrograms(); }, true},
        {"commondesktop", [](const CSession& s) { return s.Env("XDG_DESKTOP_DIR", s.Home() + "/Desktop"); }, true},
        {"commonfavorites", [](const CSession& s) { return s.DataHome() + "/favorites"; }, true},
        {"commonstartmenu", [](const CSession& s) { return s.CommonPrograms(); }, true},
        {"commonstartup", [](const CSession& s) { return s.CommonStartup(); }, true},
        {"desktop", [](const CSession& s) { return s.Env("XDG_DESKTOP_DIR", s.Home() + "/Desktop"); }, true},
        {"favorites", [](const CSession& s) { return s.DataHome() + "/favorites"; }, true},
        {"personal", [](const CSession& s) { return s.Env("XDG_DOCUMENTS_DIR", s.Home() + "/Documents"); }, true},
        {"programs", [](const CSession& s) { return s.Programs(); }, true},
        {"recent", [](const CSession& s) { return s.DataHome() + "/recent"; }, true},
        {"sendto", [](const CSession& s) { return s.DataHome() + "/sendto"; }, true},
        {"startmenu", [](const CSession& s) { return s.Programs(); }, true},
        {"startup", [](const CSession& s) { return s.Startup(); }, true},
        {"templates", [](const CSession& s) { return s.Env("XDG_TEMPLATES_DIR", s.Home() + "/Templates"); }, true},
        {"registeredowner",
         [](const CSession& s) {
             return s.MachineValue("software\\microsoft\\windows NT\\CurrentVersion", "RegisteredOwner",
                                   s.system.UserName());
         },
         false},
        {"registeredcompany",
         [](const CSession& s) {
             return s.MachineValue("software\\microsoft\\windows NT\\CurrentVersion", "RegisteredOrganization", "");
         },
         false},
    };
    return table;
}

} // namespace

void CVariables::Set(std::string_view name, std::string value)
{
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
        size_t open = text.find('<', at);
        size_t close = open == std::string_view::npos ? open : text.find('>', open + 1);
        if (close == std::string_view::npos)
            break;
        std::optional<std::string> value = Get(text.substr(open + 1, close - open - 1));
        out.append(text.substr(at, open - at));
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
    CSession session{system};
    for (const SystemVariable& v : SystemVariables())
        variables.Set(v.name, v.value(session));
}

const std::vector<std::string_view>& FolderVariables()
{
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const SystemVariable& v : SystemVariables())
            if (v.folder)
                list.push_back(v.name);
        list.insert(list.end(), {"installdir", "uninstalldir"});
        return list;
    }();
    return names;
}

} // namespace orv::setup
