// The registry hive: keys and typed values under three roots, each root kept as
// a hand-editable REGEDIT4 text file (see docs/ARCHITECTURE.md, "Platform layer").
#pragma once

#include "platform/ErrorCodes.h"
#include "platform/RegistryTypes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

class CHiveKey;

// The file that stores a root, from ORVANE_REGISTRY_DIR (read on every call),
// else $XDG_CONFIG_HOME/orvane (HKCU) and /etc/orvane (HKLM).
[[nodiscard]] std::filesystem::path HiveFilePath(RegRoot root);

// An open key: a root and a path. Keys are looked up afresh on each call, so a
// key deleted meanwhile answers ERROR_KEY_DELETED. Functions return ERROR_*
// codes and never throw; a hive file that does not parse gives ERROR_BADDB
// (details from RegLastErrorText) and is never overwritten.
class CRegKey
{
public:
    CRegKey() = default;

    [[nodiscard]] LONG Open(RegRoot root, std::string_view subKey);
    [[nodiscard]] LONG Open(const CRegKey& parent, std::string_view subKey);
    // Opens, creating missing keys on the way.
    [[nodiscard]] LONG Create(RegRoot root, std::string_view subKey);
    [[nodiscard]] LONG Create(const CRegKey& parent, std::string_view subKey);
    void Close();
    [[nodiscard]] bool IsOpen() const { return m_open; }
    // The full path below the root file, e.g. "Software\Classes\CLSID".
    [[nodiscard]] const std::string& Path() const { return m_path; }

    // "" or "@" names the default value. Wrong type: ERROR_UNSUPPORTED_TYPE.
    [[nodiscard]] LONG QueryString(std::string_view name, std::string& value) const;
    // Copies with a terminating NUL into buffer; size is in bytes including the
    // NUL, in: capacity, out: needed. ERROR_MORE_DATA when it does not fit.
    [[nodiscard]] LONG QueryString(std::string_view name, char* buffer, DWORD& size) const;
    [[nodiscard]] LONG QueryDword(std::string_view name, DWORD& value) const;
    [[nodiscard]] LONG QueryBinary(std::string_view name, std::vector<uint8_t>& value) const;
    [[nodiscard]] LONG QueryValue(std::string_view name, DWORD& type, std::vector<uint8_t>& data) const;

    LONG SetString(std::string_view name, std::string_view value);
    LONG SetDword(std::string_view name, DWORD value);
    LONG SetBinary(std::string_view name, std::span<const uint8_t> value);
    LONG SetValue(std::string_view name, DWORD type, std::span<const uint8_t> data);

    // Subkeys in case-insensitive alphabetical order; ERROR_NO_MORE_ITEMS past the end.
    [[nodiscard]] LONG EnumKey(DWORD index, std::string& name) const;
    // Values in creation order; type may be null.
    [[nodiscard]] LONG EnumValue(DWORD index, std::string& name, DWORD* type = nullptr) const;
    [[nodiscard]] std::vector<std::string> SubKeyNames() const;
    [[nodiscard]] std::vector<std::string> ValueNames() const;

    LONG DeleteSubKeyTree(std::string_view subKey);
    LONG DeleteValue(std::string_view name);

private:
    CRegKey(RegRoot fileRoot, std::string path) : m_open(true), m_root(fileRoot), m_path(std::move(path)) {}
    LONG CreatePath(RegRoot fileRoot, const std::string& path);
    LONG ReadKey(const std::function<LONG(const CHiveKey&)>& read) const;
    LONG ModifyKey(const std::function<LONG(CHiveKey&, bool& changed)>& change);

    bool m_open = false;
    RegRoot m_root = RegRoot::CurrentUser; // LocalMachine or CurrentUser: the file
    std::string m_path;
};

// Text of the last ERROR_BADDB/ERROR_ACCESS_DENIED/ERROR_WRITE_FAULT on this thread.
[[nodiscard]] std::string RegLastErrorText();

// Applies a REGEDIT4 (or "Windows Registry Editor Version 5.00" text) file:
// keys, values, "[-Key]" deletions and "Name"=- removals. Each occurrence of a
// replacements key in strings is replaced (e.g. "%MODULE%" -> a module path).
// Throws CRegistryException naming the line for malformed text, CFileException
// for an unreadable file; nothing is applied unless the whole file parses.
void ImportRegFile(const std::filesystem::path& path, const std::map<std::string, std::string>& replacements = {});
void ImportRegText(std::string_view text, std::string_view sourceName,
                   const std::map<std::string, std::string>& replacements = {});

} // namespace orv
