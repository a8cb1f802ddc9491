// The report engine's texts, registered with the program's string table.
#include "reports/ReportStrings.h"

namespace orv
{
namespace
{

// The program's own texts, byte for byte with their typos ("inconsistant" included).
// Catalogue entries: title, object type ("*": no object) and script function,
// separated by line feeds.
constexpr StringEntry kEntries[] = {
    {idsExtractionFailed,
     "Code sections could not be extracted from one or more source files.  This is normally caused by the state "
     "of the file being inconsistant with that when it was originally scanned.\n\nRefer to the report for more "
     "information about the files for which there were problems.  Alternatively rescan all files and re-run the "
     "report."},
    {3000, "File Definitions\n*\nFileTypeList"},
    {3001, "TokenSet Listing\nTokenSetDocument\nTokenSetList"},
    {3002, "TokenSet Detailed\nTokenSetDocument\nTokenSetDetailed"},
    {3003, "Tokens by Scan Type\nTokenSetDocument\nTokenSetByScanType"},
    {3010, "Tokens List\nTokens\nTokensList"},
    {3011, "Tokens Details\nTokens\nTokensDetailed"},
    {3020, "ScanSet Listing\nScanSetDocument\nScanSetList"},
    {3021, "Search Criteria\nScanSetDocument\nScanSetSearchCriteria"},
    {3022, "Results Summary\nScanSetDocument\nScanSetResultsSummary"},
    {3023, "Results Summary by File\nScanSetDocument\nScanSetResultsSummaryByFile"},
    {3024, "Results List\nScanSetDocument\nScanSetResults"},
    {3025, "Results Detailed\nScanSetDocument\nScanSetResultsDetailed"},
    {3026, "Results with Code\nScanSetDocument\nScanSetResultsWithCode"},
    {3027, "Code Requiring Review\nScanSetDocument\nScanSetRequiresReviewTags"},
    {3028, "All Tagged Issues\nScanSetDocument\nScanSetAllIssues"},
    {3029, "All Tagged Code\nScanSetDocument\nScanSetAllTags"},
    {3030, "Search Criteria\nScanItem\nScanItemSearchCriteria"},
    {3031, "Results Summary\nScanItem\nScanItemResultsSummary"},
    {3032, "Results Summary by File\nScanItem\nScanItemResultsSummaryByFile"},
    {3033, "Results List\nScanItem\nScanItemResults"},
    {3034, "Results Detailed\nScanItem\nScanItemResultsDetailed"},
    {3035, "Results with Code\nScanItem\nScanItemResultsWithCode"},
    {3036, "Code Requiring Review\nScanItem\nScanItemRequiresReviewTags"},
    {3037, "All Tagged Issues\nScanItem\nScanItemAllIssues"},
    {3038, "All Tagged Code\nScanItem\nScanItemAllTags"},
    {3040, "Results List\nResults\nResultsList"},
    {3041, "Results Detailed\nResults\nResultsDetailed"},
    {3042, "Results with Source Code\nResults\nResultsWithCode"},
    {idsOnScriptError, "OnScriptError: %s\r\nLine: %i\r\nPosition: %i"},
    {idsScriptTimedOut, "The script ran for more than %i seconds and was stopped"},
    {idsScriptFunctionMissing, "The script has no function named %s"},
    {idsScriptEngineFailed, "The script engine could not be started"},
    {4000, "Unknown"},
    {4001, "TokenSetDocument"},
    {4002, "ScanSetDocument"},
    {4003, "SourceFileDocument"},
    {4004, "Application"},
    {4005, "Documents"},
    {4006, "ApplicableFileTypes"},
    {4007, "Token"},
    {4008, "Tokens"},
    {4009, "FileType"},
    {4010, "FileTypes"},
    {4011, "TokenSetReference"},
    {4012, "TokenSetReferences"},
    {4013, "ScanItem"},
    {4014, "ScanItems"},
    {4015, "SearchCriteria"},
    {4016, "Result"},
    {4017, "Results"},
};

} // namespace

// Each catalogue entry splits at its line feeds into title, object type and script function. For
// example, 3001 gives the title "TokenSet Listing", the type "TokenSetDocument" and the function
// "TokenSetList", while 3000 carries "*" because its report needs no object. Catalogue numbers run
// from 3000 to 3042, inside the reserved range 3000 to 3050. Object type names sit at 4000 plus
// the type's value, so value 13 reads entry 4013, "ScanItem", and message 1099 is the entry under
// idsExtractionFailed.
void RegisterReportStrings()
{
    // The registration is a function-local static, so it is built on the first call only, and C++
    // constructs it once even when first calls race. Every later call returns at once. It hands
    // the whole kEntries array over under the name "reports" and lives until the program ends.
    static const CStringTableRegistration registration{"reports", kEntries};
}

} // namespace orv
