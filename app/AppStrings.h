// Numbers of the application object's texts in the string table.
#pragma once

#include "platform/StringTable.h"

#include <string>

namespace orv
{

enum AppStringId : unsigned
{
    idsAppReportBrowserMissing = 1116,

    idsAppLineEditorMissing = 5600,
    idsAppControlsMissing,
    idsAppScansRunning,

    idsSourceDiscardChanges = 5620,
    idsSourceChangedOutside,
    idsSourceChangedOutsideModified,
    idsSourceUnknownFileType,
    idsSourceRescanQuestion,
    idsSourceRescanFailed,
    idsSourceSaveReadOnly,
    idsSourceEditReadOnly,
};

[[nodiscard]] std::string AppText(AppStringId id);

} // namespace orv
