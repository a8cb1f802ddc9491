// The texts of tokens and TokenSet documents, registered with the string table.
#include "documents/TokenStrings.h"

#include "platform/StringTable.h"

namespace orv
{
namespace
{

// The program's own texts, byte for byte with their typos ("occured" included): do not correct them.
constexpr StringEntry kEntries[] = {
    {idsTokenSetInvalidSearch, "The TokenSet file '%s' contains an invalid search expression - '%s'.  %s"},
    {idsTokenSetInvalidExclude, "The TokenSet file '%s' contains an invalid exclude expression - '%s'.  %s"},
    {idsTokenNoSearchExpression, "You must enter a search expression."},
    {idsTokenBadSearchExpression, "You have not entered a valid search expression.  The following error occured: %s"},
    {idsTokenBadExcludeExpression, "You have not entered a valid exclude expression.  The following error occured: %s"},
    {idsTokenNotInCriteria, "This property is only applicable for tokens maintained by the search criteria object."},
    {idsTokenSetUnknownTypesSelected,
     "One or more unknown file types have been selected.  Files of these type will not "
     "be scanned when using this TokenSet file."},
    {idsTokenSetNoTypesSelected, "You have not selected any file types for this TokenSet file to be applied to.  No "
                                 "tokens in this file will be used during scan."},
    {idsTokenSetOpenFailed, "%s\r\n\r\nFailed to open this TokenSet file."},
    {idsTokenDeleteOne, "Are you sure you want to delete this token?"},
    {idsTokenDeleteMany, "Are you sure you want to delete these %i tokens?"},
    {idsDocumentSaveChanges, "Save changes to %s?"},
    {idsDocumentUntitled, "Untitled"},
    {idsFileTypeUnknownSuffix, " (Unknown)"},
    {idsTokenNewTokenRow, "<new token>"},
    {idsUndoGroupDelete, "Delete"},
    {idsUndoGroupInsert, "Insert"},
};

// Built at namespace scope, so its constructor runs before main and hands all 17 entries to the
// string table under the name "tokens"; each entry pairs a TokenStringId with its text, and the %s
// and %i in the texts are filled by FormatTokenText.
const CStringTableRegistration kTokenStrings{"tokens", kEntries};

} // namespace

// The id is the enum value, counting up from 5200 in declaration order; for example,
// idsTokenSetNoTypesSelected is 5207 and idsTokenSetUnknownTypesSelected is 5206.
std::string TokenText(TokenStringId id)
{
    return LoadString(id);
}

} // namespace orv
