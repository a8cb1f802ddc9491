// The TokenSet document: file format, editing with undo, clipboard payloads,
// the file types page and saving.
#include "documents/TokenDoc.h"
#include "documents/ClipboardPayload.h"
#include "documents/TokenFileTypesPage.h"
#include "platform/AtomicFile.h"
#include "platform/UserName.h"
#include "tests/documents/StreamBytes.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv
{
namespace
{

using test::StreamBytes;

// Every test token gets the same expression, so tokens differ only by name and Names shows the
// list state.
std::shared_ptr<CToken> Token(std::string name)
{
    auto token = std::make_shared<CToken>();
    token->SetName(std::move(name));
    token->SetExpression("19^d^d");
    return token;
}

// Joins names in list order, so "ba" means b first, then a.
std::string Names(const CTokenDoc& doc)
{
    std::string names;
    for (const auto& token : doc.Tokens())
        names += token->Name();
    return names;
}

// Records what the document tells its views, and what the list held then.
class CRecordingView : public IDocumentView
{
public:
    explicit CRecordingView(const CTokenDoc& doc) : m_doc(doc) {}
    // Records "hint:token:names", where names is the list at the moment of the call, showing
    // whether a change is reported before or after it takes effect; a null object leaves the token
    // part empty.
    void OnUpdate(IDocumentView*, int hint, const void* object) override
    {
        const auto* token = static_cast<const CToken*>(object);
        events.push_back(std::to_string(hint) + ":" + (token ? token->Name() : "") + ":" + Names(m_doc));
    }
    std::vector<std::string> events;

private:
    // Held by reference, so the document must outlive the view.
    const CTokenDoc& m_doc;
};

TEST(TokenDoc, NewDocumentSavedAtOnce)
{
    CTokenDoc doc;
    // A new document's author is the current user name cut to 260 characters.
    const std::string author = CurrentUserName().substr(0, 260);
    EXPECT_EQ(doc.Author(), author);
    // An empty document stores a token count of 0, the author, an empty comment (one zero length
    // byte), a dword 1 and a word 0 for no file type names.
    const std::string expected = StreamBytes().Word(0).Str(author).Byte(0).Dword(1).Word(0);
    EXPECT_EQ(doc.StoredBytes(), expected);
    EXPECT_EQ(doc.Title(), "Untitled");
}

TEST(TokenDoc, LoadsEveryFieldAndRewritesOldTokensWithSchema3)
{
    // The leading word is the token count 2; token A is at schema 1 with its own class record,
    // while B carries only the word 0x8001 before its fields; author, comment, a dword 0 and two
    // file type names follow.
    const std::string file = StreamBytes()
                                 .Word(2)
                                 .NewClass("CToken", 1)
                                 .Str("A")
                                 .Str("19^d^d")
                                 .Dword(1)
                                 .Dword(7)
                                 .Str("")
                                 .Word(0x8001)
                                 .Str("B")
                                 .Str("20")
                                 .Dword(0)
                                 .Dword(2)
                                 .Str("c")
                                 .Str("me")
                                 .Str("comment")
                                 .Dword(0)
                                 .Word(2)
                                 .Str("C/C++")
                                 .Str("Gone");
    CTokenDoc doc;
    doc.LoadBytes(file);
    ASSERT_EQ(Names(doc), "AB");
    EXPECT_EQ(doc.Author(), "me");
    EXPECT_EQ(doc.Comment(), "comment");
    EXPECT_FALSE(doc.AllFileTypes());
    EXPECT_EQ(doc.FileTypes(), (std::vector<std::string>{"C/C++", "Gone"}));
    EXPECT_EQ(doc.Tokens()[1]->Comment(), "c");

    // Saving writes both tokens at schema 3, which adds a dword 0 and an empty string after each
    // comment; the other bytes stay as loaded.
    const std::string rewritten = StreamBytes()
                                      .Word(2)
                                      .NewClass("CToken", 3)
                                      .Str("A")
                                      .Str("19^d^d")
                                      .Dword(1)
                                      .Dword(7)
                                      .Str("")
                                      .Dword(0)
                                      .Str("")
                                      .Word(0x8001)
                                      .Str("B")
                                      .Str("20")
                                      .Dword(0)
                                      .Dword(2)
                                      .Str("c")
                                      .Dword(0)
                                      .Str("")
                                      .Str("me")
                                      .Str("comment")
                                      .Dword(0)
                                      .Word(2)
                                      .Str("C/C++")
                                      .Str("Gone");
    EXPECT_EQ(doc.StoredBytes(), rewritten);
}

TEST(TokenDoc, AFailedLoadLeavesNothingBehind)
{
    // A valid one-token file; the first case cuts off its last byte.
    const std::string good = StreamBytes()
                                 .Word(1)
                                 .NewClass("CToken", 3)
                                 .Str("A")
                                 .Str("e")
                                 .Dword(0)
                                 .Dword(7)
                                 .Str("")
                                 .Dword(0)
                                 .Str("")
                                 .Str("me")
                                 .Str("")
                                 .Dword(1)
                                 .Word(0);
    // Class names match case-sensitively, schemas above 3 are refused, and a count of 0x7FFFFFFF
    // with no data after it must fail as end of data.
    const struct
    {
        const char* name;
        std::string bytes;
        StreamFailure failure;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 1), streamEndOfData},
        {"empty file", "", streamEndOfData},
        {"class name in other case", StreamBytes().Word(1).NewClass("CTOKEN", 3), streamBadClass},
        {"token of schema 4", StreamBytes().Word(1).NewClass("CToken", 4), streamBadSchema},
        {"a class where a token belongs", StreamBytes().Word(1).NewClass("CScanItem", 1), streamBadClass},
        {"back-reference before any object", StreamBytes().Word(1).Word(1), streamBadIndex},
        {"huge token count", StreamBytes().Word(0xFFFF).Dword(0x7FFFFFFF), streamEndOfData},
    };
    for (const auto& c : cases)
    {
        CTokenDoc doc;
        // A token present before the load must be gone afterwards: a failed load leaves the
        // document empty rather than keeping the old list.
        doc.InsertToken(0, Token("kept?"));
        try
        {
            doc.LoadBytes(c.bytes);
            FAIL() << c.name;
        }
        catch (const CStreamException& e)
        {
            EXPECT_EQ(e.Kind(), c.failure) << c.name;
        }
        EXPECT_TRUE(doc.Tokens().empty()) << c.name;
    }
}

