// The file and folder item components: interfaces, children, stored bytes, the class chooser.
#include "documents/ComponentUi.h"
#include "documents/ObjectStream.h"
#include "documents/ScanItemComponent.h"
#include "platform/ComRuntime.h"
#include "tests/documents/ScanSetTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace orv
{
namespace
{

namespace fs = std::filesystem;

// Collects a folder component's children as display names, appending "/" to each child that
// reports it is not a file, so one vector comparison checks both the order and the kind of every
// child. A failing GetSubItems is recorded as a test failure, but the loop still runs over
// whatever was returned.
std::vector<std::string> ChildNames(IScanItemComponent& folder)
{
    std::vector<ComPtr<IScanItemComponent>> children;
    EXPECT_EQ(ComPtr<IScanItemComponent>(&folder).As<IScanItemContainer>()->GetSubItems(children), S_OK);
    std::vector<std::string> names;
    for (auto& child : children)
    {
        std::string name;
        bool isFile = false;
        child->GetDisplayName(name);
        child->GetIsFile(isFile);
        names.push_back(name + (isFile ? "" : "/"));
    }
    return names;
}

// Writes the component as a value of type compvalUnknown through a fresh object stream into
// memory. Flush must come before Take so that buffered bytes reach the sink.
std::string StoreComponent(IScanItemComponent& component)
{
    CMemorySink sink;
    CObjectStream stream(sink);
    stream.WriteComponent({compvalUnknown, ComPtr<IScanItemComponent>(&component).As<IStreamComponent>()});
    stream.Flush();
    return sink.Take();
}

// Registration comes first so the stream can create the item from its stored class id. A BytesLeft
// of zero shows that the read consumed exactly the stored bytes. The result is empty if the loaded
// component lacks the item interface.
ComPtr<IScanItemComponent> LoadComponent(const std::string& bytes)
{
    RegisterScanItemClasses();
    CMemorySource source(bytes);
    CObjectStream stream(source);
    auto value = stream.ReadComponent();
    EXPECT_EQ(stream.BytesLeft(), 0u);
    return value.component.As<IScanItemComponent>();
}

TEST(ItemComponents, CreatedByClassIdWithTheirInterfaces)
{
    // Registration must happen before CoCreateInstance can build either class; the helpers above
    // also call it again.
    RegisterScanItemClasses();
    ComPtr<IScanItemComponent> file, folder;
    ASSERT_EQ(CoCreateInstance(CLSID_FileItem, file), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_FolderItem, folder), S_OK);
    bool isFile = false;
    EXPECT_EQ(file->GetIsFile(isFile), S_OK);
    EXPECT_TRUE(isFile);
    EXPECT_EQ(folder->GetIsFile(isFile), S_OK);
    EXPECT_FALSE(isFile);
    // Only the folder exposes the container and folder-options interfaces; As gives an empty
    // pointer when an interface is missing.
    EXPECT_FALSE(file.As<IScanItemContainer>());
    EXPECT_TRUE(folder.As<IScanItemContainer>());
    EXPECT_TRUE(folder.As<IFolderItemOptions>());

    file.As<IScanItemPath>()->PutPath("/src/main.c");
    EXPECT_EQ(ComponentPath(*file), "/src/main.c");
    std::string name;
    file->GetDisplayName(name);
    EXPECT_EQ(name, "main.c");
    // A trailing separator on a folder path is dropped from the display name, so "/src/lib/" shows
    // as "lib".
    folder.As<IScanItemPath>()->PutPath("/src/lib/");
    folder->GetDisplayName(name);
    EXPECT_EQ(name, "lib");
}

TEST(ItemComponents, FolderListsFilesAndSubFoldersByName)
{
    test::TempDir dir;
    dir.Write("b.c", "");
    dir.Write("A.h", "");
    dir.Write("c.txt", "");
    dir.Write("sub/x.c", "");
    // The directory symlink, the dangling link and the named pipe are all absent from the listings
    // below. A symlink to a regular file is listed as a file under its own link name.
    fs::create_directory_symlink(dir / "sub", dir / "loop");
    fs::create_symlink(dir / "b.c", dir / "link.c");
    fs::create_symlink(dir / "gone.c", dir / "dangling.c");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);

    auto folder = CreateItemComponent(dir.path().string(), true);
    EXPECT_EQ(ChildNames(*folder), (std::vector<std::string>{"A.h", "b.c", "c.txt", "link.c", "sub/"}));
    // Recursion is on by default, so the sub folder is listed above; turning it off drops sub
    // folders from the listing but keeps every file.
    folder.As<IFolderItemOptions>()->PutRecursive(false);
    EXPECT_EQ(ChildNames(*folder), (std::vector<std::string>{"A.h", "b.c", "c.txt", "link.c"}));

    std::vector<ComPtr<IScanItemComponent>> children;
    // A folder path that does not exist makes GetSubItems return a failure code rather than an
    // empty list.
    EXPECT_TRUE(
        FAILED(CreateItemComponent((dir / "gone").string(), true).As<IScanItemContainer>()->GetSubItems(children)));
}

