// Loading and saving the file type table, lookups, and the options page checks.
#include "filetypes/FileTypeRegistry.h"

#include "filetypes/DataFolder.h"

#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "platform/StringTable.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace orv
{
namespace
{

// The ids count up from 5240, so inserting an enumerator in the middle renumbers every id after
// it.
enum FileTypeStringId : unsigned
{
    idsNoFileTypes = 5240,
    idsNoExtensions,
    idsExtensionRepeated,
    idsNoFileTypeName,
    idsFileTypeExists,
    idsDeleteFileType,
};

// The program's own texts, byte for byte, double spaces included: do not correct them.
constexpr StringEntry kEntries[] = {
    {idsNoFileTypes, "No file types have been defined.  No files can be scanned until at least one file type has "
                     "been defined."},
    {idsNoExtensions, "The file type %s has no extensions defined."},
    {idsExtensionRepeated, "The extension '%s' is used by more than one file type."},
    {idsNoFileTypeName, "You must specify a file type name."},
    {idsFileTypeExists, "The file type named '%s' already exists.  Please specify a unique name."},
    {idsDeleteFileType, "Are you sure you want to delete the file type '%s'?"},
};
// Registers kEntries under "filetypes" as a namespace-scope object, so registration runs during
// static initialization.
const CStringTableRegistration kFileTypeStrings{"filetypes", kEntries};

constexpr std::string_view kFileTypesKey = "FileTypes";
constexpr std::string_view kExtensionsValue = "Extensions";
constexpr std::string_view kStartCommentValue = "BlockCommentStart";
constexpr std::string_view kEndCommentValue = "BlockCommentEnd";
constexpr std::string_view kTabSizeValue = "TabSize";
constexpr std::string_view kIgnoreValue = "IgnoreFileTypes";
constexpr std::string_view kTokenFilePathValue = "TokenFilePath";
constexpr size_t kMaxStringBytes = 4096; // including the terminating zero
// ImportFileTypesReg replaces this token with the folder of the imported .reg file.
constexpr const char* kDataPlaceholder = "%ORVANE_DATA%";
// MB_DEFBUTTON2 makes Cancel the default button, so pressing Enter declines.
constexpr unsigned kQuestionStyle = MB_OKCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2;

// A REG_SZ value of at most 4096 bytes; anything else leaves the default.
void ReadString(const CRegKey& key, std::string_view name, std::string& field)
{
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;
    if (key.QueryValue(name, type, data) != ERROR_SUCCESS || type != REG_SZ)
        return;
    // The limit counts a terminating zero even when the stored value lacks one: 4096 bytes ending
    // in 0 pass, but 4096 bytes without one count as 4097 and are rejected.
    const bool terminated = !data.empty() && data.back() == 0;
    if (data.size() + (terminated ? 0 : 1) > kMaxStringBytes)
        return;
    field.assign(data.begin(), data.end());
    // The text is cut at the first NUL, which drops the terminator and anything after an embedded
    // zero.
    field.resize(field.find('\0') == std::string::npos ? field.size() : field.find('\0'));
}

void ReadDword(const CRegKey& key, std::string_view name, uint32_t& field)
{
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;
    if (key.QueryValue(name, type, data) != ERROR_SUCCESS || type != REG_DWORD || data.size() != sizeof(DWORD))
        return;
    // The value is assembled little-endian from exactly four bytes, whatever the host's byte
    // order.
    field = uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24);
}

std::string Text(FileTypeStringId id)
{
    return LoadString(id);
}

} // namespace

void CFileTypeRegistry::Load(uint32_t defaultTabSize)
{
    // Everything is cleared first, so a missing machine key leaves an empty registry rather than
    // old data.
    m_types.clear();
    SetTypesToExclude({});
    m_tokenFilePath.clear();
    CRegKey app;
    if (app.Open(HKEY_LOCAL_MACHINE, kMachineKey) != ERROR_SUCCESS)
        return;
    std::string ignore;
    ReadString(app, kIgnoreValue, ignore);
    SetTypesToExclude(std::move(ignore));
    ReadString(app, kTokenFilePathValue, m_tokenFilePath);

    CRegKey types;
    if (types.Open(app, kFileTypesKey) != ERROR_SUCCESS)
        return;
    std::string name;
    // Enumeration stops at the first index that fails. A subkey that cannot be opened is skipped.
    for (DWORD index = 0; types.EnumKey(index, name) == ERROR_SUCCESS; ++index)
    {
        CRegKey key;
        if (key.Open(types, name) != ERROR_SUCCESS)
            continue;
        CFileType type(name, defaultTabSize);
        std::string text;
        ReadString(key, kExtensionsValue, text);
        // ReadString leaves its field unchanged when it fails, so std::exchange empties text
        // before each read. Without it, a type with no BlockCommentStart would take its extensions
        // as its comment text.
        type.SetExtensions(std::exchange(text, {}));
        ReadString(key, kStartCommentValue, text);
        type.SetStartComment(std::exchange(text, {}));
        ReadString(key, kEndCommentValue, text);
        type.SetEndComment(std::exchange(text, {}));
        uint32_t tabSize = defaultTabSize;
        // The default tab size stays when TabSize is missing or is not a 4-byte REG_DWORD.
        ReadDword(key, kTabSizeValue, tabSize);
        type.SetTabSize(tabSize);
        m_types.push_back(std::move(type));
    }
}

