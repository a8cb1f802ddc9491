// The in-memory hive tree and its REGEDIT4 text form (parsing and writing);
// Registry.cpp adds the files, locking and the CRegKey interface on top.
#pragma once

#include "platform/RegistryTypes.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

// Orders key names as the registry enumerates them: by upper-cased bytes.
struct KeyNameLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

[[nodiscard]] bool KeyNamesEqual(std::string_view a, std::string_view b);

// Deeper paths are refused, which keeps the recursive walks of a tree shallow.
inline constexpr size_t kMaxKeyDepth = 512;
[[nodiscard]] size_t KeyPathDepth(std::string_view path);

struct HiveValue
{
    std::string name; // "" for the default value
    DWORD type;
    std::vector<uint8_t> data; // strings without a terminating NUL
};

// Drops a string's terminating NULs, which are not part of its text.
void NormalizeValueData(DWORD type, std::vector<uint8_t>& data);

class CHiveKey
{
public:
    explicit CHiveKey(std::string name = {}) : m_name(std::move(name)) {}
    CHiveKey(const CHiveKey&) = delete;
    CHiveKey& operator=(const CHiveKey&) = delete;

    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] const std::vector<HiveValue>& Values() const { return m_values; }
    [[nodiscard]] const std::map<std::string, std::unique_ptr<CHiveKey>, KeyNameLess>& SubKeys() const
    {
        return m_subKeys;
    }

    // Paths are names separated by '\'; empty names are skipped.
    [[nodiscard]] CHiveKey* Find(std::string_view path);
    CHiveKey& FindOrCreate(std::string_view path);
    // Removes the key at path with everything below it; false when absent.
    bool DeleteTree(std::string_view path);

    [[nodiscard]] const HiveValue* FindValue(std::string_view name) const;
    // Replaces a value in place (keeping its position) or appends it.
    void SetValue(std::string_view name, DWORD type, std::vector<uint8_t> data);
    bool DeleteValue(std::string_view name);

private:
    std::string m_name;
    std::vector<HiveValue> m_values;
    std::map<std::string, std::unique_ptr<CHiveKey>, KeyNameLess> m_subKeys;
};

// One instruction of a .reg text, in file order.
struct RegOperation
{
    enum Kind
    {
        opKey,         // [ROOT\path]: create the key
        opDeleteKey,   // [-ROOT\path]
        opValue,       // "name"=data under the last key
        opDeleteValue, // "name"=-
    };
    Kind kind;
    RegRoot root;
    std::string path; // below the root, with HKEY_CLASSES_ROOT already mapped to Software\Classes
    HiveValue value;
    int line;
};

[[nodiscard]] const char* RootName(RegRoot root);

// Parses REGEDIT4 text; throws CRegistryException "<source>:<line>: <what>".
// Empty text (or white space only) gives no operations.
[[nodiscard]] std::vector<RegOperation> ParseRegText(std::string_view text, std::string_view sourceName);

// Applies operations of one file root to a tree (HKCR operations count as HKLM).
void ApplyRegOperations(CHiveKey& root, const std::vector<RegOperation>& operations);

// Writes the tree as REGEDIT4 text under the given root's name.
[[nodiscard]] std::string FormatHiveText(const CHiveKey& root, RegRoot fileRoot);

// Operations below HKEY_CLASSES_ROOT, for the registration helpers.
[[nodiscard]] RegOperation ClassesKey(std::string_view path);
[[nodiscard]] RegOperation ClassesString(std::string_view path, std::string_view name, std::string_view value);
[[nodiscard]] RegOperation ClassesDeleteKey(std::string_view path);

// Applies operations to the hive files, one locked transaction per file;
// throws CRegistryException naming sourceName when a file cannot be written.
void ImportRegOperations(std::vector<RegOperation> operations, std::string_view sourceName);

// Parses a hive file's text into a tree; operations for another root are an error.
[[nodiscard]] std::unique_ptr<CHiveKey> ParseHiveText(std::string_view text, RegRoot fileRoot,
                                                      std::string_view sourceName);

} // namespace orv
