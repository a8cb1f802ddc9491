// The class chooser: lists the classes of a category by their registered
// descriptions and lets the owner's UI pick one.
#include "documents/ComponentUi.h"

#include "platform/ComponentCategories.h"
#include "platform/Registry.h"

namespace orv
{

int ChooseComClass(SChooseComClass& record)
{
    if (record.size != SChooseComClass::kSize || !record.owner)
        return 0;
    std::vector<SClassChoice> choices;
    for (const CLSID& clsid : EnumClassesOfCategory(record.category))
    {
        SClassChoice choice{clsid, FormatGuid(clsid)};
        CRegKey key;
        std::string description;
        if (key.Open(HKEY_CLASSES_ROOT, "CLSID\\" + FormatGuid(clsid)) == ERROR_SUCCESS &&
            key.QueryString("", description) == ERROR_SUCCESS && !description.empty())
            choice.name = description;
        choices.push_back(std::move(choice));
    }
    const auto picked =
        record.owner->ChooseClass(record.title ? record.title : "", record.label ? record.label : "", choices);
    if (!picked || *picked >= choices.size())
        return 0;
    record.chosen = choices[*picked].clsid;
    return 1;
}

} // namespace orv
