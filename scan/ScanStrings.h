// Numbers of the scan engine's texts in the string table.
#pragma once

#include "platform/StringTable.h"

#include <string>

namespace orv
{

// Each group counts up from its explicit base, so idsTagUnended is 5507, idsTagOverlapQuestion
// 5521 and idsScanCannotList 5547; an id inserted mid-group shifts every later number in it.
enum ScanStringId : unsigned
{
    idsTagNoIssues = 5500,
    idsTagChecked,
    idsTagTested,
    idsTagRequiresReview,
    idsTagContentChanged,
    idsTagUnexpectedEnd,
    idsTagNested,
    idsTagUnended,

    idsTagSelectionUnended = 5520,
    idsTagOverlapQuestion,

    idsScanUnknownFileType = 5540,
    idsScanCannotOpen,
    idsScanCannotRead,
    idsScanNotRegularFile,
    idsScanLocked,
    idsScanTooLarge,
    idsScanOutOfMemory,
    idsScanCannotList,
};

[[nodiscard]] std::string ScanText(ScanStringId id);

// Looks the text up first, then hands it with the arguments to FormatText.
template <class... Args> [[nodiscard]] std::string ScanFormat(ScanStringId id, const Args&... args)
{
    return FormatText(ScanText(id), args...);
}

} // namespace orv
