// The ScanSet document: stored form, moving with its sources, items with undo,
// the Tokens page, and setting up a scan up to the engine.
#include "documents/ProjectDoc.h"

#include "documents/ClipboardPayload.h"
#include "documents/ObjectStream.h"
#include "documents/TokenDoc.h"
#include "platform/ComponentCategories.h"
#include "platform/UserName.h"
#include "tests/documents/ScanSetTestSupport.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace orv
{
namespace
{

namespace fs = std::filesystem;

// Wraps the component that CreateItemComponent builds for the path in a new scan item; pass folder
// as true for directory items such as src/lib, and leave it false for single files.
std::shared_ptr<CScanItem> MakeItem(const fs::path& path, bool folder = false)
{
    return std::make_shared<CScanItem>(CreateItemComponent(path.string(), folder));
}

// Collects the PathName of each entry in doc.Items(), in document order, so a whole item list can
// be checked with one EXPECT_EQ.
std::vector<std::string> ItemPaths(const CProjectDoc& doc)
{
    std::vector<std::string> paths;
    for (const auto& item : doc.Items())
        paths.push_back(item->PathName());
    return paths;
}

// Writes a TokenSet with tokens named after their scan types.
void WriteTokenSet(const fs::path& path, std::vector<std::pair<std::string, uint32_t>> tokens,
                   std::vector<std::string> fileTypes = {}, std::string comment = "rules")
{
    CTokenDoc doc;
    for (auto& [name, scanTypes] : tokens)
    {
        auto token = std::make_shared<CToken>();
        token->SetName(name);
        // Every token gets the expression "yy", which is also the content the scan fixture writes
        // into src/a.c and src/b.c.
        token->SetExpression("yy");
        token->SetScanTypes(scanTypes);
        // Inserting at the current size appends, so the tokens keep the order they were given in.
        doc.InsertToken(doc.Tokens().size(), token);
    }
    // The flag argument is true exactly when no file-type names are given. The comment defaults to
    // "rules", which a loaded reference later reports through Comment().
    doc.SetProperties("me", comment, fileTypes.empty(), fileTypes);
    // Callers pass paths such as dir / "t/typed.otk" whose folder does not exist yet, so the
    // folder is created before saving.
    fs::create_directories(path.parent_path());
    doc.Save(path);
}

std::vector<CFileType> CFileTypes()
{
    CFileType c("C/C++");
    c.SetExtensions("c;h");
    return {c};
}

// Stands in for the scan engine: records the job and answers as a finished run.
class CFakeRun final : public IScanRun
{
public:
    void Cancel() override { cancelled = true; }
    bool IsCancelled() const override { return cancelled; }
    // The fixed count of 3 is what appears in the "Scan Finished - 3 matches found." message once
    // the scan ends.
    uint32_t MatchCount() const override { return 3; }
    // Counts calls instead of blocking, so a test never waits on a real engine.
    void WaitUntilFinished() override { ++waits; }
    // Only Cancel sets this flag; the cancel test reads it back through IsCancelled.
    bool cancelled = false;
    int waits = 0;
};

// Records what the document hands to the engine. The document keeps ownership of the run through
// the unique_ptr the starter returns.
struct SFakeEngine
{
    std::shared_ptr<const SScanJob> job;
    // A non-owning pointer to the last run created. It stays valid only while the document keeps
    // the run it was given.
    CFakeRun* run = nullptr;

    // The lambda captures this, so the SFakeEngine must stay alive for as long as the
    // environment's startScan can be called.
    ScanStarter Starter()
    {
        return [this](CProjectDoc&, std::shared_ptr<const SScanJob> started) -> std::unique_ptr<IScanRun> {
            // The job is kept so tests can inspect its items and criteria. A null job means
            // StartScan never reached the engine.
            job = std::move(started);
            auto created = std::make_unique<CFakeRun>();
            run = created.get();
            return created;
        };
    }
};

TEST(ProjectDoc, NewScanSetSavedAtOnce)
{
    test::TempDir dir;
    CProjectDoc doc;
    doc.Save(dir / "a.ovs");
    test::StreamBytes expected;
    // A fresh document stores the current user's name as author, then one zero byte and two zero
    // words. Comparing the whole file pins this layout exactly.
    expected.Str(CurrentUserName()).Byte(0).Word(0).Word(0);
    EXPECT_EQ(test::ReadFile(dir / "a.ovs"), expected.str());
    // DocumentFolder follows the folder of the path the document was saved to.
    EXPECT_EQ(doc.DocumentFolder(), dir.path().string());
    // The label uses the file stem, here 'a' without ".ovs", plus the number of items.
    EXPECT_EQ(doc.LabelText(), "ScanSet 'a': 0 Item(s)");
}

TEST(ProjectDoc, MovedWithItsSourcesEveryItemAndTokenSetResolves)
{
    test::TempDir dir;
    const fs::path old = dir / "old";
    dir.Write("old/src/main.c", "int y;");
    dir.Write("old/src/lib/util.h", "");
    WriteTokenSet(old / "rules/y2k.otk", {{"yy", scantypeAll}});
    // gone.c exists while the ScanSet is saved and is removed before the move, so exactly one item
    // cannot be found at its new place.
    dir.Write("old/src/gone.c", "");
    fs::create_directories(old / "proj");
    {
        CProjectDoc doc;
        doc.SetAuthor("jo");
        doc.SetComment("the project");
        doc.InsertItem(0, MakeItem(old / "src/main.c"));
        doc.InsertItem(1, MakeItem(old / "src/lib", true));
        doc.InsertItem(2, MakeItem(old / "src/gone.c"));
        doc.AddTokenSet(CTokenSetReference::ForFile((old / "rules/y2k.otk").string()));
        // Makes the second item active so the test can check that the active item survives saving
        // and loading.
        doc.SetActive(doc.Items()[1]);
        doc.Save(old / "proj/p.ovs");
    }
    fs::remove(old / "src/gone.c");
    // Moves the whole tree, project and sources together. Every path stored in p.ovs still points
    // under old.
    fs::rename(old, dir / "new");
    const fs::path moved = dir / "new";

    CProjectDoc doc;
    doc.Load(moved / "proj/p.ovs");
    EXPECT_EQ(doc.Author(), "jo");
    EXPECT_EQ(doc.Comment(), "the project");
    // The missing file stays in the ScanSet under its last known path.
    EXPECT_EQ(ItemPaths(doc), (std::vector<std::string>{(moved / "src/main.c").string(), (moved / "src/lib").string(),
                                                        (old / "src/gone.c").string()}));
    // The active item is restored at the same position in the list, index 1, that it had when
    // saved.
    EXPECT_EQ(doc.ActiveItem(), doc.Items()[1]);
    EXPECT_TRUE(doc.Items()[0]->IsTopLevel());
    ASSERT_EQ(doc.TokenSets().size(), 1u);
    const auto& reference = doc.TokenSets()[0];
    // A loaded reference is owned by the document that loaded it.
    EXPECT_EQ(reference->Owner(), &doc);
    EXPECT_EQ(reference->DisplayName(), (moved / "rules/y2k.otk").string());
    EXPECT_EQ(reference->ResolvedPath(), (moved / "rules/y2k.otk").string());
    // "rules" comes from inside the TokenSet file written by WriteTokenSet, so this check passes
    // only if the reference found the moved file.
    EXPECT_EQ(reference->Comment(), "rules");
    EXPECT_FALSE(reference->IsCommon());
    // 2 and 1 are the defaults: setting exactly these on a fresh document leaves it unmodified in
    // ScanTypeListIndexAndSettings.
    EXPECT_EQ(doc.ScanType(), 2u);
    EXPECT_EQ(doc.ScanOptions(), 1u);

    // The reference reflects the file's state each time it is asked, without a reload. A deleted
    // file adds " (MISSING)" to the name, and a file that exists but cannot be read gives a
    // different comment.
    fs::remove(moved / "rules/y2k.otk");
    EXPECT_EQ(reference->DisplayName(), (moved / "rules/y2k.otk").string() + " (MISSING)");
    EXPECT_TRUE(reference->Comment().starts_with("*** Couldn't find TokenSet.  "));
    dir.Write("new/rules/y2k.otk", "not a token set");
    EXPECT_EQ(reference->Comment(), "*** Couldn't load TokenSet file. ***");
}

TEST(ProjectDoc, DamagedFilesFailTheLoadAndLeaveNothing)
{
    test::TempDir dir;
    // Serialises one item with a chosen value-type word and component class. Only the pair 13 with
    // CLSID_FileItem is well formed; each failing case changes one part of it.
    auto item = [](test::StreamBytes& b, uint16_t valueType, const GUID& clsid) -> test::StreamBytes& {
        b.Dword(1).Word(valueType);
        return test::FileItemBody(test::Guid(b, clsid), "/w/a.c").Dword(1).Str("/w/a.c").Str("");
    };
    // Author "jo", an empty comment and a zero word. Each case then writes its own item count.
    auto header = [](test::StreamBytes& b) -> test::StreamBytes& { return b.Str("jo").Str("").Word(0); };

    std::vector<std::pair<const char*, std::string>> cases;
    {
        test::StreamBytes b;
        header(b).Word(1).NewClass("CScanItem", 1);
        item(b, 13, MakeGuid("{01234567-89AB-CDEF-0123-456789ABCDEF}"));
        cases.emplace_back("unknown component class", b.str());
    }
    {
        test::StreamBytes b;
        header(b).Word(1).NewClass("CScanItem", 1);
        item(b, 3, CLSID_FileItem);
        cases.emplace_back("wrong value type", b.str());
    }
    {
        test::StreamBytes b;
        header(b).Word(2).NewClass("CScanItem", 1);
        item(b, 13, CLSID_FileItem).Word(2); // the same item again
        cases.emplace_back("an item twice", b.str());
    }
    {
        test::StreamBytes b;
        // A TokenSet reference class written where an item is expected must fail the load rather
        // than be accepted as an item.
        b.Str("jo").Str("").Word(1).NewClass("CTokenSetReference", 1).Dword(1).Str("/t.otk").Word(1).Word(2);
        cases.emplace_back("a TokenSet reference among the items", b.str());
    }
    {
        test::StreamBytes b;
        // Claims 0xFFFF items, followed by an oversized dword. The load must throw rather than go
        // on reading.
        header(b).Word(0xFFFF).Dword(0x7FFFFFFF);
        cases.emplace_back("absurd count", b.str());
    }
    {
        test::StreamBytes b;
        header(b).Word(1).NewClass("CScanItem", 1).Dword(1).Word(13);
        // The component's data announces a length of 4000, far more bytes than follow, so reading
        // it runs past the stream.
        test::Guid(b, CLSID_FileItem).Word(1).Dword(4000).Str("/w/a.c");
        cases.emplace_back("component reading too much", b.str());
    }
    {
        test::StreamBytes b;
        header(b).Word(1).NewClass("CScanItem", 1);
        item(b, 13, CLSID_FileItem);
        // Drops the last three bytes so the stream ends in the middle of the only item.
        cases.emplace_back("truncated", b.str().substr(0, b.str().size() - 3));
    }
    {
        test::StreamBytes b;
        // Uses kind 9 where the valid reference case uses 1, so the reference reader meets a kind
        // it does not know.
        b.Str("jo").Str("").Word(1).NewClass("CTokenSetReference", 1).Dword(9).Str("/t.otk").Word(0);
        cases.emplace_back("unknown reference kind", b.str());
    }
    // Each case must throw CException and leave both lists empty, so a failed load never leaves
    // part of a ScanSet behind.
    for (const auto& [what, bytes] : cases)
    {
        // Each file is named after its case, and the << what on every check shows which case
        // failed.
        const fs::path file = dir.Write(std::string(what) + ".ovs", bytes);
        CProjectDoc doc;
        EXPECT_THROW(doc.Load(file), CException) << what;
        EXPECT_TRUE(doc.Items().empty()) << what;
        EXPECT_TRUE(doc.TokenSets().empty()) << what;
    }
}

TEST(ProjectDoc, ItemOperationsUndoAndRedo)
{
    test::TempDir dir;
    dir.Write("a.c", "");
    dir.Write("b.c", "");
    CProjectDoc doc;
    const auto a = MakeItem(dir / "a.c");
    const auto b = MakeItem(dir / "b.c");
    doc.InsertItem(0, a);
    // Inserting b at 0 puts it before a, giving {b, a}. Deleting a then leaves {b}.
    doc.InsertItem(0, b);
    doc.DeleteItem(a);
    EXPECT_EQ(doc.Items(), (std::vector<std::shared_ptr<CScanItem>>{b}));
    EXPECT_EQ(doc.Undo().UndoName(), "Delete");
    // The first Undo puts a back at index 1. The second Undo removes the insertion of b, leaving
    // {a}, and Redo inserts b again.
    doc.Undo().Undo();
    EXPECT_EQ(doc.Items(), (std::vector<std::shared_ptr<CScanItem>>{b, a}));
    doc.Undo().Undo();
    EXPECT_EQ(doc.Items(), (std::vector<std::shared_ptr<CScanItem>>{a}));
    doc.Undo().Redo();
    EXPECT_EQ(doc.Items(), (std::vector<std::shared_ptr<CScanItem>>{b, a}));

    test::CScriptedComponentUi ui;
    // Scripted answer for the properties dialog: it points item a at b.c. The edit is one undo
    // step that restores a.c.
    ui.edit = SItemProperties{"File", (dir / "b.c").string(), std::nullopt};
    EXPECT_TRUE(doc.EditItemProperties(a, ui));
    EXPECT_EQ(a->PathName(), (dir / "b.c").string());
    EXPECT_EQ(doc.Undo().UndoName(), "Edit Properties");
    doc.Undo().Undo();
    EXPECT_EQ(a->PathName(), (dir / "a.c").string());
    doc.Undo().Redo();
    EXPECT_EQ(a->PathName(), (dir / "b.c").string());

    // Of the three paths, "nothing" does not exist and is skipped. The count goes from 2 to 4: a.c
    // at index 1 and the folder at index 2, which is the item returned.
    const auto last = doc.InsertPaths(1, {(dir / "a.c").string(), (dir / "nothing").string(), dir.path().string()});
    ASSERT_EQ(doc.Items().size(), 4u);
    EXPECT_EQ(last, doc.Items()[2]);
    EXPECT_FALSE(last->IsFile());
    EXPECT_EQ(doc.Undo().UndoName(), "Drop Shell Items");
    // One Undo removes everything the drop added, because the drop is a single "Drop Shell Items"
    // step.
    doc.Undo().Undo();
    EXPECT_EQ(doc.Items().size(), 2u);
    // A document that has never been saved is labelled 'Untitled'.
    EXPECT_EQ(doc.LabelText(), "ScanSet 'Untitled': 2 Item(s)");
}

TEST(ProjectDoc, CopiedItemPastesWithThePathItsComponentKept)
{
    test::TempDir dir;
    dir.Write("a.c", "");
    CProjectDoc source;
    source.InsertItem(0, MakeItem(dir / "a.c"));
    source.SetActive(source.Items()[0]);
    CMemoryClipboard clipboard;
    // CopyItem is static and reads only the item, so the copy does not depend on the source
    // document.
    CProjectDoc::CopyItem(clipboard, *source.Items()[0]);

    CProjectDoc target;
    target.InsertItem(0, MakeItem(dir / "a.c"));
    target.SetActive(target.Items()[0]);
    // The pasted item is a new object carrying the copied path.
    const auto pasted = target.PasteItem(clipboard, 0);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(target.Items()[0], pasted);
    EXPECT_EQ(pasted->PathName(), (dir / "a.c").string());
    EXPECT_NE(pasted, source.Items()[0]);
    // Pasting in front of the active item does not change which item is active; that item has only
    // moved to index 1.
    EXPECT_EQ(target.ActiveItem(), target.Items()[1]);

    // An unreadable payload under the item format gives null and leaves the list unchanged.
    clipboard.SetData("Orvane Scan Item", "\xFF\xFF");
    EXPECT_EQ(target.PasteItem(clipboard, 0), nullptr);
    EXPECT_EQ(target.Items().size(), 2u);
    // An empty clipboard also gives null.
    EXPECT_EQ(target.PasteItem(CMemoryClipboard(), 0), nullptr);
}

TEST(ProjectDoc, NewItemOfAChosenClass)
{
    ASSERT_EQ(RegisterScanItemCategory(), S_OK);
    const CLSID broken = MakeGuid("{00000000-0000-0000-0000-0000000000AA}"); // listed, but nothing creates it
    // Lists a class id in the scan-item category that nothing can create, so choosing it must
    // fail.
    ASSERT_EQ(RegisterClassImplCategories(broken, {CATID_ScanItems}), S_OK);
    CProjectDoc doc;
    test::CScriptedComponentUi ui;
    ui.choice = 2; // by CLSID text: the broken class, then the file item, then the folder item
    ui.edit = SItemProperties{"Folder", "/w", true};
    const auto item = doc.NewItem(0, ui);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->IsFile());
    EXPECT_EQ(item->PathName(), "/w");
    EXPECT_EQ(doc.Items().size(), 1u);

    ui.choice = 0;
    // A scripted prompt answers the document's messages in the order given and records each
    // question it was asked.
    CScriptedPrompt prompt{IDOK};
    // Choice 0 is the class that cannot be created: the user is told creation failed, and no item
    // is added.
    EXPECT_EQ(doc.NewItem(0, ui), nullptr);
    EXPECT_EQ(prompt.Questions().at(0).text, "Failed to create scan item object");
    ui.choice.reset();
    // With no choice made, NewItem returns null and the item count stays at 1.
    EXPECT_EQ(doc.NewItem(0, ui), nullptr);
    EXPECT_EQ(doc.Items().size(), 1u);
}

TEST(ProjectDoc, EditingAScannedItemAsksAboutItsResultsFirst)
{
    test::TempDir dir;
    dir.Write("a.c", "");
    CProjectDoc doc;
    const auto item = MakeItem(dir / "a.c");
    doc.InsertItem(0, item);
    // Prepares the item against criteria with type 2, options 1 and C/C++. A prepared item is what
    // triggers the question about clearing results.
    auto prepare = [&] {
        SPrepareRecord record;
        record.criteria = std::make_shared<CSearchCriteria>(2, 1, CFileTypes());
        item->Prepare(record);
    };
    test::CScriptedComponentUi ui;
    ui.edit = SItemProperties{"File", (dir / "a.c").string(), std::nullopt};

    // Cancel aborts the first edit, No keeps the results on the second, and Yes clears them on the
    // last.
    CScriptedPrompt prompt{IDCANCEL, IDNO, IDYES};
    prepare();
    EXPECT_FALSE(doc.EditItemProperties(item, ui));
    // After Cancel the properties dialog is never shown.
    EXPECT_TRUE(ui.shownProperties.empty());
    EXPECT_TRUE(doc.EditItemProperties(item, ui)); // No: keeps results, marks the item changed
    EXPECT_TRUE(item->IsPrepared());
    EXPECT_TRUE(item->Flags() & itemChangedSinceScan);
    EXPECT_TRUE(doc.EditItemProperties(item, ui)); // already changed: no question
    // Clearing the results and preparing again resets the changed state, so the question is asked
    // once more.
    item->ClearResults();
    prepare();
    EXPECT_TRUE(doc.EditItemProperties(item, ui)); // Yes: results cleared first
    EXPECT_FALSE(item->IsPrepared());
    // Three questions in total: the edit of an already-changed item asked nothing.
    ASSERT_EQ(prompt.Questions().size(), 3u);
    EXPECT_EQ(prompt.Questions()[0].text,
              "Making changes to this item may cause its state to become inconsistant with its "
              "current set of "
              "search results.\r\n\r\nDo you want to clear the results for this item first?");
}

TEST(ProjectDoc, OneActiveItemAtATime)
{
    struct CHintLog final : IDocumentView
    {
        std::vector<std::pair<int, const void*>> hints;
        // Records each update hint together with the object it carries, in the order received.
        void OnUpdate(IDocumentView*, int hint, const void* object) override { hints.emplace_back(hint, object); }
    } log;
    CProjectDoc doc;
    doc.InsertItem(0, MakeItem("/w/a.c"));
    doc.InsertItem(1, MakeItem("/w/b.c"));
    doc.AddView(log);
    const auto a = doc.Items()[0];
    const auto b = doc.Items()[1];
    doc.SetActive(a);
    doc.SetActive(b);
    // Each change of active item sends two hints: the previously active item (null when there was
    // none), then the new one. Making the same item active again sends nothing, so three calls
    // give four hints.
    doc.SetActive(b);
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(b->IsActive());
    // ItemsToScanNow returns only the active item.
    EXPECT_EQ(doc.ItemsToScanNow(), (std::vector<std::shared_ptr<CScanItem>>{b}));
    EXPECT_EQ(log.hints, (std::vector<std::pair<int, const void*>>{{hintActiveItemChanged, nullptr},
                                                                   {hintActiveItemChanged, a.get()},
                                                                   {hintActiveItemChanged, a.get()},
                                                                   {hintActiveItemChanged, b.get()}}));
    doc.RemoveView(log);
}

TEST(ProjectDoc, LeavingOutCommentsIsStoredAfterTheItemsAndOnlyWhenSet)
{
    test::TempDir dir;
    test::StreamBytes plain;
    plain.Str(CurrentUserName()).Byte(0).Word(0).Word(0);
    CProjectDoc doc;
    // Sets a strict scan with two option flags. Only scanoptLeaveOutComments is written out; the
    // type and the tagged-matches flag are dropped.
    doc.SetScanSettings(scantypeStrict, scanoptLeaveOutComments | scanoptShowTaggedMatches);
    doc.Save(dir / "a.ovs");
    // The other settings are not kept, as before; older readers stop after the items.
    test::StreamBytes stored = plain;
    // After the plain bytes comes a frame: version word 1, a length of 4, then a dword holding
    // only the leave-out-comments bit.
    stored.Word(1).Dword(4).Dword(scanoptLeaveOutComments);
    EXPECT_EQ(test::ReadFile(dir / "a.ovs"), stored.str());

    CProjectDoc loaded;
    loaded.Load(dir / "a.ovs");
    // Loading adds the stored bit to the defaults. The scan type falls back to the default, since
    // it was never stored.
    EXPECT_EQ(loaded.ScanOptions(), CProjectDoc::kDefaultOptions | scanoptLeaveOutComments);
    EXPECT_EQ(loaded.ScanType(), CProjectDoc::kDefaultScanType);
    loaded.SetScanSettings(scantypeSmart, CProjectDoc::kDefaultOptions);
    loaded.Save(dir / "b.ovs");
    // With the flag cleared and default settings, no frame is written and the file matches the
    // plain bytes exactly.
    EXPECT_EQ(test::ReadFile(dir / "b.ovs"), plain.str());

    // A later version's longer frame reads; a frame of version 0 or running
    // past the end fails the load.
    const std::pair<std::string, bool> frames[] = {
        {test::StreamBytes(plain).Word(2).Dword(6).Dword(0xFFFF'FFFF).Word(7).str(), true},
        {test::StreamBytes(plain).Word(0).Dword(4).Dword(16).str(), false},
        {test::StreamBytes(plain).Word(1).Dword(8).Dword(16).str(), false},
    };
    // The version 2 frame carries all bits set plus extra bytes, yet only the leave-out-comments
    // bit is taken from it. The third frame claims 8 bytes where only 4 follow.
    for (const auto& [bytes, loads] : frames)
    {
        dir.Write("c.ovs", bytes);
        CProjectDoc other;
        if (loads)
        {
            other.Load(dir / "c.ovs");
            EXPECT_EQ(other.ScanOptions(), CProjectDoc::kDefaultOptions | scanoptLeaveOutComments);
        }
        else
            EXPECT_THROW(other.Load(dir / "c.ovs"), CException);
    }
}

TEST(ProjectDoc, ScanTypeListIndexAndSettings)
{
    // The checked pairs fit type = 1 << index: index 2 gives 4, and type 1 gives index 0.
    EXPECT_EQ(CProjectDoc::ScanTypeFromIndex(2), 4u);
    EXPECT_EQ(CProjectDoc::ScanTypeIndex(4), 2);
    EXPECT_EQ(CProjectDoc::ScanTypeIndex(1), 0);
    CProjectDoc doc;
    // Setting values equal to the current ones (the defaults 2 and 1) does not mark the document
    // modified; different values do.
    doc.SetScanSettings(2, 1);
    EXPECT_FALSE(doc.IsModified());
    doc.SetScanSettings(4, 9);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.ScanType(), 4u);
}

TEST(ProjectDoc, TokensPageListsCommonTokenSetsThenOwnReferences)
{
    test::TempDir dir;
    // x.txt is not a TokenSet. c.OTK counts despite its upper-case extension, and the a.otk in
    // both folders appears once.
    for (const char* name : {"one/a.otk", "one/b.otk", "two/a.otk", "two/c.OTK", "two/x.txt"})
        dir.Write(name, "");
    CProjectDoc doc;
    // Common sets come from these search folders and are listed first, marked by IsCommon. The
    // document's own references follow them.
    doc.SetTokenSearchFolders({(dir / "one").string(), (dir / "two").string()});
    doc.AddTokenSet(CTokenSetReference::OnSearchPath("b.otk"));
    // own.otk is never written, so it is shown as MISSING but stays checked.
    doc.AddTokenSet(CTokenSetReference::ForFile((dir / "own.otk").string()));

    auto choices = doc.BuildTokenSetChoices();
    std::vector<std::string> shown;
    for (const auto& c : choices)
        shown.push_back(c.reference->DisplayName() + (c.checked ? " [x]" : "") + (c.reference->IsCommon() ? " *" : ""));
    EXPECT_EQ(shown, (std::vector<std::string>{"a.otk *", "b.otk [x] *", "c.OTK *",
                                               (dir / "own.otk").string() + " (MISSING) [x]"}));

    // Answers in order: OK to the missing-file warning, No then Yes to the empty-selection
    // question, and OK to the empty-selection error.
    CScriptedPrompt prompt{IDOK, IDNO, IDYES, IDOK};
    // A missing file is only a warning on the scan settings sheet, so validation still passes.
    EXPECT_TRUE(doc.ValidateTokenSetChoices(choices, TokenPageSheet::scanSettings)); // warns about own.otk
    for (auto& c : choices)
        c.checked = false;
    // With nothing checked, the properties sheet asks whether to continue; No fails the validation
    // and Yes passes it.
    EXPECT_FALSE(doc.ValidateTokenSetChoices(choices, TokenPageSheet::properties));
    EXPECT_TRUE(doc.ValidateTokenSetChoices(choices, TokenPageSheet::properties));
    // With nothing checked, the scan settings sheet shows an error and fails, whatever the answer.
    EXPECT_FALSE(doc.ValidateTokenSetChoices(choices, TokenPageSheet::scanSettings));
    ASSERT_EQ(prompt.Questions().size(), 4u);
    EXPECT_EQ(prompt.Questions()[0].text, "You have selected one or more missing TokenSet files.  These files will "
                                          "not be used in scan operations.");
    EXPECT_EQ(prompt.Questions()[1].text, "You have not selected any TokenSet files.  Are you sure you want to "
                                          "continue?");
    EXPECT_EQ(prompt.Questions()[1].style & MB_DEFMASK, unsigned(MB_DEFBUTTON2));
    EXPECT_EQ(prompt.Questions()[3].text, "You have not selected any TokenSet files.  A scan cannot commence "
                                          "until at least one TokenSet file is selected.");

    const auto own = doc.TokenSets()[1];
    // After applying: a.otk becomes a new reference owned by the document and listed first;
    // own.otk keeps its existing object; b.otk, now unchecked, is dropped.
    choices[0].checked = true; // a.otk, new
    choices[3].checked = true; // own.otk, kept
    doc.ApplyTokenSetChoices(choices);
    ASSERT_EQ(doc.TokenSets().size(), 2u);
    EXPECT_EQ(doc.TokenSets()[0]->Name(), "a.otk");
    EXPECT_EQ(doc.TokenSets()[0]->Owner(), &doc);
    EXPECT_EQ(doc.TokenSets()[1], own);
}

class ProjectDocScan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both sources contain "yy", which every token from WriteTokenSet matches. The only item
        // is the src folder.
        dir.Write("src/a.c", "yy");
        dir.Write("src/b.c", "yy");
        doc.InsertItem(0, MakeItem(dir / "src", true));
        environment.fileTypes = CFileTypes();
        // Setting startScan to the fake engine's starter means a successful set-up ends in
        // SFakeEngine rather than a real scan.
        environment.startScan = engine.Starter();
    }

    test::TempDir dir;
    CProjectDoc doc;
    SScanEnvironment environment;
    SFakeEngine engine;
};