void CFileTypeRegistry::Save() const
{
    CRegKey app;
    if (app.Create(HKEY_LOCAL_MACHINE, kMachineKey) != ERROR_SUCCESS)
        return;
    // The whole FileTypes tree is deleted before writing, so types no longer in m_types disappear
    // from the registry. The exclusion list is written separately by SaveTypesToExclude.
    app.DeleteSubKeyTree(kFileTypesKey);
    CRegKey types;
    if (types.Create(app, kFileTypesKey) != ERROR_SUCCESS)
        return;
    for (const CFileType& type : m_types)
    {
        CRegKey key;
        if (key.Create(types, type.Name()) != ERROR_SUCCESS)
            continue;
        key.SetString(kExtensionsValue, type.Extensions());
        key.SetString(kStartCommentValue, type.StartComment());
        key.SetString(kEndCommentValue, type.EndComment());
        key.SetDword(kTabSizeValue, type.TabSize());
    }
}

void CFileTypeRegistry::SaveTypesToExclude() const
{
    CRegKey app;
    if (app.Create(HKEY_LOCAL_MACHINE, kMachineKey) == ERROR_SUCCESS)
        app.SetString(kIgnoreValue, m_typesToExclude);
}

void CFileTypeRegistry::SetTypesToExclude(std::string text)
{
    m_typesToExclude = std::move(text);
    // This keeps the raw text, which is what gets saved, and the split list used for lookups in
    // step.
    m_excluded = SplitList(m_typesToExclude);
}

const CFileType* CFileTypeRegistry::FindByName(std::string_view name) const
{
    for (const CFileType& type : m_types)
        if (EqualsNoCase(type.Name(), name))
            return &type;
    return nullptr;
}

const CFileType* CFileTypeRegistry::FindForFile(std::string_view path) const
{
    bool hasDot = false;
    const std::string_view ext = FileExtension(path, hasDot);
    if (!hasDot)
        return nullptr;
    // Types are tried in table order, so when two types share an extension the earlier one wins.
    for (const CFileType& type : m_types)
        if (type.HasExtension(ext))
            return &type;
    return nullptr;
}

SFileTypesPageCheck ConfirmFileTypesPage(const std::vector<CFileType>& types)
{
    SFileTypesPageCheck check;
    auto ask = [&](const std::string& text) {
        check.apply = Prompt(text, kQuestionStyle) == IDOK;
        return check.apply;
    };
    // The user is asked about an empty table; after OK, the loop below has nothing to check.
    if (types.empty() && !ask(Text(idsNoFileTypes)))
        return check;
    std::vector<std::string> seen;
    for (size_t i = 0; i < types.size(); ++i)
    {
        const auto extensions = types[i].ExtensionList();
        if (extensions.empty())
        {
            check.selection = i;
            if (!ask(FormatText(Text(idsNoExtensions), types[i].Name())))
                return check;
        }
        for (const std::string& ext : extensions)
        {
            // Every extension is remembered, with case ignored. If three types use "c", "C" and
            // "c", the second and third are each reported. A repeat inside one type's own list
            // counts too.
            const bool repeated =
                std::any_of(seen.begin(), seen.end(), [&](const std::string& e) { return EqualsNoCase(e, ext); });
            seen.push_back(ext);
            if (!repeated)
                continue;
            check.selection = i;
            // Cancel returns at once, with selection pointing to the offending type. OK continues
            // the checks.
            if (!ask(FormatText(Text(idsExtensionRepeated), ext)))
                return check;
        }
    }
    return check;
}

bool ConfirmNewFileTypeName(std::string_view name, const std::vector<CFileType>& types)
{
    if (name.empty())
    {
        Prompt(Text(idsNoFileTypeName), MB_OK | MB_ICONERROR);
        return false;
    }
    for (const CFileType& type : types)
        if (EqualsNoCase(type.Name(), name))
        {
            Prompt(FormatText(Text(idsFileTypeExists), name), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    return true;
}

bool ConfirmDeleteFileType(std::string_view name)
{
    return Prompt(FormatText(Text(idsDeleteFileType), name), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::filesystem::path DefaultFileTypesReg()
{
    constexpr const char* kFileName = "filetypes.reg";
    const std::filesystem::path found = FindDataFile(kFileName, RunningProgramFolder());
    // If the file is not found, the source-tree path is returned even though it may not exist, so
    // the result is never empty.
    return found.empty() ? SourceDataFolder() / kFileName : found;
}

void ImportFileTypesReg(const std::filesystem::path& path)
{
    // The folder is made absolute and normalized before it replaces the placeholder, so the
    // imported values do not depend on the current directory.
    const std::string folder = std::filesystem::absolute(path).parent_path().lexically_normal().string();
    ImportRegFile(path, {{kDataPlaceholder, folder}});
}

} // namespace orv