TEST(ItemComponents, ChildPathsAreTheFolderPathAndTheNameAsListed)
{
    test::TempDir dir;
    // A name starting with a backslash is an ordinary Linux file name, and the child path must
    // keep it verbatim rather than read it as a separator.
    dir.Write("\\lead.c", "");
    dir.Write("sub/x.c", "");
    // Both with and without a trailing "/", the folder gives the same child paths, so joining
    // never doubles the separator.
    for (const std::string& folderPath : {dir.path().string(), dir.path().string() + "/"})
    {
        std::vector<ComPtr<IScanItemComponent>> children;
        ASSERT_EQ(CreateItemComponent(folderPath, true).As<IScanItemContainer>()->GetSubItems(children), S_OK);
        std::vector<std::string> paths;
        for (auto& child : children)
            paths.push_back(ComponentPath(*child));
        EXPECT_EQ(paths, (std::vector<std::string>{(dir / "\\lead.c").string(), (dir / "sub").string()})) << folderPath;
    }
}

TEST(ItemComponents, StoreVersionedBytesAndReadThemBack)
{
    auto file = CreateItemComponent("/w/a.c", false);
    test::StreamBytes expected;
    // The expected stream is the word 13, then the file item class GUID, then the body built by
    // the support helper. Exact byte equality fixes the stored format.
    test::Guid(expected.Word(13), CLSID_FileItem);
    test::FileItemBody(expected, "/w/a.c");
    EXPECT_EQ(StoreComponent(*file), expected.str());

    auto folder = CreateItemComponent("/w", true);
    folder.As<IFolderItemOptions>()->PutRecursive(false);
    // The folder round trip checks that both the recursion flag and the path survive store and
    // load.
    auto loaded = LoadComponent(StoreComponent(*folder));
    ASSERT_TRUE(loaded);
    bool recursive = true;
    loaded.As<IFolderItemOptions>()->GetRecursive(recursive);
    EXPECT_FALSE(recursive);
    EXPECT_EQ(ComponentPath(*loaded), "/w");
}

TEST(ItemComponents, ReadFieldsOfANewerVersionAndSkipTheRest)
{
    test::StreamBytes body;
    // After the known path, the body carries fields this reader does not know. The version word 2
    // and the body length let the loader read the path and skip the rest, and LoadComponent's
    // BytesLeft check confirms that the skip consumed them.
    body.Str("/w/a.c").Dword(0xABCD).Str("a field from the future");
    test::StreamBytes bytes;
    test::Guid(bytes.Word(13), CLSID_FileItem).Word(2).Dword(uint32_t(body.str().size())).Raw(body.str());
    auto loaded = LoadComponent(bytes.str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ComponentPath(*loaded), "/w/a.c");
}

