// The expression spelled out in words, as the token pages and the object model show it.
#pragma once

#include <string>
#include <string_view>

namespace orv
{

// Empty for an empty expression; "Error: " and the parser's error text when it does not parse.
[[nodiscard]] std::string ExpandedExpressionText(std::string_view expression);

} // namespace orv
