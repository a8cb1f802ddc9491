// Error texts of the line editor library, numbered as its string table.
#include "lineeditor/LineEdErrors.h"

#include <algorithm>
#include <iterator>

namespace orv
{

namespace
{
struct ErrorText
{
    LineEdErrorConstants error;
    const char* text;
};

// The library's own texts, byte for byte: do not reword them.
constexpr ErrorText kErrors[] = {
    {lederrInvalidColorSchemeIndex, "Invalid color scheme index"},
    {lederrColorEntryNotFound, "Color entry not found"},
    {lederrReadOnly, "Document is read only - can't modify"},
    {lederrInvalidBookmarkIndex, "Invalid bookmark index"},
    {lederrUnknownBookmarkName, "Unknown bookmark name"},
    {lederrBookmarkNotInCollection, "Bookmark not in collection"},
    {lederrRegistryKey, "Failed to open registry key"},
};
} // namespace

const char* LineEdErrorText(LineEdErrorConstants error)
{
    const auto* found =
        std::find_if(std::begin(kErrors), std::end(kErrors), [error](const ErrorText& e) { return e.error == error; });
    return found != std::end(kErrors) ? found->text : "";
}

void ThrowLineEdError(LineEdErrorConstants error)
{
    throw CComError(LineEdHResult(error), LineEdErrorText(error));
}

} // namespace orv
