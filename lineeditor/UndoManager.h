// The line editor's undo history: a bounded list of composite actions, one per change.
#pragma once

#include "lineeditor/UndoAction.h"

#include <memory>
#include <string>
#include <vector>

namespace orv
{

class CUndoManager
{
public:
    static constexpr size_t nLimit = 100;

    CUndoManager() = default;
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // Takes the action into the open composite, or as a new undo step that
    // discards the redo side; the oldest step goes when the limit is passed.
    void Add(std::unique_ptr<CUndoAction> action);
    void OpenComposite(const std::string& name);
    void CloseComposite();

    void Suspend() { ++m_suspended; }
    void Resume() { --m_suspended; }
    [[nodiscard]] bool IsSuspended() const { return m_suspended > 0; }

    [[nodiscard]] size_t Count() const { return m_actions.size(); }
    [[nodiscard]] size_t Index() const { return m_index; }
    [[nodiscard]] bool HasUndo() const { return m_index > 0; }
    [[nodiscard]] bool HasRedo() const { return m_index < m_actions.size(); }
    // The step an undo or redo would replay; null when there is none.
    [[nodiscard]] CUndoAction* NextUndo() const { return HasUndo() ? m_actions[m_index - 1].get() : nullptr; }
    [[nodiscard]] CUndoAction* NextRedo() const { return HasRedo() ? m_actions[m_index].get() : nullptr; }
    void StepBack() { --m_index; }
    void StepForward() { ++m_index; }

    void Clear();

private:
    std::vector<std::unique_ptr<CUndoAction>> m_actions;
    size_t m_index = 0;
    std::unique_ptr<CCompositeAction> m_composite;
    int m_compositeDepth = 0;
    int m_suspended = 0;
};

} // namespace orv
