// orvane-cli: the headless front end. Commands register themselves (see Command.h).
#include "cli/CliPrompt.h"
#include "cli/Command.h"
#include "platform/Exceptions.h"
#include "scan/ScanMemory.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace orv::cli
{
namespace
{

// One entry per RegisterCommand call, holding what main needs to build that subcommand.
struct Registration
{
    std::string name;
    std::string summary;
    SetupFn setup;
};

// A function-local static is built on its first call, so a registration made during another file's
// static initialization finds it ready whatever the order of initialization.
std::vector<Registration>& Registry()
{
    static std::vector<Registration> commands;
    return commands;
}

} // namespace

// The constant true lets a caller use the call as the initializer of a static, which is how it can
// run before main.
bool RegisterCommand(const char* name, const char* summary, SetupFn setup)
{
    Registry().push_back({name, summary, setup});
    return true;
}

void PrintError(const std::string& message)
{
    std::cerr << "orvane-cli: " << message << '\n';
}

} // namespace orv::cli

int main(int argc, char** argv)
{
    orv::KeepFreedMemoryForScans(); // most commands scan, and a process runs one command
    using namespace orv::cli;
    CLI::App app{"Orvane finds source code that may mishandle dates.", "orvane-cli"};
    app.set_version_flag("--version", std::string("orvane-cli " ORVANE_VERSION));
    app.require_subcommand(1);
    AnswerPolicy answerPolicy = answerUnset;
    AddAnswerOption(app, answerPolicy);
    app.fallthrough(); // global options such as --answer may follow the command

    // A sorted copy makes the subcommand order, and so the help listing, independent of the order
    // in which the registrations ran.
    auto commands = Registry();
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::vector<std::pair<CLI::App*, Runner>> runners;
    for (const auto& command : commands)
    {
        CLI::App* sub = app.add_subcommand(command.name, command.summary);
        // Each setup runs once, adds its options to its own subcommand and returns the runner that
        // main calls later.
        runners.emplace_back(sub, command.setup(*sub));
    }

    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::Success& e)
    {
        // CLI11 reports --help and --version by throwing Success; app.exit prints the text and
        // returns the success code.
        return app.exit(e);
    }
    catch (const CLI::ParseError& e)
    {
        PrintError(e.what());
        return exitUsage;
    }

    CCliPrompt prompt(answerPolicy);
    // The prompt is installed only after parsing, because answerPolicy is not set until --answer
    // has been read.
    orv::CPromptScope promptScope(prompt);
    try
    {
        // require_subcommand(1) lets at most one subcommand parse, so the first parsed runner is
        // the only one.
        for (auto& [sub, run] : runners)
            if (sub->parsed())
                return run();
    }
    catch (const InputError& e)
    {
        PrintError(e.what());
        return exitUsage;
    }
    catch (const orv::CException& e)
    {
        PrintError(e.what());
        return exitUsage;
    }
    return exitUsage;
}
