// CGrepParser: lexer and recursive-descent grammar of the pattern language.
#include "expressions/GrepParser.h"

#include "expressions/GrepNodes.h"

#include <array>
#include <atomic>
#include <utility>

namespace orv
{
namespace
{

// Any of these characters ends a literal token. A backslash in a literal takes the next character
// as it is, so "a\*b" lexes as the literal "a*b".
constexpr std::string_view kSpecialCharacters = "^?*{}[]<>|";

// The program's own texts, byte for byte with their typos ("breace"); the nesting limit's is ours.
constexpr std::array kErrorTexts = {
    "None",
    "Unexpected close of character specification '>'",
    "Expected close of character specification '>'",
    "Expected end of expression",
    "Expected expression",
    "Expected close brace '}'",
    "Unexpected close breace '}'",
    "Expected bar '|'",
    "Unexpected close square bracket ']'",
    "Unexpected bar '|'",
    "Unexpected end of expression",
    "Not operator '^-' works only with single character expressions",
    "Unknown escape character",
    "Expression nested too deeply",
};

using Error = CGrepParser::Error;

// Escapes that stand for one node of their own.
struct SimpleEscape
{
    // The character that follows '^' in the expression.
    char escape;
    // This is a plain function pointer, so the table can be constexpr.
    std::unique_ptr<CGrepNode> (*make)();
};

// Constant template arguments are forwarded to the constructor. For example,
// Make<CGrepWordBoundary, GrepWordEdge::start> builds a start-of-word boundary without needing a
// capturing lambda.
template <typename Node, auto... Args> std::unique_ptr<CGrepNode> Make()
{
    return std::make_unique<Node>(Args...);
}

// ParseEscape searches this table before kPrefixOperators. The two tables share no escape
// character.
constexpr SimpleEscape kSimpleEscapes[] = {
    {'(', Make<CGrepDocumentStart>},
    {')', Make<CGrepDocumentEnd>},
    {'<', Make<CGrepLineStart>},
    {'>', Make<CGrepLineEnd>},
    {'[', Make<CGrepWordBoundary, GrepWordEdge::start>},
    {']', Make<CGrepWordBoundary, GrepWordEdge::end>},
    {'a', Make<CGrepLetter>},
    {'d', Make<CGrepDigit>},
    {'x', Make<CGrepCharacterOrDigit>},
    {'n', Make<CGrepInteger>},
    {'i', Make<CGrepIdentifier>},
    {'w', Make<CGrepWhiteSpace>},
};

// Prefix operators: the escape, then exactly one atom as operand.
struct PrefixOperator
{
    char escape;
    std::unique_ptr<CGrepNode> (*make)(std::unique_ptr<CGrepNode> operand);
};

// Lambdas without captures convert to the function pointers the table needs. The '-' entry throws
// when its operand is not single-character, so "^-{ab}" fails while "^-a" builds a CGrepNot.
constexpr PrefixOperator kPrefixOperators[] = {
    {'*',
     [](std::unique_ptr<CGrepNode> op) -> std::unique_ptr<CGrepNode> {
         return std::make_unique<CGrepRepeat>(std::move(op), GrepRepeatMinimum::zero);
     }},
    {'+',
     [](std::unique_ptr<CGrepNode> op) -> std::unique_ptr<CGrepNode> {
         return std::make_unique<CGrepRepeat>(std::move(op), GrepRepeatMinimum::one);
     }},
    {'?',
     [](std::unique_ptr<CGrepNode> op) -> std::unique_ptr<CGrepNode> {
         return std::make_unique<CGrepOptional>(std::move(op));
     }},
    {'-',
     [](std::unique_ptr<CGrepNode> op) -> std::unique_ptr<CGrepNode> {
         if (!op->IsSingleCharacter())
             throw Error::NotOperatorNeedsSingleCharacter;
         return std::make_unique<CGrepNot>(std::move(op));
     }},
};

// A linear search that returns the first entry with that escape, or nullptr. The return type is a
// pointer to the entry type of whichever table is passed.
template <typename Table> auto FindEscape(const Table& table, char escape) -> decltype(&table[0])
{
    for (const auto& entry : table)
        if (entry.escape == escape)
            return &entry;
    return nullptr;
}

// Every construct that holds other atoms takes one of these, so the nesting
// limit bounds the recursion of parsing and of every later walk of the tree.
class NestingGuard
{
public:
    // The check happens before the increment, so depth can reach exactly kMaxNesting; the next
    // nested construct throws. The destructor undoes the increment on both return and unwinding.
    explicit NestingGuard(int& depth) : m_depth(depth)
    {
        if (m_depth >= CGrepParser::kMaxNesting)
            throw Error::ExpressionTooDeep;
        ++m_depth;
    }
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    // This refers to the parser's m_depth, so a guard must not outlive its parser.
    int& m_depth;
};

// Each tree gets its own number so a cursor never mixes up the wildcard memory of two trees.
std::uint64_t NewTreeNumber()
{
    // The counter is atomic so parsers on several threads still get distinct numbers. The first
    // number handed out is 1, so the cursor's initial m_failureTree of 0 never equals a real tree.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

} // namespace

const char* CGrepParser::ErrorText(Error error)
{
    // kErrorTexts follows the enum order, so Error::None maps to index 0.
    const auto index = static_cast<std::size_t>(error);
    return index < kErrorTexts.size() ? kErrorTexts[index] : "";
}

std::unique_ptr<CGrepNode> CGrepParser::Parse(std::string_view expression, GrepWholeWord wholeWord)
{
    // Current() reports '\0' past the end, so cutting the view at an embedded NUL makes that NUL
    // and the end of the view the same thing.
    m_text = expression.substr(0, expression.find('\0'));
    // All per-parse state is reset, so one parser can parse several expressions in turn.
    m_position = m_errorPosition = 0;
    m_depth = 0;
    // Wildcard slots restart at 0 for every tree; the new tree number keeps slot 0 of this tree
    // apart from slot 0 of an earlier one.
    m_tree = NewTreeNumber();
    m_wildcards = 0;

    // This primes the one-token lookahead. Every Parse function expects m_token to hold its first
    // token and leaves it on the token after what it used.
    NextToken();
    Chain chain = ParseSequence();
    // A stray '}', ']' or '|' at top level ends ParseSequence without error, and is reported here
    // instead.
    if (m_token != Token::End)
        throw Error::ExpectedEndOfExpression;
    // The end boundary is hung after the old tail and the start boundary is put in front of the
    // old head. chain.last is not updated afterwards, because only chain.first is returned.
    if (wholeWord == GrepWholeWord::on)
    {
        chain.last->SetSuccessor(std::make_unique<CGrepWordBoundary>(GrepWordEdge::end));
        auto start = std::make_unique<CGrepWordBoundary>(GrepWordEdge::start);
        start->SetSuccessor(std::move(chain.first));
        chain.first = std::move(start);
    }
    return std::move(chain.first);
}

void CGrepParser::NextToken()
{
    m_tokenText.clear();
    m_escape = m_rangeLow = m_rangeHigh = 0;
    switch (Current())
    {
    case '\0':
        m_token = Token::End;
        break;
    case '?':
        Consume();
        m_token = Token::AnyCharacter;
        break;
    case '*':
        Consume();
        m_token = Token::AnyString;
        break;
    case '{':
        Consume();
        m_token = Token::OpenBrace;
        break;
    case '}':
        Consume();
        m_token = Token::CloseBrace;
        break;
    case '[':
        Consume();
        m_token = Token::OpenBracket;
        break;
    case ']':
        Consume();
        m_token = Token::CloseBracket;
        break;
    case '|':
        Consume();
        m_token = Token::Bar;
        break;
    case '^':
        Consume();
        // The character after '^' is taken as it is, even a special one. At the end of the text it
        // is '\0', because Consume does nothing there, and ParseEscape then throws
        // UnknownEscapeCharacter.
        m_escape = Current();
        Consume();
        m_token = Token::Escape;
        break;
    case '>':
        // A '>' outside a specification is rejected while lexing, before any parsing.
        throw Error::UnexpectedCloseSpecification;
    case '<':
        ReadSpecification();
        break;
    default:
        ReadLiteral();
        break;
    }
    // After each token, the error position is the offset just past it. For "ab}", reading '}' sets
    // it to 3, which is where ExpectedEndOfExpression is then reported.
    m_errorPosition = m_position;
}

void CGrepParser::ReadLiteral()
{
    // Reading stops at the end of the text or at an unescaped special character. A backslash at
    // the very end is dropped, so "\" alone yields an empty literal.
    for (char c = Current(); c != '\0' && kSpecialCharacters.find(c) == std::string_view::npos; c = Current())
    {
        if (c == '\\')
        {
            Consume();
            c = Current();
            if (c == '\0')
                break;
        }
        m_tokenText += c;
        Consume();
    }
    m_token = Token::Literal;
}

// "<x-y>" becomes a Range and anything else a Set. The first character is taken as it is, so "<>>"
// is a set holding '>'. A range holds exactly one character at each end: "<a-bc>" throws
// ExpectedCloseSpecification.
void CGrepParser::ReadSpecification()
{
    Consume(); // '<'
    if (Current() == '\\')
        Consume();
    const char first = Current();
    Consume();
    if (Current() != '-')
    {
        m_tokenText += first;
        for (char c = Current(); c != '>'; c = Current())
        {
            if (c == '\\')
            {
                Consume();
                c = Current();
            }
            if (c == '\0')
                throw Error::ExpectedCloseSpecification;
            m_tokenText += c;
            Consume();
        }
        Consume(); // '>'
        m_token = Token::Set;
        return;
    }
    Consume(); // '-'
    if (Current() == '\\')
        Consume();
    m_rangeLow = first;
    m_rangeHigh = Current();
    Consume();
    if (Current() != '>')
        throw Error::ExpectedCloseSpecification;
    Consume();
    m_token = Token::Range;
}

// Atoms are joined end to end: each new atom's head becomes the successor of the previous tail. A
// group contributes several nodes, which is why the chain tracks its tail separately. The closing
// token is left in m_token for the caller. An empty sequence, as in "{}" or "[a|]", throws.
CGrepParser::Chain CGrepParser::ParseSequence()
{
    Chain chain;
    while (m_token != Token::CloseBrace && m_token != Token::CloseBracket && m_token != Token::Bar &&
           m_token != Token::End)
    {
        Chain atom = ParseAtom();
        if (chain.first)
            chain.last->SetSuccessor(std::move(atom.first));
        else
            chain.first = std::move(atom.first);
        chain.last = atom.last;
    }
    if (!chain.first)
        throw Error::ExpectedExpression;
    return chain;
}

CGrepParser::Chain CGrepParser::ParseAtom()
{
    std::unique_ptr<CGrepNode> node;
    switch (m_token)
    {
    case Token::Literal:
        // The node copies m_tokenText before NextToken clears it; the order of these steps
        // matters.
        node = std::make_unique<CGrepString>(m_tokenText);
        break;
    case Token::AnyCharacter:
        node = std::make_unique<CGrepAnyCharacter>();
        break;
    case Token::AnyString:
    {
        auto wildcard = std::make_unique<CGrepAnyString>();
        // Slots are numbered in order of appearance within the tree. In "a*b*" the wildcards get
        // slots 0 and 1, and the cursor keys its failure memory on the pair of tree and slot.
        wildcard->SetSlot(m_tree, m_wildcards++);
        node = std::move(wildcard);
        break;
    }
    case Token::Range:
        node = std::make_unique<CGrepBetween>(m_rangeLow, m_rangeHigh);
        break;
    case Token::Set:
        node = std::make_unique<CGrepOneOf>(m_tokenText);
        break;
    case Token::OpenBrace:
        return ParseGroup();
    case Token::OpenBracket:
        return ParseAlternatives();
    case Token::Escape:
        return ParseEscape();
    case Token::CloseBrace:
        throw Error::UnexpectedCloseBrace;
    case Token::CloseBracket:
        throw Error::UnexpectedCloseSquareBracket;
    case Token::Bar:
        throw Error::UnexpectedBar;
    case Token::End:
        throw Error::UnexpectedEndOfExpression;
    }
    NextToken();
    CGrepNode* last = node.get();
    return {std::move(node), last};
}

// Braces add no node of their own; the inner chain is returned as is. A prefix operator applied to
// a group therefore receives the group's head, with the rest of the group linked behind it.
CGrepParser::Chain CGrepParser::ParseGroup()
{
    const NestingGuard nesting(m_depth);
    NextToken();
    Chain chain = ParseSequence();
    if (m_token != Token::CloseBrace)
        throw Error::ExpectedCloseBrace;
    NextToken();
    return chain;
}

// Each pass skips the '[' or the '|' and parses a full sequence as one alternative. If the text
// ends before ']', the End token fails the Bar test and ExpectedBar is thrown. The single
// CGrepEither node is both head and tail of its chain.
CGrepParser::Chain CGrepParser::ParseAlternatives()
{
    const NestingGuard nesting(m_depth);
    auto either = std::make_unique<CGrepEither>();
    for (;;)
    {
        NextToken();
        either->AddAlternative(ParseSequence().first);
        if (m_token == Token::CloseBracket)
            break;
        if (m_token != Token::Bar)
            throw Error::ExpectedBar;
    }
    NextToken();
    CGrepNode* last = either.get();
    return {std::move(either), last};
}

// Simple escapes build one node and do not count toward the nesting depth. Only prefix operators
// take a guard.
CGrepParser::Chain CGrepParser::ParseEscape()
{
    if (const SimpleEscape* simple = FindEscape(kSimpleEscapes, m_escape))
    {
        std::unique_ptr<CGrepNode> node = simple->make();
        NextToken();
        CGrepNode* last = node.get();
        return {std::move(node), last};
    }
    const PrefixOperator* prefix = FindEscape(kPrefixOperators, m_escape);
    if (prefix == nullptr)
        throw Error::UnknownEscapeCharacter;
    const NestingGuard nesting(m_depth);
    // This moves past the escape to its operand. A whole literal is one atom, so "^*abc" repeats
    // "abc".
    NextToken();
    // The operator wraps the operand chain's head and becomes both head and tail of the result.
    std::unique_ptr<CGrepNode> node = prefix->make(ParseAtom().first);
    CGrepNode* last = node.get();
    return {std::move(node), last};
}

} // namespace orv
