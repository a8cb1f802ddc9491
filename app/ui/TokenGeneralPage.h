// CTokenGeneralPage: the General page of the Token Properties sheet - name,
// search and exclude expressions (with the pattern element menu and a live
// parse check), alert level, scan types and matching flags.
#pragma once

#include "documents/Token.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;

namespace orv::ui
{

class CTokenGeneralPage : public QWidget
{
    Q_OBJECT

public:
    explicit CTokenGeneralPage(QWidget* parent = nullptr);

    void Load(const CToken& token);
    // Takes the page's values into the token (which holds what Load showed).
    void Store(CToken& token) const;
    // Every control disabled.
    void SetReadOnly(bool readOnly);

    void FocusField(TokenPageField field);

    // The "GrepExpression" menu: each action inserts its pattern element into
    // the field, around the field's selection where the element has two halves.
    [[nodiscard]] static QMenu* CreateExpressionMenu(QLineEdit* field, QWidget* parent);

private:
    struct SExpressionField
    {
        QLineEdit* edit = nullptr;
        QLabel* check = nullptr; // the expanded text, or the parse error
    };
    SExpressionField AddExpressionField(QGridLayout* grid, int row, const QString& label, const QString& name);
    static void ShowCheck(const SExpressionField& field);

    QLineEdit* m_name;
    SExpressionField m_expression;
    SExpressionField m_exclude;
    QComboBox* m_alertLevel;
    std::array<QCheckBox*, 3> m_scanTypes{};
    std::array<QCheckBox*, 3> m_flags{};
};

} // namespace orv::ui