TEST(TokenDoc, EditsNotifyViewsAndUndoRestores)
{
    CTokenDoc doc;
    CRecordingView view(doc);
    // Registered so that every edit below appends one event.
    doc.AddView(view);
    const auto a = Token("a"), b = Token("b");
    doc.InsertToken(0, a);
    doc.InsertToken(0, b);
    EXPECT_TRUE(doc.IsModified());
    doc.RemoveToken(b);
    CToken changed;
    changed.CopyFrom(*a);
    changed.SetName("A");
    doc.ChangeToken(a, changed);
    // Insert reports hint 1 after the token is in place, remove reports hint 2 while the token is
    // still listed ("ba"), and change reports hint 3 once the new name is in.
    EXPECT_EQ(view.events, (std::vector<std::string>{"1:a:a", "1:b:ba", "2:b:ba", "3:A:A"}));

    // Each Undo().Undo() reverts one edit: first the change back to "a", then the removal back to
    // "ba".
    doc.Undo().Undo();
    EXPECT_EQ(Names(doc), "a");
    doc.Undo().Undo();
    EXPECT_EQ(Names(doc), "ba");
    // Redo replays the removal and then the change.
    doc.Undo().Redo();
    doc.Undo().Redo();
    EXPECT_EQ(Names(doc), "A");
    EXPECT_EQ(doc.Undo().Count(), 4u) << "replaying records nothing";

    // A callback that returns false discards its edited copy and EditToken returns false;
    // returning true applies the copy as one undoable step, reverted below to "A".
    EXPECT_FALSE(doc.EditToken(a, [](CToken& copy) {
        copy.SetName("cancelled");
        return false;
    }));
    EXPECT_TRUE(doc.EditToken(a, [](CToken& copy) {
        copy.SetName("edited");
        return true;
    }));
    EXPECT_EQ(Names(doc), "edited");
    doc.Undo().Undo();
    EXPECT_EQ(Names(doc), "A");
    doc.RemoveView(view);
}

