// The scan engine's texts: tag results, tagging messages and file errors.
#include "scan/ScanStrings.h"

namespace orv
{
namespace
{

// The program's own texts, byte for byte with their typos; the file errors after idsScanUnknownFileType are ours.
const StringEntry kEntries[] = {
    {idsTagNoIssues, "Tagged Code - No Issues"},
    {idsTagChecked, "Tagged Code - Checked"},
    {idsTagTested, "Tagged Code - Tested"},
    {idsTagRequiresReview, "Tagged Code - Requires Review"},
    {idsTagContentChanged, "Tagged code has been modified - will include in scan."},
    {idsTagUnexpectedEnd, "Unexpected end of tag block"},
    {idsTagNested, "Invalid nested/overlapped tag block"},
    {idsTagUnended, "Unended tag block"},

    {idsTagSelectionUnended, "The selection is inside an unended tag block.  Cannot change the tag "
                             "properties for this block."},
    {idsTagOverlapQuestion, "Orvane does not support overlapped or nested code tagging.\r\n\r\nWould you like to "
                            "create a single tag block encompassing both the current selection and any existing "
                            "tag blocks?"},

    {idsScanUnknownFileType, "Unknown file type.  File not scanned."},
    {idsScanCannotOpen, "The file could not be opened: %s."},
    {idsScanCannotRead, "The file could not be read: %s."},
    {idsScanNotRegularFile, "This is not a regular file; only regular files are scanned."},
    {idsScanLocked, "The file is locked by another program that is writing it."},
    {idsScanTooLarge, "The file is too large to scan (%s bytes; the limit is 4 GB)."},
    {idsScanOutOfMemory, "There is not enough memory to read the file (%s bytes)."},
    {idsScanCannotList, "The folder could not be listed: %s."},
};

// As a namespace-scope object it is built during this file's static initialization, handing
// kEntries to the string-table code under the name "scan"; each id appears in kEntries once.
const CStringTableRegistration kScanStrings{"scan", kEntries};

} // namespace

// Goes through the general LoadString rather than reading kEntries, so the text is whatever the
// string table holds for the id. The %s in the file-error texts is filled through ScanFormat: a
// folder whose listing failed gets idsScanCannotList with the strerror text of its error.
std::string ScanText(ScanStringId id)
{
    return LoadString(id);
}

} // namespace orv