TEST(ItemComponents, DamagedBytesFailTheLoad)
{
    // Each case writes the same layout as stored items: the word 13, the class GUID, a version
    // word, a body-length dword and the raw body. Version 0 is a bad schema. A length past the
    // data, a path whose one-byte prefix claims 9 bytes of a 3-byte body, and a folder body that
    // ends right after its 2-byte path all fail as end of data.
    struct Case
    {
        const char* what;
        uint16_t version;
        uint32_t length;
        std::string body;
        StreamFailure failure;
    } const cases[] = {
        {"version 0", 0, 1, std::string(1, '\0'), streamBadSchema},
        {"length past the end", 1, 1000, std::string(1, '\0'), streamEndOfData},
        {"path longer than the body", 1, 3, "\x09/w", streamEndOfData},
        {"folder without its options", 1, 3, "\x02/w", streamEndOfData},
    };
    for (const auto& c : cases)
    {
        test::StreamBytes bytes;
        // The case name picks the class, so only the "folder" row is read as a folder item.
        test::Guid(bytes.Word(13), std::string(c.what).starts_with("folder") ? CLSID_FolderItem : CLSID_FileItem)
            .Word(c.version)
            .Dword(c.length)
            .Raw(c.body);
        RegisterScanItemClasses();
        CMemorySource source(bytes.str());
        CObjectStream stream(source);
        try
        {
            (void)stream.ReadComponent();
            // Returning without a throw fails the case; ADD_FAILURE lets the remaining rows still
            // run.
            ADD_FAILURE() << c.what << " loaded";
        }
        catch (const CStreamException& e)
        {
            EXPECT_EQ(e.Kind(), c.failure) << c.what;
        }
    }
}

TEST(ItemComponents, PropertiesDialogEditsPathAndRecursion)
{
    test::CScriptedComponentUi ui;
    auto folder = CreateItemComponent("/w", true);
    bool confirmed = true;
    // With no scripted edit, the dialog is shown once with the folder's kind and current
    // recursion, and confirmed comes back false.
    EXPECT_EQ(folder->EditProperties(ui, false, confirmed), S_OK);
    EXPECT_FALSE(confirmed);
    ASSERT_EQ(ui.shownProperties.size(), 1u);
    EXPECT_EQ(ui.shownProperties[0].kind, "Folder");
    EXPECT_EQ(ui.shownProperties[0].recursive, true);

    ui.edit = SItemProperties{"Folder", "/x", false};
    // With true as the second argument, the scripted edit is not applied and confirmed stays
    // false; only the later call with false changes the path and the recursion.
    folder->EditProperties(ui, true, confirmed);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(ComponentPath(*folder), "/w");

    folder->EditProperties(ui, false, confirmed);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(ComponentPath(*folder), "/x");
    bool recursive = true;
    folder.As<IFolderItemOptions>()->GetRecursive(recursive);
    EXPECT_FALSE(recursive);
}

TEST(ChooseComClass, ListsTheCategoryAndReturnsTheChoice)
{
    ASSERT_EQ(RegisterScanItemCategory(), S_OK);
    test::CScriptedComponentUi ui;
    // Choice 1 picks the second listed class. The expected CLSID depends on which name the UI
    // listed second, so the test does not depend on listing order.
    ui.choice = 1;
    SChooseComClass record;
    record.owner = &ui;
    record.category = CATID_ScanItems;
    ASSERT_NE(ChooseComClass(record), 0);
    ASSERT_EQ(ui.shownClasses.size(), 2u);
    EXPECT_EQ(record.chosen, ui.shownClasses[1] == "Orvane File Item" ? CLSID_FileItem : CLSID_FolderItem);

    // The headless UI also succeeds for the registered category, but a category GUID with no
    // classes makes the chooser return 0.
    CHeadlessComponentUi headless;
    record.owner = &headless;
    ASSERT_NE(ChooseComClass(record), 0);
    record.category = MakeGuid("{00000000-1111-2222-3333-444444444444}");
    EXPECT_EQ(ChooseComClass(record), 0);

    // With no scripted choice the chooser returns 0. A record whose size field is 48 also returns
    // 0, even with a choice set.
    ui.choice.reset();
    record.owner = &ui;
    record.category = CATID_ScanItems;
    EXPECT_EQ(ChooseComClass(record), 0);
    record.size = 48;
    ui.choice = 0;
    EXPECT_EQ(ChooseComClass(record), 0);
}

} // namespace
} // namespace orv