// Worked: after 101 insertions the history holds only 100 steps, so undoing stops with the first
// token still there, and redoing everything brings back 101.
TEST(TokenDoc, UndoGoesBack100StepsAfter101Insertions)
{
    CTokenDoc doc;
    for (int i = 0; i < 101; ++i)
        doc.InsertToken(doc.Tokens().size(), Token("t"));
    int steps = 0;
    while (doc.Undo().CanUndo())
    {
        doc.Undo().Undo();
        ++steps;
    }
    EXPECT_EQ(steps, 100);
    EXPECT_EQ(doc.Tokens().size(), 1u);
    while (doc.Undo().CanRedo())
        doc.Undo().Redo();
    EXPECT_EQ(doc.Tokens().size(), 101u);
}

TEST(TokenDoc, ANewEntryDiscardsTheRedoSide)
{
    CTokenDoc doc;
    doc.InsertToken(0, Token("a"));
    doc.InsertToken(1, Token("b"));
    doc.InsertToken(2, Token("c"));
    // Two undos leave "a", with b and c on the redo side.
    doc.Undo().Undo();
    doc.Undo().Undo();
    ASSERT_TRUE(doc.Undo().CanRedo());
    // A new insertion clears the redo side, leaving the steps for a and d: a count of 2 and the
    // names "ad".
    doc.InsertToken(1, Token("d"));
    EXPECT_FALSE(doc.Undo().CanRedo());
    EXPECT_EQ(doc.Undo().Count(), 2u);
    EXPECT_EQ(Names(doc), "ad");
}

TEST(TokenDoc, DeletingThreeTokensUndoesAtOnce)
{
    CTokenDoc doc;
    std::vector<std::shared_ptr<CToken>> tokens;
    for (const char* name : {"a", "b", "c", "d", "e"})
    {
        tokens.push_back(Token(name));
        doc.InsertToken(doc.Tokens().size(), tokens.back());
    }
    // Removing the non-adjacent a, c and e is recorded as one "Delete" step.
    doc.RemoveTokens({tokens[0], tokens[2], tokens[4]});
    EXPECT_EQ(Names(doc), "bd");
    EXPECT_EQ(doc.Undo().UndoName(), "Delete");
    // Undo puts every token back at its old position as the same object, as the check on tokens[2]
    // shows; redo removes them again.
    doc.Undo().Undo();
    EXPECT_EQ(Names(doc), "abcde");
    EXPECT_EQ(doc.Tokens()[2], tokens[2]);
    doc.Undo().Redo();
    EXPECT_EQ(Names(doc), "bd");
}

TEST(TokenDoc, DeleteConfirmationCountsTheTokens)
{
    // IDYES answers the single-token question and IDNO the three-token one; the wording changes
    // from "this token" to "these 3 tokens".
    CScriptedPrompt prompt{IDYES, IDNO};
    EXPECT_TRUE(CTokenDoc::ConfirmDelete(1));
    EXPECT_FALSE(CTokenDoc::ConfirmDelete(3));
    EXPECT_EQ(prompt.Questions()[0].text, "Are you sure you want to delete this token?");
    EXPECT_EQ(prompt.Questions()[1].text, "Are you sure you want to delete these 3 tokens?");
    EXPECT_EQ(CTokenDoc::NewTokenRowText(), "<new token>");
}

