// ExpandedExpressionText: describes a freshly parsed tree (never with Whole Word).
#include "expressions/ExpandedText.h"

#include "expressions/GrepParser.h"

namespace orv
{

std::string ExpandedExpressionText(std::string_view expression)
{
    if (expression.empty())
        return {};
    try
    {
        const std::unique_ptr<CGrepNode> tree = CGrepParser().Parse(expression, GrepWholeWord::off);
        std::string text;
        tree->Describe(text);
        return text;
    }
    catch (CGrepParser::Error error)
    {
        return std::string("Error: ") + CGrepParser::ErrorText(error);
    }
}

} // namespace orv
