// CGrepParser: turns an expression text into a chain of match nodes.
#pragma once

#include "expressions/GrepNode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orv
{

enum class GrepWholeWord : bool
{
    off,
    on, // enclose the expression between start-of-word and end-of-word
};

class CGrepParser
{
public:
    // Thrown by value; nothing built before the error survives it.
    enum class Error
    {
        None,
        UnexpectedCloseSpecification,
        ExpectedCloseSpecification,
        ExpectedEndOfExpression,
        ExpectedExpression,
        ExpectedCloseBrace,
        UnexpectedCloseBrace,
        ExpectedBar,
        UnexpectedCloseSquareBracket,
        UnexpectedBar,
        UnexpectedEndOfExpression,
        NotOperatorNeedsSingleCharacter,
        UnknownEscapeCharacter,
        // Groups, alternatives and prefix operators nested deeper than kMaxNesting.
        ExpressionTooDeep,
    };

    // Deep enough for any hand-written expression, shallow enough that parsing,
    // matching, describing and destroying stay far inside a worker's stack.
    static constexpr int kMaxNesting = 200;

    CGrepParser() = default;
    CGrepParser(const CGrepParser&) = delete;
    CGrepParser& operator=(const CGrepParser&) = delete;

    // Parses the expression (which ends at its first NUL byte, if any) and
    // returns the first node of its chain. Throws Error.
    [[nodiscard]] std::unique_ptr<CGrepNode> Parse(std::string_view expression, GrepWholeWord wholeWord);

    // Offset in the expression where parsing stood when the last error was thrown.
    [[nodiscard]] std::size_t ErrorPosition() const { return m_errorPosition; }

    // The text of an error value; empty for a value outside the table.
    [[nodiscard]] static const char* ErrorText(Error error);

private:
    enum class Token
    {
        Literal,
        AnyCharacter,
        AnyString,
        OpenBrace,
        CloseBrace,
        OpenBracket,
        CloseBracket,
        Bar,
        Escape,
        End,
        Range,
        Set,
    };

    struct Chain
    {
        std::unique_ptr<CGrepNode> first;
        CGrepNode* last = nullptr;
    };

    [[nodiscard]] char Current() const { return m_position < m_text.size() ? m_text[m_position] : '\0'; }
    void Consume()
    {
        if (m_position < m_text.size())
            ++m_position;
    }
    void NextToken();
    void ReadLiteral();
    void ReadSpecification();

    [[nodiscard]] Chain ParseSequence();
    [[nodiscard]] Chain ParseAtom();
    [[nodiscard]] Chain ParseGroup();
    [[nodiscard]] Chain ParseAlternatives();
    [[nodiscard]] Chain ParseEscape();

    std::string_view m_text;
    std::size_t m_position = 0;
    std::size_t m_errorPosition = 0;
    char m_escape = 0;
    char m_rangeLow = 0;
    char m_rangeHigh = 0;
    std::string m_tokenText;
    Token m_token = Token::End;
    int m_depth = 0;
    std::uint64_t m_tree = 0;
    std::uint32_t m_wildcards = 0;
};

} // namespace orv
