// File type table: registry storage, lookups and the options page checks.
#include "filetypes/FileTypeRegistry.h"
#include "platform/Registry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv
{
namespace
{

// Builds a type with its extension string stored as given, separators and spaces included.
CFileType Type(std::string name, std::string extensions)
{
    CFileType type(std::move(name));
    type.SetExtensions(std::move(extensions));
    return type;
}

// Imports the shipped data/filetypes.reg into the registry and loads a fresh table from it.
CFileTypeRegistry Defaults()
{
    ImportFileTypesReg(test::SourceDir() / "data" / "filetypes.reg");
    CFileTypeRegistry registry;
    registry.Load();
    return registry;
}

// The rows are checked in stored order; every type has tab size 4.
TEST(FileTypeRegistry, DefaultTableLoadsInRegistryOrder)
{
    const CFileTypeRegistry registry = Defaults();
    const struct
    {
        const char *name, *extensions, *start, *end;
    } expected[] = {
        {"C#", "cs", "//", ""},
        {"C/C++", "c;cpp;h;hpp;rc;cc;cxx;hh;hxx;inl;ipp", "//", ""},
        {"COBOL", "cob;cbl;cpy;cobol", "*>", ""},
        {"Delphi/Pascal", "pas;inc;dpr;dpk;lpr;pp", "{", "}"},
        {"Go", "go", "//", ""},
        {"HTML Documents", "htm;html;xhtml;shtml;asp;jsp", "", "--->"},
        {"Java/Java Script", "java;js;mjs;cjs;jsx;ts;tsx", "//", ""},
        {"Kotlin", "kt;kts", "//", ""},
        {"Perl", "pl;pm", "#", ""},
        {"PHP", "php;phtml;php3;php4;php5", "//", ""},
        {"Python", "py;pyw;pyi", "#", ""},
        {"Shell Scripts", "sh;bash;ksh;zsh", "#", ""},
        {"SQL", "sql;ddl;pls;pks;pkb;pck", "--", ""},
        {"Visual Basic/VBScript", "frm;bas;cls;ctl;vbs;vb;vba", "'", "'"},
    };
    // ASSERT first, so the indexed loop below never reads past the table.
    ASSERT_EQ(registry.Types().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const CFileType& type = registry.Types()[i];
        EXPECT_EQ(type.Name(), expected[i].name);
        EXPECT_EQ(type.Extensions(), expected[i].extensions);
        EXPECT_EQ(type.StartComment(), expected[i].start);
        EXPECT_EQ(type.EndComment(), expected[i].end);
        EXPECT_EQ(type.TabSize(), 4u);
    }
    // The exclusion list is kept as one string; ExcludedExtensions splits it into its 14 entries.
    EXPECT_EQ(registry.TypesToExclude(), "exe;obj;pch;dsw;dsp;ovp;otk;tmp;reg;plg;opt;ncb;clw;aps");
    EXPECT_EQ(registry.ExcludedExtensions().size(), 14u);
    // The token path is compared after lexically_normal, so separator and dot segments do not
    // matter.
    EXPECT_EQ(registry.TokenFilePath(), (test::SourceDir() / "data" / "Common TokenSets").lexically_normal().string());
}

// Lookup is by the text after the last dot of the file name, case-insensitive, and the first type
// listing it wins. "src.d/makefile" and "a." find nothing; "archive.tar.txt" uses txt.
TEST(FileTypeRegistry, FindsTheFirstTypeListingTheExtension)
{
    CFileTypeRegistry registry;
    registry.Types() = {Type("C", ";;cpp;"), Type("Spaced", "c; h"), Type("Headers", "h;H"), Type("Other", "txt")};
    const struct
    {
        const char* path;
        const char* type; // null: no file type
    } cases[] = {
        {"makefile", nullptr}, {"src.d/makefile", nullptr},  {"a.CPP", "C"},  {"a.c", "Spaced"},
        {"a.h", "Headers"}, // " h" keeps its space and matches nothing
        {"a. h", "Spaced"},    {"archive.tar.txt", "Other"}, {"a.", nullptr}, {"dir\\win.Cpp", "C"},
    };
    for (const auto& c : cases)
    {
        // A null result means no type matched.
        const CFileType* found = registry.FindForFile(c.path);
        EXPECT_EQ(found ? found->Name() : "(none)", c.type ? c.type : "(none)") << c.path;
    }
    // FindByName ignores case and returns a pointer into Types().
    EXPECT_EQ(registry.FindByName("headers"), &registry.Types()[2]);
    EXPECT_EQ(registry.FindByName("none"), nullptr);
    // ExtensionList splits on ';', drops empty entries and keeps spaces, so " h" stays distinct
    // from "h".
    EXPECT_EQ(Type("x", ";;cpp;").ExtensionList(), std::vector<std::string>{"cpp"});
    EXPECT_EQ(Type("x", "c; h").ExtensionList(), (std::vector<std::string>{"c", " h"}));
}

// A value of the wrong type or over 4096 bytes with its terminator is ignored, and the field keeps
// its default.
TEST(FileTypeRegistry, ValuesOfTheWrongTypeOrSizeKeepDefaults)
{
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, std::string(kMachineKey) + "\\FileTypes\\Odd"), ERROR_SUCCESS);
    key.SetString("TabSize", "8");
    key.SetString("Extensions", std::string(4095, 'e'));        // 4096 bytes with the zero: read
    key.SetString("BlockCommentStart", std::string(4096, 's')); // 4097 bytes: ignored
    key.SetDword("BlockCommentEnd", 5);
    CFileTypeRegistry registry;
    // The argument is the tab size used when TabSize is missing or unusable: the string "8" gives
    // 6.
    registry.Load(6);
    ASSERT_EQ(registry.Types().size(), 1u);
    const CFileType& odd = registry.Types()[0];
    EXPECT_EQ(odd.TabSize(), 6u);
    EXPECT_EQ(odd.Extensions().size(), 4095u);
    EXPECT_TRUE(odd.StartComment().empty());
    EXPECT_TRUE(odd.EndComment().empty());

    // A REG_DWORD of only two bytes is also rejected, so the tab size falls back to 3.
    const uint8_t shortDword[2] = {9, 0};
    key.SetValue("TabSize", REG_DWORD, shortDword);
    registry.Load(3);
    EXPECT_EQ(registry.Types()[0].TabSize(), 3u);
}