TEST_F(ProjectDocScan, GatheringAsksEachQuestionInOrderAndNoEndsBeforeItemsArePrepared)
{
    // typed.otk names "COBOL", which is not among the environment's file types. missing.otk is
    // never written.
    WriteTokenSet(dir / "t/typed.otk", {{"strict", scantypeStrict}, {"smart", scantypeSmart}}, {"C/C++", "COBOL"});
    doc.AddTokenSet(CTokenSetReference::ForFile((dir / "t/missing.otk").string()));
    doc.AddTokenSet(CTokenSetReference::ForFile((dir / "t/typed.otk").string()));

    CScriptedPrompt prompt{IDYES, IDNO};
    // References are checked in the order they were added. Yes passes the missing file and No at
    // the unknown type ends the set-up, before any item is prepared or the engine is called.
    EXPECT_EQ(doc.StartScan(environment), setupTokensFailed);
    ASSERT_EQ(prompt.Questions().size(), 2u);
    EXPECT_EQ(prompt.Questions()[0].text, "Can't find the TokenSet file '" + (dir / "t/missing.otk").string() +
                                              "'.\n\n" + std::strerror(ENOENT) + " - " +
                                              (dir / "t/missing.otk").string() + "\n\nContinue with scan anyway?");
    EXPECT_EQ(prompt.Questions()[0].style, unsigned(MB_YESNO | MB_ICONERROR));
    EXPECT_EQ(prompt.Questions()[1].text,
              "The TokenSet file '" + (dir / "t/typed.otk").string() +
                  "' refers to an unknown file type named 'COBOL'.  You may continue the scan "
                  "however files of "
                  "this type will not be scanned.\r\n\r\nDo you want to continue?");
    EXPECT_FALSE(doc.Items()[0]->IsPrepared());
    EXPECT_EQ(engine.job, nullptr);

    // Answering No at the missing-file question ends the set-up there, so only one more question
    // is asked.
    prompt.Answer(IDNO); // a missing TokenSet: No ends the set-up too
    EXPECT_EQ(doc.StartScan(environment), setupTokensFailed);
    EXPECT_EQ(prompt.Questions().size(), 3u);
}

