// CSettings: the per-user settings of section "Settings" and the non-font
// values of the "Format" key, read once at start and written back at exit.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

inline constexpr std::string_view kUserKey = "Software\\Vennick Software\\Orvane";
inline constexpr std::string_view kSettingsKey = "Software\\Vennick Software\\Orvane\\Settings";
inline constexpr std::string_view kFormatKey = "Software\\Vennick Software\\Orvane\\Format";
inline constexpr std::string_view kReportChoicesKey = "Software\\Vennick Software\\Orvane\\Report Choices";

class CSettings
{
public:
    static constexpr size_t kMaxListEntries = 10;

    int32_t recursiveResults = 1;
    int32_t showFinishedMessage = 1;
    int32_t rescanOnSave = 0;
    int32_t autoSaveTokenFiles = 0;
    int32_t defaultTabSize = 4;
    int32_t codeExtractLinesBefore = 5;
    int32_t codeExtractLinesAfter = 5;
    int32_t recycleReportsWindow = 1;
    int32_t showGettingStarted = 1;
    int32_t scanJobs = 0;           // files a scan reads at once; 0 or less: one per core
    std::string selectedStyleSheet; // DefaultStyleSheet() until the setting is stored
    // Remembered tag comments and known stylesheets, at most ten each.
    std::vector<std::string> comments;
    std::vector<std::string> styleSheets;
    // The report title chosen last for each object type name, under its own key.
    std::map<std::string, std::string, std::less<>> reportChoices;
    // The list views' column layouts under the Format key, kept as stored.
    std::map<std::string, std::vector<uint8_t>> columnLayouts;

    // scanJobs as the scan engine takes it (0: one per core).
    [[nodiscard]] unsigned ScanJobs() const { return scanJobs > 0 ? static_cast<unsigned>(scanJobs) : 0; }

    // Missing or unreadable values keep their defaults; a numbered list stops
    // at its first empty or missing value.
    void Read();
    // data/report.css beside the bundled file types; empty when it is missing.
    [[nodiscard]] static std::string DefaultStyleSheet();
    // Writes every value; all ten slots of each list, empty ones as "".
    void Write() const;
};

} // namespace orv
