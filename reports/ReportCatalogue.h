// The report catalogue (string table entries 3000 to 3050), object type names,
// and the choice of reports offered for an object.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

struct ReportEntry
{
    unsigned id;
    std::string title;
    std::string objectType; // "*": takes no object
    std::string function;
};

// Every present entry in number order.
[[nodiscard]] std::vector<ReportEntry> ReportCatalogue();
// The name of an ObjectType value (string 4000 + n); "Unknown" for values without one.
[[nodiscard]] std::string ObjectTypeName(int32_t objectType);
// Entries whose object type is objectTypeName (any case), and "*" entries when includeGeneral.
[[nodiscard]] std::vector<ReportEntry> OfferedReports(std::string_view objectTypeName, bool includeGeneral);

// The title chosen last for each object type (the program keeps them in its settings).
class CReportChoices
{
public:
    using Titles = std::map<std::string, std::string, std::less<>>;

    explicit CReportChoices(Titles titles = {}) : m_lastTitle(std::move(titles)) {}
    [[nodiscard]] const Titles& LastTitles() const { return m_lastTitle; }

    void Remember(std::string_view objectTypeName, std::string_view title);
    // Index into offered of the entry to preselect, if its title was chosen last.
    [[nodiscard]] std::optional<size_t> Preselect(std::string_view objectTypeName,
                                                  const std::vector<ReportEntry>& offered) const;

private:
    Titles m_lastTitle;
};

} // namespace orv
