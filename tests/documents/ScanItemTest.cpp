// Scan items: stored form, preparation for a scan, errors and the consistency check.
#include "documents/ScanItem.h"

#include "documents/ObjectStream.h"
#include "documents/SearchCriteria.h"
#include "filetypes/FileType.h"
#include "tests/documents/ScanSetTestSupport.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace orv
{
namespace
{

// Wraps a component made from the path in a new scan item; `folder` picks a folder component over
// a file one, and `flags` become the item's starting flags.
std::shared_ptr<CScanItem> MakeItem(const std::string& path, bool folder = false, uint32_t flags = 0)
{
    return std::make_shared<CScanItem>(CreateItemComponent(path, folder), flags);
}

// Reads exactly one CScanItem from the given bytes through an in-memory source; malformed bytes
// surface as CStreamException, which the error tests catch.
std::shared_ptr<CScanItem> ReadItem(const std::string& bytes)
{
    CMemorySource source(bytes);
    CObjectStream stream(source);
    return stream.ReadObjectOf<CScanItem>();
}

std::shared_ptr<const CSearchCriteria> CriteriaForC(uint32_t options = 0)
{
    CFileType c("C/C++");
    c.SetExtensions("c;h");
    return std::make_shared<CSearchCriteria>(scantypeSmart, options, std::vector<CFileType>{c});
}

// Display names of the direct sub-items in the order SubItems holds them, so a whole level is
// compared in one check.
std::vector<std::string> SubNames(const CScanItem& item)
{
    std::vector<std::string> names;
    for (const auto& sub : item.SubItems())
        names.push_back(sub->DisplayName());
    return names;
}

TEST(ScanItem, StoresLowFlagBitsAndComponentWithoutPathOutsideAScanSet)
{
    // 0xC0000003 sets the two lowest and the two highest bits; only the low ones are expected in
    // the stored bytes.
    const auto item = MakeItem("/w/a.c", false, 0xC0000003);
    CMemorySink sink;
    CObjectStream stream(sink);
    stream.WriteObject(item.get());
    stream.Flush();

    test::StreamBytes expected;
    // The expected record is a new-class record for CScanItem at schema 1, the flags dword (3, the
    // high bits gone), the value type word 13, then the component's class GUID and the file item
    // body. Byte equality means any layout change breaks this check.
    expected.NewClass("CScanItem", 1).Dword(3).Word(13);
    test::FileItemBody(test::Guid(expected, CLSID_FileItem), "/w/a.c");
    EXPECT_EQ(sink.Bytes(), expected.str());

    // Reading the bytes back must give the same flags and a file component with the same path, so
    // writing and reading agree.
    const auto loaded = ReadItem(sink.Bytes());
    EXPECT_EQ(loaded->Flags(), 3u);
    EXPECT_EQ(loaded->PathName(), "/w/a.c");
    EXPECT_TRUE(loaded->IsFile());
}

// Each case is a well-formed item record except for one field, and the read must throw with the
// listed failure kind.
TEST(ScanItem, RejectsComponentsThatAreNotScanItems)
{
    struct Case
    {
        const char* what;
        uint16_t valueType;
        GUID clsid;
        StreamFailure failure;
    } const cases[] = {
        {"empty value", 0, CLSID_FileItem, streamBadClass},
        {"unknown class", 13, MakeGuid("{01234567-89AB-CDEF-0123-456789ABCDEF}"), streamBadClass},
        {"wrong value type", 8, CLSID_FileItem, streamBadClass},
    };
    for (const auto& c : cases)
    {
        test::StreamBytes bytes;
        // Same shape as the stored record in the previous test, with flags 1 and the case's value
        // type in place of 13.
        bytes.NewClass("CScanItem", 1).Dword(1).Word(c.valueType);
        test::FileItemBody(test::Guid(bytes, c.clsid), "/w/a.c");
        try
        {
            (void)ReadItem(bytes.str());
            // Reached only if the read returned instead of throwing.
            ADD_FAILURE() << c.what << " loaded";
        }
        catch (const CStreamException& e)
        {
            EXPECT_EQ(e.Kind(), c.failure) << c.what;
        }
    }
    // Value type 9 is accepted as well as 13: the same body loads and keeps its path.
    test::StreamBytes scriptable;
    scriptable.NewClass("CScanItem", 1).Dword(1).Word(9);
    test::FileItemBody(test::Guid(scriptable, CLSID_FileItem), "/w/a.c");
    EXPECT_EQ(ReadItem(scriptable.str())->PathName(), "/w/a.c");
}

TEST(ScanItem, PreparingAFolderListsWhatIsToBeScanned)
{
    test::TempDir dir;
    // b.OBJ and e.obj differ only in case from the ignored "obj", x.obj is a folder with an
    // ignored extension, and notes.txt has no C type.
    for (const char* name : {"a.c", "b.OBJ", "notes.txt", "sub/d.h", "sub/e.obj", "x.obj/inside.c"})
        dir.Write(name, "");
    const auto folder = MakeItem(dir.path().string(), true, itemTopLevel);

    SPrepareRecord record;
    record.criteria = CriteriaForC();
    record.ignoreExtensions = {"exe", "obj", "tx"}; // "tx" must not take notes.txt
    // The first listing shows that extension ignoring is case-insensitive (b.OBJ dropped), that it
    // applies to folders (x.obj dropped), and that files of unknown type stay listed while hiding
    // is off.
    folder->Prepare(record);
    EXPECT_EQ(SubNames(*folder), (std::vector<std::string>{"a.c", "notes.txt", "sub"}));
    EXPECT_EQ(SubNames(*folder->SubItems()[2]), (std::vector<std::string>{"d.h"}));
    EXPECT_EQ(record.itemsToScan, 5u); // the folder, a.c, notes.txt, sub, d.h
    // The three skipped are b.OBJ, sub/e.obj and the x.obj folder, which counts once; inside.c is
    // never reached.
    EXPECT_EQ(record.itemsSkipped, 3u);
    EXPECT_TRUE(folder->IsPrepared());
    // Items made by Prepare are marked generated and point back to their parent; the item the test
    // created is not generated.
    EXPECT_TRUE(folder->SubItems()[0]->IsGenerated());
    EXPECT_FALSE(folder->IsGenerated());
    EXPECT_EQ(folder->SubItems()[0]->Parent(), folder);

    // Preparing the same folder again with a fresh record lists it anew: with no ignored
    // extensions x.obj now appears, and hiding unknown types drops notes.txt, b.OBJ and e.obj.
    SPrepareRecord hiding;
    hiding.options = scanoptHideUnknownFileTypes;
    hiding.criteria = CriteriaForC(scanoptHideUnknownFileTypes);
    folder->Prepare(hiding);
    EXPECT_EQ(SubNames(*folder), (std::vector<std::string>{"a.c", "sub", "x.obj"}));
    EXPECT_EQ(hiding.itemsSkipped, 3u); // b.OBJ, notes.txt, e.obj
}

TEST(ScanItem, PreparingAMissingPathFailsNamingIt)
{
    test::TempDir dir;
    SPrepareRecord record;
    record.criteria = CriteriaForC();
    const std::string missing = (dir / "gone.c").string();
    // A path that does not exist must fail the preparation of a user-made item with a
    // CFileException whose Path is that path.
    try
    {
        MakeItem(missing)->Prepare(record);
        ADD_FAILURE() << "prepared";
    }
    catch (const CFileException& e)
    {
        EXPECT_EQ(e.Path(), missing);
    }
    // The folder variant only checks the exception type.
    EXPECT_THROW(MakeItem((dir / "gone").string(), true)->Prepare(record), CFileException);
}

// A folder whose listing names a file that is gone by the time it is prepared,
// as when the file is deleted while the scan starts.
class CListingWithAVanishedFile final : public CComObjectImpl<IScanItemComponent, IScanItemContainer>
{
public:
    // Holds the path of the one file its listing reports.
    explicit CListingWithAVanishedFile(std::string child) : m_child(std::move(child)) {}
    // The comma expression stores the name and then yields S_OK; the other one-line overrides have
    // the same shape.
    HRESULT GetDisplayName(std::string& name) override { return name = "listing", S_OK; }
    HRESULT GetIsFile(bool& isFile) override { return isFile = false, S_OK; }
    HRESULT EditProperties(IComponentUi&, bool, bool& confirmed) override { return confirmed = false, S_OK; }
    // Returns a file component for `m_child` without checking that it exists, so the listed file
    // can be missing.
    HRESULT GetSubItems(std::vector<ComPtr<IScanItemComponent>>& children) override
    {
        children.push_back(CreateItemComponent(m_child, false));
        return S_OK;
    }

private:
    std::string m_child;
};

TEST(ScanItem, FileVanishedAfterListingDoesNotEndTheSetUp)
{
    test::TempDir dir;
    SPrepareRecord record;
    record.criteria = CriteriaForC();
    // The item is top level, and its only child is a file that does not exist.
    const auto folder = std::make_shared<CScanItem>(
        ComPtr<IScanItemComponent>(MakeComObject<CListingWithAVanishedFile>((dir / "gone.c").string())), itemTopLevel);
    // Unlike the missing top-level file in the previous test, a listed child that is gone must not
    // throw, and it still ends up prepared.
    EXPECT_NO_THROW(folder->Prepare(record));
    ASSERT_EQ(folder->SubItems().size(), 1u);
    EXPECT_TRUE(folder->SubItems()[0]->IsPrepared());
}

// Every item below `item` in walk order, with whether it is ready and
// attached to its parent.
void DumpTree(const std::shared_ptr<CScanItem>& item, std::vector<std::string>& out)
{
    // Depth first, each child before its own children, so the list follows the order Prepare
    // stored them in; "detached" marks a child whose Parent is not the item holding it.
    for (const auto& sub : item->SubItems())
    {
        out.push_back(sub->PathName() + (sub->IsPrepared() ? " ready" : " not ready") +
                      (sub->Parent() == item ? "" : " detached"));
        DumpTree(sub, out);
    }
}

TEST(ScanItemThread, ListingOnSeveralThreadsGivesTheOneThreadTree)
{
    test::TempDir dir;
    // 4 d folders with 5 e folders each, and every e folder gets x.c, y.obj, z/deep.h and
    // z/w.obj/hidden.c.
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 5; ++b)
            for (const char* name : {"x.c", "y.obj", "z/deep.h", "z/w.obj/hidden.c"})
                dir.Write("d" + std::to_string(a) + "/e" + std::to_string(b) + "/" + name, "");
    dir.Write("top.c", "");
    std::vector<std::string> oneThread;
    std::size_t toScan = 0;
    std::size_t skipped = 0;
    // jobs 1 runs first, and its tree and counts become the reference that 2 and 5 jobs must match
    // exactly, order included.
    for (unsigned jobs : {1u, 2u, 5u})
    {
        const auto folder = MakeItem(dir.path().string(), true, itemTopLevel);
        SPrepareRecord record;
        record.jobs = jobs;
        record.criteria = CriteriaForC();
        record.ignoreExtensions = {"obj"};
        folder->Prepare(record);
        std::vector<std::string> tree;
        DumpTree(folder, tree);
        if (jobs == 1)
        {
            oneThread = tree;
            toScan = record.itemsToScan;
            skipped = record.itemsSkipped;
            // Worked: each d adds itself plus 5 × (e, x.c, z, deep.h) = 21, and 4 × 21 + 2 = 86.
            EXPECT_EQ(toScan, 1 + 1 + 4 * (1 + 5 * 4)); // the top, top.c, d*, e*, x.c, z, deep.h
            // hidden.c is never counted because its w.obj folder is not entered.
            EXPECT_EQ(skipped, 4u * 5 * 2);             // y.obj and w.obj
            continue;
        }
        EXPECT_EQ(tree, oneThread) << jobs;
        EXPECT_EQ(record.itemsToScan, toScan) << jobs;
        EXPECT_EQ(record.itemsSkipped, skipped) << jobs;
    }
}

// A folder of made-up children, or one whose listing fails.
class CMadeUpFolder final : public CComObjectImpl<IScanItemComponent, IScanItemContainer, IScanItemPath>
{
public:
    // Keeps the path, the fixed children and the errno the listing fails with.
    CMadeUpFolder(std::string path, std::vector<ComPtr<IScanItemComponent>> children, int error)
        : m_path(std::move(path)), m_children(std::move(children)), m_error(error)
    {
    }
    HRESULT GetDisplayName(std::string& name) override { return name = m_path, S_OK; }
    HRESULT GetIsFile(bool& isFile) override { return isFile = false, S_OK; }
    HRESULT EditProperties(IComponentUi&, bool, bool& confirmed) override { return confirmed = false, S_OK; }
    HRESULT GetPath(std::string& path) override { return path = m_path, S_OK; }
    HRESULT PutPath(const std::string&) override { return E_NOTIMPL; }
    HRESULT GetSubItems(std::vector<ComPtr<IScanItemComponent>>& children) override
    {
        // A nonzero error makes every listing fail with that errno wrapped by HRESULT_FROM_WIN32;
        // the scan item later reports the plain errno from ListingError.
        if (m_error != 0)
            return HRESULT_FROM_WIN32(m_error);
        // Copies the vector, so every listing returns the same component pointers.
        children = m_children;
        return S_OK;
    }

private:
    std::string m_path;
    std::vector<ComPtr<IScanItemComponent>> m_children;
    int m_error;
};

// `error`: the errno its listing fails with, 0 for none.
ComPtr<IScanItemComponent> MadeUp(std::string path, std::vector<ComPtr<IScanItemComponent>> children, int error = 0)
{
    // Wraps the folder as IScanItemComponent, the type that CScanItem and the children vectors
    // take.
    return ComPtr<IScanItemComponent>(MakeComObject<CMadeUpFolder>(std::move(path), std::move(children), error));
}

TEST(ScanItemThread, FoldersThatCannotBeListedKeepTheirErrorAndTheWalkGoesOn)
{
    // A fresh tree is built per job count because Prepare records errors on the items.
    for (unsigned jobs : {1u, 2u, 5u})
    {
        const auto top = std::make_shared<CScanItem>(
            MadeUp("/", {MadeUp("/a", {MadeUp("/a/b", {MadeUp("/a/b/bad", {}, EACCES)}), MadeUp("/a/c", {})}),
                         MadeUp("/late", {}, ENOENT)}),
            itemTopLevel);
        SPrepareRecord record;
        record.jobs = jobs;
        record.criteria = CriteriaForC();
        // Neither failure throws, because both failing folders sit below the top item.
        ASSERT_NO_THROW(top->Prepare(record)) << jobs;
        std::vector<std::string> tree;
        DumpTree(top, tree);
        // Every folder, failing or not, ends up prepared and attached, in depth-first order
        // whatever the job count.
        EXPECT_EQ(tree,
                  (std::vector<std::string>{"/a ready", "/a/b ready", "/a/b/bad ready", "/a/c ready", "/late ready"}))
            << jobs;
        const auto& a = top->SubItems()[0];
        EXPECT_EQ(a->SubItems()[0]->SubItems()[0]->ListingError(), EACCES) << jobs;
        EXPECT_EQ(a->SubItems()[1]->ListingError(), 0) << jobs;
        EXPECT_EQ(top->SubItems()[1]->ListingError(), ENOENT) << jobs; // gone during the walk: not the user's own
        // Worked: /, /a, /a/b, /a/b/bad, /a/c and /late make 6, so failing folders still count.
        EXPECT_EQ(record.itemsToScan, 6u) << jobs;
    }
    // The user's own folder: one that exists but cannot be listed is scanned
    // as an error; one that is gone ends the set-up.
    SPrepareRecord record;
    // EACCES on the top-level folder itself is stored as its ListingError instead of being thrown.
    const auto unreadable = std::make_shared<CScanItem>(MadeUp("/mine", {}, EACCES), itemTopLevel);
    ASSERT_NO_THROW(unreadable->Prepare(record));
    EXPECT_EQ(unreadable->ListingError(), EACCES);
    // ENOENT and ENOTDIR on a top-level folder make Prepare throw.
    for (const int missing : {ENOENT, ENOTDIR})
        EXPECT_THROW(std::make_shared<CScanItem>(MadeUp("/mine", {}, missing), itemTopLevel)->Prepare(record),
                     CFileException);
    // A new preparation forgets the old error.
    unreadable->RestoreFrom(CScanItem(MadeUp("/mine", {}), itemTopLevel));
    unreadable->Prepare(record);
    EXPECT_EQ(unreadable->ListingError(), 0);
}

TEST(ScanItem, ResultsErrorsAndClearing)
{
    test::TempDir dir;
    dir.Write("sub/a.c", "");
    const auto folder = MakeItem(dir.path().string(), true, itemTopLevel);
    SPrepareRecord record;
    record.criteria = CriteriaForC();
    // Prepare builds folder, sub, a.c, which are picked out below by position.
    folder->Prepare(record);
    const auto sub = folder->SubItems()[0];
    const auto file = sub->SubItems()[0];

    auto results = CResults::Create(record.criteria);
    results->Add(CResult::MakeError(alertCritical, rescodeFileOpenError, "no"));
    results->Add(CResult::MakeError(alertInformation, rescodeUnknownFileType, "no"));
    // One critical and one information-level result, with the whole results marked failed.
    results->SetFailed(true);
    // AttachResults links both ways: the results point back at the file item and take its display
    // name.
    file->AttachResults(results);
    EXPECT_EQ(results->ScanItem(), file);
    EXPECT_EQ(results->ItemName(), "a.c");
    // AnyErrors and CountResults on the top folder see results attached two levels down.
    EXPECT_TRUE(folder->AnyErrors());
    EXPECT_EQ(folder->CountResults(rescodeFileOpenError, true), 1u);
    EXPECT_EQ(folder->CountResults(rescodeDefaultFilter, false), 0u);

    // ClearResults drops the sub-items, the prepared state and the changed-since-scan flag, but
    // keeps the top-level flag.
    folder->SetFlag(itemChangedSinceScan, true);
    folder->ClearResults();
    EXPECT_FALSE(folder->IsPrepared());
    EXPECT_TRUE(folder->SubItems().empty());
    EXPECT_FALSE(folder->Flags() & itemChangedSinceScan);
    EXPECT_TRUE(folder->IsTopLevel());
}

TEST(ScanItem, ConsistencyReasonsAndQuestion)
{
    test::TempDir dir;
    dir.Write("a.c", "");
    const std::string path = (dir / "a.c").string();
    // Builds a prepared a.c item whose results are finished and failed as asked; `options` goes
    // into the criteria, so items with different options differ in criteria.
    auto prepared = [&](uint32_t options, bool finished, bool failed) {
        auto item = MakeItem(path);
        SPrepareRecord record;
        record.criteria = CriteriaForC(options);
        item->Prepare(record);
        auto results = CResults::Create(record.criteria);
        results->SetFinished(finished);
        results->SetFailed(failed);
        item->AttachResults(results);
        return item;
    };

    // Two finished, unfailed items with equal criteria give no reasons.
    EXPECT_TRUE(ScanStateReasons({prepared(0, true, false), prepared(0, true, false)}).empty());
    const auto modified = prepared(0, true, false);
    modified->SetFlag(itemChangedSinceScan, true);
    // One reason per inconsistent item in item order (never prepared, modified, unfinished,
    // failed); the criteria mismatch caused by the options-1 item comes last, once for the whole
    // set.
    EXPECT_EQ(ScanStateReasons({MakeItem(path), modified, prepared(0, false, false), prepared(1, true, true)}),
              (std::vector<std::string>{"'a.c' has not been scanned.", "'a.c' has been modified since being scanned.",
                                        "'a.c' scan not completed.", "'a.c' contains errors.",
                                        "Some items were scanned with a different set of search criteria to "
                                        "others."}));

    // Answers are used in order: IDNO makes the first check quit and IDYES makes the second
    // continue; the consistent set asks nothing, so only two questions are recorded.
    CScriptedPrompt prompt{IDNO, IDYES};
    EXPECT_EQ(CheckScanStateConsistency({MakeItem(path)}), consistencyBadQuit);
    EXPECT_EQ(CheckScanStateConsistency({MakeItem(path)}), consistencyBadContinueAnyway);
    EXPECT_EQ(CheckScanStateConsistency({prepared(0, true, false)}), consistencyOK);
    ASSERT_EQ(prompt.Questions().size(), 2u);
    EXPECT_EQ(prompt.Questions()[0].text,
              "While you may continue with this operation it is not recommended.  The current scan "
              "state of this "
              "item(s) is inconsistent for the following reasons:\r\n\r\n'a.c' has not been "
              "scanned.\r\n\r\nDo you "
              "want to continue with this operation anyway?");
}

TEST(ScanItem, NewItemPageChecksThePathAgainstTheKind)
{
    test::TempDir dir;
    const std::string file = dir.Write("a.c", "").string();
    const std::string folder = dir.path().string();
    const std::string missing = (dir / "none").string();
    // Five answers for the five questions: empty path, missing file, missing folder, folder given
    // as file, file given as folder; the last two calls pass the right kind and ask nothing.
    CScriptedPrompt prompt{IDOK, IDNO, IDYES, IDOK, IDOK};
    EXPECT_FALSE(ConfirmNewItemPath(false, ""));
    // For a missing path the answer decides: IDNO refuses the file, IDYES accepts the folder.
    EXPECT_FALSE(ConfirmNewItemPath(false, missing));
    EXPECT_TRUE(ConfirmNewItemPath(true, missing));
    EXPECT_FALSE(ConfirmNewItemPath(false, folder));
    EXPECT_FALSE(ConfirmNewItemPath(true, file));
    EXPECT_TRUE(ConfirmNewItemPath(false, file));
    EXPECT_TRUE(ConfirmNewItemPath(true, folder));
    const auto& q = prompt.Questions();
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[0].text, "You must enter the path of the item to be scanned before continuing.");
    // q[2], the missing-folder question, is not checked; the missing-path text is the system
    // message for ENOENT followed by the path.
    EXPECT_EQ(q[1].text,
              std::string(std::strerror(ENOENT)) + " - " + missing + "\n\nAre you sure you want to continue?");
    EXPECT_EQ(q[3].text, folder + "\r\n\r\nThis item refers to a folder, not a file.  To scan a folder, click the Back "
                                  "button and select folder as the type of item to scan.");
    EXPECT_EQ(q[4].text, file + "\r\n\r\nThis item refers to a file, not a folder.  To scan a single file, click the "
                                "Back button and select file as the type of item to scan.");
    EXPECT_EQ(q[4].style & MB_ICONMASK, unsigned(MB_ICONWARNING));
}

TEST(ScanItem, SnapshotRestoresTheComponentState)
{
    const auto item = MakeItem("/w/a.c", false, itemTopLevel | itemActive);
    // Snapshot makes a separate copy: changing the path through the component and dropping
    // itemActive afterwards must not reach it.
    const auto snapshot = item->Snapshot();
    item->Component().As<IScanItemPath>()->PutPath("/w/b.c");
    item->SetFlags(itemTopLevel);
    EXPECT_EQ(snapshot->PathName(), "/w/a.c");
    // RestoreFrom brings back both the component's path and the flags.
    item->RestoreFrom(*snapshot);
    EXPECT_EQ(item->PathName(), "/w/a.c");
    EXPECT_TRUE(item->IsActive());
}

} // namespace
} // namespace orv
