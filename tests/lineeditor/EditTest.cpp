// Edits: the primitives' change records, bracketing, read-only refusal, position
// tracking through a change, and the undo history.
#include "lineeditor/TextDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv
{
namespace
{

std::string AllText(const CTextDocument& doc)
{
    // GetText joins lines with "\r\n", so this is the whole document in CRLF form, whatever breaks
    // it was loaded with.
    return doc.GetText({{0, 0}, doc.End()});
}

// Each callback is logged in order. OnQueryEdit counts the asks and answers with allowEdit, which
// starts false, so a read-only document refuses edits until a test flips it.
class CRecordingClient : public CTextDocumentClient
{
public:
    bool OnQueryEdit() override
    {
        ++queries;
        return allowEdit;
    }
    void OnModifiedChanged(bool modified) override { events.push_back(modified ? "modified" : "unmodified"); }
    void OnReadOnlyChanged(bool readOnly) override { events.push_back(readOnly ? "readonly" : "writable"); }
    void OnTextChanged(LINEEDCHANGEINFO& change) override { changes.push_back(change); }
    void OnEndTextChanged(LINEEDENDCHANGEINFO& change) override { ends.push_back(change); }

    bool allowEdit = false;
    int queries = 0;
    std::vector<std::string> events;
    std::vector<LINEEDCHANGEINFO> changes;
    std::vector<LINEEDENDCHANGEINFO> ends;
};

class EditTest : public testing::Test
{
protected:
    // The client is attached before any test body runs, so the SetText calls in the tests already
    // report to it.
    EditTest() { doc.SetClient(&client); }
    CTextDocument doc;
    CRecordingClient client;
};

enum Kind
{
    del,
    ins,
    rep
};

// One primitive of the table's kind; ins uses range.Start.
bool ApplyEdit(CTextDocument& doc, Kind kind, const LINEEDRANGE& range, const std::string& text)
{
    // Each Kind is handled here; the trailing false is only reached with a value outside the enum.
    switch (kind)
    {
    case del:
        return doc.DeleteText(range);
    case ins:
        return doc.InsertText(range.Start, text);
    case rep:
        return doc.ReplaceText(range, text);
    }
    return false;
}

// Fields are compared one by one so a failure names the field, and the trace names the case. The
// two unnamed fields of the record are not compared.
void ExpectRecord(const LINEEDCHANGEINFO& actual, const LINEEDCHANGEINFO& expected, const std::string& what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(actual.dwFlags, expected.dwFlags);
    EXPECT_EQ(actual.DeletedRange, expected.DeletedRange);
    EXPECT_EQ(actual.InsertedRange, expected.InsertedRange);
    EXPECT_EQ(actual.iLeadingChars, expected.iLeadingChars);
    EXPECT_EQ(actual.iCarriageReturns, expected.iCarriageReturns);
    EXPECT_EQ(actual.iTrailingChars, expected.iTrailingChars);
    EXPECT_EQ(actual.iPaddingStart, expected.iPaddingStart);
    EXPECT_EQ(actual.iPaddingLength, expected.iPaddingLength);
}

TEST_F(EditTest, PrimitivesChangeTextAndFillTheirRecords)
{
    struct Case
    {
        const char* name;
        Kind kind;
        LINEEDRANGE range; // ins uses range.Start
        std::string text;
        std::string after;
        LINEEDCHANGEINFO record;
    };
    constexpr uint32_t D = lineedchgDeleted, I = lineedchgInserted, N = lineedchgLineCount;
    // The three lines have lengths 3, 4 and 2, which fixes the clamped ends below: the document
    // end is {2, 2}.
    const std::string before = "abc\r\ndefg\r\nhi";
    // Record order: flags, two unchecked fields, deleted range, inserted range, leading
    // characters, breaks, trailing characters, padding start (-1 for none), padding length. In
    // "insert with breaks", "1\r\n2\n3" counts 1 leading, 2 breaks (CRLF and bare LF alike) and 1
    // trailing character. In "insert in virtual space pads", with tab size 4, column 6 on "abc"
    // takes a tab and two spaces at 3, so there are 3 padding characters plus "z" as 4 leading.
    const Case cases[] = {
        {"insert inside a line",
         ins,
         {{1, 2}, {}},
         "XY",
         "abc\r\ndeXYfg\r\nhi",
         {I, {}, {}, {{1, 2}, {1, 2}}, {{1, 2}, {1, 4}}, 2, 0, 0, -1, 0}},
        {"insert with breaks",
         ins,
         {{1, 1}, {}},
         "1\r\n2\n3",
         "abc\r\nd1\r\n2\r\n3efg\r\nhi",
         {I | N, {}, {}, {{1, 1}, {1, 1}}, {{1, 1}, {3, 1}}, 1, 2, 1, -1, 0}},
        {"insert ending with a break",
         ins,
         {{0, 3}, {}},
         "!\r",
         "abc!\r\n\r\ndefg\r\nhi",
         {I | N, {}, {}, {{0, 3}, {0, 3}}, {{0, 3}, {1, 0}}, 1, 1, 0, -1, 0}},
        {"insert beyond the document",
         ins,
         {{7, 0}, {}},
         "z",
         "abc\r\ndefg\r\nhiz",
         {I, {}, {}, {{2, 2}, {2, 2}}, {{2, 2}, {2, 3}}, 1, 0, 0, -1, 0}},
        {"insert in virtual space pads",
         ins,
         {{0, 6}, {}},
         "z",
         "abc\t  z\r\ndefg\r\nhi",
         {I, {}, {}, {{0, 6}, {0, 6}}, {{0, 6}, {0, 7}}, 4, 0, 0, 3, 3}},
        {"delete within a line",
         del,
         {{1, 3}, {1, 1}},
         "",
         "abc\r\ndg\r\nhi",
         {D, {}, {}, {{1, 1}, {1, 3}}, {{1, 1}, {1, 1}}, 0, 0, 0, -1, 0}},
        {"delete across lines",
         del,
         {{0, 1}, {2, 1}},
         "",
         "ai",
         {D | N, {}, {}, {{0, 1}, {2, 1}}, {{0, 1}, {0, 1}}, 0, 0, 0, -1, 0}},
        {"empty delete at a line end joins",
         del,
         {{0, 3}, {0, 3}},
         "",
         "abcdefg\r\nhi",
         {D | N, {}, {}, {{0, 3}, {1, 0}}, {{0, 3}, {0, 3}}, 0, 0, 0, -1, 0}},
        {"empty delete in virtual space joins padded",
         del,
         {{0, 5}, {0, 5}},
         "",
         "abc\t defg\r\nhi",
         {D | N, {}, {}, {{0, 5}, {1, 0}}, {{0, 5}, {0, 5}}, 0, 0, 0, 3, 2}},
        {"empty delete takes one character",
         del,
         {{2, 0}, {2, 0}},
         "",
         "abc\r\ndefg\r\ni",
         {D, {}, {}, {{2, 0}, {2, 1}}, {{2, 0}, {2, 0}}, 0, 0, 0, -1, 0}},
        {"delete clamped to the document end",
         del,
         {{1, 2}, {9, 9}},
         "",
         "abc\r\nde",
         {D | N, {}, {}, {{1, 2}, {2, 2}}, {{1, 2}, {1, 2}}, 0, 0, 0, -1, 0}},
        {"replace is one record",
         rep,
         {{0, 1}, {1, 2}},
         "Z\r\nY",
         "aZ\r\nYfg\r\nhi",
         {D | I | N, {}, {}, {{0, 1}, {1, 2}}, {{0, 1}, {1, 1}}, 1, 1, 1, -1, 0}},
    };
    // Each case starts from the same text with an empty log, so exactly one record must come from
    // a single primitive. It must then undo to the original and redo to the result.
    for (const Case& c : cases)
    {
        doc.SetText(before);
        client.changes.clear();
        const bool done = ApplyEdit(doc, c.kind, c.range, c.text);
        ASSERT_TRUE(done) << c.name;
        EXPECT_EQ(AllText(doc), c.after) << c.name;
        ASSERT_EQ(client.changes.size(), 1u) << c.name;
        ExpectRecord(client.changes[0], c.record, c.name);
        // Every edit can be taken back exactly.
        ASSERT_TRUE(doc.Undo()) << c.name;
        EXPECT_EQ(AllText(doc), before) << c.name;
        ASSERT_TRUE(doc.Redo()) << c.name;
        EXPECT_EQ(AllText(doc), c.after) << c.name;
    }
}

TEST_F(EditTest, DeleteAtTheDocumentEndDoesNothing)
{
    doc.SetText("ab\ncd");
    // An empty delete at the last line's end has nothing to take or join. It still reports
    // success, but sends no record, leaves the document unmodified and pushes no undo step.
    ASSERT_TRUE(doc.DeleteText({{1, 2}, {1, 2}}));
    EXPECT_EQ(AllText(doc), "ab\r\ncd");
    EXPECT_TRUE(client.changes.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(EditTest, PaddingToColumnTenIsUndoneWithTheInsert)
{
    doc.SetText("abc");
    // With tab size 4, column 10 on "abc" needs tabs to columns 4 and 8 plus two spaces, so "x"
    // lands at position 7, which displays at column 10.
    ASSERT_TRUE(doc.InsertText({0, 10}, "x"));
    EXPECT_EQ(AllText(doc), "abc\t\t  x");
    EXPECT_EQ(doc.DisplayColumn(0, 7), 10);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(AllText(doc), "abc");
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(AllText(doc), "abc\t\t  x");
}

TEST_F(EditTest, DeletionFromVirtualSpaceKeepsTheTailsColumnAndUndoes)
{
    doc.SetText("ab\nxyz");
    ASSERT_TRUE(doc.DeleteText({{0, 9}, {1, 1}}));
    EXPECT_EQ(AllText(doc), "ab\t\t yz");
    EXPECT_EQ(doc.DisplayColumn(0, 5), 9);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(AllText(doc), "ab\r\nxyz");
}

TEST_F(EditTest, ChangesAnnounceModifiedOnceAndTheNetLineSpan)
{
    doc.SetText("0\n1\n2\n3\n4");
    // Three primitives inside one bracket. The lines become "01c", "2", "a", "b", "3", "4", so the
    // net span is 0..4, the line count changed, and the single undo step restores all of it.
    ASSERT_TRUE(doc.BeginChange("Several", nullptr));
    doc.EditInsert({3, 0}, "a\nb\n"); // lines 3..5 changed, old 3 is now 5
    doc.EditInsert({1, 1}, "c");      // widens to 1
    doc.EditDelete({{0, 1}, {1, 0}}); // joins 0 and 1: last line moves up
    doc.EndChange();
    EXPECT_EQ(client.events, std::vector<std::string>{"modified"});
    ASSERT_EQ(client.ends.size(), 1u);
    EXPECT_EQ(client.ends[0].iFirstLineChanged, 0);
    EXPECT_EQ(client.ends[0].iLastLineChanged, 4);
    EXPECT_EQ(client.ends[0].dwFlags, lineedendLineCount);
    ASSERT_TRUE(doc.Undo()); // one step for the whole change
    EXPECT_EQ(AllText(doc), "0\r\n1\r\n2\r\n3\r\n4");
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(EditTest, ReadOnlyDocumentAsksTheHostBeforeEditing)
{
    // SetReadOnly reports "readonly" to the client, and the clear below drops it so only the
    // events of the edits remain.
    doc.SetText("text");
    doc.SetReadOnly(true);
    client.events.clear();
    // A refused query fails the insert and leaves the text alone.
    EXPECT_FALSE(doc.InsertText({0, 0}, "x"));
    EXPECT_EQ(client.queries, 1);
    EXPECT_EQ(AllText(doc), "text");

    client.allowEdit = true;
    // Once the host allows it, the document turns writable (reported first) and then modified by
    // the insert.
    EXPECT_TRUE(doc.InsertText({0, 0}, "x"));
    EXPECT_FALSE(doc.IsReadOnly());
    EXPECT_EQ(client.events, (std::vector<std::string>{"writable", "modified"}));

    // Undo of a read-only document is refused the same way.
    doc.SetReadOnly(true);
    client.allowEdit = false;
    EXPECT_FALSE(doc.Undo());
    EXPECT_EQ(AllText(doc), "xtext");
}

TEST_F(EditTest, UndoKeepsTheLastHundredSteps)
{
    doc.SetText("");
    // 101 single-character inserts against a limit of 100 steps: the oldest, "A", drops out of the
    // history but stays in the text.
    for (int i = 0; i < 101; ++i)
        ASSERT_TRUE(doc.InsertText(doc.End(), std::string(1, char('A' + i % 26))));
    EXPECT_EQ(doc.UndoManager().Count(), 100u);
    int undone = 0;
    while (doc.Undo())
        ++undone;
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(AllText(doc), "A"); // the first insert was pushed out
    EXPECT_TRUE(doc.CanRedo());
}

TEST_F(EditTest, NewEditAfterUndoDiscardsRedo)
{
    doc.SetText("");
    ASSERT_TRUE(doc.InsertText({0, 0}, "a"));
    ASSERT_TRUE(doc.InsertText({0, 1}, "b"));
    ASSERT_TRUE(doc.Undo());
    // The undone "b" step is dropped by the new insert, leaving "a" then "c" as the two steps.
    ASSERT_TRUE(doc.InsertText({0, 1}, "c"));
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(doc.UndoManager().Count(), 2u);
    EXPECT_EQ(doc.UndoManager().NextUndo()->Name(), "Insert Text");
}

TEST_F(EditTest, NoUndoWhileAChangeIsOpen)
{
    doc.SetText("");
    ASSERT_TRUE(doc.InsertText({0, 0}, "a"));
    // While a change is open, undo is refused, and it is allowed again after EndChange.
    ASSERT_TRUE(doc.BeginChange("Open", nullptr));
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.Undo());
    doc.EndChange();
    EXPECT_TRUE(doc.CanUndo());
}

TEST_F(EditTest, LoadingNewTextForgetsTheHistory)
{
    doc.SetText("a");
    ASSERT_TRUE(doc.InsertText({0, 0}, "x"));
    // SetText starts a new history, so the earlier insert cannot be undone.
    doc.SetText("other");
    EXPECT_FALSE(doc.Undo());
    EXPECT_EQ(AllText(doc), "other");
}

// A bookmark around "cde" on line 1 of "ab\ncdefg\nhi" through one edit.
TEST_F(EditTest, BookmarksMoveThroughChanges)
{
    struct Case
    {
        const char* name;
        Kind kind;
        LINEEDRANGE range;
        std::string text;
        LINEEDRANGE bookmark;
    };
    const LINEEDRANGE mark{{1, 0}, {1, 3}};
    const Case cases[] = {
        {"insert at start stays outside", ins, {{1, 0}, {}}, "XY", {{1, 2}, {1, 5}}},
        {"insert at end stays outside", ins, {{1, 3}, {}}, "XY", {{1, 0}, {1, 3}}},
        {"insert inside widens", ins, {{1, 1}, {}}, "XY", {{1, 0}, {1, 5}}},
        {"break inside spans lines", ins, {{1, 1}, {}}, "X\r\nY", {{1, 0}, {2, 3}}},
        {"lines inserted before move it down", ins, {{0, 1}, {}}, "\r\n\r\n", {{3, 0}, {3, 3}}},
        {"delete across the start", del, {{0, 1}, {1, 1}}, "", {{0, 1}, {0, 3}}},
        {"delete across the end", del, {{1, 2}, {2, 1}}, "", {{1, 0}, {1, 2}}},
        {"delete exactly the range", del, {{1, 3}, {1, 0}}, "", {{1, 0}, {1, 0}}},
        {"replace exactly the range", rep, {{1, 0}, {1, 3}}, "Q", {{1, 1}, {1, 1}}},
        {"join with the line before", del, {{0, 1}, {1, 0}}, "", {{0, 1}, {0, 4}}},
        {"clear the document", del, {{0, 0}, {2, 2}}, "", {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases)
    {
        doc.SetText("ab\ncdefg\nhi");
        client.changes.clear();
        const bool done = ApplyEdit(doc, c.kind, c.range, c.text);
        ASSERT_TRUE(done);
        LINEEDRANGE moved = mark;
        for (const auto& change : client.changes)
            doc.MoveRange(moved, change);
        EXPECT_EQ(moved, c.bookmark) << c.name << ": " << moved.Start.iLine << ":" << moved.Start.iPos << "-"
                                     << moved.End.iLine << ":" << moved.End.iPos;
    }
}

TEST_F(EditTest, PositionsInVirtualSpaceKeepTheirColumnAcrossPadding)
{
    doc.SetText("abc");
    // Old column 12 lies past the old end. The new "x" at column 10 pushes everything after it one
    // column on, to column 13, which is position 10. Position {0, 10} was the insert point, so it
    // stays before "x" at 7 or moves after it to 8. Position 2 lies before the padding and does
    // not move.
    ASSERT_TRUE(doc.InsertText({0, 10}, "x")); // "abc\t\t  x"
    const auto& change = client.changes.at(0);
    EXPECT_EQ(doc.MovePosition({0, 12}, change, InsertEdge::staysBefore), (LINEEDPOSITION{0, 10}));
    EXPECT_EQ(doc.DisplayColumn(0, 10), 13);
    EXPECT_EQ(doc.MovePosition({0, 10}, change, InsertEdge::staysBefore), (LINEEDPOSITION{0, 7}));
    EXPECT_EQ(doc.MovePosition({0, 10}, change, InsertEdge::movesAfter), (LINEEDPOSITION{0, 8}));
    EXPECT_EQ(doc.MovePosition({0, 2}, change, InsertEdge::movesAfter), (LINEEDPOSITION{0, 2}));
}

TEST_F(EditTest, RecolouringRunsUntilTheStateSettles)
{
    // State = number of open "{" so far; a line hands on a new state only when it changes it.
    std::vector<int> coloured;
    // The colorizer returns true when the line's new state differs from the one it held, which
    // tells the document to colour the next line too.
    doc.SetColorizer([&](int iLine, CEditLine& line, uint32_t prev) {
        coloured.push_back(iLine);
        uint32_t state = prev;
        for (char ch : line.View())
            state += ch == '{' ? 1 : ch == '}' ? uint32_t(-1) : 0;
        const bool differs = state != line.m_dwStateFlags;
        line.m_dwStateFlags = state;
        // Length() + 1 entries: the colour buffer has one slot past the last character, as the
        // host's colorizer also fills.
        std::fill(line.Colors(), line.Colors() + line.Length() + 1, uint8_t(state > 0 ? 2 : 1));
        return differs;
    });
    doc.SetText("a\nb\nc\nd\ne\nf");
    doc.RecolorAll();
    coloured.clear();
    // An edited line has lost its state, so the next line is coloured to see whether it settles.
    ASSERT_TRUE(doc.InsertText({1, 1}, "x"));
    EXPECT_EQ(coloured, (std::vector<int>{1, 2}));
    EXPECT_EQ(client.ends.back().iLastLineColorized, 2);

    coloured.clear();
    ASSERT_TRUE(doc.InsertText({2, 0}, "{")); // opens a block: every later line changes state
    EXPECT_EQ(coloured, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(doc.Line(5).Colors()[0], 2);

    coloured.clear();
    ASSERT_TRUE(doc.InsertText({3, 1}, "}")); // closes it again: lines 3.. go back, then settle
    EXPECT_EQ(coloured, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(doc.Line(4).Colors()[0], 1);
}

} // namespace
} // namespace orv
