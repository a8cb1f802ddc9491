// Setup's variables: names in angle brackets inside any text, replaced before use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::setup
{

class CSetupSystem;

class CVariables
{
public:
    // Replaces a value in place or appends a new variable (the order is kept for the log).
    void Set(std::string_view name, std::string value);
    [[nodiscard]] std::optional<std::string> Get(std::string_view name) const;
    // Each <name> of a known variable is replaced by its value, itself expanded; other
    // text is left as it is.
    [[nodiscard]] std::string Expand(std::string_view text) const;
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& All() const { return m_values; }

private:
    [[nodiscard]] std::string Expand(std::string_view text, int depth) const;
    std::vector<std::pair<std::string, std::string>> m_values;
};

// Sets the folder, owner and platform variables from the Linux session, in setup's order
// (see docs/SETUP.md for the mapping).
void SetSystemVariables(CVariables& variables, const CSetupSystem& system);

// A folder setup may write into and its uninstaller remove from: a folder variable, or a
// folder below one (the desktop's MIME and icon folders below appdata).
struct CWritableFolder
{
    std::string_view variable;
    std::string_view below; // "" for the variable's folder itself
};

// The installation, the menus, desktop and autostart folders, the shared files' folder and
// the desktop's MIME, icon and launcher folders.
[[nodiscard]] const std::vector<CWritableFolder>& WritableFolders();

// Their paths with the variables' values, normalised; variables without a value are left out.
[[nodiscard]] std::vector<std::string> WritableRoots(const CVariables& variables);

// Whether a folder as a script writes it ("<installdir>/bin") lies in one of them: it starts
// with one and has no "..".
[[nodiscard]] bool IsWritableFolderText(std::string_view text);

} // namespace orv::setup
