// Fuzzes the pattern language: parse, describe, and match at every position,
// checking that every match starts with one of the expression's first bytes.
// Input: one flag byte (bit 0 case sensitive, bit 1 whole word), the
// expression up to the first NUL, then the text.
#include "expressions/ExpandedText.h"
#include "expressions/GrepFirstBytes.h"
#include "expressions/GrepParser.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t nul = rest.find('\0');
    const std::string_view expression = rest.substr(0, nul);
    const std::string text(nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1));

    const std::string expanded = orv::ExpandedExpressionText(expression);
    std::unique_ptr<orv::CGrepNode> tree;
    try
    {
        tree = orv::CGrepParser().Parse(expression, (flags & 2) ? orv::GrepWholeWord::on : orv::GrepWholeWord::off);
    }
    catch (orv::CGrepParser::Error error)
    {
        // The expanded text of an empty expression is empty rather than an error.
        if (std::strlen(orv::CGrepParser::ErrorText(error)) == 0 ||
            (!expression.empty() && expanded != std::string("Error: ") + orv::CGrepParser::ErrorText(error)))
            std::abort();
        return 0;
    }
    std::string description;
    tree->Describe(description);
    if ((flags & 2) == 0 && description != expanded)
        std::abort();

    const orv::GrepCase textCase = (flags & 1) ? orv::GrepCase::sensitive : orv::GrepCase::insensitive;
    const orv::GrepByteSet firstBytes = orv::FirstBytes(*tree, textCase);
    orv::CGrepTextCursor cursor(text, 0, textCase);
    for (;;)
    {
        const auto position = cursor.Mark();
        const std::size_t before = cursor.Offset();
        if (tree->Match(cursor))
        {
            if (cursor.Offset() < before || cursor.Offset() > text.size())
                std::abort();
            if (cursor.Offset() > before && !firstBytes.test(static_cast<unsigned char>(*position)))
                std::abort();
        }
        else if (cursor.Text() != position)
        {
            std::abort(); // a failed match must leave the cursor where it was
        }
        cursor.Rewind(position);
        if (cursor.AtDocumentEnd())
            break;
        cursor.Next();
    }
    return 0;
}