TEST_F(ProjectDocScan, OpenTokenSetsAreSavedFirstAndBadExpressionsEndTheSetUp)
{
    const std::string path = (dir / "t/rules.otk").string();
    WriteTokenSet(path, {{"bad", scantypeAll}});
    {
        CTokenDoc tokenSet;
        tokenSet.Load(path);
        auto broken = std::make_shared<CToken>();
        // Copies the saved token, breaks its expression, and writes it back, so the file on disk
        // holds "[a|b".
        broken->CopyFrom(*tokenSet.Tokens()[0]);
        broken->SetExpression("[a|b");
        tokenSet.ChangeToken(tokenSet.Tokens()[0], *broken);
        tokenSet.Save(path);
    }
    doc.AddTokenSet(CTokenSetReference::ForFile(path));
    std::vector<std::pair<std::string, bool>> saved;
    environment.autoSaveTokenFiles = true;
    // Receives the path and the auto-save flag. Returning false on the first call stands for the
    // user cancelling, which ends the set-up without any question.
    environment.saveOpenTokenSet = [&](const std::string& p, bool autoSave) {
        saved.emplace_back(p, autoSave);
        return saved.size() > 1; // the first time the user cancels
    };
    EXPECT_EQ(doc.StartScan(environment), setupTokensFailed);
    EXPECT_EQ(saved, (std::vector<std::pair<std::string, bool>>{{path, true}}));

    CScriptedPrompt prompt{IDOK};
    // This time the save succeeds, and the expression that fails to compile ends the set-up with a
    // single message.
    EXPECT_EQ(doc.StartScan(environment), setupTokensFailed);
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_TRUE(prompt.Questions()[0].text.starts_with("The TokenSet file '" + path +
                                                       "' contains an invalid search expression - '[a|b'."))
        << prompt.Questions()[0].text;
    EXPECT_FALSE(doc.Items()[0]->IsPrepared());
}

