// Numbers of the automation errors' texts: each error is 0x80040000 plus its number.
#pragma once

#include "platform/StringTable.h"

#include <string>

namespace orv
{

enum AutomationStringId : unsigned
{
    idsAutoAppName = 100,
    idsAutoAppVersion = 101,

    idsAutoReportNotStarted = 5000,
    idsAutoReportCreateFailed,
    idsAutoReportFileFailed,
    idsAutoNotAFile,
    idsAutoUnknownFileType,
    idsAutoModifiedSinceScan,
    idsAutoOpenFailed,
    idsAutoOpenModifiedIncompatible,
    // 5008, "only applicable for tokens maintained by the search criteria
    // object": the token's own text (CToken::NotInCriteriaText).
    idsAutoTokenNotInCriteria = 5008,

    idsAutoObjectGone = 5020,
    idsAutoExtractOpenFailed,
    idsAutoReasonLine,
    idsAutoMoreReasons,
};

[[nodiscard]] std::string AutomationText(AutomationStringId id);

} // namespace orv
