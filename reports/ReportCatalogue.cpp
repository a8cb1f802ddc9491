// Reading the catalogue from the string table and matching it to objects.
#include "reports/ReportCatalogue.h"

#include "platform/DispatchImpl.h"
#include "platform/StringTable.h"
#include "reports/ReportStrings.h"

#include <algorithm>
#include <cctype>

namespace orv
{

std::vector<ReportEntry> ReportCatalogue()
{
    // Registered on every call, so the strings can be loaded whichever entry point runs first.
    RegisterReportStrings();
    std::vector<ReportEntry> entries;
    // Ids in the range without a string are skipped, so the table may have gaps.
    for (unsigned id = idsReportCatalogueFirst; id <= idsReportCatalogueLast; ++id)
    {
        if (!HasString(id))
            continue;
        const std::string text = LoadString(id);
        // An entry is three parts split at the first two newlines: "Sales\nCustomer\nSalesReport"
        // gives title Sales, object type Customer, function SalesReport; text with fewer than two
        // newlines is skipped, and any later newlines stay in the function part.
        const size_t first = text.find('\n');
        const size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
        if (second == std::string::npos)
            continue;
        entries.push_back(
            {id, text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)});
    }
    return entries;
}

std::string ObjectTypeName(int32_t objectType)
{
    RegisterReportStrings();
    const unsigned id = idsObjectTypeFirst + unsigned(objectType);
    // Negative values and values past the last id fall back to the first object type string; the
    // sign is tested because the unsigned cast of a negative value wraps around.
    if (objectType < 0 || id > idsObjectTypeLast)
        return LoadString(idsObjectTypeFirst);
    return LoadString(id);
}

std::vector<ReportEntry> OfferedReports(std::string_view objectTypeName, bool includeGeneral)
{
    std::vector<ReportEntry> offered;
    // Entries are moved out of the temporary catalogue. An empty objectTypeName matches only "*"
    // entries, and those only when includeGeneral is set.
    for (ReportEntry& entry : ReportCatalogue())
        if ((!objectTypeName.empty() && detail::NamesEqualNoCase(entry.objectType, objectTypeName)) ||
            (includeGeneral && entry.objectType == "*"))
            offered.push_back(std::move(entry));
    return offered;
}

void CReportChoices::Remember(std::string_view objectTypeName, std::string_view title)
{
    // Replaces any earlier title for the type; keys compare exactly, case included, unlike the
    // match in OfferedReports.
    m_lastTitle.insert_or_assign(std::string(objectTypeName), std::string(title));
}

std::optional<size_t> CReportChoices::Preselect(std::string_view objectTypeName,
                                                const std::vector<ReportEntry>& offered) const
{
    // The transparent std::less<> comparator lets the string_view be looked up without building a
    // string.
    const auto found = m_lastTitle.find(objectTypeName);
    if (found == m_lastTitle.end())
        return std::nullopt;
    // The first entry with exactly that title wins; a title no longer offered gives no
    // preselection.
    const auto entry =
        std::find_if(offered.begin(), offered.end(), [&](const ReportEntry& e) { return e.title == found->second; });
    if (entry == offered.end())
        return std::nullopt;
    return size_t(entry - offered.begin());
}

} // namespace orv
