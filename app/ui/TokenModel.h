// CTokenModel: the token list's rows over a TokenSet document's tokens, with
// the "<new token>" row last.
#pragma once

#include <QAbstractTableModel>

#include <memory>
#include <vector>

namespace orv
{
class CToken;
class CTokenDoc;
} // namespace orv

namespace orv::ui
{

enum TokenColumn
{
    tokenName,
    tokenExpression,
    tokenAlertLevel,
    tokenScanTypes,
    tokenComment,
    tokenColumnCount,
};

class CTokenModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    CTokenModel(CTokenDoc& document, QObject* parent = nullptr);

    // True for the "<new token>" row.
    [[nodiscard]] bool IsNewTokenRow(int row) const;
    // Follows the document: the rows are the model's own copy of its list,
    // so a token can leave the rows before it leaves the document.
    void Reset();
    void TokenChanged(const CToken* token);
    void TokenInserted(const CToken* token);
    void TokenRemoving(const CToken* token);
    [[nodiscard]] const std::shared_ptr<CToken>& Token(int row) const { return m_rows[size_t(row)]; }
    [[nodiscard]] int RowOf(const CToken* token) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }

private:
    CTokenDoc& m_document;
    std::vector<std::shared_ptr<CToken>> m_rows;
};

} // namespace orv::ui
