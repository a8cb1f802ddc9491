// The program's small images, drawn here: result images by alert level and
// the ScanSet tree's item images with their scan-state marks.
#pragma once

#include <QIcon>

namespace orv
{
class CScanItem;
}

namespace orv::ui
{

// Index 0: none; 1 + alert level (Critical, Warning, Informational, Ignore).
[[nodiscard]] QIcon ResultIcon(int index);

enum ItemState
{
    stateNone,     // never scanned
    stateWaiting,  // queued for the running scan
    stateScanning, // results attached, not finished
    stateFinished, // finished without errors
    stateErrors,   // finished with errors
    stateChanged,  // the file changed since its scan
    itemStateCount,
};

[[nodiscard]] ItemState StateOf(const CScanItem& item);
// A file or folder image with the state's mark.
[[nodiscard]] QIcon ItemIcon(bool folder, ItemState state);
[[nodiscard]] QIcon ScanSetIcon();
[[nodiscard]] QIcon TokenIcon(int alertLevel);

} // namespace orv::ui
