// Own-part matching and descriptions of the node kinds.
#include "expressions/GrepNodes.h"

#include "expressions/GrepFirstBytes.h"

#include <cstring>

namespace orv
{
namespace
{

// Consumes one character when the current one satisfies the test.
template <typename Test> bool MatchOne(CGrepTextCursor& cursor, Test test)
{
    // At document end the test is never called, so Char() is not read past the text; on any
    // failure the cursor has not moved.
    if (cursor.AtDocumentEnd() || !test(cursor.Char()))
        return false;
    cursor.Next();
    return true;
}

// Consumes the run of characters that satisfy the test; a run of none is no match.
template <typename Test> bool MatchRun(CGrepTextCursor& cursor, Test test)
{
    // The first character goes through MatchOne, so a run of none leaves the cursor where it was.
    // After that the run is greedy and never gives back: with IsDigit, "123a" consumes three
    // bytes.
    if (!MatchOne(cursor, test))
        return false;
    while (!cursor.AtDocumentEnd() && test(cursor.Char()))
        cursor.Next();
    return true;
}

// Tests all 256 byte values against the class table. Only ASCII bytes can end up set, because
// bytes 128-255 belong to no class.
void AddClass(GrepByteSet& bytes, std::uint8_t classes)
{
    for (unsigned c = 0; c < 256; ++c)
        if (grepchar::Is(static_cast<unsigned char>(c), classes))
            bytes.set(c);
}

// Reads literal.size() bytes of text, so that many must remain; CGrepString::MatchOwn checks this
// first. Only ASCII letters fold, so other bytes must be equal as they are.
bool EqualIgnoringCase(const char* text, const std::string& literal)
{
    for (std::size_t i = 0; i < literal.size(); ++i)
        if (grepchar::FoldCase(static_cast<unsigned char>(text[i])) !=
            grepchar::FoldCase(static_cast<unsigned char>(literal[i])))
            return false;
    return true;
}

} // namespace

bool CGrepString::MatchOwn(CGrepTextCursor& cursor) const
{
    // Checking the length first keeps memcmp and EqualIgnoringCase inside the text: the literal
    // "abc" with two bytes left fails here.
    if (cursor.Remaining() < m_text.size())
        return false;
    // The first byte decides most attempts, without a call.
    const bool equal =
        m_text.empty() || (cursor.IsCaseSensitive() ? cursor.Text()[0] == m_text[0] &&
                                                          std::memcmp(cursor.Text(), m_text.data(), m_text.size()) == 0
                                                    : EqualIgnoringCase(cursor.Text(), m_text));
    // The cursor moves only on a match, keeping the MatchOwn rule that a failure leaves it in
    // place. An empty literal advances by zero.
    if (equal)
        cursor.Advance(m_text.size());
    return equal;
}

void CGrepString::DescribeOwn(std::string& text) const
{
    text.append("'").append(m_text).append("'");
}

bool CGrepString::AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const
{
    // An empty literal adds nothing and reports that it can match without consuming, so the next
    // node's bytes count too.
    if (m_text.empty())
        return true;
    const auto first = static_cast<unsigned char>(m_text[0]);
    bytes.set(first);
    // The IsLetter guard keeps a non-letter such as '1' (0x31) from adding the unrelated byte
    // 0x11; 'q' (0x71) adds 'Q' (0x51).
    if (textCase == GrepCase::insensitive && grepchar::IsLetter(first))
        bytes.set(first ^ 0x20); // the other case of an ASCII letter
    return false;
}

bool CGrepAnyCharacter::MatchOwn(CGrepTextCursor& cursor) const
{
    // The test accepts every byte, so the node fails only at document end.
    return MatchOne(cursor, [](unsigned char) { return true; });
}

void CGrepAnyCharacter::DescribeOwn(std::string& text) const
{
    text += "<AnyCharacter>";
}

// Only reached as the last node of a chain; the matcher handles the others.
bool CGrepAnyString::MatchOwn(CGrepTextCursor& cursor) const
{
    // Takes everything up to document end and succeeds even when nothing is left, so a trailing
    // `*` can match empty.
    while (!cursor.AtDocumentEnd())
        cursor.Next();
    return true;
}

void CGrepAnyString::DescribeOwn(std::string& text) const
{
    text += "<Any String>";
}

bool CGrepLetter::MatchOwn(CGrepTextCursor& cursor) const
{
    return MatchOne(cursor, grepchar::IsLetter);
}
void CGrepLetter::DescribeOwn(std::string& text) const
{
    text += "<Letter>";
}

// classLetter already holds both cases, so the text's case makes no difference.
bool CGrepLetter::AddFirstBytes(GrepByteSet& bytes, GrepCase) const
{
    AddClass(bytes, grepchar::classLetter);
    return false;
}

bool CGrepDigit::MatchOwn(CGrepTextCursor& cursor) const
{
    return MatchOne(cursor, grepchar::IsDigit);
}
void CGrepDigit::DescribeOwn(std::string& text) const
{
    text += "<Digit>";
}

bool CGrepDigit::AddFirstBytes(GrepByteSet& bytes, GrepCase) const
{
    AddClass(bytes, grepchar::classDigit);
    return false;
}

bool CGrepCharacterOrDigit::MatchOwn(CGrepTextCursor& cursor) const
{
    // Unlike classWord, '_' and '$' are not accepted.
    return MatchOne(cursor, [](unsigned char c) { return grepchar::IsLetter(c) || grepchar::IsDigit(c); });
}
void CGrepCharacterOrDigit::DescribeOwn(std::string& text) const
{
    text += "<Character Or Digit>";
}

bool CGrepCharacterOrDigit::AddFirstBytes(GrepByteSet& bytes, GrepCase) const
{
    AddClass(bytes, grepchar::classLetter | grepchar::classDigit);
    return false;
}

// Appends the name, then the whole operand chain in parentheses: Optional over 'ab' then a digit
// gives "Optional('ab' then <Digit>)".
void CGrepOperatorNode::DescribeCall(std::string& text, const char* name) const
{
    text.append(name).append("(");
    m_operand->Describe(text);
    text += ")";
}

bool CGrepNot::MatchOwn(CGrepTextCursor& cursor) const
{
    // With no character left there is nothing to consume, so the node fails before trying the
    // operand.
    if (cursor.AtDocumentEnd())
        return false;
    const auto mark = cursor.Mark();
    // The operand's whole chain is tried at this position, and a success means the character is
    // excluded. Rewind undoes what the operand consumed. An operand that matches empty, such as a
    // position, makes this node fail everywhere.
    if (m_operand->Match(cursor))
    {
        cursor.Rewind(mark);
        return false;
    }
    // The failed operand left the cursor in place, so exactly one character is taken, however long
    // the operand could have been.
    cursor.Next();
    return true;
}

void CGrepNot::DescribeOwn(std::string& text) const
{
    DescribeCall(text, "not");
}

bool CGrepInteger::MatchOwn(CGrepTextCursor& cursor) const
{
    return MatchRun(cursor, grepchar::IsDigit);
}
void CGrepInteger::DescribeOwn(std::string& text) const
{
    text += "<Integer>";
}

bool CGrepInteger::AddFirstBytes(GrepByteSet& bytes, GrepCase) const
{
    AddClass(bytes, grepchar::classDigit);
    return false;
}

// Greedy: when the operand matches, that match is kept even if the rest of the chain then fails.
// The chain is never retried without it.
bool CGrepOptional::MatchOwn(CGrepTextCursor& cursor) const
{
    (void)m_operand->Match(cursor); // a failed operand leaves the cursor where it was
    return true;
}

void CGrepOptional::DescribeOwn(std::string& text) const
{
    DescribeCall(text, "Optional");
}

bool CGrepOptional::AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const
{
    (void)AddChainFirstBytes(*m_operand, bytes, textCase);
    // Always true, because skipping the operand consumes nothing. The operand's bytes are added
    // either way.
    return true;
}

bool CGrepRepeat::MatchOwn(CGrepTextCursor& cursor) const
{
    // Each iteration runs the operand's whole chain. With `<ab>` on "abx" it takes 'a' and 'b' and
    // stops at 'x'. Nothing is given back to the successor.
    bool matchedOnce = false;
    for (;;)
    {
        const auto before = cursor.Mark();
        if (!m_operand->Match(cursor))
            break;
        matchedOnce = true;
        if (cursor.Text() == before) // an operand that matches empty would repeat forever
            break;
    }
    // `^*` succeeds after zero iterations. `^+` on "x" with a digit operand fails, and the cursor
    // is unchanged because the failed operand did not move it.
    return matchedOnce || !m_atLeastOne;
}

void CGrepRepeat::DescribeOwn(std::string& text) const
{
    DescribeCall(text, m_atLeastOne ? "OneOrMore" : "ZeroOrMore");
}

bool CGrepRepeat::AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const
{
    const bool operandMayBeEmpty = AddChainFirstBytes(*m_operand, bytes, textCase);
    // `^*` can always be empty; `^+` can be empty only when its operand can.
    return !m_atLeastOne || operandMayBeEmpty;
}

// With no alternatives this is vacuously true.
bool CGrepEither::IsSingleCharacter() const
{
    for (const auto& alternative : m_alternatives)
        if (!alternative->IsSingleCharacter())
            return false;
    return true;
}

bool CGrepEither::MatchOwn(CGrepTextCursor& cursor) const
{
    // Each alternative's chain is tried alone, without this node's successor. With [a|ab] then 'c'
    // on "abc", 'a' wins, 'c' then fails at 'b', and "ab" is never tried. With no alternatives the
    // node never matches.
    for (const auto& alternative : m_alternatives)
        if (alternative->Match(cursor))
            return true;
    return false;
}

void CGrepEither::DescribeOwn(std::string& text) const
{
    // Two alternatives 'a' and 'b' give "Either(('a') or ('b'))".
    text += "Either(";
    for (std::size_t i = 0; i < m_alternatives.size(); ++i)
    {
        if (i != 0)
            text += " or ";
        text += "(";
        m_alternatives[i]->Describe(text);
        text += ")";
    }
    text += ")";
}

bool CGrepEither::AddFirstBytes(GrepByteSet& bytes, GrepCase textCase) const
{
    bool mayBeEmpty = false;
    for (const auto& alternative : m_alternatives)
        mayBeEmpty = AddChainFirstBytes(*alternative, bytes, textCase) || mayBeEmpty;
    return mayBeEmpty;
}

CGrepOneOf::CGrepOneOf(std::string characters) : CGrepNode(GrepNodeKind::oneOf), m_characters(std::move(characters))
{
    // Duplicate characters just set the same bit again.
    for (const char c : m_characters)
        m_set.set(static_cast<unsigned char>(c));
}

bool CGrepOneOf::MatchOwn(CGrepTextCursor& cursor) const
{
    return MatchOne(cursor, [this](unsigned char c) { return m_set.test(c); });
}

void CGrepOneOf::DescribeOwn(std::string& text) const
{
    text.append("<One Of:").append(m_characters).append(">");
}

bool CGrepOneOf::AddFirstBytes(GrepByteSet& bytes, GrepCase) const
{
    // Adds the same bytes as m_set. textCase is ignored because matching is always case-sensitive.
    for (const char c : m_characters)
        bytes.set(static_cast<unsigned char>(c));
    return false;
}

bool CGrepBetween::MatchOwn(CGrepTextCursor& cursor) const
{
    return MatchOne(cursor, [this](unsigned char c) {
        // The unsigned char casts compare bytes above 127 as 128-255, not as negative chars. For
        // example, <0-9> accepts 48 through 57.
        return static_cast<unsigned char>(m_low) <= c && c <= static_cast<unsigned char>(m_high);
    });
}

void CGrepBetween::DescribeOwn(std::string& text) const
{
    text.append("<Between ").append(1, m_low).append(" and ").append(1, m_high).append(">");
}

bool CGrepBetween::AddFirstBytes(GrepByteSet& bytes, GrepCase) const
{
    // The counter is unsigned, so a high of 255 ends the loop at 256. A low above the high adds
    // nothing.
    for (unsigned c = static_cast<unsigned char>(m_low); c <= static_cast<unsigned char>(m_high); ++c)
        bytes.set(c);
    return false;
}

bool CGrepIdentifier::MatchOwn(CGrepTextCursor& cursor) const
{
    // The first character must be an identifier start and the rest word characters: "x1_ " takes
    // three bytes, while "1x" fails at once.
    if (!MatchOne(cursor, grepchar::IsIdentifierStart))
        return false;
    while (grepchar::IsWord(cursor.Char()))
        cursor.Next();
    return true;
}

void CGrepIdentifier::DescribeOwn(std::string& text) const
{
    text += "<Identifier>";
}

bool CGrepIdentifier::AddFirstBytes(GrepByteSet& bytes, GrepCase) const
{
    AddClass(bytes, grepchar::classIdentifierStart);
    return false;
}

bool CGrepWordBoundary::MatchOwn(CGrepTextCursor& cursor) const
{
    // The edge was fixed at construction. Whether the position qualifies is left to the cursor.
    return m_start ? cursor.AtWordStart() : cursor.AtWordEnd();
}

void CGrepWordBoundary::DescribeOwn(std::string& text) const
{
    text += m_start ? "<Start Of Word>" : "<End Of Word>";
}

bool CGrepWhiteSpace::MatchOwn(CGrepTextCursor& cursor) const
{
    // At least one of blank, tab, carriage return or line feed, taken greedily.
    return MatchRun(cursor, grepchar::IsWhiteSpace);
}
void CGrepWhiteSpace::DescribeOwn(std::string& text) const
{
    text += "<WhiteSpace>";
}

bool CGrepWhiteSpace::AddFirstBytes(GrepByteSet& bytes, GrepCase) const
{
    AddClass(bytes, grepchar::classWhiteSpace);
    return false;
}

bool CGrepLineStart::MatchOwn(CGrepTextCursor& cursor) const
{
    // Position nodes only test the cursor and never move it, so a failure needs no rewind.
    return cursor.AtLineStart();
}
void CGrepLineStart::DescribeOwn(std::string& text) const
{
    text += "<Begining of Line>";
}

bool CGrepLineEnd::MatchOwn(CGrepTextCursor& cursor) const
{
    return cursor.AtLineEnd();
}
void CGrepLineEnd::DescribeOwn(std::string& text) const
{
    text += "<End of Line>";
}

bool CGrepDocumentStart::MatchOwn(CGrepTextCursor& cursor) const
{
    return cursor.AtDocumentStart();
}
void CGrepDocumentStart::DescribeOwn(std::string& text) const
{
    text += "<Start Of Document>";
}

bool CGrepDocumentEnd::MatchOwn(CGrepTextCursor& cursor) const
{
    return cursor.AtDocumentEnd();
}
void CGrepDocumentEnd::DescribeOwn(std::string& text) const
{
    text += "<End Of Document>";
}

// Positions consume nothing: the rest of the chain decides.
bool CGrepPosition::AddFirstBytes(GrepByteSet&, GrepCase) const
{
    // Adds nothing and reports that it may be empty, so AddChainFirstBytes goes on to the
    // successor's bytes.
    return true;
}

} // namespace orv
