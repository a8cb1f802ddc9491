// Reading and writing the per-user settings through the hive.
#include "app/Settings.h"

#include "filetypes/DataFolder.h"

#include "filetypes/FileTypeRegistry.h"
#include "platform/Registry.h"
#include "platform/StringTable.h"

#include <span>

namespace orv
{
namespace
{

// One DWORD value of the settings key, tied through a pointer to member to the int32_t it fills,
// so Read and Write share one table.
struct SIntegerSetting
{
    const char* name;
    int32_t CSettings::*member;
};

// The table's order is only the order in which values are read and written.
constexpr SIntegerSetting kIntegerSettings[] = {
    {"RecursiveResults", &CSettings::recursiveResults},
    {"ShowFinishedMessage", &CSettings::showFinishedMessage},
    {"RescanOnSave", &CSettings::rescanOnSave},
    {"AutoSaveTokenFiles", &CSettings::autoSaveTokenFiles},
    {"DefaultTabSize", &CSettings::defaultTabSize},
    {"CodeExtractLinesBefore", &CSettings::codeExtractLinesBefore},
    {"CodeExtractLinesAfter", &CSettings::codeExtractLinesAfter},
    {"RecycleReportsWindow", &CSettings::recycleReportsWindow},
    {"ShowGettingStarted", &CSettings::showGettingStarted},
    {"ScanJobs", &CSettings::scanJobs},
};

// A numbered list whose format takes the slot index, 0 to kMaxListEntries - 1, giving Comment0,
// Comment1 and so on.
struct SListSetting
{
    const char* format;
    std::vector<std::string> CSettings::*member;
};

constexpr SListSetting kListSettings[] = {
    {"Comment%i", &CSettings::comments},
    {"StyleSheet%i", &CSettings::styleSheets},
};

constexpr const char* kSelectedStyleSheet = "SelectedStyleSheet";

// Binary values of the Format key carried over unchanged; no other Format value is read or written
// here.
constexpr const char* kColumnLayouts[] = {
    "ResultsViewColumnLayout",
    "SourceResultsViewColumnLayout",
    "TokenViewColumnLayout",
};

} // namespace

std::string CSettings::DefaultStyleSheet()
{
    return FindDataFile("report.css", RunningProgramFolder()).string();
}

void CSettings::Read()
{
    // Reports have their look until a user chooses another stylesheet, or none.
    selectedStyleSheet = DefaultStyleSheet();
    // Each of the three keys is opened on its own; a missing key leaves only its own part at the
    // defaults.
    CRegKey key;
    if (key.Open(HKEY_CURRENT_USER, kSettingsKey) == ERROR_SUCCESS)
    {
        for (const auto& setting : kIntegerSettings)
        {
            DWORD value = 0;
            // The DWORD is cast back to int32_t, so a stored 0xFFFFFFFF reads as -1.
            if (key.QueryDword(setting.name, value) == ERROR_SUCCESS)
                this->*setting.member = static_cast<int32_t>(value);
        }
        std::string text;
        if (key.QueryString(kSelectedStyleSheet, text) == ERROR_SUCCESS)
            selectedStyleSheet = text;
        for (const auto& list : kListSettings)
        {
            auto& entries = this->*list.member;
            // The list is cleared only when the settings key exists; without the key, the current
            // contents stay.
            entries.clear();
            for (size_t i = 0; i < kMaxListEntries; ++i)
            {
                std::string entry;
                // The first missing or empty slot ends the list, so an entry after a gap is never
                // read; Write stores unused slots as empty strings, which stop the list there.
                if (key.QueryString(FormatText(list.format, i), entry) != ERROR_SUCCESS || entry.empty())
                    break;
                entries.push_back(std::move(entry));
            }
        }
    }
    CRegKey choices;
    if (choices.Open(HKEY_CURRENT_USER, kReportChoicesKey) == ERROR_SUCCESS)
        for (const std::string& objectType : choices.ValueNames())
        {
            std::string title;
            if (choices.QueryString(objectType, title) == ERROR_SUCCESS)
                reportChoices[objectType] = std::move(title);
        }
    CRegKey format;
    if (format.Open(HKEY_CURRENT_USER, kFormatKey) == ERROR_SUCCESS)
        for (const char* name : kColumnLayouts)
        {
            std::vector<uint8_t> bytes;
            if (format.QueryBinary(name, bytes) == ERROR_SUCCESS)
                columnLayouts[name] = std::move(bytes);
        }
}

void CSettings::Write() const
{
    CRegKey key;
    // Create opens the key or makes it, so on the first run every default is written.
    if (key.Create(HKEY_CURRENT_USER, kSettingsKey) == ERROR_SUCCESS)
    {
        for (const auto& setting : kIntegerSettings)
            key.SetDword(setting.name, static_cast<DWORD>(this->*setting.member));
        key.SetString(kSelectedStyleSheet, selectedStyleSheet);
        for (const auto& list : kListSettings)
        {
            const auto& entries = this->*list.member;
            // All ten slots are written. With three comments, slots 3 to 9 get empty strings,
            // which clears entries left over from a longer list.
            for (size_t i = 0; i < kMaxListEntries; ++i)
                key.SetString(FormatText(list.format, i), i < entries.size() ? entries[i] : std::string());
        }
    }
    CRegKey choices;
    // An empty map writes nothing and does not create the key; stored entries missing from the map
    // stay in the hive.
    if (!reportChoices.empty() && choices.Create(HKEY_CURRENT_USER, kReportChoicesKey) == ERROR_SUCCESS)
        for (const auto& [objectType, title] : reportChoices)
            choices.SetString(objectType, title);
    CRegKey format;
    if (!columnLayouts.empty() && format.Create(HKEY_CURRENT_USER, kFormatKey) == ERROR_SUCCESS)
        for (const auto& [name, bytes] : columnLayouts)
            format.SetBinary(name, bytes);
}

} // namespace orv
