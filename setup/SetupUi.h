// The window front end of setup: a support library carried in the archive and loaded at run
// time, so that setup itself needs no toolkit. Without a display, or when the library or the
// machine's Qt libraries do not load, setup asks on the terminal instead.
#pragma once

#include "platform/Prompt.h"
#include "setup/SetupSystem.h"

#include <filesystem>
#include <memory>

namespace orv::setup
{

class CInstaller;

class ISetupUi
{
public:
    virtual ~ISetupUi() = default;
    // Message boxes for every question setup asks while the front end is loaded.
    [[nodiscard]] virtual IPrompt& Prompt() = 0;
    // The system services with the uninstaller's pauses spent handling window events.
    [[nodiscard]] virtual std::unique_ptr<CSetupSystem> CreateSystem() = 0;
    // Runs the wizard over a started installer; setup's exit code.
    [[nodiscard]] virtual int RunWizard(CInstaller& installer, bool debug) = 0;
    // Runs the uninstaller with its window; setup's exit code.
    [[nodiscard]] virtual int RunUninstall(CSetupSystem& system, const std::filesystem::path& log, bool stubLaunch) = 0;
};

// The support library's file name and its one entry point.
inline constexpr const char* kSetupUiLibrary = "libOrvaneSetupUi.so";
inline constexpr const char* kSetupUiEntry = "OrvaneSetupUiCreate";
using SetupUiEntry = ISetupUi* (*)(int* argc, char** argv);

// Loads the front end from folder when a display is set; null otherwise (the library stays
// loaded for the rest of the program).
[[nodiscard]] std::unique_ptr<ISetupUi> LoadSetupUi(const CSetupSystem& system, const std::filesystem::path& folder,
                                                    int* argc, char** argv);

} // namespace orv::setup
