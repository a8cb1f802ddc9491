// The node kinds of the pattern language, one per construct of the syntax.
#pragma once

#include "expressions/GrepNode.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace orv
{

// A literal run, compared byte for byte or ignoring the case of ASCII letters.
class CGrepString final : public CGrepNode
{
public:
    // The text may be empty. Such a node matches everywhere without consuming anything, and its
    // first bytes defer to the successor.
    explicit CGrepString(std::string text) : CGrepNode(GrepNodeKind::string), m_text(std::move(text)) {}
    [[nodiscard]] const std::string& Text() const { return m_text; }
    // Only a one-byte run is a single character; an empty literal reports false.
    [[nodiscard]] bool IsSingleCharacter() const override { return m_text.size() == 1; }
    [[nodiscard]] bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const override;

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
    std::string m_text;
};

// `?`
class CGrepAnyCharacter final : public CGrepNode
{
public:
    // Consumes any one byte and fails only at document end.
    CGrepAnyCharacter() : CGrepNode(GrepNodeKind::anyCharacter) {}
    [[nodiscard]] bool IsSingleCharacter() const override { return true; }

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
};

// `*`: with a successor the chain matcher tries its extensions; as the last
// node of a chain it takes the rest of the text.
class CGrepAnyString final : public CGrepNode
{
public:
    // The slot value of a wildcard that SetSlot has not numbered. Until then the tree stays 0.
    static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

    CGrepAnyString() : CGrepNode(GrepNodeKind::anyString) {}
    // As the last node it may take zero characters. With a successor it takes one or more, trying
    // each length in turn.
    [[nodiscard]] bool IsSingleCharacter() const override { return false; }

    // Identifies the node within the cursor's memory of failed extensions;
    // the parser numbers the wildcards of each tree it builds.
    void SetSlot(std::uint64_t tree, std::uint32_t slot)
    {
        m_tree = tree;
        m_slot = slot;
    }
    [[nodiscard]] std::uint64_t Tree() const { return m_tree; }
    [[nodiscard]] std::uint32_t Slot() const { return m_slot; }

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
    std::uint64_t m_tree = 0;
    std::uint32_t m_slot = kNoSlot;
};

// `^a`, `^d`, `^x`: one character of a class.
class CGrepLetter final : public CGrepNode
{
public:
    // ASCII letters of either case only. Bytes 128-255 never match.
    CGrepLetter() : CGrepNode(GrepNodeKind::letter) {}
    [[nodiscard]] bool IsSingleCharacter() const override { return true; }
    [[nodiscard]] bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const override;

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
};

// '0' to '9' only.
class CGrepDigit final : public CGrepNode
{
public:
    CGrepDigit() : CGrepNode(GrepNodeKind::digit) {}
    [[nodiscard]] bool IsSingleCharacter() const override { return true; }
    [[nodiscard]] bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const override;

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
};

// A letter or digit. Unlike `^i` and the word classes, '_' and '$' are excluded.
class CGrepCharacterOrDigit final : public CGrepNode
{
public:
    CGrepCharacterOrDigit() : CGrepNode(GrepNodeKind::characterOrDigit) {}
    [[nodiscard]] bool IsSingleCharacter() const override { return true; }
    [[nodiscard]] bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const override;

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
};

// Base of the prefix operators: a node that owns one operand chain.
class CGrepOperatorNode : public CGrepNode
{
public:
    // Dereferences the owned operand, which every operator node receives at construction.
    [[nodiscard]] const CGrepNode& Operand() const { return *m_operand; }

protected:
    // Takes ownership of the operand chain's head; each node of that chain owns its successor.
    CGrepOperatorNode(GrepNodeKind kind, std::unique_ptr<CGrepNode> operand)
        : CGrepNode(kind), m_operand(std::move(operand))
    {
    }
    // Shared by the operators whose description is a name around the operand chain.
    void DescribeCall(std::string& text, const char* name) const;
    std::unique_ptr<CGrepNode> m_operand;
};

// `^-` op: one character where the operand does not match.
class CGrepNot final : public CGrepOperatorNode
{
public:
    // Keeps the base AddFirstBytes, so a prefilter treats every byte as a possible start.
    explicit CGrepNot(std::unique_ptr<CGrepNode> operand) : CGrepOperatorNode(GrepNodeKind::notOf, std::move(operand))
    {
    }
    // True because a match always consumes exactly the one character tested.
    [[nodiscard]] bool IsSingleCharacter() const override { return true; }

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
};

// `^n`: one or more digits, as many as there are.
class CGrepInteger final : public CGrepNode
{
public:
    // Greedy: on "123" it takes all three digits, so a following `^d` has nothing left to match.
    CGrepInteger() : CGrepNode(GrepNodeKind::integer) {}
    [[nodiscard]] bool IsSingleCharacter() const override { return false; }
    [[nodiscard]] bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const override;

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
};

// `^?` op
class CGrepOptional final : public CGrepOperatorNode
{
public:
    explicit CGrepOptional(std::unique_ptr<CGrepNode> operand)
        : CGrepOperatorNode(GrepNodeKind::optional, std::move(operand))
    {
    }
    // The operand may be skipped, or it may consume any length.
    [[nodiscard]] bool IsSingleCharacter() const override { return false; }
    [[nodiscard]] bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const override;

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
};

// Chooses whether the repeat may succeed after zero iterations.
enum class GrepRepeatMinimum : bool
{
    zero, // `^*`
    one,  // `^+`
};

// `^*` op and `^+` op: greedy, never gives back; stops when an iteration consumes nothing.
class CGrepRepeat final : public CGrepOperatorNode
{
public:
    // The minimum is stored as m_atLeastOne, which is true for `^+`.
    CGrepRepeat(std::unique_ptr<CGrepNode> operand, GrepRepeatMinimum minimum)
        : CGrepOperatorNode(GrepNodeKind::repeat, std::move(operand)), m_atLeastOne(minimum == GrepRepeatMinimum::one)
    {
    }
    [[nodiscard]] bool AtLeastOne() const { return m_atLeastOne; }
    [[nodiscard]] bool IsSingleCharacter() const override { return false; }
    [[nodiscard]] bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const override;

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
    // When set, MatchOwn fails unless the operand matched at least once.
    bool m_atLeastOne;
};

// `[a|b|…]`: commits to the first alternative that matches.
class CGrepEither final : public CGrepNode
{
public:
    // Starts with no alternatives, and such a node never matches. The order of AddAlternative
    // calls is the order in which the alternatives are tried.
    CGrepEither() : CGrepNode(GrepNodeKind::either) {}
    void AddAlternative(std::unique_ptr<CGrepNode> alternative) { m_alternatives.push_back(std::move(alternative)); }
    [[nodiscard]] const std::vector<std::unique_ptr<CGrepNode>>& Alternatives() const { return m_alternatives; }
    // True only when every alternative reports a single character.
    [[nodiscard]] bool IsSingleCharacter() const override;
    [[nodiscard]] bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const override;

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
    // Each entry owns the head of one alternative's chain.
    std::vector<std::unique_ptr<CGrepNode>> m_alternatives;
};

// `<abc>`: one of the characters, always case-sensitive.
class CGrepOneOf final : public CGrepNode
{
public:
    // Fills m_set from the characters, so matching tests one bit.
    explicit CGrepOneOf(std::string characters);
    // The original characters are kept for the description and the first bytes; duplicates do no
    // harm.
    [[nodiscard]] const std::string& Characters() const { return m_characters; }
    [[nodiscard]] bool IsSingleCharacter() const override { return true; }
    [[nodiscard]] bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const override;

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
    std::string m_characters;
    GrepByteSet m_set; // m_characters as a set, so a test costs no search
};

// `<x-y>`: one character from low to high by byte value, always case-sensitive.
class CGrepBetween final : public CGrepNode
{
public:
    // No order between the bounds is enforced. With low above high the node never matches and adds
    // no first bytes.
    CGrepBetween(char low, char high) : CGrepNode(GrepNodeKind::between), m_low(low), m_high(high) {}
    [[nodiscard]] char Low() const { return m_low; }
    [[nodiscard]] char High() const { return m_high; }
    [[nodiscard]] bool IsSingleCharacter() const override { return true; }
    [[nodiscard]] bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const override;

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
    // Stored as char, but every comparison casts to unsigned char.
    char m_low;
    char m_high;
};

// `^i`
class CGrepIdentifier final : public CGrepNode
{
public:
    // An identifier start followed by any number of word characters, taken greedily.
    CGrepIdentifier() : CGrepNode(GrepNodeKind::identifier) {}
    [[nodiscard]] bool IsSingleCharacter() const override { return false; }
    [[nodiscard]] bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const override;

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
};

// Base of the positions, which consume nothing: a match of one of them
// starts with whatever the rest of the chain starts with.
class CGrepPosition : public CGrepNode
{
public:
    // Both overrides are final, so no position kind can claim to consume or to start with a given
    // byte.
    [[nodiscard]] bool IsSingleCharacter() const final { return false; }
    [[nodiscard]] bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const final;

protected:
    using CGrepNode::CGrepNode;
};

// Picks which side of a word the boundary node tests.
enum class GrepWordEdge : bool
{
    end,   // `^]`
    start, // `^[`
};

class CGrepWordBoundary final : public CGrepPosition
{
public:
    explicit CGrepWordBoundary(GrepWordEdge edge)
        : CGrepPosition(GrepNodeKind::wordBoundary), m_start(edge == GrepWordEdge::start)
    {
    }
    // True for `^[`, false for `^]`.
    [[nodiscard]] bool IsStart() const { return m_start; }

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
    bool m_start;
};

// `^w`: a run of blanks, tabs and line breaks.
class CGrepWhiteSpace final : public CGrepNode
{
public:
    // Form feed and other control bytes are not white space here.
    CGrepWhiteSpace() : CGrepNode(GrepNodeKind::whiteSpace) {}
    [[nodiscard]] bool IsSingleCharacter() const override { return false; }
    [[nodiscard]] bool AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const override;

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
};

// `^<`, `^>`, `^(`, `^)`
class CGrepLineStart final : public CGrepPosition
{
public:
    // Matches only where the cursor reports the start of a line.
    CGrepLineStart() : CGrepPosition(GrepNodeKind::lineStart) {}

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
};

class CGrepLineEnd final : public CGrepPosition
{
public:
    // Matches only where the cursor reports the end of a line.
    CGrepLineEnd() : CGrepPosition(GrepNodeKind::lineEnd) {}

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
};

class CGrepDocumentStart final : public CGrepPosition
{
public:
    // Matches only at the very start of the document.
    CGrepDocumentStart() : CGrepPosition(GrepNodeKind::documentStart) {}

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
};

class CGrepDocumentEnd final : public CGrepPosition
{
public:
    // Matches only once no text is left, the same test the consuming nodes use to stop.
    CGrepDocumentEnd() : CGrepPosition(GrepNodeKind::documentEnd) {}

private:
    [[nodiscard]] bool MatchOwn(CGrepTextCursor& cursor) const override;
    void DescribeOwn(std::string& text) const override;
};

} // namespace orv
