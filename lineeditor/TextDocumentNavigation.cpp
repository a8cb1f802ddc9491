// Moving through the text: characters, matching brackets, words.
#include "lineeditor/TextDocument.h"

#include "lineeditor/EditLine.h"

namespace orv
{
namespace
{

// ASCII letters, digits and underscore; WordAround alone also takes '#'.
bool IsWordChar(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
}

// The sentinel that CharAt reports at a line end or in virtual space counts as a blank, like space
// and tab.
bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == CEditLine::chSentinel;
}

enum class CharClass
{
    blank,
    word,
    other,
};

CharClass ClassOf(char ch)
{
    if (IsBlank(ch))
        return CharClass::blank;
    return IsWordChar(ch) ? CharClass::word : CharClass::other;
}

struct BracketPair
{
    char ch;
    char partner;
    bool forward;
};

// Opening brackets scan forward for their partner, closing ones backward.
constexpr BracketPair kBrackets[] = {
    {'(', ')', true}, {')', '(', false}, {'[', ']', true}, {']', '[', false}, {'{', '}', true}, {'}', '{', false},
};

} // namespace

// A position at or beyond the line end wraps to column 0 of the next line; the last line's end
// gives nullopt.
std::optional<LINEEDPOSITION> CTextDocument::NextChar(LINEEDPOSITION pos) const
{
    if (!IsValidLine(pos.iLine))
        return std::nullopt;
    if (pos.iPos < LineLength(pos.iLine))
        return LINEEDPOSITION{pos.iLine, pos.iPos + 1};
    if (pos.iLine + 1 < LineCount())
        return LINEEDPOSITION{pos.iLine + 1, 0};
    return std::nullopt;
}

// Virtual space falls back to the line end ({2,9} on a 4-character line gives {2,4}); column 0
// steps to the previous line's end.
std::optional<LINEEDPOSITION> CTextDocument::PrevChar(LINEEDPOSITION pos) const
{
    if (!IsValidLine(pos.iLine))
        return std::nullopt;
    if (pos.iPos > 0)
        return LINEEDPOSITION{pos.iLine, std::min(pos.iPos - 1, LineLength(pos.iLine))};
    if (pos.iLine > 0)
        return LINEEDPOSITION{pos.iLine - 1, LineLength(pos.iLine - 1)};
    return std::nullopt;
}

// Counts nesting of the same bracket kind, across lines through NextChar/PrevChar: for "(a(b))"
// from column 0 the depth is 2 at column 2, 1 at column 4 and 0 at column 5, the result.
std::optional<LINEEDPOSITION> CTextDocument::MatchingBracket(LINEEDPOSITION pos) const
{
    const char start = CharAt(pos);
    const auto* pair = std::find_if(std::begin(kBrackets), std::end(kBrackets),
                                    [start](const BracketPair& p) { return p.ch == start; });
    if (pair == std::end(kBrackets))
        return std::nullopt;
    int depth = 1;
    std::optional<LINEEDPOSITION> at = pos;
    while ((at = pair->forward ? NextChar(*at) : PrevChar(*at)))
    {
        const char ch = CharAt(*at);
        if (ch == pair->partner && --depth == 0)
            return at;
        if (ch == pair->ch)
            ++depth;
    }
    return std::nullopt;
}

// Clamps pos into the line; the end is exclusive. For "foo bar" at column 3 (the space) the word
// just before is taken, giving columns 0 to 3.
LINEEDRANGE CTextDocument::WordAround(LINEEDPOSITION pos) const
{
    if (!IsValidLine(pos.iLine))
        return {pos, pos};
    const CEditLine& line = Line(pos.iLine);
    const auto inWord = [&](int i) {
        return i >= 0 && i < line.Length() && (IsWordChar(line.Text()[i]) || line.Text()[i] == '#');
    };
    int at = std::clamp(pos.iPos, 0, line.Length());
    if (!inWord(at) && at > 0 && inWord(at - 1))
        --at; // just after a word: take that word
    if (!inWord(at))
        return {pos, pos};
    int start = at;
    int end = at;
    while (start > 0 && inWord(start - 1))
        --start;
    while (inWord(end))
        ++end;
    return {{pos.iLine, start}, {pos.iLine, end}};
}

// Skips the rest of the non-blank run at pos, then blanks: "foo  bar" column 0 gives 5. At the
// line end it continues at the next line's first non-blank; on the last line it stops at the line
// end, or at pos in virtual space.
LINEEDPOSITION CTextDocument::NextWordStart(LINEEDPOSITION pos) const
{
    if (!IsValidLine(pos.iLine))
        return pos;
    const auto skipBlanks = [this](LINEEDPOSITION p) {
        const CEditLine& line = Line(p.iLine);
        while (p.iPos < line.Length() && IsBlank(line.Text()[p.iPos]))
            ++p.iPos;
        return p;
    };
    const CEditLine& line = Line(pos.iLine);
    LINEEDPOSITION p{pos.iLine, std::max(pos.iPos, 0)};
    if (p.iPos < line.Length())
    {
        const CharClass start = ClassOf(line.Text()[p.iPos]);
        if (start != CharClass::blank)
            while (p.iPos < line.Length() && ClassOf(line.Text()[p.iPos]) == start)
                ++p.iPos;
        p = skipBlanks(p);
        if (p.iPos < line.Length())
            return p;
    }
    if (p.iLine + 1 >= LineCount())
        return {p.iLine, std::max(p.iPos, line.Length())};
    return skipBlanks({p.iLine + 1, 0});
}

// Column 0 gives the previous line's end, not a word start. Otherwise steps back over blanks, then
// to the start of that run: in "foo  bar" column 5 gives 0, column 8 gives 5.
LINEEDPOSITION CTextDocument::PrevWordStart(LINEEDPOSITION pos) const
{
    if (!IsValidLine(pos.iLine))
        return pos;
    const CEditLine& line = Line(pos.iLine);
    int p = std::clamp(pos.iPos, 0, line.Length());
    if (p == 0)
        return pos.iLine > 0 ? LINEEDPOSITION{pos.iLine - 1, LineLength(pos.iLine - 1)} : LINEEDPOSITION{0, 0};
    --p;
    while (p > 0 && IsBlank(line.Text()[p]))
        --p;
    const CharClass run = ClassOf(line.Text()[p]);
    if (run != CharClass::blank)
        while (p > 0 && ClassOf(line.Text()[p - 1]) == run)
            --p;
    return {pos.iLine, p};
}

} // namespace orv
