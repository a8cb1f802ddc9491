// Shared by the installer tests: a session in a temp folder, a fake system and built setups.
#pragma once

#include "setup/ArchiveWriter.h"
#include "setup/Installer.h"
#include "setup/SetupScript.h"
#include "setup/Uninstaller.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <set>

namespace orv::setup::test
{

using orv::test::ReadFile;
using orv::test::TempDir;

// Everything but the files themselves: administrator, environment, busy files, modules, programs.
class CFakeSystem : public CSetupSystem
{
public:
    bool admin = false;
    std::map<std::string, std::string> env;
    std::set<std::string> busy; // renames onto these fail as if the file were running
    std::vector<std::string> calls;
    int runResult = 0;
    std::function<void()> onRun; // called as a program runs, e.g. to press a button meanwhile

    bool IsAdministrator() const override { return admin; }
    std::optional<std::string> Environment(const std::string& name) const override
    {
        auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::string UserName() const override { return "tester"; }
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        return busy.count(to.string()) ? ETXTBSY : CSetupSystem::Rename(from, to);
    }
    int Rename(const CConfinedFolder& folder, const std::string& from, const std::string& to) override
    {
        return busy.count((folder.Path() / to).string()) ? ETXTBSY : CSetupSystem::Rename(folder, from, to);
    }
    HRESULT RegisterModule(const std::filesystem::path& path) override
    {
        calls.push_back("register " + path.string());
        return S_OK;
    }
    HRESULT UnregisterModule(const std::filesystem::path& path) override
    {
        calls.push_back("unregister " + path.string());
        return S_OK;
    }
    int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments, int& error) override
    {
        std::string call = "run " + program.string();
        for (const auto& a : arguments)
            call += " " + a;
        calls.push_back(call);
        if (onRun)
            onRun();
        error = 0;
        return runResult;
    }
};

class InstallerTest : public ::testing::Test
{
protected:
    InstallerTest()
    {
        for (const char* dir : {"home", "tmp", "src"})
            std::filesystem::create_directories(m_root / dir);
        system.env = {{"HOME", Home()}, {"TMPDIR", (m_root / "tmp").string()}};
        (void)Src("widget", "#!/bin/sh\necho widget\n");
        (void)Src("readme.txt", "read me");
        (void)Src("tool", "tool");
        (void)Src("extra.txt", "extra");
    }

    std::string Home() const { return (m_root / "home").string(); }
    std::filesystem::path Root() const { return m_root.path(); }
    std::filesystem::path Src(const std::string& name, const std::string& bytes) const
    {
        return m_root.Write("src/" + name, bytes);
    }

    // Builds a setup program from a script (sources under src/) and returns its path.
    // edit changes the parsed records, e.g. into what mksetup would refuse to pack.
    std::filesystem::path Build(const std::string& script, const std::string& name = "setup",
                                const std::function<void(CSetupScript&)>& edit = {})
    {
        CSetupScript parsed = ParseSetupScript(script, "test.setup", m_root / "src");
        if (edit)
            edit(parsed);
        return m_root.Write(name, BuildSetupProgram("#!program\n", parsed.support, parsed.config, parsed.entries));
    }

    // Runs the installer with the defaults into dir; false when Start or Install refused.
    bool InstallInto(const std::filesystem::path& setup, const std::string& dir,
                     const std::vector<std::string>& components = {})
    {
        CInstaller installer(system, [this](const std::string& s) { status.push_back(s); });
        if (!installer.Start(setup) || !installer.ChooseDestination(dir))
            return false;
        if (!components.empty())
            installer.SelectComponents(components);
        return installer.Install(false);
    }

    bool Uninstall(const std::filesystem::path& log, bool stub = true)
    {
        CUninstaller uninstaller(system, [this](const std::string& s) { status.push_back(s); });
        return uninstaller.Run(log, stub);
    }

    TempDir m_root;
    CFakeSystem system;
    std::vector<std::string> status;
};

// A small product: MAIN always, DOCS by default, EXTRA only on request and needing TOOLS.
inline std::string ProductScript(const std::string& extra = {})
{
    return R"([setup]
product "Widget 1.0"
company Acme
appname Widget
installdir <programfilesdir>/<coname>/<appname>
appexe <installdir>/bin/widget
uninstalldir <installdir>/uninstall
platforms linux

[component MAIN]
flags shown always
owner <appexe>
file widget <installdir>/bin mode=0755
shortcut launcher <appexe> <programs>/widget.lnk name=Widget args=--open
registry HKLM\Software\Acme\Widget name=Path data=<installdir>
registry HKCU\Software\Acme\Widget name=User data=<registeredowner> uninstall=keep

[component DOCS]
flags shown selected
file readme.txt <installdir>/doc

[component TOOLS]
flags shown
file tool <installdir>/bin

[component EXTRA]
flags shown
needs TOOLS
file extra.txt <installdir>/extra
)" + extra;
}

} // namespace orv::setup::test