// Save rewrites the whole key, so a removed type loses its subkey and the reloaded order matches
// the edited vector.
TEST(FileTypeRegistry, SaveRewritesTheWholeKey)
{
    CFileTypeRegistry registry = Defaults();
    auto& types = registry.Types();
    const auto pascal = std::find_if(types.begin(), types.end(), [](auto& t) { return t.Name() == "Delphi/Pascal"; });
    ASSERT_NE(pascal, types.end());
    const auto pascalIndex = static_cast<size_t>(pascal - types.begin());
    types.erase(pascal);
    types[0].SetTabSize(8);
    registry.Save();

    CRegKey deleted;
    // Opening fails because Save deleted the subkey of the erased type.
    EXPECT_NE(deleted.Open(HKEY_LOCAL_MACHINE, std::string(kMachineKey) + "\\FileTypes\\Delphi/Pascal"), ERROR_SUCCESS);
    CFileTypeRegistry reloaded;
    reloaded.Load();
    ASSERT_EQ(reloaded.Types().size(), types.size());
    EXPECT_EQ(reloaded.Types()[0].TabSize(), 8u);
    // pascalIndex now holds the type that followed Delphi/Pascal, shifted down by the erase.
    EXPECT_EQ(reloaded.Types()[pascalIndex].Name(), types[pascalIndex].Name());
    // An empty comment marker is saved and read back as an empty string.
    EXPECT_EQ(reloaded.FindByName("HTML Documents")->StartComment(), "");
    EXPECT_EQ(reloaded.TypesToExclude(), registry.TypesToExclude());

    // Loading again starts from nothing: values gone from the hive do not linger.
    CRegKey app;
    // With the list value and the FileTypes subtree gone, Load must clear the earlier contents
    // rather than keep them.
    ASSERT_EQ(app.Open(HKEY_LOCAL_MACHINE, kMachineKey), ERROR_SUCCESS);
    app.DeleteValue("IgnoreFileTypes");
    app.DeleteSubKeyTree("FileTypes");
    reloaded.Load();
    EXPECT_TRUE(reloaded.Types().empty());
    EXPECT_EQ(reloaded.TypesToExclude(), "");
    EXPECT_TRUE(reloaded.ExcludedExtensions().empty());
}

