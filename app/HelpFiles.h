// The program's HTML help: where its pages are, the topics of the windows,
// and the What's This texts the pages hold for dialog controls.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orv
{

// Topic paths, relative to the help folder.
inline constexpr const char* kHelpDefaultTopic = "index.htm";
inline constexpr const char* kHelpScanSetTopic = "scanset/main.htm";
inline constexpr const char* kHelpTokenSetTopic = "tokenset/main.htm";
inline constexpr const char* kHelpResultsTopic = "results/main.htm";
inline constexpr const char* kHelpCodeTagTopic = "codetag/main.htm";
inline constexpr const char* kHelpReportsTopic = "reports.htm";

// The folder of the help pages, found as FindDataFile finds data; empty when
// no candidate has the default topic.
[[nodiscard]] std::filesystem::path FindHelpFolder(const std::filesystem::path& programFolder);

// The content of the element whose id is `id`, links reduced to their text
// and runs of white space to one space; empty when the page has no such id.
[[nodiscard]] std::string HelpElementText(std::string_view html, std::string_view id);

// "page.htm#anchor" split into its page and anchor.
struct SHelpTopic
{
    std::string page;
    std::string anchor;
};
[[nodiscard]] SHelpTopic SplitHelpTopic(std::string_view topic);

} // namespace orv
