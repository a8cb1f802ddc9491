// The results list's model.
#include "app/ui/ResultsModel.h"

#include "app/ui/Icons.h"
#include "app/ui/UiStrings.h"
#include "documents/ScanItem.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace orv::ui
{
namespace
{

// The headings in ResultsColumn order; headerData indexes this table by section, so a new column
// needs its string at the same position here.
constexpr UiStringId kHeadings[resultsColumnCount] = {
    idsUiColumnLocation,
    idsUiColumnDescription,
    idsUiColumnText,
    idsUiColumnExpression,
};

// Descriptions and line texts are UTF-8 bytes; the explicit length limits the conversion to the
// view's range, since a string_view need not end in a null.
QString FromBytes(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString ResultLocation(const CResults& list, const CResult& result)
{
    // Only the file-name part of the list's path is shown, e.g. "src/a.c" gives "a.c".
    QString location = QString::fromStdString(std::filesystem::path(list.FileName()).filename().string());
    if (result.HasPosition())
        location += QString::fromStdString(UiFormat(idsUiLocationLine, int64_t(result.Start().line) + 1));
    return location;
}

CResultsModel::CResultsModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Slot i gets ResultIcon(i); data() reads slot AlertLevel() + 1, capped at alertCount, so the
    // array has one slot more than there are alert levels.
    for (size_t i = 0; i < m_icons.size(); ++i)
        m_icons[i] = ResultIcon(static_cast<int>(i));
}

void CResultsModel::AddRows(const std::shared_ptr<CResults>& list)
{
    bool any = false;
    // Only results passing the default filter get rows, so a row's number is not its result's
    // index in Items(); ResultsAt has to search for it.
    for (const CResult* result : list->Items())
        if (result->PassesFilter(rescodeDefaultFilter))
        {
            m_rows.push_back({list.get(), result});
            // Levels at or above alertCount are counted in the last bucket, so the counts always
            // sum to the rows added.
            ++m_levelCounts[std::min<size_t>(result->AlertLevel(), alertCount - 1)];
            any = true;
        }
    // A list is kept only if it gave at least one row; rows hold raw pointers into it, so m_lists
    // is cleared only together with m_rows.
    if (any)
        m_lists.push_back(list);
}

void CResultsModel::AddItem(const CScanItem& item, bool recursive)
{
    // An item with no results adds nothing but its sub-items are still visited; rows come
    // depth-first, each item's before its sub-items'.
    if (const auto& results = item.Results())
        AddRows(results);
    if (recursive)
        for (const auto& sub : item.SubItems())
            AddItem(*sub, true);
}

void CResultsModel::SetItems(const std::vector<std::shared_ptr<CScanItem>>& items, bool recursive)
{
    // The reset brackets both clearing and refilling, so views drop all their indexes once instead
    // of seeing rows vanish and reappear.
    beginResetModel();
    m_rows.clear();
    m_lists.clear();
    m_levelCounts = {};
    for (const auto& item : items)
        AddItem(*item, recursive);
    endResetModel();
}

void CResultsModel::Append(const std::shared_ptr<CResults>& list)
{
    // The announced range must match what AddRows adds: with 10 rows and 3 passing, rows 10 to 12
    // are announced. With none passing it returns early, since an empty range would be invalid.
    const size_t passing = list->CountPassing(rescodeDefaultFilter);
    if (passing == 0)
        return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(passing) - 1);
    AddRows(list);
    endInsertRows();
}

void CResultsModel::Clear()
{
    // A reset with no items, so level counts and kept lists are dropped too.
    SetItems({}, false);
}

void CResultsModel::SetList(const std::shared_ptr<CResults>& list)
{
    beginResetModel();
    m_rows.clear();
    m_lists.clear();
    m_levelCounts = {};
    if (list)
        AddRows(list);
    endResetModel();
}

void CResultsModel::RefreshTexts()
{
    // Row and column counts are unchanged, so one dataChanged over the whole table is enough; with
    // no rows index(-1, ...) would be invalid, hence the check.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, resultsColumnCount - 1));
}

int CResultsModel::RowOf(const CResult* result) const
{
    // Linear search by pointer identity, so its cost grows with the row count.
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [&](const SRow& row) { return row.result == result; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

std::vector<std::shared_ptr<CResult>> CResultsModel::ResultsAt(QModelIndexList rows) const
{
    // Selections come in no fixed order; sorting by row lets each list's cursor mostly move
    // forward.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    // Rows show each list's results in list order: each search goes on from
    // where the previous one of the same list stopped.
    std::unordered_map<const CResults*, size_t> next;
    std::vector<std::shared_ptr<CResult>> results;
    for (const QModelIndex& index : rows)
    {
        const SRow& row = Row(index.row());
        const auto& items = row.list->Items();
        // One cursor per list, starting at 0 the first time the list is met.
        size_t& from = next[row.list];
        // Starting at the cursor makes a run of rows from one list cost about one pass over its
        // items instead of one per row; std::min keeps the start in range.
        auto found = std::find(items.begin() + std::min(from, items.size()), items.end(), row.result);
        if (found == items.end())
            found = std::find(items.begin(), items.end(), row.result);
        // A result no longer in its list is skipped, so the output can be shorter than the rows
        // given.
        if (found == items.end())
            continue;
        from = size_t(found - items.begin()) + 1;
        // from - 1 is the found position, so the result comes back as the list's shared_ptr.
        results.push_back(row.list->Item(from - 1));
    }
    return results;
}

int CResultsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : resultsColumnCount;
}

QVariant CResultsModel::data(const QModelIndex& index, int role) const
{
    // Indexes past the rows, e.g. ones kept across a reset, give an empty value.
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const SRow& row = m_rows[size_t(index.row())];
    if (role == Qt::DecorationRole && index.column() == resultsLocation)
        return m_icons[std::min<size_t>(row.result->AlertLevel() + 1, alertCount)];
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column())
    {
    case resultsLocation:
        return ResultLocation(*row.list, *row.result);
    case resultsDescription:
        return FromBytes(row.result->Description());
    case resultsText:
        // trimmed drops the line's leading and trailing whitespace, such as indentation.
        return FromBytes(row.result->LineText()).trimmed();
    case resultsExpression:
        // A result without a token shows an empty expression.
        return row.result->Token() ? QString::fromStdString(row.result->Token()->Expression()) : QString();
    default:
        return {};
    }
}

QVariant CResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Anything but a horizontal display heading in range gets an empty QVariant, leaving the
    // view's default.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= resultsColumnCount)
        return {};
    return QString::fromStdString(UiText(kHeadings[section]));
}

} // namespace orv::ui
