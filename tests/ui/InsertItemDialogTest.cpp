// The chooser of a new item's kind, driven through the ScanSet's Insert:
// the registered kinds listed, the chosen one created and edited, Cancel
// anywhere inserting nothing.
#include "app/ui/InsertItemDialog.h"

#include "app/ui/ComponentUiDialog.h"
#include "documents/ProjectDoc.h"
#include "documents/ScanItemComponent.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/SheetTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace orv::ui
{
namespace
{

using test::Child;
using test::Press;

// Drives doc.NewItem through scripted modal dialogs. It cancels in the chooser, then chooses
// Folder and cancels in its sheet, and finally chooses Folder and gives it a path. Only the last
// attempt may add an item.
TEST(InsertItemDialog, InsertCreatesTheChosenKindOfItem)
{
    // Registers the item kinds so that the chooser has File and Folder to list.
    ASSERT_EQ(RegisterScanItemCategory(), S_OK);
    test::TempDir dir;
    // Writing src/a.c creates src, so the folder path typed later exists.
    dir.Write("src/a.c", "");
    const std::string folder = (dir / "src").string();
    CProjectDoc doc;
    CComponentUiDialog ui(nullptr);

    // Builds one script step. It checks the chooser's title, label and listed kinds, selects the
    // folder kind and presses the given button.
    const auto chooseFolder = [](QDialogButtonBox::StandardButton button) {
        return [button](QDialog& chooser) {
            EXPECT_EQ(chooser.windowTitle(), "Select New Item Type");
            ASSERT_NE(chooser.findChild<QLabel*>(), nullptr);
            EXPECT_EQ(chooser.findChild<QLabel*>()->text(), "Available Items:");
            auto* list = Child<QListWidget>(chooser, "classes");
            std::vector<std::string> kinds;
            for (int row = 0; row < list->count(); ++row)
                kinds.push_back(list->item(row)->text().toStdString());
            // Sorted so that the check does not depend on the list's order.
            std::sort(kinds.begin(), kinds.end());
            EXPECT_EQ(kinds, (std::vector<std::string>{"Orvane File Item", "Orvane Folder Item"}));
            // value(0) gives nullptr when nothing matches, which leaves no current item.
            list->setCurrentItem(list->findItems("Orvane Folder Item", Qt::MatchExactly).value(0));
            Press(chooser, button);
        };
    };
    {
        test::CModalScript script({chooseFolder(QDialogButtonBox::Cancel)});
        // Cancel in the chooser gives no item.
        EXPECT_EQ(doc.NewItem(0, ui), nullptr);
    }
    {
        test::CModalScript script(
            {chooseFolder(QDialogButtonBox::Ok), [](QDialog& sheet) { Press(sheet, QDialogButtonBox::Cancel); }});
        // OK in the chooser followed by Cancel in the folder sheet still gives no item.
        EXPECT_EQ(doc.NewItem(0, ui), nullptr);
    }
    // Neither cancelled attempt added anything to the document.
    EXPECT_TRUE(doc.Items().empty());
    {
        test::CModalScript script({chooseFolder(QDialogButtonBox::Ok), [&](QDialog& sheet) {
                                       EXPECT_EQ(sheet.windowTitle(), "Folder Properties");
                                       test::Retype(Child<QLineEdit>(sheet, "path"), QString::fromStdString(folder));
                                       Press(sheet, QDialogButtonBox::Ok);
                                   }});
        const auto item = doc.NewItem(0, ui);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->IsFile());
        // The new item's component holds the folder typed into the sheet.
        EXPECT_EQ(ComponentPath(*item->Component()), folder);
    }
    // Only the completed Insert added an item.
    EXPECT_EQ(doc.Items().size(), 1u);
}

// With an empty list of kinds nothing can be chosen, so OK stays disabled and Chosen is nullopt.
TEST(InsertItemDialog, NothingToChooseLeavesOkDisabled)
{
    CInsertItemDialog dialog("Select New Item Type", "Available Items:", {});
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_EQ(dialog.Chosen(), std::nullopt);
}

} // namespace
} // namespace orv::ui
