// Numbers of the messages of tokens and TokenSet documents in the program's string table.
#pragma once

#include "platform/StringTable.h"

#include <string>

namespace orv
{

enum TokenStringId : unsigned
{
    idsTokenSetInvalidSearch = 5200,
    idsTokenSetInvalidExclude,
    idsTokenNoSearchExpression,
    idsTokenBadSearchExpression,
    idsTokenBadExcludeExpression,
    idsTokenNotInCriteria,
    idsTokenSetUnknownTypesSelected,
    idsTokenSetNoTypesSelected,
    idsTokenSetOpenFailed,
    idsTokenDeleteOne,
    idsTokenDeleteMany,
    idsDocumentSaveChanges,
    idsDocumentUntitled,
    idsFileTypeUnknownSuffix,
    idsTokenNewTokenRow,
    idsUndoGroupDelete,
    idsUndoGroupInsert,
};

// The text of a number; calling it also links the table into the program.
[[nodiscard]] std::string TokenText(TokenStringId id);

template <class... Args> [[nodiscard]] std::string FormatTokenText(TokenStringId id, const Args&... args)
{
    return FormatText(TokenText(id), args...);
}

} // namespace orv
