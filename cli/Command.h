// How orvane-cli commands join the program: each command file registers a
// setup function that declares its options and returns the code to run.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <stdexcept>
#include <string>

namespace orv::cli
{

enum ExitCode
{
    exitSuccess = 0,
    exitNo = 1,    // the command ran; its answer is "no" / "found", as the command says
    exitUsage = 2, // usage error or bad input
};

// Thrown by a command for bad input: main prints "orvane-cli: <what>" and exits 2.
class InputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

using Runner = std::function<int()>;
using SetupFn = Runner (*)(CLI::App& command);

// Registers a top-level command; used as `const bool registered = RegisterCommand(...)`
// at namespace scope of the command's file.
bool RegisterCommand(const char* name, const char* summary, SetupFn setup);

// Prints "orvane-cli: <message>" to stderr.
void PrintError(const std::string& message);

} // namespace orv::cli
