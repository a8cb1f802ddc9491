// The Scan Settings sheet: scan type and options taken on OK, a scan needs a
// TokenSet, Cancel changes nothing.
#include "app/ui/ScanSettingsSheet.h"

#include "documents/ProjectDoc.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/SheetTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>

namespace orv::ui
{
namespace
{

using test::Child;
using test::Press;

class ScanSettingsSheetTest : public ::testing::Test
{
protected:
    // The single TokenSet is found through the common folder; each case copies these search
    // folders into its own document.
    void SetUp() override
    {
        dir.Write("common/y2k.otk", "");
        doc.SetTokenSearchFolders({(dir / "common").string()});
        doc.AddTokenSet(CTokenSetReference::OnSearchPath("y2k.otk"));
    }
    test::TempDir dir;
    CProjectDoc doc;
};

TEST_F(ScanSettingsSheetTest, OkTakesTypeOptionsAndTokenSets)
{
    // Each toggled value is an option bit whose checkbox is named "option" followed by the bit in
    // decimal, so bit 16 clicks "option16". scanType and options are what the document must hold
    // after OK.
    struct Case
    {
        int typeIndex;
        std::vector<uint32_t> toggled; // option bits clicked
        bool uncheckTokenSet;
        std::initializer_list<int> answers;
        const char* question;
        bool accepted;
        uint32_t scanType, options; // the document's afterwards
    };
    // The sheet starts on Smart (index 1) with option1 checked, which the cases expect as
    // scanoptRemoveObstructed. Case one picks index 2 (Fast), checks option2 and unchecks option1,
    // leaving scanoptHideUnknownFileTypes alone. Index 0 gives Strict. The last case unchecks the
    // only TokenSet: OK shows the message, the sheet stays open, and the document keeps Smart with
    // scanoptRemoveObstructed, so the Fast choice and bit 2 are not taken.
    const Case cases[] = {
        {2, {2, 1}, false, {}, nullptr, true, scantypeFast, scanoptHideUnknownFileTypes},
        {0, {4, 8}, false, {}, nullptr, true, scantypeStrict, scanoptRemoveObstructed | 4 | 8},
        {1, {}, false, {}, nullptr, true, scantypeSmart, scanoptRemoveObstructed},
        {1, {16}, false, {}, nullptr, true, scantypeSmart, scanoptRemoveObstructed | scanoptLeaveOutComments},
        {2,
         {2},
         true,
         {IDOK},
         "You have not selected any TokenSet files.  A scan cannot commence until at least one TokenSet file is "
         "selected.",
         false,
         scantypeSmart,
         scanoptRemoveObstructed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typeIndex);
        CProjectDoc fresh;
        fresh.SetTokenSearchFolders(doc.TokenSearchFolders());
        fresh.AddTokenSet(CTokenSetReference::OnSearchPath("y2k.otk"));
        CScanSettingsSheet sheet(fresh);
        sheet.show();
        // Every case relies on these defaults of a fresh document when it predicts the bits after
        // its clicks.
        EXPECT_EQ(Child<QComboBox>(sheet, "scanType")->currentIndex(), 1); // Smart by default
        EXPECT_TRUE(Child<QCheckBox>(sheet, "option1")->isChecked());
        Child<QComboBox>(sheet, "scanType")->setCurrentIndex(c.typeIndex);
        for (uint32_t bit : c.toggled)
            Child<QCheckBox>(sheet, ("option" + std::to_string(bit)).c_str())->click();
        if (c.uncheckTokenSet)
            Child<QListWidget>(sheet, "tokenSets")->item(0)->setCheckState(Qt::Unchecked);

        CScriptedPrompt prompt(c.answers);
        Press(sheet, QDialogButtonBox::Ok);
        // This is an ASSERT so that Questions()[0] below is only read when one question was
        // recorded.
        ASSERT_EQ(prompt.Questions().size(), c.question ? 1u : 0u);
        if (c.question)
            EXPECT_EQ(prompt.Questions()[0].text, c.question);
        EXPECT_EQ(sheet.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(fresh.ScanType(), c.scanType);
        EXPECT_EQ(fresh.ScanOptions(), c.options);
        // Only the refused case unchecks the TokenSet, and refusal keeps it, so the count is one
        // in every case.
        EXPECT_EQ(fresh.TokenSets().size(), 1u);
        if (!c.accepted)
            EXPECT_EQ(Child<QTabWidget>(sheet, "pages")->currentIndex(), 1);
    }
}

TEST_F(ScanSettingsSheetTest, ReopenedSheetShowsTheTakenSettingsAndCancelKeepsThem)
{
    // The sheet must open on the stored values: Fast shows at index 2, option1 is cleared, and
    // option8 is checked for scanoptShowTaggedMatches.
    doc.SetScanSettings(scantypeFast, scanoptShowTaggedMatches | 0x100); // 0x100: a bit the sheet does not show
    doc.SetModified(false);
    // Run returns false on Cancel, and the Strict choice and the unchecked TokenSet are both
    // dropped.
    test::WithModal([&] { EXPECT_FALSE(CScanSettingsSheet::Run(nullptr, doc)); },
                    [](QDialog& sheet) {
                        EXPECT_EQ(Child<QComboBox>(sheet, "scanType")->currentIndex(), 2);
                        EXPECT_FALSE(Child<QCheckBox>(sheet, "option1")->isChecked());
                        EXPECT_TRUE(Child<QCheckBox>(sheet, "option8")->isChecked());
                        Child<QComboBox>(sheet, "scanType")->setCurrentIndex(0);
                        Child<QListWidget>(sheet, "tokenSets")->item(0)->setCheckState(Qt::Unchecked);
                        Press(sheet, QDialogButtonBox::Cancel);
                    });
    EXPECT_EQ(doc.ScanType(), uint32_t(scantypeFast));
    EXPECT_EQ(doc.TokenSets().size(), 1u);
    EXPECT_FALSE(doc.IsModified());

    // Only option2 is clicked on the second opening. The expected value shows the hidden 0x100 bit
    // surviving the round trip through the sheet, next to the added bit.
    test::WithModal([&] { EXPECT_TRUE(CScanSettingsSheet::Run(nullptr, doc)); },
                    [](QDialog& sheet) {
                        Child<QCheckBox>(sheet, "option2")->click();
                        Press(sheet, QDialogButtonBox::Ok);
                    });
    EXPECT_EQ(doc.ScanOptions(), uint32_t(scanoptShowTaggedMatches | scanoptHideUnknownFileTypes | 0x100));
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
} // namespace orv::ui
