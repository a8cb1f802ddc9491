// setup: installs the product from the archive appended to this program, or removes it again
// (/uninstall:LOG). Without a window it asks on the terminal, or with /unattended takes every
// question's default answer.
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "setup/Installer.h"
#include "setup/Messages.h"
#include "setup/Uninstaller.h"
#include "setup/VersionRecord.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <unistd.h>

ORV_VERSION_RECORD(ORVANE_VERSION_MAJOR, ORVANE_VERSION_MINOR, ORVANE_VERSION_PATCH, 0, 1);

namespace
{

using namespace orv;
using namespace orv::setup;
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "Usage: setup [/unattended] [/installdir:DIR] [/components:ID;ID] [/debug]\n"
    "       setup /uninstall:LOG [/unattended]\n"
    "       setup /postreboot\n"
    "Installs the product carried by this program. /unattended answers every question with\n"
    "its default button; /installdir: chooses the destination folder; /components: installs\n"
    "the named components (and those they need) instead of the default ones.\n"
    "/uninstall: removes what the uninstall log records. /postreboot completes replacements\n"
    "and registrations that had to wait. Switches start with / or -; names ignore case.\n";

// Switch names in lower case, each with its value ("" when none).
std::map<std::string, std::string> ParseSwitches(int argc, char** argv, std::vector<std::string>& unknown)
{
    std::map<std::string, std::string> switches;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (arg.empty() || (arg[0] != '/' && arg[0] != '-'))
        {
            unknown.push_back(arg);
            continue;
        }
        arg.erase(0, arg.find_first_not_of("/-"));
        size_t colon = arg.find(':');
        std::string name = arg.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string value = colon == std::string::npos ? "" : arg.substr(colon + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        switches[name] = value;
    }
    return switches;
}

std::string ButtonList(unsigned style)
{
    std::string list;
    for (int id : PromptButtons(style))
        list += std::string(list.empty() ? "" : "/") + PromptButtonName(id);
    return list;
}

std::string Printable(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// Prints each question with the default answer it takes.
class CUnattendedPrompt : public IPrompt
{
public:
    int Prompt(const std::string& text, unsigned style) override
    {
        int answer = PromptDefaultButton(style);
        std::cerr << Printable(text) << "\n[" << ButtonList(style) << "] " << PromptButtonName(answer) << "\n";
        return answer;
    }
};

// Asks on the terminal; without one, or at the end of input, takes the default button.
class CTerminalPrompt : public IPrompt
{
public:
    int Prompt(const std::string& text, unsigned style) override
    {
        std::vector<int> buttons = PromptButtons(style);
        int fallback = PromptDefaultButton(style);
        std::cerr << Printable(text) << "\n";
        if (buttons.size() < 2 || !::isatty(STDIN_FILENO))
        {
            std::cerr << "[" << ButtonList(style) << "] " << PromptButtonName(fallback) << "\n";
            return fallback;
        }
        for (;;)
        {
            std::cerr << "[" << ButtonList(style) << ", default " << PromptButtonName(fallback) << "]? ";
            std::string line;
            if (!std::getline(std::cin, line))
                return fallback;
            if (line.empty())
                return fallback;
            for (int id : buttons)
                if (StartsWithNoCase(PromptButtonName(id), line.substr(0, 1)))
                    return id;
        }
    }
};

int Install(CSetupSystem& system, const fs::path& self, const std::map<std::string, std::string>& sw)
{
    auto status = [](const std::string& line) { std::cout << Printable(line) << std::endl; };
    CInstaller installer(system, status);
    try
    {
        if (!installer.Start(self))
            return 1;
    }
    catch (const CException& e)
    {
        ShowFatalError(e.what());
        return 1;
    }
    auto dir = sw.find("installdir");
    if (!installer.ChooseDestination(dir != sw.end() ? dir->second : "<installdir>"))
        return 1;
    if (auto components = sw.find("components"); components != sw.end())
    {
        try
        {
            installer.SelectComponents(SplitText(components->second, {}));
        }
        catch (const CException& e)
        {
            std::cerr << "setup: " << e.what() << "\n";
            return 2;
        }
    }
    bool ok = installer.Install(sw.count("debug") > 0);
    status(installer.FinishedText(ok));
    if (ok)
        installer.Finish();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> unknown;
    auto sw = ParseSwitches(argc, argv, unknown);
    if (sw.count("?") || sw.count("help") || !unknown.empty())
    {
        (sw.count("?") || sw.count("help") ? std::cout : std::cerr) << kUsage;
        return unknown.empty() ? 0 : 2;
    }
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = argv[0];

    CUnattendedPrompt unattended;
    CTerminalPrompt terminal;
    CPromptScope scope(sw.count("unattended") ? static_cast<IPrompt&>(unattended) : terminal);
    CSetupSystem system;
    int rc = 0;
    if (sw.count("postreboot"))
        CompletePendingWork(system);
    else if (auto log = sw.find("uninstall"); log != sw.end())
    {
        auto status = [](const std::string& line) { std::cout << Printable(line) << std::endl; };
        CUninstaller uninstaller(system, status);
        rc = uninstaller.Run(log->second, sw.count("stublaunch") > 0) ? 0 : 1;
    }
    else
        rc = Install(system, self, sw);
    // A running program may delete its own file; no helper is needed.
    if (sw.count("delonexit"))
        ::unlink(self.c_str());
    return rc;
}
