// The Tokens page of the ScanSet sheets: what it lists, how a missing
// TokenSet shows, and Browse.
#include "app/ui/TokenSetsPage.h"

#include "tests/support/TestSupport.h"
#include "tests/ui/SheetTestSupport.h"

#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

namespace orv::ui
{
namespace
{

using test::Child;

// Appends " [x]" to each checked row's text, so one vector compare checks both the order of rows
// and their check states.
std::vector<std::string> ListShown(const QListWidget& list)
{
    std::vector<std::string> shown;
    for (int row = 0; row < list.count(); ++row)
        shown.push_back(list.item(row)->text().toStdString() +
                        (list.item(row)->checkState() == Qt::Checked ? " [x]" : ""));
    return shown;
}

class TokenSetsPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.Write("common/a.otk", "");
        dir.Write("common/b.otk", "");
        doc.SetTokenSearchFolders({(dir / "common").string()});
        // b.otk is found through the search folder and added, so it shows checked, while a.otk
        // from the same folder stays unchecked.
        doc.AddTokenSet(CTokenSetReference::OnSearchPath("b.otk"));
        doc.AddTokenSet(CTokenSetReference::ForFile(missing));
    }
    test::TempDir dir;
    // Points into a "gone" folder that SetUp never writes, so this TokenSet shows as missing; dir
    // is declared first and so already exists here.
    std::string missing = (dir / "gone/own.otk").string();
    CProjectDoc doc;
};

TEST_F(TokenSetsPageTest, ListsCommonTokenSetsThenOwnWithMissingFilesMarked)
{
    CTokenSetsPage page(doc);
    auto* list = Child<QListWidget>(page, "tokenSets");
    EXPECT_EQ(ListShown(*list), (std::vector<std::string>{"a.otk", "b.otk [x]", missing + " (MISSING) [x]"}));
    // The missing file looks different from the files that exist.
    EXPECT_NE(list->item(2)->icon().cacheKey(), list->item(1)->icon().cacheKey());

    // Choices() follows the row order, so checking row 0 and unchecking row 2 in the list must
    // show in choices[0] and choices[2].
    list->item(0)->setCheckState(Qt::Checked);
    list->item(2)->setCheckState(Qt::Unchecked);
    const auto& choices = page.Choices();
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_TRUE(choices[0].checked);
    EXPECT_FALSE(choices[2].checked);
}

// Browse opens the file dialog; the file chosen is added checked, and a file
// already listed is checked instead of listed twice.
TEST_F(TokenSetsPageTest, BrowseAddsTheChosenFileOnce)
{
    const std::string chosen = dir.Write("mine/rules.otk", "").string();
    CTokenSetsPage page(doc);
    auto* list = Child<QListWidget>(page, "tokenSets");
    // Both passes pick the same file: the first appends it as row 3, the second must find that row
    // rather than add a fifth.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        test::WithModal([&] { Child<QPushButton>(page, "browse")->click(); },
                        [&](QDialog& dialog) {
                            auto* files = qobject_cast<QFileDialog*>(&dialog);
                            ASSERT_NE(files, nullptr);
                            EXPECT_EQ(files->windowTitle(), "Browse for TokenSet File");
                            files->selectFile(QString::fromStdString(chosen));
                            dialog.accept();
                        });
        // Unchecking after each pass means the next add has to check the row again, which is how a
        // re-check can be seen.
        list->item(3)->setCheckState(Qt::Unchecked);
    }
    EXPECT_EQ(list->count(), 4);
    // AddFile of a listed file re-checks its row; the reference it makes belongs to doc.
    page.AddFile(chosen);
    EXPECT_EQ(ListShown(*list).back(), chosen + " [x]");
    EXPECT_EQ(page.Choices().back().reference->Owner(), &doc);
}

} // namespace
} // namespace orv::ui
