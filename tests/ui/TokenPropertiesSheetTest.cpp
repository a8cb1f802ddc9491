// The Token Properties sheet: OK refused with the parser's error while an
// expression is invalid, every control taken on OK, nothing on Cancel, the
// pattern element menu, and read-only display.
#include "app/ui/TokenPropertiesSheet.h"

#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/SheetTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

namespace orv::ui
{
namespace
{

using test::Child;
using test::Press;
using test::Retype;

// Drives CTokenPropertiesSheet either directly or through its modal Edit, typing into named child
// controls and pressing its buttons, then reads the sheet's Values or the token. The cases cover
// the error label under each expression field, and the message and focus when OK is refused. They
// also cover OK taking both changed and untouched fields, Cancel and read-only mode leaving the
// token equal to a clone made beforehand, and the pattern element menu wrapping the expression's
// selection. SampleToken is the starting token each test edits.
std::shared_ptr<CToken> SampleToken()
{
    auto token = std::make_shared<CToken>();
    token->SetName("Two-digit year");
    token->SetExpression("19^d^d");
    token->SetAlertLevel(alertWarning);
    token->SetComment("20th century years");
    return token;
}

TEST(TokenPropertiesSheet, InvalidExpressionShowsTheParseErrorAndOkIsRefused)
{
    struct Case
    {
        const char* expression;
        const char* exclude;
        const char* shownBelow; // under the field in error
        const char* message;
        const char* focused;
    };
    // Each row gives the label text under the field in error, the message OK asks with, and the
    // field that must take focus. An empty expression shows no label text but has its own message.
    // A bad exclude is reported against excludeExpression while the expression itself stays valid.
    const Case cases[] = {
        {"{abc", "", "Error: Expected close brace '}'",
         "You have not entered a valid search expression.  The following error occured: Expected close brace '}'",
         "expression"},
        {"a>b", "", "Error: Unexpected close of character specification '>'",
         "You have not entered a valid search expression.  The following error occured: Unexpected close of "
         "character specification '>'",
         "expression"},
        {"", "", "", "You must enter a search expression.", "expression"},
        {"19^d^d", "^q", "Error: Unknown escape character",
         "You have not entered a valid exclude expression.  The following error occured: Unknown escape character",
         "excludeExpression"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        const auto token = SampleToken();
        CTokenPropertiesSheet sheet(*token, SheetAccess::editable);
        sheet.show();
        Retype(Child<QLineEdit>(sheet, "expression"), c.expression);
        Retype(Child<QLineEdit>(sheet, "excludeExpression"), c.exclude);
        const std::string field = c.focused;
        // The check label's object name is the field's name plus Check, and it is already filled
        // after retyping, before OK is pressed.
        EXPECT_EQ(Child<QLabel>(sheet, (field + "Check").c_str())->text().toStdString(), c.shownBelow);

        // The message box is answered OK, yet the sheet must stay open.
        CScriptedPrompt prompt{IDOK};
        // Focus starts on another field, so the check below shows that a refused OK moves focus to
        // the field in error.
        Child<QLineEdit>(sheet, "name")->setFocus();
        Press(sheet, QDialogButtonBox::Ok);
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_EQ(prompt.Questions()[0].text, c.message);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_NE(sheet.result(), QDialog::Accepted);
        EXPECT_EQ(sheet.focusWidget(), Child<QLineEdit>(sheet, c.focused));
        // A refused OK takes nothing, so the values keep the token's original expression.
        EXPECT_EQ(sheet.Values().Expression(), "19^d^d");
    }
}

TEST(TokenPropertiesSheet, ValidExpressionShowsWhatItMatches)
{
    const auto token = SampleToken();
    CTokenPropertiesSheet sheet(*token, SheetAccess::editable);
    // A valid expression shows its expanded form, and an empty exclude leaves its label blank.
    EXPECT_EQ(Child<QLabel>(sheet, "expressionCheck")->text().toStdString(), token->ExpandedExpression());
    EXPECT_EQ(Child<QLabel>(sheet, "excludeExpressionCheck")->text(), "");
}

// Edit runs the sheet modally; the keys and clicks here are what a user does.
TEST(TokenPropertiesSheet, OkTakesEveryControlAndCancelNothing)
{
    const auto token = SampleToken();
    const auto before = token->Clone();
    bool confirmed = true;
    // Changes made before Cancel must leave Edit returning false and the token equal to its clone.
    test::WithModal([&] { confirmed = CTokenPropertiesSheet::Edit(nullptr, *token); },
                    [](QDialog& sheet) {
                        Retype(Child<QLineEdit>(sheet, "name"), "Changed");
                        Child<QCheckBox>(sheet, "flag1")->click();
                        Press(sheet, QDialogButtonBox::Cancel);
                    });
    EXPECT_FALSE(confirmed);
    EXPECT_TRUE(token->IsEqual(before.get()));

    test::WithModal([&] { confirmed = CTokenPropertiesSheet::Edit(nullptr, *token); },
                    [](QDialog& sheet) {
                        Retype(Child<QLineEdit>(sheet, "name"), "Century");
                        Retype(Child<QLineEdit>(sheet, "expression"), "[19|20]^d^d");
                        Retype(Child<QLineEdit>(sheet, "excludeExpression"), "1900");
                        // The combo index is the alert level's value, so the combo lists the
                        // levels in that order.
                        Child<QComboBox>(sheet, "alertLevel")->setCurrentIndex(alertInformation);
                        Child<QCheckBox>(sheet, "scanType1")->click(); // Strict off
                        Child<QCheckBox>(sheet, "flag1")->click();     // Case Sensitive on
                        Child<QCheckBox>(sheet, "flag4")->click();     // Prevent Obstruction on
                        auto* comment = Child<QPlainTextEdit>(sheet, "comment");
                        comment->setFocus();
                        // Selecting all first makes the typed text replace the old comment rather
                        // than add to it.
                        comment->selectAll();
                        QTest::keyClicks(comment, "Years of two centuries");
                        Press(sheet, QDialogButtonBox::Ok);
                    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(token->Name(), "Century");
    EXPECT_EQ(token->Expression(), "[19|20]^d^d");
    EXPECT_EQ(token->ExcludeExpression(), "1900");
    EXPECT_EQ(token->AlertLevel(), uint32_t(alertInformation));
    // Strict's bit is gone, and only the two flags clicked on are set.
    EXPECT_EQ(token->ScanTypes(), uint32_t(scantypeSmart | scantypeFast));
    EXPECT_EQ(token->Flags(), uint32_t(tokflagCaseSensitive | tokflagPreventObstruction));
    EXPECT_EQ(token->Comment(), "Years of two centuries");
}

// Texts from files made elsewhere may hold bytes that are not UTF-8; a field
// the user did not touch must keep them.
TEST(TokenPropertiesSheet, UntouchedFieldsKeepTheirBytes)
{
    const auto token = SampleToken();
    // The literal is split because \xE9e would read as one longer hex escape; the break ends the
    // escape after E9.
    token->SetName("Ann\xE9"
                   "e");
    // The CR LF pair must survive too, since this field is never edited.
    token->SetComment("Ann\xE9"
                      "e 1999\r\nsecond line");
    CTokenPropertiesSheet sheet(*token, SheetAccess::editable);
    sheet.show();
    // Only the alert level changes, so OK must write back the untouched name and comment byte for
    // byte.
    Child<QComboBox>(sheet, "alertLevel")->setCurrentIndex(alertCritical);
    Press(sheet, QDialogButtonBox::Ok);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(sheet.Values().Name(), token->Name());
    EXPECT_EQ(sheet.Values().Comment(), token->Comment());
    EXPECT_EQ(sheet.Values().AlertLevel(), uint32_t(alertCritical));
}

TEST(TokenPropertiesSheet, PatternElementsGoAroundTheSelection)
{
    struct Case
    {
        const char* text;
        int selectFrom, selectLength; // no selection: the cursor at selectFrom
        const char* element;          // the menu text up to the tab
        const char* result;
        const char* selectedAfter;
        int cursorAfter;
    };
    // For example, 1999 fully selected becomes {1999} with the cursor after the brace at 6. With
    // nothing selected, Alternatives inserts [a|b] and selects a|b, and Zero or More leaves the
    // cursor inside its empty braces at 4.
    const Case cases[] = {
        {"1999", 0, 4, "Gro&up", "{1999}", "", 6},      {"19", 2, 0, "D&igit", "19^d", "", 4},
        {"", 0, 0, "&Alternatives", "[a|b]", "a|b", 4}, {"x", 1, 0, "Character &Range", "x<a-z>", "a-z", 5},
        {"ab", 1, 0, "&Zero or More", "a^*{}b", "", 4}, {"ab", 1, 1, "Any Character &Except", "a^-{b}", "", 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        CTokenPropertiesSheet sheet(*SampleToken(), SheetAccess::editable);
        auto* field = Child<QLineEdit>(sheet, "expression");
        field->setText(c.text);
        if (c.selectLength)
            field->setSelection(c.selectFrom, c.selectLength);
        else
            field->setCursorPosition(c.selectFrom);
        QMenu* menu = Child<QToolButton>(sheet, "expressionElements")->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), "GrepExpression");
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().section('\t', 0, 0) == c.element)
                chosen = action;
        ASSERT_NE(chosen, nullptr);
        chosen->trigger();
        EXPECT_EQ(field->text().toStdString(), c.result);
        EXPECT_EQ(field->selectedText().toStdString(), c.selectedAfter);
        EXPECT_EQ(field->cursorPosition(), c.cursorAfter);
    }
}

TEST(TokenPropertiesSheet, ReadOnlySheetDisablesEveryControlAndChangesNothing)
{
    const auto token = SampleToken();
    const auto before = token->Clone();
    CTokenPropertiesSheet sheet(*token, SheetAccess::readOnly);
    // The element menu button is checked too, since the expression could otherwise be changed
    // through the menu.
    for (const char* name : {"name", "expression", "excludeExpression", "alertLevel", "scanType1", "flag4", "comment",
                             "expressionElements"})
        EXPECT_FALSE(Child<QWidget>(sheet, name)->isEnabled()) << name;

    bool confirmed = true;
    // Even OK makes Edit return false in read-only mode, and the token still matches its clone.
    test::WithModal([&] { confirmed = CTokenPropertiesSheet::Edit(nullptr, *token, SheetAccess::readOnly); },
                    [](QDialog& shown) { Press(shown, QDialogButtonBox::Ok); });
    EXPECT_FALSE(confirmed);
    EXPECT_TRUE(token->IsEqual(before.get()));
}

} // namespace
} // namespace orv::ui
