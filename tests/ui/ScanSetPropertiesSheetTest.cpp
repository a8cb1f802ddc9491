// The ScanSet Properties sheet: author, comment and TokenSets taken on OK,
// the questions of the Tokens page, Cancel changes nothing.
#include "app/ui/ScanSetPropertiesSheet.h"

#include "documents/ProjectDoc.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/SheetTestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace orv::ui
{
namespace
{

using test::Child;
using test::Press;

constexpr const char* kNoneQuestion = "You have not selected any TokenSet files.  Are you sure you want to continue?";
constexpr const char* kMissingWarning =
    "You have selected one or more missing TokenSet files.  These files will not be used in scan operations.";

// The fixture document has two TokenSets. Row 0 is found on the search path through the folder
// common. Row 1 names gone.otk, which is never written, so the sheet treats it as missing.
// SetModified(false) comes last so the edit test can show that only OK marks the document
// modified.
class ScanSetPropertiesSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.Write("common/y2k.otk", "");
        folders = {(dir / "common").string()};
        doc.SetAuthor("Ann");
        doc.AddTokenSet(CTokenSetReference::OnSearchPath("y2k.otk"));
        doc.AddTokenSet(CTokenSetReference::ForFile((dir / "gone.otk").string()));
        doc.SetModified(false);
    }
    test::TempDir dir;
    std::vector<std::string> folders;
    CProjectDoc doc;
};

TEST_F(ScanSetPropertiesSheetTest, TokensPageQuestionsOnOk)
{
    // uncheckRows lists the rows unchecked before OK, answers feeds the scripted prompt in order,
    // questions is the exact sequence of texts OK must raise, and tokenSetsAfter is the document's
    // TokenSet count once the press is handled.
    struct Case
    {
        std::vector<int> uncheckRows;
        std::initializer_list<int> answers;
        std::vector<std::string> questions;
        bool accepted;
        size_t tokenSetsAfter;
    };
    // With nothing unchecked, the missing gone.otk row raises the warning (answered IDOK) and both
    // sets stay. Unchecking only row 1 leaves the found set, with no question. Unchecking both
    // asks the none question: IDNO keeps the sheet open with two sets, and IDYES accepts with
    // zero.
    const Case cases[] = {
        {{}, {IDOK}, {kMissingWarning}, true, 2},
        {{1}, {}, {}, true, 1},
        {{0, 1}, {IDNO}, {kNoneQuestion}, false, 2},
        {{0, 1}, {IDYES}, {kNoneQuestion}, true, 0},
    };
    for (const Case& c : cases)
    {
        // The trace shows the number of unchecked rows, which two cases share, so a failure in
        // those two is told apart by the expected answer.
        SCOPED_TRACE(c.uncheckRows.size());
        // Each case builds its own document so an accepted case cannot change the next one's
        // starting TokenSets.
        CProjectDoc fresh;
        fresh.AddTokenSet(CTokenSetReference::OnSearchPath("y2k.otk"));
        fresh.AddTokenSet(CTokenSetReference::ForFile((dir / "gone.otk").string()));
        fresh.SetTokenSearchFolders(folders);
        CScanSetPropertiesSheet sheet(fresh);
        sheet.show();
        for (int row : c.uncheckRows)
            Child<QListWidget>(sheet, "tokenSets")->item(row)->setCheckState(Qt::Unchecked);
        // The prompt is made after the unchecking and just before OK, so it records only what OK
        // asks.
        CScriptedPrompt prompt(c.answers);
        Press(sheet, QDialogButtonBox::Ok);
        std::vector<std::string> asked;
        for (const auto& q : prompt.Questions())
            asked.push_back(q.text);
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(sheet.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(fresh.TokenSets().size(), c.tokenSetsAfter);
        // A refused OK must leave the sheet on the Tokens page, index 1 of the pages tab.
        if (!c.accepted)
            EXPECT_EQ(Child<QTabWidget>(sheet, "pages")->currentIndex(), 1);
    }
}

TEST_F(ScanSetPropertiesSheetTest, OkTakesAuthorAndTokenSetsCancelNothing)
{
    // Opens the sheet modally through Edit. It retypes the author, unchecks row 1 (the missing
    // gone.otk, so no warning follows), presses the given button and returns Edit's result.
    const auto edit = [&](QDialogButtonBox::StandardButton button) {
        bool confirmed = false;
        test::WithModal([&] { confirmed = CScanSetPropertiesSheet::Edit(nullptr, doc, folders); },
                        [&](QDialog& sheet) {
                            test::Retype(Child<QLineEdit>(sheet, "author"), "Bea");
                            Child<QListWidget>(sheet, "tokenSets")->item(1)->setCheckState(Qt::Unchecked);
                            Press(sheet, button);
                        });
        return confirmed;
    };
    // Cancel must return false and leave the author, both TokenSets and the unmodified flag as
    // SetUp made them.
    EXPECT_FALSE(edit(QDialogButtonBox::Cancel));
    EXPECT_EQ(doc.Author(), "Ann");
    EXPECT_EQ(doc.TokenSets().size(), 2u);
    EXPECT_FALSE(doc.IsModified());

    // The first reference is taken before OK so the check below proves that this entry itself
    // survived, not just that one entry remains.
    const auto kept = doc.TokenSets()[0];
    EXPECT_TRUE(edit(QDialogButtonBox::Ok));
    EXPECT_EQ(doc.Author(), "Bea");
    ASSERT_EQ(doc.TokenSets().size(), 1u);
    EXPECT_EQ(doc.TokenSets()[0], kept);
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
} // namespace orv::ui
