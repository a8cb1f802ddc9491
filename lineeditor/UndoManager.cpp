// Undo history bookkeeping: composites, suspension and the depth limit.
#include "lineeditor/UndoManager.h"

namespace orv
{

void CUndoManager::Add(std::unique_ptr<CUndoAction> action)
{
    if (IsSuspended())
        return;
    if (m_composite)
    {
        m_composite->Add(std::move(action));
        return;
    }
    m_actions.erase(m_actions.begin() + std::ptrdiff_t(m_index), m_actions.end());
    m_actions.push_back(std::move(action));
    if (m_actions.size() > nLimit)
        m_actions.erase(m_actions.begin());
    else
        ++m_index;
}

void CUndoManager::OpenComposite(const std::string& name)
{
    if (IsSuspended())
        return;
    if (m_compositeDepth++ == 0)
        m_composite = std::make_unique<CCompositeAction>(name);
}

void CUndoManager::CloseComposite()
{
    if (IsSuspended() || m_compositeDepth == 0)
        return;
    if (--m_compositeDepth == 0)
    {
        // A change that recorded nothing (refused or empty edit) leaves no undo step.
        auto composite = std::move(m_composite);
        if (composite->Count() > 0)
            Add(std::move(composite));
    }
}

void CUndoManager::Clear()
{
    m_actions.clear();
    m_index = 0;
}

} // namespace orv
