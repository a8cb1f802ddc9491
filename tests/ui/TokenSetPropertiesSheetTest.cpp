// The TokenSet File Properties sheet: the file types list (registry types,
// then unknown names), the questions on OK, and apply/cancel.
#include "app/ui/TokenSetPropertiesSheet.h"

#include "documents/TokenDoc.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/SheetTestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace orv::ui
{
namespace
{

using test::Child;
using test::Press;

// Checks CTokenSetPropertiesSheet against a three-type registry and a document whose stored types
// are c++ and Fortran. It covers how the list marks registry types and unknown names, which
// questions OK asks and where a refusal leaves the sheet, and that only OK writes the author,
// comment and all-types choice into the document. The fixture's SetUp gives every case the same
// document with the modified flag cleared.
const std::vector<CFileType> kRegistry = {CFileType("C++"), CFileType("Java"), CFileType("COBOL")};
constexpr const char* kUnknownQuestion = "One or more unknown file types have been selected.  Files of these type "
                                         "will not be scanned when using this TokenSet file.";
constexpr const char* kNoneQuestion = "You have not selected any file types for this TokenSet file to be applied "
                                      "to.  No tokens in this file will be used during scan.";

// Each row reads as its text, with [x] added when checked, so a whole list compares as one vector.
std::vector<std::string> ListShown(const QListWidget& list)
{
    std::vector<std::string> shown;
    for (int row = 0; row < list.count(); ++row)
        shown.push_back(list.item(row)->text().toStdString() +
                        (list.item(row)->checkState() == Qt::Checked ? " [x]" : ""));
    return shown;
}

class TokenSetPropertiesSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The arguments are the author, the comment, all types off, and the stored types; c++
        // differs from the registry's C++ only in case.
        doc.SetProperties("Ann", "Rules", false, {"c++", "Fortran"});
        doc.SetModified(false);
    }
    CTokenDoc doc;
};

TEST_F(TokenSetPropertiesSheetTest, ListsRegistryTypesThenUnknownNamesChecked)
{
    CTokenSetPropertiesSheet sheet(doc, kRegistry);
    auto* list = Child<QListWidget>(sheet, "fileTypes");
    // c++ matches C++ regardless of case and is shown in the registry's spelling. Fortran is not
    // in the registry, so it comes last, marked Unknown and still checked.
    EXPECT_EQ(ListShown(*list), (std::vector<std::string>{"C++ [x]", "Java", "COBOL", "Fortran (Unknown) [x]"}));
    EXPECT_TRUE(Child<QRadioButton>(sheet, "selectedFileTypes")->isChecked());
    EXPECT_TRUE(list->isEnabled());
    Child<QRadioButton>(sheet, "allFileTypes")->click();
    EXPECT_FALSE(list->isEnabled());
}

// OK with the selected-types choice asks about unknown names and about an
// empty selection; Cancel to either keeps the sheet open on that page.
TEST_F(TokenSetPropertiesSheetTest, OkAsksAboutUnknownAndMissingTypes)
{
    struct Case
    {
        std::vector<int> toggleRows;
        std::initializer_list<int> answers;
        std::vector<std::string> questions;
        bool accepted;
        std::vector<std::string> stored;
    };
    // Left untouched, C++ and Fortran are checked, so the unknown question comes up. Toggling rows
    // 3 and 2 swaps Fortran for COBOL with no question. Toggling rows 0 and 3 leaves nothing
    // checked, which asks the other question. An accepted OK stores the registry spellings, or
    // nothing.
    const Case cases[] = {
        {{}, {IDCANCEL}, {kUnknownQuestion}, false, {}}, {{}, {IDOK}, {kUnknownQuestion}, true, {"C++", "Fortran"}},
        {{3, 2}, {}, {}, true, {"C++", "COBOL"}},        {{0, 3}, {IDCANCEL}, {kNoneQuestion}, false, {}},
        {{0, 3}, {IDOK}, {kNoneQuestion}, true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.questions.empty() ? "no question" : c.questions[0]);
        // TEST_F runs SetUp only once, so it is called again here to give each case a fresh
        // document.
        SetUp();
        CTokenSetPropertiesSheet sheet(doc, kRegistry);
        sheet.show();
        auto* list = Child<QListWidget>(sheet, "fileTypes");
        for (int row : c.toggleRows)
            list->item(row)->setCheckState(list->item(row)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        // Starting on page 0 shows that a refused OK moves the sheet to page 1.
        Child<QTabWidget>(sheet, "pages")->setCurrentIndex(0);
        CScriptedPrompt prompt(c.answers);
        Press(sheet, QDialogButtonBox::Ok);
        std::vector<std::string> asked;
        for (const auto& q : prompt.Questions())
            asked.push_back(q.text);
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(sheet.result() == QDialog::Accepted, c.accepted);
        // The document changes only when OK is accepted.
        EXPECT_EQ(doc.IsModified(), c.accepted);
        if (c.accepted)
            EXPECT_EQ(doc.FileTypes(), c.stored);
        else
            EXPECT_EQ(Child<QTabWidget>(sheet, "pages")->currentIndex(), 1);
    }
}

TEST_F(TokenSetPropertiesSheetTest, OkTakesAuthorCommentAndChoiceCancelNothing)
{
    const auto edit = [&](QDialogButtonBox::StandardButton button) {
        bool confirmed = false;
        test::WithModal([&] { confirmed = CTokenSetPropertiesSheet::Edit(nullptr, doc, kRegistry); },
                        [&](QDialog& sheet) {
                            test::Retype(Child<QLineEdit>(sheet, "author"), "Bea");
                            auto* comment = Child<QPlainTextEdit>(sheet, "comment");
                            comment->setFocus();
                            // Ctrl+End puts the cursor after Rules, so the typed text is appended,
                            // giving Rules for C.
                            QTest::keyClick(comment, Qt::Key_End, Qt::ControlModifier);
                            QTest::keyClicks(comment, " for C");
                            Child<QRadioButton>(sheet, "allFileTypes")->click();
                            Press(sheet, button);
                        });
        return confirmed;
    };
    // Cancel must leave the author, the choice and the modified flag as SetUp left them.
    EXPECT_FALSE(edit(QDialogButtonBox::Cancel));
    EXPECT_EQ(doc.Author(), "Ann");
    EXPECT_FALSE(doc.AllFileTypes());
    EXPECT_FALSE(doc.IsModified());

    EXPECT_TRUE(edit(QDialogButtonBox::Ok));
    EXPECT_EQ(doc.Author(), "Bea");
    EXPECT_EQ(doc.Comment(), "Rules for C");
    EXPECT_TRUE(doc.AllFileTypes());
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
} // namespace orv::ui
