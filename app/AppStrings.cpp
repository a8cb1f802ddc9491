// The application object's texts.
#include "app/AppStrings.h"

namespace orv
{
namespace
{

constexpr StringEntry kEntries[] = {
    {idsAppLineEditorMissing, "Failed to load line editor DLL - shutting down."},
    {idsAppControlsMissing, "Failed to load Vennick Software control library DLL - shutting down."},
    {idsAppScansRunning, "Can't shut down while scan operations are in progress."},
};

const CStringTableRegistration kAppStrings{"app", kEntries};

} // namespace

std::string AppText(AppStringId id) { return LoadString(id); }

} // namespace orv
