// Differential test: the iterative matcher (with its memory of failed wildcard
// extensions) against a plain recursive matcher written straight from the
// continuation rule, on random expressions and texts full of line breaks.
#include "expressions/GrepNodes.h"
#include "expressions/GrepParser.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

namespace orv
{
namespace
{

// Declared ahead because Continue and ReferenceWildcard call it recursively.
bool Reference(const CGrepNode* node, CGrepTextCursor& cursor);

// The continuation rule: the rest of the chain must match, else back to the mark.
bool Continue(const CGrepNode* node, CGrepTextCursor& cursor, CGrepTextCursor::Position mark)
{
    // With no successor the node ends the chain and its own match is the result. Otherwise the
    // rest must match from here, and on failure the cursor returns to mark, so a failing Reference
    // never leaves the cursor moved.
    if (node->Successor() == nullptr || Reference(node->Successor(), cursor))
        return true;
    cursor.Rewind(mark);
    return false;
}

// Has no memory of earlier failures. A final wildcard takes the rest of the document. Elsewhere it
// takes at least one character and tries the successor after each extension, shortest first.
bool ReferenceWildcard(const CGrepNode* node, CGrepTextCursor& cursor)
{
    if (node->Successor() == nullptr)
    {
        while (!cursor.AtDocumentEnd())
            cursor.Next();
        return true;
    }
    // A wildcard followed by more needs a character to cover, so an empty remainder fails.
    if (cursor.AtDocumentEnd())
        return false;
    const auto mark = cursor.Mark();
    cursor.Next();
    for (;;)
    {
        if (Reference(node->Successor(), cursor))
            return true;
        if (cursor.AtDocumentEnd())
        {
            // Every extension up to the document end failed, so the cursor goes back to where the
            // wildcard began.
            cursor.Rewind(mark);
            return false;
        }
        cursor.Next();
    }
}

// Dispatches on node kind by dynamic_cast and knows only the kinds RandomExpression can produce.
bool Reference(const CGrepNode* node, CGrepTextCursor& cursor)
{
    // The entry position that failing paths rewind to.
    const auto mark = cursor.Mark();
    if (dynamic_cast<const CGrepAnyString*>(node) != nullptr)
        return ReferenceWildcard(node, cursor);
    if (const auto* repeat = dynamic_cast<const CGrepRepeat*>(node))
    {
        // The loop stops when an iteration leaves the cursor where it was; without that check an
        // operand that matches empty would repeat forever.
        bool once = false;
        for (auto before = cursor.Mark(); Reference(&repeat->Operand(), cursor); before = cursor.Mark())
        {
            once = true;
            if (cursor.Text() == before)
                break;
        }
        // ^+ needs at least one successful iteration; ^* accepts none.
        if (repeat->AtLeastOne() && !once)
        {
            cursor.Rewind(mark);
            return false;
        }
        // The rest is tried only from the final position, so iterations are never given back.
        return Continue(node, cursor, mark);
    }
    if (const auto* optional = dynamic_cast<const CGrepOptional*>(node))
    {
        (void)Reference(&optional->Operand(), cursor);
        // The operand's result is ignored, and the rest is tried only after whatever it took, so
        // "^?{ab}b" on "ab" fails.
        return Continue(node, cursor, mark);
    }
    if (const auto* negation = dynamic_cast<const CGrepNot*>(node))
    {
        // At the document end, or when the operand matches, the negation fails and the rewind
        // undoes anything the operand consumed. Otherwise exactly one character is taken.
        if (cursor.AtDocumentEnd() || Reference(&negation->Operand(), cursor))
        {
            cursor.Rewind(mark);
            return false;
        }
        cursor.Next();
        return Continue(node, cursor, mark);
    }
    if (const auto* either = dynamic_cast<const CGrepEither*>(node))
    {
        // The first alternative that matches is final. If the rest then fails, later alternatives
        // are not tried.
        for (const auto& alternative : either->Alternatives())
            if (Reference(alternative.get(), cursor))
                return Continue(node, cursor, mark);
        // Each failing alternative already restored the cursor, so no rewind is needed here.
        return false;
    }
    // The generator below uses only these simple kinds; each consumes its own part here.
    if (const auto* literal = dynamic_cast<const CGrepString*>(node))
    {
        // Compares with ASCII tolower, because the test cursors are case-insensitive. The
        // Remaining check comes first, so indexing stays inside the text.
        const std::string& text = literal->Text();
        if (cursor.Remaining() < text.size())
            return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(cursor.Text()[i])) !=
                std::tolower(static_cast<unsigned char>(text[i])))
                return false;
        cursor.Advance(text.size());
    }
    else if (dynamic_cast<const CGrepAnyCharacter*>(node) != nullptr)
    {
        if (cursor.AtDocumentEnd())
            return false;
        cursor.Next();
    }
    else if (dynamic_cast<const CGrepDigit*>(node) != nullptr)
    {
        // Char() is 0 at the document end, so this range test fails there without a separate end
        // check.
        if (cursor.Char() < '0' || cursor.Char() > '9')
            return false;
        cursor.Next();
    }
    else if (const auto* set = dynamic_cast<const CGrepOneOf*>(node))
    {
        // Membership is by exact byte with no case folding, as the match tests require.
        if (cursor.AtDocumentEnd() || set->Characters().find(static_cast<char>(cursor.Char())) == std::string::npos)
            return false;
        cursor.Next();
    }
    else if (dynamic_cast<const CGrepWhiteSpace*>(node) != nullptr)
    {
        // Matches one byte of space, tab, carriage return or line feed, and never at the document
        // end; the loop below consumes the whole run.
        const auto white = [&] {
            return std::string_view(" \t\r\n").find(static_cast<char>(cursor.Char())) != std::string_view::npos &&
                   !cursor.AtDocumentEnd();
        };
        if (!white())
            return false;
        while (white())
            cursor.Next();
    }
    else if (dynamic_cast<const CGrepLineStart*>(node) != nullptr)
    {
        // Line anchors test the position and consume nothing.
        if (!cursor.AtLineStart())
            return false;
    }
    else if (dynamic_cast<const CGrepLineEnd*>(node) != nullptr)
    {
        if (!cursor.AtLineEnd())
            return false;
    }
    else
    {
        // Any other kind marks the test as failed, so a generator change cannot silently go
        // unchecked.
        ADD_FAILURE() << "the reference does not know this node kind";
        return false;
    }
    // Every simple kind that matched still needs the rest of its chain.
    return Continue(node, cursor, mark);
}

