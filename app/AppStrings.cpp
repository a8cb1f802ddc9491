// The application object's texts.
#include "app/AppStrings.h"

namespace orv
{
namespace
{

// The program's own texts, byte for byte with their typos: do not correct them.
constexpr StringEntry kEntries[] = {
    {idsAppReportBrowserMissing,
     "An error ocurred creating the web browser control.\r\n\r\nTo view reports integrated with Orvane, the "
     "program's web view component (libOrvWebView.so, which needs Qt WebEngine) must be installed.\r\n\r\nDo you want "
     "to open the report in an external web browser?"},
    {idsAppLineEditorMissing, "Failed to load line editor DLL - shutting down."},
    {idsAppControlsMissing, "Failed to load Vennick Software control library DLL - shutting down."},
    {idsAppScansRunning, "Can't shut down while scan operations are in progress."},
    {idsSourceDiscardChanges, "%s\r\n\r\nThis file is already open and modified in an editor.  Continuing will "
                              "discard all changes to this file.\r\n\r\nDo you want to continue and lose changes?"},
    {idsSourceChangedOutside, "%s\r\n\r\nThis file has been modified by another application.  Do you want to "
                              "rescan and reload it?"},
    {idsSourceChangedOutsideModified, "%s\r\n\r\nThis file has been modified by another application.  Do you "
                                      "want to reload it and lose all changes made in the source editor?"},
    {idsSourceUnknownFileType, "%s\r\n\r\nUnknown file type - can't open in editor."},
    {idsSourceRescanQuestion, "%s\r\n\r\nThis file has been modified since being scanned and must be rescanned "
                              "before being opened.\r\n\r\nRescan file now?"},
    {idsSourceRescanFailed, "An error occured while rescanning the file '%s'.  The file will not be opened for "
                            "editing.\r\n\r\nRefer to the results window for more information on why scan failed."},
    {idsSourceSaveReadOnly, "%s\r\n\r\nThis file is read only and must be saved to a different file."},
    {idsSourceEditReadOnly, "%s\r\n\r\nThis file is read only and changes won't be able to be saved.  Do you want "
                            "to continue anyway?"},
};

// A file-local object built during static initialisation from the group name "app" and kEntries.
// Nothing refers to it by name, so its work is done in its construction. Each id in kEntries must
// be one of the AppStringId values that AppText passes on to LoadString.
const CStringTableRegistration kAppStrings{"app", kEntries};

} // namespace

// The AppStringId parameter lets callers name only the ids declared for the application object.
// Several texts begin with "%s", so the caller must fill in that printf-style argument before
// showing the text.
std::string AppText(AppStringId id)
{
    // LoadString looks the number up in the string table, where kEntries supplies these texts.
    return LoadString(id);
}

} // namespace orv