TEST_F(ProjectDocScan, StartsTheEngineWithPreparedItemsAndHandlesItsNotifications)
{
    // The scan settings sheet switches to a smart scan, so only "smart" goes into the job;
    // "strict" has no smart bit.
    WriteTokenSet(dir / "t/rules.otk", {{"strict", scantypeStrict}, {"smart", scantypeSmart | scantypeFast}});
    doc.AddTokenSet(CTokenSetReference::ForFile((dir / "t/rules.otk").string()));
    bool sheetShown = false;
    environment.showScanSettings = [&](CProjectDoc& d) {
        sheetShown = true;
        d.SetScanSettings(scantypeSmart, scanoptRemoveObstructed);
        return true;
    };

    // The first OK answers the refused close attempt, the second the finish message.
    CScriptedPrompt prompt{IDOK, IDOK};
    ASSERT_EQ(doc.StartScan(environment), setupStarted);
    EXPECT_TRUE(sheetShown);
    EXPECT_TRUE(doc.IsScanning());
    EXPECT_EQ(RunningScanCount(), 1);
    ASSERT_TRUE(engine.job);
    const auto folder = doc.Items()[0];
    EXPECT_EQ(engine.job->items, (std::vector<std::shared_ptr<CScanItem>>{folder}));
    ASSERT_EQ(engine.job->criteria->Tokens().size(), 1u);
    EXPECT_EQ(engine.job->criteria->Tokens()[0]->Name(), "smart");
    EXPECT_EQ(engine.job->criteria->Tokens()[0]->SourceTokenSet(), (dir / "t/rules.otk").string());
    EXPECT_NE(engine.job->criteria->Tokens()[0]->SearchTree(), nullptr);
    // The count is 3 here, for one folder item holding two source files.
    EXPECT_EQ(doc.ItemsToScan(), 3u);
    EXPECT_TRUE(folder->Flags() & itemWaiting);
    // Closing is refused while a scan runs, and the refusal is shown as a message.
    EXPECT_FALSE(doc.CanClose());

    const auto file = folder->SubItems()[0];
    auto results = CResults::Create(engine.job->criteria);
    // Results reported by the engine are attached to the file, and the finished notification
    // counts it as scanned.
    doc.OnScanItemResults(file, results);
    doc.OnScanItemFinished(file);
    EXPECT_EQ(file->Results(), results);
    EXPECT_TRUE(file->IsFinished());
    EXPECT_EQ(doc.FilesScanned(), 1u);

    // Ending the scan clears the running state and the waiting flag, and reports the run's
    // MatchCount.
    doc.OnScanFinished();
    EXPECT_FALSE(doc.IsScanning());
    EXPECT_EQ(RunningScanCount(), 0);
    EXPECT_FALSE(folder->Flags() & itemWaiting);
    EXPECT_TRUE(doc.CanClose());
    ASSERT_EQ(prompt.Questions().size(), 2u);
    EXPECT_EQ(prompt.Questions()[0].text, "Can't close document while a scan is in progress.");
    EXPECT_EQ(prompt.Questions()[1].text, "Scan Finished - 3 matches found.");
}

