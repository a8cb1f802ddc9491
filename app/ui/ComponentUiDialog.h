// CComponentUiDialog: the desktop program's component UI service - the class
// chooser and the item properties dialogs that scan item components show.
#pragma once

#include "documents/ComponentUi.h"

class QWidget;

namespace orv::ui
{

// Pass one to CProjectDoc::NewItem and CProjectDoc::EditItemProperties:
//   CComponentUiDialog ui(this);
//   doc.NewItem(position, ui);
class CComponentUiDialog final : public IComponentUi
{
public:
    explicit CComponentUiDialog(QWidget* parent) : m_parent(parent) {}

    std::optional<size_t> ChooseClass(const std::string& title, const std::string& label,
                                      const std::vector<SClassChoice>& classes) override;
    bool EditItemProperties(SItemProperties& properties, bool readOnly) override;

private:
    QWidget* m_parent;
};

} // namespace orv::ui
