// CResultInfoDialog: the "Result Information" dialog - where a result is,
// its alert level, the text at it, its description and the TokenSet file of
// the token that matched.
#pragma once

#include <QDialog>

namespace orv
{
class CResult;
} // namespace orv

namespace orv::ui
{

class CResultInfoDialog : public QDialog
{
public:
    explicit CResultInfoDialog(const CResult& result, QWidget* parent = nullptr);

    // Shows the dialog modally for the result.
    static void Show(QWidget* parent, const CResult& result);
};

} // namespace orv::ui
