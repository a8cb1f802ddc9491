// Numbers of the report engine's texts: the catalogue, the object type names
// and the messages of a report run.
#pragma once

#include "platform/StringTable.h"

namespace orv
{

enum ReportStringId : unsigned
{
    idsExtractionFailed = 1099,
    idsReportCatalogueFirst = 3000,
    idsReportCatalogueLast = 3050,
    idsOnScriptError = 3100,
    idsScriptTimedOut,
    idsScriptFunctionMissing,
    idsScriptEngineFailed,
    idsObjectTypeFirst = 4000, // 4000 + ObjectType value; 4000 itself is "Unknown"
    idsObjectTypeLast = 4017,
};

// Texts that the automation object model owns (its errors carry them).
inline constexpr unsigned idsReportObjectFailed = 5001;
inline constexpr unsigned idsReportFileFailed = 5002;
inline constexpr unsigned idsApplicationName = 100;

// Registers the texts above; every entry point of the report engine calls it
// first (a static library would otherwise drop an unreferenced table).
void RegisterReportStrings();

} // namespace orv
