// The scan item properties sheet: path checks on OK, the folder's sub-folder
// option, read-only display, and editing a ScanSet's item through it.
#include "app/ui/ItemPropertiesSheet.h"

#include "app/ui/ComponentUiDialog.h"
#include "documents/ProjectDoc.h"
#include "documents/ScanItemComponent.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/SheetTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>

namespace orv::ui
{
namespace
{

using test::Child;
using test::Press;

// Types each path into an editable sheet and presses OK. Each case gives the answers to the
// expected questions, how the first question must begin, and whether the sheet accepts.
TEST(ItemPropertiesSheet, OkChecksThePathForTheItemKind)
{
    test::TempDir dir;
    const std::string file = dir.Write("src/a.c", "").string();
    const std::string folder = (dir / "src").string();
    const std::string gone = (dir / "gone.c").string();
    struct Case
    {
        bool isFolder;
        std::string typed;
        std::initializer_list<int> answers;
        const char* questionStart; // nullptr: no question
        bool accepted;
    };
    // An empty path is refused with a message. A folder given as a file, or a file given as a
    // folder, is refused with a question that starts with the path. A missing file is asked about:
    // Yes accepts it and No refuses it.
    const Case cases[] = {
        {false, file, {}, nullptr, true},
        {true, folder, {}, nullptr, true},
        {false, "", {IDOK}, "You must enter the path of the item to be scanned before continuing.", false},
        {false, folder, {IDOK}, folder.c_str(), false},
        {true, file, {IDOK}, file.c_str(), false},
        {false, gone, {IDNO}, nullptr, false},
        {false, gone, {IDYES}, nullptr, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // The third field is set to true only for folders and is nullopt for files.
        SItemProperties properties{c.isFolder ? "Folder" : "File", "", c.isFolder ? std::optional(true) : std::nullopt};
        CItemPropertiesSheet sheet(properties, SheetAccess::editable);
        sheet.show();
        test::Retype(Child<QLineEdit>(sheet, "path"), QString::fromStdString(c.typed));
        // Each question takes the next answer in turn, and the count of questions asked must equal
        // the count of answers.
        CScriptedPrompt prompt(c.answers);
        Press(sheet, QDialogButtonBox::Ok);
        ASSERT_EQ(prompt.Questions().size(), c.answers.size());
        if (c.questionStart)
            EXPECT_EQ(prompt.Questions()[0].text.rfind(c.questionStart, 0), 0u) << prompt.Questions()[0].text;
        EXPECT_EQ(sheet.result() == QDialog::Accepted, c.accepted);
        // Values reports the typed path only when the sheet accepted, and an empty path otherwise.
        EXPECT_EQ(sheet.Values().path, c.accepted ? c.typed : "");
    }
}

// The ScanSet edits an item through the component, which shows this sheet.
TEST(ItemPropertiesSheet, EditsAFolderItemOfAScanSet)
{
    test::TempDir dir;
    dir.Write("one/a.c", "");
    dir.Write("two/b.c", "");
    CProjectDoc doc;
    // InsertPaths returns the item created for the folder.
    const auto item = doc.InsertPaths(0, {(dir / "one").string()});
    ASSERT_NE(item, nullptr);
    // Clears the flag so that IsModified later reflects only the edit.
    doc.SetModified(false);
    CComponentUiDialog ui(nullptr);

    // Each edit checks that the sheet shows the current path with recursive ticked. It then types
    // the path of two, unticks recursive and presses the given button.
    const auto edit = [&](QDialogButtonBox::StandardButton button) {
        test::CModalScript script({[&](QDialog& sheet) {
            EXPECT_EQ(sheet.windowTitle(), "Folder Properties");
            EXPECT_EQ(Child<QLineEdit>(sheet, "path")->text().toStdString(), (dir / "one").string());
            EXPECT_TRUE(Child<QCheckBox>(sheet, "recursive")->isChecked());
            test::Retype(Child<QLineEdit>(sheet, "path"), QString::fromStdString((dir / "two").string()));
            Child<QCheckBox>(sheet, "recursive")->click();
            Press(sheet, button);
        }});
        return doc.EditItemProperties(item, ui);
    };
    // Cancel returns false and changes neither the path nor the modified flag.
    EXPECT_FALSE(edit(QDialogButtonBox::Cancel));
    EXPECT_EQ(ComponentPath(*item->Component()), (dir / "one").string());
    EXPECT_FALSE(doc.IsModified());

    EXPECT_TRUE(edit(QDialogButtonBox::Ok));
    EXPECT_EQ(ComponentPath(*item->Component()), (dir / "two").string());
    // Starts as true so that the check proves GetRecursive wrote false.
    bool recursive = true;
    // The folder's options are reached through the component's IFolderItemOptions interface.
    ASSERT_TRUE(item->Component().As<IFolderItemOptions>());
    item->Component().As<IFolderItemOptions>()->GetRecursive(recursive);
    EXPECT_FALSE(recursive);
    EXPECT_TRUE(doc.IsModified());
}

// A read-only sheet disables the path field and Browse. Edit returns false even when OK is
// pressed, and properties stays unchanged.
TEST(ItemPropertiesSheet, ReadOnlySheetChangesNothing)
{
    SItemProperties properties{"File", "/src/a.c", std::nullopt};
    CItemPropertiesSheet sheet(properties, SheetAccess::readOnly);
    EXPECT_FALSE(Child<QLineEdit>(sheet, "path")->isEnabled());
    EXPECT_FALSE(Child<QWidget>(sheet, "browse")->isEnabled());
    // Presses OK in the modal sheet that Edit shows.
    test::CModalScript script({[](QDialog& shown) { Press(shown, QDialogButtonBox::Ok); }});
    EXPECT_FALSE(CItemPropertiesSheet::Edit(nullptr, properties, SheetAccess::readOnly));
    EXPECT_EQ(properties.path, "/src/a.c");
}

} // namespace
} // namespace orv::ui
