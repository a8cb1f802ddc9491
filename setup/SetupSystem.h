// The operating-system services the installer uses, behind one class so that tests can
// replace any of them (administrator check, environment, renaming, modules, commands).
#pragma once

#include "platform/HResult.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orv::setup
{

class CConfinedFolder;

class CSetupSystem
{
public:
    CSetupSystem() = default;
    virtual ~CSetupSystem() = default;
    CSetupSystem(const CSetupSystem&) = delete;
    CSetupSystem& operator=(const CSetupSystem&) = delete;

    // root counts as the administrator.
    [[nodiscard]] virtual bool IsAdministrator() const;
    [[nodiscard]] virtual std::optional<std::string> Environment(const std::string& name) const;
    [[nodiscard]] virtual std::string UserName() const;
    // Renames over an existing file; 0 or an errno value (EBUSY/ETXTBSY: the file is in use).
    [[nodiscard]] virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // The same within a folder setup writes into.
    [[nodiscard]] virtual int Rename(const CConfinedFolder& folder, const std::string& from, const std::string& to);
    [[nodiscard]] virtual HRESULT RegisterModule(const std::filesystem::path& path);
    [[nodiscard]] virtual HRESULT UnregisterModule(const std::filesystem::path& path);
    // Runs a program with its arguments and waits; the exit status, or -1 with errno
    // in error when it could not be started.
    [[nodiscard]] virtual int RunProgram(const std::filesystem::path& program,
                                         const std::vector<std::string>& arguments, int& error);
    // The pause between the uninstaller's steps; nothing to wait for without a window.
    virtual void Pause(unsigned milliseconds) {}

    // The user's folder variable, e.g. HOME, or a fallback below it.
    [[nodiscard]] std::string Home() const;
};

// Splits a command line into words: blanks separate, "double quotes" group, \" is a quote.
[[nodiscard]] std::vector<std::string> SplitArguments(const std::string& line);

} // namespace orv::setup
