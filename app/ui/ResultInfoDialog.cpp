// The Result Information dialog.
#include "app/ui/ResultInfoDialog.h"

#include "app/ui/DialogHelp.h"
#include "app/ui/PropertySheet.h"
#include "documents/Results.h"
#include "documents/ScanSetStrings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orv::ui
{
namespace
{

// Shows one result's fields as read-only line edits in a form, with a Close button and dialog
// help. Positions are zero-based in the result and shown one-based; a result without a position
// shows empty Start and End fields. The File and TokenSet fields are empty when the result has no
// owner or no token, and an empty description falls back to the token's name.
std::string PositionText(const CResult& result, SResultPosition position)
{
    return result.HasPosition() ? ScanSetFormat(idsResultPosition, position.line + 1, position.column + 1)
                                : std::string();
}

// A match has no description of its own: the token that matched says what it found.
std::string DescriptionText(const CResult& result)
{
    // A non-empty description is used as it stands; an empty one with no token stays empty.
    if (!result.Description().empty() || !result.Token())
        return std::string(result.Description());
    return result.Token()->Name();
}

} // namespace

CResultInfoDialog::CResultInfoDialog(const CResult& result, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Result Information");
    const auto owner = result.Owner();
    // Each row holds its label, the field's object name and its text.
    const struct
    {
        const char* label;
        const char* name;
        std::string text;
    } rows[] = {
        {"File:", "file", owner ? owner->FileName() : std::string()},
        {"Alert Level:", "alertLevel", result.AlertLevelAsString()},
        {"Start:", "start", PositionText(result, result.Start())},
        {"End:", "end", PositionText(result, result.End())},
        {"Text:", "text", std::string(result.LineText())},
        {"Description:", "description", DescriptionText(result)},
        {"TokenSet File:", "tokenSet", result.Token() ? result.Token()->SourceTokenSet() : std::string()},
    };
    auto* form = new QFormLayout;
    for (const auto& row : rows)
    {
        // Read-only fields, so long paths and lines can be scrolled and copied.
        auto* field = new QLineEdit(ToQString(row.text), this);
        field->setObjectName(row.name);
        field->setReadOnly(true);
        // Placing the cursor at the start shows the beginning of a long path or line, not its end.
        field->setCursorPosition(0);
        field->setMinimumWidth(420);
        form->addRow(row.label, field);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close emits rejected, so it closes the dialog through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    InstallDialogHelp(*this, kHelpResultInformation);
}

void CResultInfoDialog::Show(QWidget* parent, const CResult& result)
{
    // The dialog lives on the stack: exec blocks until it is closed, and the dialog is destroyed
    // on return, so the result only has to outlive the call.
    CResultInfoDialog dialog(result, parent);
    dialog.exec();
}

} // namespace orv::ui