// Each question answered OK lets the checks go on; Cancel stops them with apply false. selection
// is the index of the type named by the last question asked, or nullopt when no type was named.
// Repeats count across types and ignore case.
TEST(FileTypesPage, AsksItsQuestionsInOrder)
{
    const std::string none = "No file types have been defined.  No files can be scanned until at least one file "
                             "type has been defined.";
    const struct
    {
        const char* name;
        std::vector<CFileType> types;
        std::vector<int> answers;
        std::vector<std::string> questions;
        bool apply;
        std::optional<size_t> selection;
    } cases[] = {
        {"no types, OK", {}, {IDOK}, {none}, true, std::nullopt},
        {"no types, Cancel", {}, {IDCANCEL}, {none}, false, std::nullopt},
        {"clean", {Type("A", "a;b"), Type("B", "c")}, {}, {}, true, std::nullopt},
        {"no extensions, Cancel",
         {Type("A", "a"), Type("Empty", ";;"), Type("C", "c")},
         {IDCANCEL},
         {"The file type Empty has no extensions defined."},
         false,
         1},
        {"repeat across types and case",
         {Type("A", "h;c"), Type("B", "x;H")},
         {IDOK},
         {"The extension 'H' is used by more than one file type."},
         true,
         1},
        {"repeat within a type, then empty type, all OK",
         {Type("A", "c;C"), Type("B", "")},
         {IDOK, IDOK},
         {"The extension 'C' is used by more than one file type.", "The file type B has no extensions defined."},
         true,
         1},
        {"first repeat cancelled stops the checks",
         {Type("A", "c;c;d;d")},
         {IDCANCEL},
         {"The extension 'c' is used by more than one file type."},
         false,
         0},
    };
    for (const auto& c : cases)
    {
        // Answers are queued in order, and each question asked is recorded with its text and
        // style.
        CScriptedPrompt prompt;
        for (int answer : c.answers)
            prompt.Answer(answer);
        const SFileTypesPageCheck check = ConfirmFileTypesPage(c.types);
        EXPECT_EQ(check.apply, c.apply) << c.name;
        EXPECT_EQ(check.selection, c.selection) << c.name;
        ASSERT_EQ(prompt.Questions().size(), c.questions.size()) << c.name;
        for (size_t i = 0; i < c.questions.size(); ++i)
        {
            EXPECT_EQ(prompt.Questions()[i].text, c.questions[i]) << c.name;
            // Every question uses OK and Cancel with the second button as default.
            EXPECT_EQ(prompt.Questions()[i].style, unsigned(MB_OKCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2));
        }
    }
}

// An empty or existing name (compared without case) shows a message and is refused; "Rust" asks
// nothing. The IDYES and IDNO answers decide the two deletions.
TEST(FileTypesPage, NewAndDeleteDialogs)
{
    const std::vector<CFileType> types{Type("C/C++", "c")};
    CScriptedPrompt prompt{IDOK, IDOK, IDYES, IDNO};
    EXPECT_FALSE(ConfirmNewFileTypeName("", types));
    EXPECT_FALSE(ConfirmNewFileTypeName("c/c++", types));
    EXPECT_TRUE(ConfirmNewFileTypeName("Rust", types));
    EXPECT_TRUE(ConfirmDeleteFileType("C/C++"));
    EXPECT_FALSE(ConfirmDeleteFileType("C/C++"));
    ASSERT_EQ(prompt.Questions().size(), 4u);
    EXPECT_EQ(prompt.Questions()[0].text, "You must specify a file type name.");
    EXPECT_EQ(prompt.Questions()[1].text, "The file type named 'c/c++' already exists.  Please specify a unique name.");
    EXPECT_EQ(prompt.Questions()[2].text, "Are you sure you want to delete the file type 'C/C++'?");
}

} // namespace
} // namespace orv
