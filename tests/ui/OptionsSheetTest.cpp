// The Options sheet on copies of the application's values: range checks, the
// stylesheet list, the folder question, and the Fonts and Colors page with
// the controls library's windows.
#include "app/ui/OptionsSheet.h"
#include "SheetTestSupport.h"
#include "app/ui/CommandIds.h"
#include "app/ui/NewFileTypeDialog.h"
#include "app/ui/OptionsDirectoriesPage.h"
#include "app/ui/OptionsFileTypesPage.h"
#include "app/ui/OptionsFormatPage.h"
#include "app/ui/OptionsGeneralPage.h"
#include "app/ui/OptionsReportPage.h"
#include "app/ui/ProjectFrame.h"
#include "app/ui/ProjectView.h"
#include "app/ui/ResultsView.h"
#include "controls/VnkCtlInterfaces.h"
#include "platform/qt/WindowClass.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/GuiTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace orv::ui
{
namespace
{

// Starts a CApplication with the controls library bound and gives each sheet a copy of its
// settings, fonts and colour scheme in options. The tests can then check that the sheet wrote only
// to the copy and that the application changes only through ApplyOptions.
class OptionsSheetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SAppStartup startup;
        // The program path is the grandparent folder of the controls library's path, followed by
        // app/orvane.
        startup.programPath = std::filesystem::path(VNKCTL_PATH).parent_path().parent_path() / "app" / "orvane";
        startup.bindControls = true;
        ASSERT_EQ(app.InitInstance(startup), StartOutcome::run);
        // As on an installed machine: a table that passes the File Types page's checks.
        app.FileTypes().Types().emplace_back("C/C++").SetExtensions("c;h");
        fonts = DefaultFonts();
        // The copy is taken after the file type is added, so the File Types page starts with a
        // table that passes its checks.
        options = CopyOptions(app, fonts);
    }
    void TearDown() override { app.ExitInstance(); }

    OLE_COLOR AppFore(const char* name) const { return Fore(app.ColorScheme(), name); }
    // Looks the colour up by name in the given scheme, then reads the foreground at the index
    // found. The tests use it with the application's scheme and with the sheet's copy,
    // options.scheme.
    static OLE_COLOR Fore(const ComPtr<ILineEdColorScheme>& scheme, const char* name)
    {
        int32_t index = -1;
        OLE_COLOR color = 0;
        EXPECT_EQ(scheme->FindColor(name, &index), S_OK) << name;
        EXPECT_EQ(scheme->get_ForeColor(index, &color), S_OK);
        return color;
    }
    // The element name has to match exactly one list item. Making that item current is what makes
    // the page enable or disable its colour and font controls.
    static void Select(COptionsFormatPage& page, const char* element)
    {
        const auto items = page.Elements().findItems(element, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << element;
        page.Elements().setCurrentItem(items[0]);
    }

    CApplication app;
    std::array<QFont, appFontCount> fonts;
    SOptionsCopy options;
};

TEST_F(OptionsSheetTest, FormatPageEnablesTheControlsThatTheElementUses)
{
    COptionsSheet sheet(options);
    COptionsFormatPage& page = sheet.FormatPage();
    // The foreground combo must be a window from the controls library, since the tests drive it
    // with SendMessage and CCM_ messages.
    ASSERT_NE(dynamic_cast<IWindowMessageTarget*>(&page.ForeColor()), nullptr) << "no colour combo";
    for (int row = 0; row < page.Elements().count(); ++row)
        EXPECT_FALSE(page.Elements().item(row)->text().startsWith('_'));
    EXPECT_EQ(page.Elements().currentRow(), 0);

    const struct Case
    {
        const char* element;
        bool colours;
        bool font;
    } cases[] = {
        {"Default", true, true},       {"Critical Matches", true, false}, {"Tag Line", true, false},
        {"ScanSet Tree", false, true}, {"Results List", false, true},     {"Token List", false, true},
    };
    for (const Case& c : cases)
    {
        Select(page, c.element);
        EXPECT_EQ(page.ForeColor().isEnabled(), c.colours) << c.element;
        EXPECT_EQ(page.BackColor().isEnabled(), c.colours) << c.element;
        EXPECT_EQ(page.FontControl().isEnabled(), c.font) << c.element;
    }
    Select(page, "Critical Matches");
    // The default foreground of Critical Matches, as an OLE_COLOR value.
    EXPECT_EQ(SendMessage(&page.ForeColor(), CCM_GETCOLOR), 0x0000FF);
}

TEST_F(OptionsSheetTest, CancelAfterRestoreDefaultsChangesNothing)
{
    const OLE_COLOR saved = 0x123456;
    int32_t index = -1;
    ASSERT_EQ(app.ColorScheme()->FindColor("Critical Matches", &index), S_OK);
    // The application's own colour is changed first and the copy is taken afterwards, so the sheet
    // starts from saved rather than from the default.
    ASSERT_EQ(app.ColorScheme()->put_ForeColor(index, saved), S_OK);
    fonts[fontResults] = QFont("DejaVu Serif", 14);
    options = CopyOptions(app, fonts);
    // A second, untouched copy, kept to compare the application's settings against after Cancel.
    const SOptionsCopy before = CopyOptions(app, fonts);
    {
        COptionsSheet sheet(options);
        COptionsFormatPage& page = sheet.FormatPage();
        Select(page, "Critical Matches");
        EXPECT_EQ(SendMessage(&page.ForeColor(), CCM_GETCOLOR), saved);
        SendMessage(&page.ForeColor(), CCM_SETCOLOR, 1, 0x00FF00); // as a user's choice
        // The combo writes through to the copy's scheme at once, while the application's scheme
        // keeps saved until ApplyOptions.
        EXPECT_EQ(Fore(options.scheme, "Critical Matches"), 0x00FF00u);
        // RestoreDefaults resets the copy: the colour goes back to 0x0000FF in both the scheme and
        // the combo, and the Results font goes to QApplication::font().
        page.RestoreDefaults();
        EXPECT_EQ(Fore(options.scheme, "Critical Matches"), 0x0000FFu);
        EXPECT_EQ(SendMessage(&page.ForeColor(), CCM_GETCOLOR), 0x0000FF);
        EXPECT_EQ(options.fonts[fontResults], QApplication::font());
        orv::test::Press(sheet, QDialogButtonBox::Cancel);
        EXPECT_EQ(sheet.result(), QDialog::Rejected);
    }
    // Cancel: the application's values are untouched.
    EXPECT_EQ(AppFore("Critical Matches"), saved);
    EXPECT_EQ(fonts[fontResults], QFont("DejaVu Serif", 14));
    EXPECT_EQ(app.Settings().defaultTabSize, before.settings.defaultTabSize);

    // OK takes the copy over.
    COptionsSheet sheet(options);
    // This sheet works on the same options, which still hold the restored defaults. It changes
    // only the Critical Matches colour before OK.
    Select(sheet.FormatPage(), "Critical Matches");
    SendMessage(&sheet.FormatPage().ForeColor(), CCM_SETCOLOR, 1, 0xFF00FF);
    orv::test::Press(sheet, QDialogButtonBox::Ok);
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    // Pressing OK only accepts the sheet; the copy reaches the application through ApplyOptions.
    ApplyOptions(app, options);
    EXPECT_EQ(AppFore("Critical Matches"), 0xFF00FFu);
}

TEST_F(OptionsSheetTest, OutOfRangeValuesAreRefusedAndThePageStays)
{
    const struct Case
    {
        int tabSize;
        int before;
        bool accepted;
    } cases[] = {{0, 5, false}, {256, 5, false}, {255, -1, false}, {255, 256, false}, {1, 0, true}, {255, 255, true}};
    for (const Case& c : cases)
    {
        SOptionsCopy copy = CopyOptions(app, fonts);
        COptionsSheet sheet(copy);
        sheet.GeneralPage().TabSize().setValue(c.tabSize);
        sheet.ReportPage().LinesBefore().setValue(c.before);
        // The prompt is scripted with IDOK, so it answers the single message the OK press raises.
        CScriptedPrompt prompt{IDOK};
        orv::test::Press(sheet, QDialogButtonBox::Ok);
        EXPECT_EQ(sheet.result() == QDialog::Accepted, c.accepted) << c.tabSize << " " << c.before;
        if (c.accepted)
        {
            EXPECT_EQ(copy.settings.defaultTabSize, c.tabSize);
            EXPECT_EQ(copy.settings.codeExtractLinesBefore, c.before);
            continue;
        }
        ASSERT_EQ(prompt.Questions().size(), 1u);
        // No case has both values wrong, so tabWrong alone picks the expected message and page.
        // For {255, 256} it is false, so the Report page's 0 to 255 message is expected.
        const bool tabWrong = c.tabSize < 1 || c.tabSize > 255;
        EXPECT_EQ(prompt.Questions()[0].text, tabWrong ? "Please enter an integer between 1 and 255."
                                                       : "Please enter an integer between 0 and 255.");
        QWidget* page = tabWrong ? static_cast<QWidget*>(&sheet.GeneralPage()) : &sheet.ReportPage();
        EXPECT_TRUE(page->isVisibleTo(&sheet));
        // The copy still holds the application's tab size, so a refused OK writes nothing back.
        EXPECT_EQ(copy.settings.defaultTabSize, app.Settings().defaultTabSize);
    }
}

TEST_F(OptionsSheetTest, StyleSheetGoesToTheHeadOfAListOfTen)
{
    const struct Case
    {
        std::vector<std::string> list;
        std::string path;
        std::vector<std::string> expected;
    } cases[] = {
        {{"a.css", "b.css", "c.css"}, "c.css", {"c.css", "a.css", "b.css"}},
        {{"a.css", "c.css", "b.css", "c.css"}, "c.css", {"c.css", "a.css", "b.css"}},
        {{"a.css", "B.css"}, "b.css", {"b.css", "a.css", "B.css"}}, // exact comparison
        {{"a.css"}, "", {"a.css"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         "new",
         {"new", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> list = c.list;
        RememberStyleSheet(list, c.path);
        EXPECT_EQ(list, c.expected) << c.path;
    }

    // Through the page: Browse replaces the text, OK remembers and selects it.
    options.settings.styleSheets = {"x.css", "y.css", "z.css"};
    COptionsSheet sheet(options);
    // The chooser stands in for the file dialog and returns "z.css" as if the user had picked it.
    sheet.ReportPage().SetFileChooser([](QWidget*) { return std::optional<QString>("z.css"); });
    sheet.ReportPage().Browse();
    orv::test::Press(sheet, QDialogButtonBox::Ok);
    // "z.css" was third in the list and is now at its head, with the others in their old order.
    EXPECT_EQ(options.settings.styleSheets, (std::vector<std::string>{"z.css", "x.css", "y.css"}));
    EXPECT_EQ(options.settings.selectedStyleSheet, "z.css");
}

TEST_F(OptionsSheetTest, EachMissingFolderIsAskedAboutOnce)
{
    orv::test::TempDir dir;
    const std::string existing = dir.path().string();
    const std::string missing = (dir / "gone").string();
    // The missing folder appears twice in the path, but the test expects exactly one question
    // about it.
    const std::string path = existing + ";" + missing + ";" + missing;
    const std::string question =
        missing + "\r\n\r\nThis folder does not exist and will not be used to search for TokenSet files.";
    // IDCANCEL must keep the sheet open and the copy unchanged. IDOK must accept the sheet and
    // store the path exactly as typed, duplicate entry included.
    for (const int answer : {IDCANCEL, IDOK})
    {
        SOptionsCopy copy = CopyOptions(app, fonts);
        COptionsSheet sheet(copy);
        orv::test::Retype(&sheet.DirectoriesPage().PathEdit(), QString::fromStdString(path));
        CScriptedPrompt prompt{answer};
        orv::test::Press(sheet, QDialogButtonBox::Ok);
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_EQ(prompt.Questions()[0].text, question);
        // MB_DEFBUTTON2 makes the second button the default one.
        EXPECT_EQ(prompt.Questions()[0].style & MB_DEFBUTTON2, unsigned(MB_DEFBUTTON2));
        EXPECT_EQ(sheet.result() == QDialog::Accepted, answer == IDOK);
        EXPECT_EQ(copy.tokenFilePath == path, answer == IDOK);
        if (answer == IDCANCEL)
        {
            EXPECT_TRUE(sheet.DirectoriesPage().isVisibleTo(&sheet)); // the sheet stays on the page
        }
    }
}

TEST_F(OptionsSheetTest, FileTypesPageAddsDeletesAndChecksTypesBeforeSaving)
{
    options.fileTypes.clear();
    for (const char* name : {"C/C++", "Pascal", "SQL"})
    {
        options.fileTypes.emplace_back(name, 8);
        // C/C++ and Pascal both get the extension "x", which sets up the check on repeated
        // extensions below.
        options.fileTypes.back().SetExtensions(name == std::string("SQL") ? "sql" : "x");
    }
    options.fileTypes[1].SetStartComment("{");
    COptionsSheet sheet(options);
    COptionsFileTypesPage& page = sheet.FileTypesPage();
    auto* name = orv::test::Child<QLineEdit>(page, "name");
    auto* start = orv::test::Child<QLineEdit>(page, "startComment");

    // New: an empty or a used name keeps the dialog open; a copy starts from its base.
    CScriptedPrompt prompt{IDOK, IDOK};
    orv::test::WithModal([&] { page.NewType(); },
                         [&](QDialog& dialog) {
                             auto& newDialog = static_cast<CNewFileTypeDialog&>(dialog);
                             // "<blank>" is row 0 of the base list, so row n is file type n - 1
                             // and row 2 is Pascal.
                             EXPECT_EQ(newDialog.BaseList().item(0)->text(), "<blank>");
                             newDialog.accept();
                             EXPECT_TRUE(dialog.isVisible());
                             // The name "pascal" is refused although the existing type is
                             // "Pascal", so the name check ignores case, unlike the stylesheet
                             // list.
                             orv::test::Retype(&newDialog.NameEdit(), "pascal");
                             newDialog.accept();
                             EXPECT_TRUE(dialog.isVisible());
                             orv::test::Retype(&newDialog.NameEdit(), "Free Pascal");
                             newDialog.BaseList().setCurrentRow(2);
                             newDialog.accept();
                         });
    ASSERT_EQ(prompt.Questions().size(), 2u);
    EXPECT_EQ(prompt.Questions()[0].text, "You must specify a file type name.");
    EXPECT_EQ(prompt.Questions()[1].text,
              "The file type named 'pascal' already exists.  Please specify a unique name.");
    ASSERT_EQ(options.fileTypes.size(), 4u);
    EXPECT_EQ(page.TypeList().currentIndex(), 3);
    EXPECT_EQ(name->text(), "Free Pascal");
    // The new type is appended at index 3 and selected. It carries Pascal's start comment "{" and
    // the tab size 8 that every type here was built with.
    EXPECT_EQ(start->text(), "{");
    EXPECT_EQ(options.fileTypes[3].TabSize(), 8u);

    // Edits go to the selected type; Delete of the last selects the new last.
    orv::test::Retype(start, "(*");
    EXPECT_EQ(options.fileTypes[3].StartComment(), "(*");
    // IDNO to the delete question leaves all four types.
    prompt.Answer(IDNO);
    page.DeleteType();
    EXPECT_EQ(options.fileTypes.size(), 4u);
    prompt.Answer(IDYES);
    page.DeleteType();
    EXPECT_EQ(prompt.Questions().back().text, "Are you sure you want to delete the file type 'Free Pascal'?");
    ASSERT_EQ(options.fileTypes.size(), 3u);
    // Deleting the last type, index 3, selects the new last one, SQL at index 2.
    EXPECT_EQ(page.TypeList().currentIndex(), 2);
    EXPECT_EQ(name->text(), "SQL");

    // OK asks about the repeated extension of "Pascal"; Cancel keeps it selected.
    page.TypeList().setCurrentIndex(0);
    prompt.Answer(IDCANCEL);
    orv::test::Press(sheet, QDialogButtonBox::Ok);
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(prompt.Questions().back().text, "The extension 'x' is used by more than one file type.");
    EXPECT_EQ(page.TypeList().currentIndex(), 1);
    EXPECT_TRUE(page.isVisibleTo(&sheet));

    // IDOK to the same question lets the sheet be accepted with the shared extension kept.
    prompt.Answer(IDOK);
    orv::test::Press(sheet, QDialogButtonBox::Ok);
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    ApplyOptions(app, options);
    // A fresh registry loaded from storage shows that ApplyOptions saved the three types. Because
    // "q.SQL" finds the type whose extension is "sql", extension matching ignores case.
    CFileTypeRegistry stored;
    stored.Load();
    ASSERT_EQ(stored.Types().size(), 3u);
    EXPECT_EQ(stored.Types()[2].Name(), "SQL");
    EXPECT_EQ(stored.FindForFile("q.SQL"), &stored.Types()[2]);
}

TEST(OptionsFonts, OkGivesTheOpenWindowsTheProgramsFonts)
{
    test::ImportDefaultFileTypes();
    CScriptedPrompt prompt;
    test::CGuiRun run{prompt};
    ASSERT_EQ(run.Start(), StartOutcome::run); // a blank ScanSet
    auto* frame = dynamic_cast<CProjectFrame*>(run.Frame().ActiveChild());
    ASSERT_NE(frame, nullptr);
    const QFont serif("DejaVu Serif", 15);
    // The tree must not already use serif, or the check after OK would prove nothing.
    ASSERT_NE(frame->Tree().font(), serif);
    // Only the application's fonts are set here. The test expects the Options OK to bring them to
    // the frame that is already open.
    run.App().SetFont(fontScanSetTree, serif);
    run.App().SetFont(fontResults, serif);

    orv::test::WithModal([&] { run.Frame().ExecuteCommand(ID_TOOLS_OPTIONS); },
                         [](QDialog& sheet) { orv::test::Press(sheet, QDialogButtonBox::Ok); });
    EXPECT_EQ(frame->Tree().font(), serif);
    EXPECT_EQ(frame->Results().font(), serif);
    frame->ProjectDoc().SetModified(false);
}

} // namespace
} // namespace orv::ui
