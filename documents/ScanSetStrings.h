// Numbers of the messages of file references, scan items and ScanSet documents in the string table.
#pragma once

#include "platform/StringTable.h"

#include <string>

namespace orv
{

enum ScanSetStringId : unsigned
{
    idsRefUninitialized = 5300,
    idsRefUnknownSpecial,
    idsRefNotOnSearchPath,
    idsRefMissing,
    idsRefWrongKind,
    idsRefSpecialDisplay,
    idsRefUnknownKind,

    idsItemNotScanned = 5320,
    idsItemModified,
    idsItemNotCompleted,
    idsItemErrors,
    idsItemsDifferentCriteria,
    idsConsistencyIntro,
    idsConsistencyQuestion,
    idsItemClearResultsFirst,
    idsItemCreateFailed,
    idsItemChooseTitle,
    idsItemChooseLabel,
    idsItemBadComponent,
    idsResultPosition,
    idsResultPositionTo,
    idsItemPathEmpty,
    idsItemPathUnreadable,
    idsItemPathIsFolder,
    idsItemPathIsFile,

    idsGatherMissingTokenSet = 5340,
    idsGatherUnknownFileType,

    idsScanSetCloseWhileScanning = 5360,
    idsScanSetLabel,
    idsScanSetSettingsNotUsed,
    idsScanSetNoTokenSetsForScan,
    idsScanSetNoTokenSetsConfirm,
    idsScanSetMissingTokenSets,
    idsScanSetNoFileTypes,
    idsScanSetMissingSuffix,
    idsScanSetCommentNotFound,
    idsScanSetCommentNotLoaded,
    idsScanSetScanFinished,

    // "Insert" and "Delete" are the token list's group names (TokenStrings.h).
    idsUndoEditProperties = 5380,
    idsUndoDropShellItems,
};

[[nodiscard]] std::string ScanSetText(ScanSetStringId id);

template <class... Args> [[nodiscard]] std::string ScanSetFormat(ScanSetStringId id, const Args&... args)
{
    return FormatText(ScanSetText(id), args...);
}

} // namespace orv
