// The texts of file references, scan items and ScanSet documents.
#include "documents/ScanSetStrings.h"

#include "platform/StringTable.h"

namespace orv
{
namespace
{

// The program's own texts, byte for byte with their typos (idsRefUnknownKind and idsItemBadComponent are ours).
const StringEntry kEntries[] = {
    {idsRefUninitialized, "Attempt to resolve uninitialized file/folder name"},
    {idsRefUnknownSpecial, "Unknown special folder name <%s>"},
    {idsRefNotOnSearchPath, "The %s could not be found on the search path"},
    {idsRefMissing, "%s - %s"},
    {idsRefWrongKind, "'%s' refers to a %s rather than a %s"},
    {idsRefSpecialDisplay, "<%s>\\%s"},
    {idsRefUnknownKind, "unknown file reference kind %u"},

    {idsItemNotScanned, "'%s' has not been scanned."},
    {idsItemModified, "'%s' has been modified since being scanned."},
    {idsItemNotCompleted, "'%s' scan not completed."},
    {idsItemErrors, "'%s' contains errors."},
    {idsItemsDifferentCriteria, "Some items were scanned with a different set of search criteria to others."},
    {idsConsistencyIntro, "While you may continue with this operation it is not recommended.  The current scan "
                          "state of this item(s) is inconsistent for the following reasons:\r\n\r\n"},
    {idsConsistencyQuestion, "\r\nDo you want to continue with this operation anyway?"},
    {idsItemClearResultsFirst, "Making changes to this item may cause its state to become inconsistant with its "
                               "current set of search results.\r\n\r\nDo you want to clear the results for this "
                               "item first?"},
    {idsItemCreateFailed, "Failed to create scan item object"},
    {idsItemChooseTitle, "Select New Item Type"},
    {idsItemChooseLabel, "Available Items:"},
    {idsItemBadComponent, "a scan item's component is not a scan item component"},
    {idsResultPosition, "Line %i, Col %i"},
    {idsResultPositionTo, " to "},
    {idsItemPathEmpty, "You must enter the path of the item to be scanned before continuing."},
    {idsItemPathUnreadable, "%s\n\nAre you sure you want to continue?"},
    {idsItemPathIsFolder, "%s\r\n\r\nThis item refers to a folder, not a file.  To scan a folder, click the Back "
                          "button and select folder as the type of item to scan."},
    {idsItemPathIsFile, "%s\r\n\r\nThis item refers to a file, not a folder.  To scan a single file, click the "
                        "Back button and select file as the type of item to scan."},

    {idsGatherMissingTokenSet, "Can't find the TokenSet file '%s'.\n\n%s\n\nContinue with scan anyway?"},
    {idsGatherUnknownFileType, "The TokenSet file '%s' refers to an unknown file type named '%s'.  You may "
                               "continue the scan however files of this type will not be scanned.\r\n\r\nDo "
                               "you want to continue?"},

    {idsScanSetCloseWhileScanning, "Can't close document while a scan is in progress."},
    {idsScanSetLabel, "ScanSet '%s': %i Item(s)"},
    {idsScanSetSettingsNotUsed, "Changes to ScanSet settings will not be used by scan operation currently in "
                                "progress."},
    {idsScanSetNoTokenSetsForScan, "You have not selected any TokenSet files.  A scan cannot commence until at "
                                   "least one TokenSet file is selected."},
    {idsScanSetNoTokenSetsConfirm, "You have not selected any TokenSet files.  Are you sure you want to continue?"},
    {idsScanSetMissingTokenSets, "You have selected one or more missing TokenSet files.  These files will not be "
                                 "used in scan operations."},
    {idsScanSetNoFileTypes, "A scan cannot be performed because no file types have been defined.  Do you want to "
                            "define file types now?"},
    {idsScanSetMissingSuffix, " (MISSING)"},
    {idsScanSetCommentNotFound, "*** Couldn't find TokenSet.  %s ***"},
    {idsScanSetCommentNotLoaded, "*** Couldn't load TokenSet file. ***"},
    {idsScanSetScanFinished, "Scan Finished - %i matches found."},

    {idsUndoEditProperties, "Edit Properties"},
    {idsUndoDropShellItems, "Drop Shell Items"},
};

const CStringTableRegistration kScanSetStrings{"scansets", kEntries};

} // namespace

std::string ScanSetText(ScanSetStringId id)
{
    return LoadString(id);
}

} // namespace orv