TEST_F(ProjectDocScan, CancelledScanAttachesNothingAndShowsNoMessage)
{
    WriteTokenSet(dir / "t/rules.otk", {{"all", scantypeAll}});
    doc.AddTokenSet(CTokenSetReference::ForFile((dir / "t/rules.otk").string()));
    ASSERT_EQ(doc.StartScan(environment), setupStarted);
    // After CancelScan, later notifications from the run are ignored, so the file is not marked
    // scanned.
    doc.CancelScan();
    EXPECT_TRUE(engine.run->IsCancelled());
    const auto file = doc.Items()[0]->SubItems()[0];
    doc.OnScanItemResults(file, CResults::Create(engine.job->criteria));
    doc.OnScanItemFinished(file);
    EXPECT_FALSE(file->IsScanned());
    CScriptedPrompt prompt; // no finished message: any question would fail the test
    doc.OnScanFinished();
    EXPECT_FALSE(doc.IsScanning());
    EXPECT_TRUE(prompt.Questions().empty());
}

TEST_F(ProjectDocScan, PreScanOnlyPreparesWithoutTheEngine)
{
    doc.SetScanSettings(scantypeSmart, scanoptRemoveObstructed | scanoptPreScanOnly);
    // A pre-scan prepares the items and stops before the engine. The pre-scan flag is removed from
    // the stored options afterwards.
    EXPECT_EQ(doc.StartScan(environment), setupPreScanned);
    EXPECT_EQ(doc.ScanOptions(), uint32_t(scanoptRemoveObstructed));
    EXPECT_TRUE(doc.Items()[0]->IsPrepared());
    EXPECT_EQ(engine.job, nullptr);
}

TEST_F(ProjectDocScan, NoFileTypesAsksToDefineThem)
{
    environment.fileTypes.clear();
    bool defined = false;
    // Answering Yes calls defineFileTypes, but the set-up still ends with setupNoFileTypes.
    environment.defineFileTypes = [&] { defined = true; };
    CScriptedPrompt prompt{IDYES};
    EXPECT_EQ(doc.StartScan(environment), setupNoFileTypes);
    EXPECT_TRUE(defined);
    EXPECT_EQ(prompt.Questions()[0].text, "A scan cannot be performed because no file types have been defined.  "
                                          "Do you want to define file types now?");
}

TEST_F(ProjectDocScan, AnItemThatCannotBePreparedEndsTheSetUp)
{
    // gone.c is never written, so preparing it fails with its path and the system error text.
    doc.InsertItem(1, MakeItem(dir / "gone.c"));
    CScriptedPrompt prompt{IDOK};
    EXPECT_EQ(doc.StartScan(environment), setupPrepareFailed);
    EXPECT_EQ(prompt.Questions()[0].text, (dir / "gone.c").string() + ": " + std::strerror(ENOENT));
    EXPECT_EQ(engine.job, nullptr);
}

} // namespace
} // namespace orv
