// The token list's model.
#include "app/ui/TokenModel.h"

#include "app/ui/Icons.h"
#include "app/ui/UiStrings.h"
#include "documents/TokenDoc.h"

namespace orv::ui
{
namespace
{

// Header text for each column, indexed by TokenColumn. The array size is tokenColumnCount, so a
// new column also needs a heading here.
constexpr UiStringId kHeadings[tokenColumnCount] = {
    idsUiColumnToken, idsUiColumnTokenExpression, idsUiColumnAlertLevel, idsUiColumnScanTypes, idsUiColumnComment,
};

} // namespace

CTokenModel::CTokenModel(CTokenDoc& document, QObject* parent) : QAbstractTableModel(parent), m_document(document)
{
    // Copies the document's list of shared pointers. From here on, the rows follow the document
    // only through Reset and the Token* notifications.
    m_rows = m_document.Tokens();
}

bool CTokenModel::IsNewTokenRow(int row) const
{
    // The new-token row is one past the last token: with 3 tokens it is row 3. It has no entry in
    // m_rows.
    return row == static_cast<int>(m_rows.size());
}

int CTokenModel::RowOf(const CToken* token) const
{
    // Linear search by pointer identity. It returns -1 for a token not in the rows, such as one
    // already removed or not yet inserted.
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].get() == token)
            return static_cast<int>(row);
    return -1;
}

void CTokenModel::Reset()
{
    beginResetModel();
    m_rows = m_document.Tokens();
    endResetModel();
}

void CTokenModel::TokenChanged(const CToken* token)
{
    // A token that is not in the rows is ignored. Otherwise the whole row, every column, is
    // reported changed.
    if (const int row = RowOf(token); row >= 0)
        emit dataChanged(index(row, 0), index(row, tokenColumnCount - 1));
}

void CTokenModel::TokenInserted(const CToken* token)
{
    // The token's position in the document decides the row. A token the document does not hold is
    // ignored.
    const auto at = m_document.IndexOf(token);
    if (!at)
        return;
    // The row is clamped to the row count so the insert stays in range when the rows lag behind
    // the document. For example, document index 5 with only 4 rows inserts at row 4.
    const int row = static_cast<int>(std::min(*at, m_rows.size()));
    beginInsertRows({}, row, row);
    // Takes the shared pointer from the document at the same index, so the row and the document
    // share one token object.
    m_rows.insert(m_rows.begin() + row, m_document.Tokens()[*at]);
    endInsertRows();
}

void CTokenModel::TokenRemoving(const CToken* token)
{
    // The token must still be in the rows to be found. A token that is not there leaves the model
    // untouched.
    const int row = RowOf(token);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

int CTokenModel::rowCount(const QModelIndex& parent) const
{
    // The extra row is the "<new token>" row.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size()) + 1;
}

int CTokenModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : tokenColumnCount;
}

QVariant CTokenModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The new-token row shows only its text, and only in the name column. It has no icon and
    // nothing in the other columns.
    if (IsNewTokenRow(index.row()))
        return role == Qt::DisplayRole && index.column() == tokenName
                   ? QVariant(QString::fromStdString(CTokenDoc::NewTokenRowText()))
                   : QVariant();
    const CToken& token = *m_rows[size_t(index.row())];
    if (role == Qt::DecorationRole && index.column() == tokenName)
        return TokenIcon(static_cast<int>(token.AlertLevel()));
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column())
    {
    case tokenName:
        return QString::fromStdString(token.Name());
    case tokenExpression:
        return QString::fromStdString(token.Expression());
    case tokenAlertLevel:
        return QString::fromStdString(token.AlertLevelAsString());
    case tokenScanTypes:
        return QString::fromStdString(token.ScanTypesAsString());
    case tokenComment:
        return QString::fromStdString(token.Comment());
    default:
        return {};
    }
}

QVariant CTokenModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= tokenColumnCount)
        return {};
    return QString::fromStdString(UiText(kHeadings[section]));
}

Qt::ItemFlags CTokenModel::flags(const QModelIndex& index) const
{
    // Every index accepts drops, including the new-token row and the invalid index below the rows.
    // Only real token rows can be dragged.
    Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDropEnabled;
    if (index.isValid() && !IsNewTokenRow(index.row()))
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

} // namespace orv::ui
