// The component UI service over the item dialogs.
#include "app/ui/ComponentUiDialog.h"

#include "app/ui/InsertItemDialog.h"
#include "app/ui/ItemPropertiesSheet.h"

namespace orv::ui
{

// Shows the insert-item chooser parented on m_parent and passes its result back unchanged.
std::optional<size_t> CComponentUiDialog::ChooseClass(const std::string& title, const std::string& label,
                                                      const std::vector<SClassChoice>& classes)
{
    return CInsertItemDialog::Choose(m_parent, title, label, classes);
}

// The read-only flag picks the sheet's access mode, and the sheet's return value is passed back as
// is.
bool CComponentUiDialog::EditItemProperties(SItemProperties& properties, bool readOnly)
{
    return CItemPropertiesSheet::Edit(m_parent, properties, readOnly ? SheetAccess::readOnly : SheetAccess::editable);
}

} // namespace orv::ui
