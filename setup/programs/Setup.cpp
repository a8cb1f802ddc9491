// setup: installs the product from the archive appended to this program, or removes it again
// (/uninstall:LOG). Without a window it asks on the terminal, or with /unattended takes every
// question's default answer.
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "setup/Installer.h"
#include "setup/Messages.h"
#include "setup/SetupUi.h"
#include "setup/Uninstaller.h"
#include "setup/VersionRecord.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <unistd.h>

ORV_VERSION_RECORD(ORVANE_VERSION_MAJOR, ORVANE_VERSION_MINOR, ORVANE_VERSION_PATCH, 0, 1);

namespace
{

using namespace orv;
using namespace orv::setup;
namespace fs = std::filesystem;

// Printed for /? or /help on stdout, and on stderr when an argument is not a switch.
constexpr const char* kUsage =
    "Usage: setup [/unattended] [/installdir:DIR] [/components:ID;ID] [/debug]\n"
    "       setup /uninstall:LOG [/unattended]\n"
    "       setup /postreboot\n"
    "Installs the product carried by this program, with its wizard when a display is set and\n"
    "Qt loads, else on the terminal. /unattended stays on the terminal and answers every\n"
    "question with its default button; /installdir: chooses the destination folder; /components: installs\n"
    "the named components (and those they need) instead of the default ones.\n"
    "/uninstall: removes what the uninstall log records. /postreboot completes replacements\n"
    "and registrations that had to wait. Switches start with / or -; names ignore case.\n";

using Switches = std::map<std::string, std::string>;

// Switch names in lower case, each with its value ("" when none).
Switches ParseSwitches(int argc, char** argv, std::vector<std::string>& unknown)
{
    std::map<std::string, std::string> switches;
    // An argument that does not start with '/' or '-' is recorded as unknown. A switch given twice
    // keeps its last value.
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (arg.empty() || (arg[0] != '/' && arg[0] != '-'))
        {
            unknown.push_back(arg);
            continue;
        }
        // Strips every leading '/' or '-', so "/help", "-help" and "--help" are the same switch.
        arg.erase(0, arg.find_first_not_of("/-"));
        // Only the first colon splits the name from the value, e.g. "/installdir:\"/opt/a:b\""
        // gives name installdir and value /opt/a:b once the quotes are removed. The value keeps
        // its case; only the name is lower-cased.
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
    // Joins the button names with '/', giving text such as "Yes/No".
    std::string list;
    for (int id : PromptButtons(style))
        list += std::string(list.empty() ? "" : "/") + PromptButtonName(id);
    return list;
}

std::string Printable(std::string text)
{
    // Removes carriage returns so that texts with CRLF line ends print as plain lines.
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
        // With a single button, or when stdin is not a terminal, the default answer is shown and
        // taken without reading anything.
        if (buttons.size() < 2 || !::isatty(STDIN_FILENO))
        {
            std::cerr << "[" << ButtonList(style) << "] " << PromptButtonName(fallback) << "\n";
            return fallback;
        }
        for (;;)
        {
            std::cerr << "[" << ButtonList(style) << ", default " << PromptButtonName(fallback) << "]? ";
            std::string line;
            // End of input or an empty line takes the default answer.
            if (!std::getline(std::cin, line))
                return fallback;
            if (line.empty())
                return fallback;
            // Only the first character typed counts, matched without regard to case against each
            // button's name in order; a line matching no button asks again.
            for (int id : buttons)
                if (StartsWithNoCase(PromptButtonName(id), line.substr(0, 1)))
                    return id;
        }
    }
};

void PrintStatus(const std::string& line)
{
    // endl flushes, so each status line appears at once.
    std::cout << Printable(line) << std::endl;
}

