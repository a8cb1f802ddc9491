// orvane-cli expand: prints an expression spelled out in words.
#include "cli/Command.h"
#include "expressions/ExpandedText.h"

#include <iostream>
#include <memory>

namespace orv::cli
{
namespace
{

Runner SetupExpand(CLI::App& command)
{
    auto expression = std::make_shared<std::string>();
    command.add_option("EXPR", *expression, "The search expression")->required();
    command.footer("An expression that starts with '-' goes after '--'.\n"
                   "Exit status: 0, or 1 when the expression is invalid (the \"Error: ...\" text "
                   "is still printed).");
    return [expression] {
        const std::string text = ExpandedExpressionText(*expression);
        std::cout << text << '\n';
        // A description never starts this way: it opens with a quote, '<' or an operator name.
        return text.starts_with("Error: ") ? exitNo : exitSuccess;
    };
}

const bool registered = RegisterCommand("expand", "Print the expanded text of a search expression", SetupExpand);

} // namespace
} // namespace orv::cli