TEST(TokenDoc, PasteInsertsFromThePositionAsOneStep)
{
    CTokenDoc source;
    source.InsertTokens(0, {Token("x"), Token("y")});
    CMemoryClipboard clipboard;
    CopyToClipboard(clipboard, std::vector<std::shared_ptr<CToken>>{});
    EXPECT_FALSE(clipboard.GetData("Orvane Tokens")) << "nothing selected: nothing placed";
    CopyToClipboard(clipboard, source.Tokens());

    // The payload is exactly the document's token list.
    const std::string payload = *clipboard.GetData("Orvane Tokens");
    // The payload must match the start of the stored document byte for byte.
    EXPECT_EQ(source.StoredBytes().substr(0, payload.size()), payload);

    CTokenDoc target;
    target.InsertTokens(0, {Token("a"), Token("b")});
    // Pasting makes new token objects, so the pasted list shares nothing with the source.
    const auto pasted = PasteFromClipboard<CToken>(clipboard);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_NE(pasted[0], source.Tokens()[0]) << "a paste makes new tokens";
    // Inserting at position 1 puts x and y between a and b as one "Insert" step that a single undo
    // reverts.
    target.InsertTokens(1, pasted);
    EXPECT_EQ(Names(target), "axyb");
    EXPECT_EQ(target.Undo().UndoName(), "Insert");
    target.Undo().Undo();
    EXPECT_EQ(Names(target), "ab");

    // A payload that cannot be read yields an empty list instead of throwing.
    clipboard.SetData("Orvane Tokens", "\x02");
    EXPECT_TRUE(PasteFromClipboard<CToken>(clipboard).empty()) << "a broken payload inserts nothing";
}

TEST(TokenDoc, SingleTokenPayloadAndFormats)
{
    const auto token = Token("one");
    const std::string payload = StorePayload(*token);
    // A single-token payload starts with the two 0xFF bytes of the new-class tag.
    EXPECT_EQ(payload.substr(0, 2), "\xFF\xFF");
    EXPECT_TRUE(LoadPayload<CToken>(payload)->IsEqual(token.get()));
    EXPECT_EQ(PayloadFormat("CToken", payloadSingle), "Orvane Token");
    EXPECT_EQ(PayloadFormat("CToken", payloadList), "Orvane Tokens");
    EXPECT_EQ(PayloadFormat("CScanItem", payloadSingle), "Orvane Scan Item");
    // CScanItem has no list format, given as the empty string.
    EXPECT_EQ(PayloadFormat("CScanItem", payloadList), "");
}