int Install(CSetupSystem& system, const fs::path& self, const Switches& sw, int* argc, char** argv)
{
    CInstaller installer(system, PrintStatus);
    std::unique_ptr<ISetupUi> ui;
    std::optional<CPromptScope> windows;
    try
    {
        // The archive is unpacked first because the window front end is loaded from its support
        // folder; /unattended never loads it.
        installer.Unpack(self);
        if (!sw.count("unattended") && (ui = LoadSetupUi(system, installer.SupportFolder(), argc, argv)))
            windows.emplace(ui->Prompt());
        if (!installer.Start(self))
            return 1;
    }
    catch (const CException& e)
    {
        // A failure while unpacking or starting is shown as fatal and exits with 1.
        ShowFatalError(e.what());
        return 1;
    }
    auto dir = sw.find("installdir");
    if (auto components = sw.find("components"); components != sw.end())
    {
        try
        {
            installer.SelectComponents(SplitText(components->second, {}));
        }
        catch (const CException& e)
        {
            std::cerr << "setup: " << e.what() << "\n";
            // Unknown or unusable component names exit with 2, the same code as a bad command
            // line.
            return 2;
        }
    }
    if (ui)
    {
        if (dir != sw.end())
            installer.Variables().Set("installdir", installer.Variables().Expand(dir->second));
        return ui->RunWizard(installer, sw.count("debug") > 0);
    }
    // On the terminal the destination comes from /installdir, or else from the default
    // "<installdir>"; a refused folder exits with 1.
    if (!installer.ChooseDestination(dir != sw.end() ? dir->second : "<installdir>"))
        return 1;
    bool ok = installer.Install(sw.count("debug") > 0);
    PrintStatus(installer.FinishedText(ok));
    // Finish runs only after a successful install.
    if (ok)
        installer.Finish();
    return ok ? 0 : 1;
}

int Uninstall(CSetupSystem& system, const fs::path& self, const Switches& sw, int* argc, char** argv)
{
    // at() cannot throw here: main calls Uninstall only when an uninstall switch is present.
    const fs::path log = sw.at("uninstall");
    const bool stubLaunch = sw.count("stublaunch") > 0;
    // The uninstaller is a copy of setup: its archive carries the window front end too.
    std::optional<CInstaller> unpacked;
    std::unique_ptr<ISetupUi> ui;
    // With /unattended nothing is unpacked and no window is tried.
    if (!sw.count("unattended"))
        try
        {
            unpacked.emplace(system, PrintStatus);
            unpacked->Unpack(self);
            ui = LoadSetupUi(system, unpacked->SupportFolder(), argc, argv);
        }
        catch (const CException&)
        {
            // No usable archive: the terminal removes the product just as well.
        }
    if (ui)
    {
        CPromptScope windows(ui->Prompt());
        // The front end supplies its own system object for the window uninstall, in place of the
        // terminal one.
        std::unique_ptr<CSetupSystem> windowSystem = ui->CreateSystem();
        return ui->RunUninstall(*windowSystem, log, stubLaunch);
    }
    CUninstaller uninstaller(system, PrintStatus);
    // Without a window, a successful removal exits with 0 and any refusal or failure exits with 1.
    return uninstaller.Run(log, stubLaunch) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> unknown;
    auto sw = ParseSwitches(argc, argv, unknown);
    // Help goes to stdout with exit 0. Unknown arguments give exit 2, even when help was also
    // asked for; the usage text then still goes to stdout.
    if (sw.count("?") || sw.count("help") || !unknown.empty())
    {
        (sw.count("?") || sw.count("help") ? std::cout : std::cerr) << kUsage;
        return unknown.empty() ? 0 : 2;
    }
    std::error_code ec;
    // The running program's real path, taken from /proc; argv[0] is used only if that link cannot
    // be read.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = argv[0];

    CUnattendedPrompt unattended;
    CTerminalPrompt terminal;
    // The prompt chosen here serves the whole run, unless a window front end installs its own.
    CPromptScope scope(sw.count("unattended") ? static_cast<IPrompt&>(unattended) : terminal);
    CSetupSystem system;
    int rc = 0;
    // /postreboot takes precedence over /uninstall and over installing, and its result code stays
    // 0.
    if (sw.count("postreboot"))
        CompletePendingWork(system);
    else if (sw.count("uninstall"))
        rc = Uninstall(system, self, sw, &argc, argv);
    else
        rc = Install(system, self, sw, &argc, argv);
    // A running program may delete its own file; no helper is needed.
    if (sw.count("delonexit"))
        ::unlink(self.c_str());
    return rc;
}
