// CItemPropertiesSheet: the properties of a file or folder scan item - its
// path, and for a folder whether sub-folders are scanned too.
#pragma once

#include "app/ui/PropertySheet.h"
#include "documents/ComponentUi.h"

class QCheckBox;
class QLineEdit;

namespace orv::ui
{

class CItemPropertiesSheet : public CPropertySheet
{
public:
    CItemPropertiesSheet(const SItemProperties& properties, SheetAccess access, QWidget* parent = nullptr);

    // Shows the sheet modally; on OK the properties take the page values and
    // true is returned (never for a read-only sheet).
    static bool Edit(QWidget* parent, SItemProperties& properties, SheetAccess access = SheetAccess::editable);

    [[nodiscard]] const SItemProperties& Values() const { return m_values; }

protected:
    bool Apply() override;

private:
    [[nodiscard]] bool IsFolder() const;
    void Browse();

    SItemProperties m_values;
    SheetAccess m_access;
    QLineEdit* m_path;
    QCheckBox* m_recursive = nullptr;
};

} // namespace orv::ui