TEST(TokenDoc, FileTypesPageKeepsUnknownNames)
{
    std::vector<CFileType> registry{CFileType("C/C++"), CFileType("HTML Documents")};
    // Checked names match the registry case-insensitively ("c/c++" checks "C/C++"); "Removed"
    // matches nothing and is added as a third, checked entry marked "(Unknown)".
    CTokenFileTypesPage page(registry, false, {"c/c++", "Removed"});
    ASSERT_EQ(page.Entries().size(), 3u);
    EXPECT_TRUE(page.Entries()[0].checked);
    EXPECT_FALSE(page.Entries()[1].checked);
    EXPECT_EQ(page.Entries()[2].DisplayText(), "Removed (Unknown)");
    EXPECT_TRUE(page.Entries()[2].checked);
    EXPECT_TRUE(page.ListEnabled());

    const std::string unknown = "One or more unknown file types have been selected.  Files of these type will not be "
                                "scanned when using this TokenSet file.";
    const std::string none = "You have not selected any file types for this TokenSet file to be applied to.  No "
                             "tokens in this file will be used during scan.";
    {
        // A checked unknown type brings a question whose default is the second button; IDCANCEL
        // refuses the page and IDOK accepts it.
        CScriptedPrompt prompt{IDCANCEL};
        EXPECT_FALSE(page.Confirm());
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_EQ(prompt.Questions()[0].text, unknown);
        EXPECT_EQ(prompt.Questions()[0].style & MB_DEFMASK, unsigned(MB_DEFBUTTON2));
    }
    {
        CScriptedPrompt prompt{IDOK};
        EXPECT_TRUE(page.Confirm());
    }
    // With nothing checked the question becomes the no-file-types warning.
    for (auto& entry : page.Entries())
        entry.checked = false;
    {
        CScriptedPrompt prompt{IDCANCEL};
        EXPECT_FALSE(page.Confirm());
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_EQ(prompt.Questions()[0].text, none);
    }
    // With all file types on, Confirm passes without asking; `silent` holds no answers.
    page.SetAllFileTypes(true);
    CScriptedPrompt silent;
    EXPECT_TRUE(page.Confirm());

    // The unknown name survives a save.
    CTokenDoc doc;
    // An unknown name checked on the page must survive a save and reload.
    doc.SetProperties("me", "", false, CTokenFileTypesPage(registry, false, {"Removed"}).CheckedNames());
    CTokenDoc reloaded;
    reloaded.LoadBytes(doc.StoredBytes());
    EXPECT_EQ(reloaded.FileTypes(), std::vector<std::string>{"Removed"});
}

TEST(TokenDoc, SaveIsAtomicAndSetsTheTitle)
{
    test::TempDir dir;
    const auto path = dir / "set.otk";
    CTokenDoc doc;
    doc.InsertToken(0, Token("a"));
    // Save clears the modified state and titles the document with the file name.
    doc.Save(path);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Title(), "set.otk");
    const std::string saved = test::ReadFile(path);

    doc.InsertToken(1, Token("b"));
    // The hook throws at the stage before the rename, so the save fails partway through.
    CAtomicFile::SetFaultHook([](AtomicWriteStage stage) {
        if (stage == awsBeforeRename)
            throw CFileException("set.otk", "simulated failure");
    });
    EXPECT_THROW(doc.Save(path), CException);
    // Cleared at once so that later saves in the process are not affected.
    CAtomicFile::SetFaultHook({});
    // The failed save leaves the old file intact and the document still modified.
    EXPECT_EQ(test::ReadFile(path), saved);
    EXPECT_TRUE(doc.IsModified());

    CTokenDoc loaded;
    // Load also titles the document with the file name.
    loaded.Load(path);
    EXPECT_EQ(Names(loaded), "a");
    EXPECT_EQ(loaded.Title(), "set.otk");
}

TEST(TokenDoc, SaveModifiedAsksOnlyWhenModified)
{
    test::TempDir dir;
    CTokenDoc doc;
    // An unmodified document returns true without asking.
    EXPECT_TRUE(doc.SaveModified());
    doc.InsertToken(0, Token("a"));
    {
        CScriptedPrompt prompt{IDCANCEL};
        // IDCANCEL stops and returns false; IDNO goes on without saving and returns true.
        EXPECT_FALSE(doc.SaveModified());
        EXPECT_EQ(prompt.Questions()[0].text, "Save changes to Untitled?");
    }
    {
        CScriptedPrompt prompt{IDNO};
        EXPECT_TRUE(doc.SaveModified());
    }
    {
        CScriptedPrompt prompt{IDYES};
        // IDYES with no way to pick a path cannot save, so it returns false.
        EXPECT_FALSE(doc.SaveModified()) << "no path chosen";
    }
    CScriptedPrompt prompt{IDYES};
    // With a path chooser the document is saved there and is no longer modified.
    EXPECT_TRUE(doc.SaveModified([&] { return std::optional(dir / "new.otk"); }));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(std::filesystem::exists(dir / "new.otk"));
}

} // namespace
} // namespace orv
