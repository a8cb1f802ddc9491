// CScanWizardState: what the ScanSet wizard keeps between its pages - the
// kind of the first item and the component made for it, its path and recurse
// choice - and what Finish and Cancel do to the new ScanSet.
#pragma once

#include "documents/ProjectDoc.h"
#include "documents/ScanItemComponent.h"

#include <string>
#include <vector>

namespace orv
{

class CScanWizardState
{
public:
    enum ItemKind : int
    {
        kindFile = 0,
        kindFolder = 1,
    };

    ItemKind itemKind = kindFolder;
    std::string path;
    bool recurse = true;
    bool startNow = true;

    // Leaving the kind page: keeps the component made for the same kind,
    // otherwise makes one for the kind chosen. False, after the message,
    // when it cannot be made; the page stays.
    [[nodiscard]] bool LeaveKindPage();
    // Leaving the path page: the new-item checks of the path for the kind.
    [[nodiscard]] bool LeavePathPage() const;
    // Gives the component the path and the recurse choice, inserts it as the
    // ScanSet's first, top-level item, takes the TokenSets and marks the
    // document modified. The wizard's hold on the component ends.
    void Finish(CProjectDoc& document, const std::vector<STokenSetChoice>& tokenSets);
    void Cancel() { m_component.Reset(); }

    [[nodiscard]] const ComPtr<IScanItemComponent>& Component() const { return m_component; }

private:
    ComPtr<IScanItemComponent> m_component;
    ItemKind m_componentKind = kindFile;
};

} // namespace orv
