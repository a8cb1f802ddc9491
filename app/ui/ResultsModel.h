// CResultsModel: the results list's rows as a table model over the
// document's own result lists - one row per record passing the default
// filter, nothing copied but two pointers per row.
#pragma once

#include "documents/Results.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <array>
#include <memory>
#include <vector>

namespace orv
{
class CScanItem;
}

namespace orv::ui
{

enum ResultsColumn
{
    resultsLocation,
    resultsDescription,
    resultsText,
    resultsExpression,
    resultsColumnCount,
};

// The columns' widths before a stored layout applies.
inline constexpr int kResultsColumnWidths[resultsColumnCount] = {200, 200, 300, 200};

class CResultsModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct SRow
    {
        const CResults* list;
        const CResult* result;
    };

    explicit CResultsModel(QObject* parent = nullptr);

    // Shows the results of these items (and of their sub-items when recursive).
    void SetItems(const std::vector<std::shared_ptr<CScanItem>>& items, bool recursive);
    // Adds one list's rows at the end (a file finished while it is shown).
    void Append(const std::shared_ptr<CResults>& list);
    void Clear();
    // Shows one list's rows (a source window's results); null shows none.
    void SetList(const std::shared_ptr<CResults>& list);
    // The texts of the rows changed (positions moved with edits).
    void RefreshTexts();
    // The row of a result; -1 when it is not shown.
    [[nodiscard]] int RowOf(const CResult* result) const;

    [[nodiscard]] const SRow& Row(int row) const { return m_rows[size_t(row)]; }
    // The rows' results in row order, each holding its storage (for reports).
    [[nodiscard]] std::vector<std::shared_ptr<CResult>> ResultsAt(QModelIndexList rows) const;
    [[nodiscard]] const std::array<size_t, alertCount>& LevelCounts() const { return m_levelCounts; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void AddRows(const std::shared_ptr<CResults>& list);
    void AddItem(const CScanItem& item, bool recursive);

    std::vector<SRow> m_rows;
    // The lists shown stay alive while their rows are.
    std::vector<std::shared_ptr<CResults>> m_lists;
    std::array<size_t, alertCount> m_levelCounts{};
    std::array<QIcon, alertCount + 1> m_icons;
};

// The location text of a row: the file name, then "(line)" for a positioned result.
[[nodiscard]] QString ResultLocation(const CResults& list, const CResult& result);

} // namespace orv::ui
