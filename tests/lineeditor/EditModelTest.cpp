// Differential test: random edits inside the text against a plain string, then
// undoing and redoing every step.
#include "lineeditor/TextDocument.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace orv
{
namespace
{

// The reference: one string with "\r\n" between lines.
class CReferenceText
{
public:
    explicit CReferenceText(std::string text) : m_text(std::move(text)) {}
    const std::string& Text() const { return m_text; }

    // Offset skips one "\r\n" separator for each line before pos.iLine, then adds iPos. For
    // example, {2, 1} in "ab\r\nc\r\nde" passes offsets 4 and 7 and returns 8. It is only reached
    // in text mode, where every position lies inside the string.
    size_t Offset(LINEEDPOSITION pos) const
    {
        size_t offset = 0;
        for (int line = 0; line < pos.iLine; ++line)
            offset = m_text.find("\r\n", offset) + 2;
        return offset + size_t(pos.iPos);
    }
    // Replace needs Start at or before End, because the replaced length is End's offset minus
    // Start's offset; RunRandomEdits normalizes each range before calling it.
    void Replace(LINEEDRANGE range, const std::string& text)
    {
        const size_t from = Offset(range.Start);
        m_text.replace(from, Offset(range.End) - from, text);
    }

private:
    std::string m_text;
};

enum class Reach
{
    text,         // positions inside the text: compared with the plain string
    virtualSpace, // positions beyond line ends too: padding must undo exactly
};

// The line is drawn uniformly. The position runs from 0 to the line length inclusive, plus up to 7
// columns past the end in virtual-space mode. A line of length 4 thus gives 0..4, or 0..11 with
// virtual space.
LINEEDPOSITION RandomPosition(const CTextDocument& doc, std::mt19937& random, Reach reach)
{
    const int line = int(random() % unsigned(doc.LineCount()));
    const int beyond = reach == Reach::virtualSpace ? 7 : 0;
    return {line, int(random() % unsigned(doc.LineLength(line) + 1 + beyond))};
}

void RunRandomEdits(Reach reach, unsigned seed)
{
    // A fixed seed makes every run draw the same edits, so a failing step can be replayed.
    std::mt19937 random(seed);
    // The pieces cover a tab, CRLF breaks inside and at the edges of a piece, a long run and the
    // empty string.
    const char* pieces[] = {"x", "y\tz", "\r\n", "a\r\nb", "\r\n\r\n", "long piece of text", ""};
    const std::string original = "first line\r\n\tsecond\r\n\r\nfourth line here";
    CTextDocument doc;
    doc.SetText(original);
    CReferenceText reference(original);
    // Entry k is the whole text after the k-th undo step; entry 0 is the loaded text, which undo
    // must reach again at the end.
    std::vector<std::string> history{original};
    // Only text mode mirrors edits into the plain string: padding added in virtual space has no
    // counterpart there, so virtual mode checks undo only.
    const auto track = [&](LINEEDRANGE range, const std::string& text) {
        if (reach == Reach::text)
            reference.Replace(range, text);
    };

    for (int step = 0; step < 90; ++step)
    {
        // The undo index before the edit tells whether the edit pushed a new step.
        const size_t steps = doc.UndoManager().Index();
        LINEEDRANGE range{RandomPosition(doc, random, reach), RandomPosition(doc, random, reach)};
        // Normalize puts Start before End; the random draws may come in either order.
        range.Normalize();
        const std::string text = pieces[random() % std::size(pieces)];
        const int kind = int(random() % 3);
        // A deletion is only tried on a non-empty range, because an empty delete joins lines or
        // takes one character, which the reference's Replace would not mirror. The other kind-0
        // draws fall through to insert or replace.
        if (kind == 0 && !range.IsEmpty())
        {
            ASSERT_TRUE(doc.DeleteText(range));
            track(range, "");
        }
        else if (kind == 1 || text.empty())
        {
            ASSERT_TRUE(doc.InsertText(range.Start, text));
            track({range.Start, range.Start}, text);
        }
        else
        {
            ASSERT_TRUE(doc.ReplaceText(range, text));
            track(range, text);
        }
        const std::string now = doc.GetText({{0, 0}, doc.End()});
        if (reach == Reach::text)
        {
            ASSERT_EQ(now, reference.Text()) << "step " << step;
        }
        // An edit that pushed no undo step must have left the text as it was, for example when
        // inserting "".
        if (doc.UndoManager().Index() > steps)
        {
            history.push_back(now);
        }
        else
        {
            ASSERT_EQ(now, history.back()) << "an edit that changed the text left no undo step";
        }
    }

    // With 90 steps, history holds at most 91 entries. Staying within the undo limit means no step
    // was pushed out, so undo can reach the loaded text.
    ASSERT_LE(history.size(), CUndoManager::nLimit);
    // Walks back from the newest snapshot: each Undo must reproduce the snapshot before it, down
    // to entry 0.
    for (size_t i = history.size() - 1; i > 0; --i)
    {
        ASSERT_TRUE(doc.Undo());
        ASSERT_EQ(doc.GetText({{0, 0}, doc.End()}), history[i - 1]) << "undo to " << i - 1;
    }
    EXPECT_FALSE(doc.Undo());
    // Redo repeats until it reports nothing left, which must restore the last snapshot.
    while (doc.Redo())
        ;
    EXPECT_EQ(doc.GetText({{0, 0}, doc.End()}), history.back());
    if (reach == Reach::text)
    {
        EXPECT_EQ(history.back(), reference.Text());
    }
}

TEST(EditModel, RandomEditsMatchAPlainStringAndUndoExactly)
{
    for (unsigned seed : {1u, 2u, 3u})
    {
        SCOPED_TRACE(seed);
        RunRandomEdits(Reach::text, seed);
    }
}

TEST(EditModel, RandomEditsInVirtualSpaceUndoTheirPadding)
{
    for (unsigned seed : {4u, 5u, 6u})
    {
        SCOPED_TRACE(seed);
        RunRandomEdits(Reach::virtualSpace, seed);
    }
}

} // namespace
} // namespace orv