// A random expression over the kinds the reference knows; may be invalid.
std::string RandomExpression(std::mt19937& random, int depth = 0)
{
    // Raw line feeds in literals see the positions inside runs of line feeds.
    static const char* const atoms[] = {"a", "\n", "\na", "1", "?", "*", "*", "^d", "^<", "^>", "^w", "<ab>", "\r"};
    // One to four pieces. From depth 3 down, only atoms are picked, which bounds the recursion.
    std::string expression;
    const int length = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < length; ++i)
    {
        // 0-12 pick an atom ("*" appears twice, so it is picked twice as often), 13-14 a group,
        // 15-16 a two-way either, 17-19 a prefix. 19 always uses "<ab>", so some ^- operands are
        // single characters; the rest may fail to parse.
        const unsigned choice = random() % (depth < 3 ? 20 : 13);
        if (choice < 13)
            expression += atoms[choice];
        else if (choice < 15)
            expression += "{" + RandomExpression(random, depth + 1) + "}";
        else if (choice < 17)
            expression += "[" + RandomExpression(random, depth + 1) + "|" + RandomExpression(random, depth + 1) + "]";
        else
        {
            static const char* const prefixes[] = {"^*", "^+", "^?", "^-"};
            expression += prefixes[random() % 4];
            expression += choice == 19 ? "<ab>" : "{" + RandomExpression(random, depth + 1) + "}";
        }
    }
    return expression;
}

// Up to 23 bytes. Four of the eight alphabet entries are line feeds, so runs of them are common.
std::string RandomText(std::mt19937& random)
{
    static constexpr std::string_view alphabet = "a1 \r\n\n\n\n";
    std::string text(random() % 24, ' ');
    for (char& c : text)
        c = alphabet[random() % alphabet.size()];
    return text;
}

TEST(GrepMatch, IterativeMatcherAgreesWithTheContinuationRule)
{
    // A fixed seed makes any failure repeat on every run.
    std::mt19937 random(20261212);
    int compared = 0;
    for (int round = 0; round < 30000; ++round)
    {
        const std::string expression = RandomExpression(random);
        // Expressions the parser rejects throw and are skipped.
        std::unique_ptr<CGrepNode> tree;
        try
        {
            tree = CGrepParser().Parse(expression, GrepWholeWord::off);
        }
        catch (CGrepParser::Error)
        {
            continue;
        }
        for (int t = 0; t < 4; ++t)
        {
            const std::string text = RandomText(random);
            // One cursor for the whole walk, as a scan uses it, so remembered failures carry over.
            CGrepTextCursor cursor(text, 0, GrepCase::insensitive);
            for (;;)
            {
                // Position points into text, as the offset printed below shows.
                const auto position = cursor.Mark();
                // A fresh reference cursor for each start, rewound to the same position.
                CGrepTextCursor reference(text, 0, GrepCase::insensitive);
                reference.Rewind(position); // the constructor would move off a line feed
                const bool matched = tree->Match(cursor);
                // ASSERT stops at the first disagreement, so the printed expression and text are
                // the smallest failing report.
                ASSERT_EQ(matched, Reference(tree.get(), reference))
                    << "expression " << testing::PrintToString(expression) << " text " << testing::PrintToString(text)
                    << " at " << (position - text.data());
                // Agreement on success alone is not enough; both must also end at the same offset.
                ASSERT_EQ(cursor.Offset(), reference.Offset())
                    << testing::PrintToString(expression) << " " << testing::PrintToString(text);
                ++compared;
                // Steps from the attempt's start, not its end. Next skips the line feed of a
                // "\r\n", matching how a scan moves.
                cursor.Rewind(position);
                if (cursor.AtDocumentEnd())
                    break;
                cursor.Next();
            }
        }
    }
    // Guards against rounds lost to parse errors leaving too few comparisons to mean anything.
    EXPECT_GT(compared, 10000);
}

} // namespace
} // namespace orv
