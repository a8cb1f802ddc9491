// Undo history: entry array, position, replay guard and groups.
#include "documents/UndoHistory.h"

namespace orv
{

class CUndoHistory::CGroup final : public CUndoEntry
{
public:
    explicit CGroup(std::string name) : m_name(std::move(name)) {}
    void Undo() override
    {
        // Members are undone in reverse order, so each one is reverted against the state it left
        // behind.
        for (auto it = m_members.rbegin(); it != m_members.rend(); ++it)
            (*it)->Undo();
    }
    void Redo() override
    {
        for (auto& member : m_members)
            member->Redo();
    }
    std::string Name() const override { return m_name; }
    void Add(std::unique_ptr<CUndoEntry> entry) { m_members.push_back(std::move(entry)); }
    [[nodiscard]] bool Empty() const { return m_members.empty(); }

private:
    std::string m_name;
    std::vector<std::unique_ptr<CUndoEntry>> m_members;
};

namespace
{
// Raises the replay counter while an entry replays, also when it throws.
class CReplayGuard
{
public:
    // Increments the shared counter and keeps a reference to it; the destructor decrements it, so
    // nested guards stack and an exception still restores the count.
    explicit CReplayGuard(int& counter) : m_counter(++counter) {}
    ~CReplayGuard() { --m_counter; }
    CReplayGuard(const CReplayGuard&) = delete;
    CReplayGuard& operator=(const CReplayGuard&) = delete;

private:
    int& m_counter;
};
} // namespace

CUndoHistory::CUndoHistory() = default;
CUndoHistory::~CUndoHistory() = default;

void CUndoHistory::Add(std::unique_ptr<CUndoEntry> entry)
{
    // Entries produced while Undo or Redo replays are dropped, so replaying never records itself.
    if (IsReplaying())
        return;
    if (m_group)
        m_group->Add(std::move(entry));
    else
        Append(std::move(entry));
}

void CUndoHistory::Append(std::unique_ptr<CUndoEntry> entry)
{
    // Truncates the redo side to the entries below m_position. For example, with 5 entries and
    // position 3, entries 3 and 4 go, the new entry becomes index 3, and the position becomes 4.
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(m_position), m_entries.end());
    m_entries.push_back(std::move(entry));
    // After truncation the size equals the position, so at the depth limit a push makes 101
    // entries; the oldest is erased, and a position of 100 already points past the newest.
    if (m_entries.size() > kDepth)
        m_entries.erase(m_entries.begin());
    else
        ++m_position;
}

void CUndoHistory::OpenGroup(const std::string& name)
{
    if (IsReplaying())
        return;
    // Nested opens only raise the depth; the group created by the outermost open keeps its name.
    if (!m_group)
        m_group = std::make_unique<CGroup>(name);
    ++m_groupDepth;
}

void CUndoHistory::CloseGroup()
{
    // An unmatched close is ignored and inner closes only lower the depth; the outermost close
    // moves the group out and appends it, which discards the redo side only when the group holds
    // entries.
    if (IsReplaying() || m_groupDepth == 0 || --m_groupDepth > 0)
        return;
    std::unique_ptr<CGroup> group = std::move(m_group);
    if (!group->Empty())
        Append(std::move(group));
}

void CUndoHistory::Undo()
{
    if (!CanUndo() || IsReplaying())
        return;
    {
        const CReplayGuard guard(m_replaying);
        // The guard ends before the position changes, so if the entry throws, the position is left
        // unchanged and the counter is restored.
        m_entries[m_position - 1]->Undo();
    }
    --m_position;
}

void CUndoHistory::Redo()
{
    if (!CanRedo() || IsReplaying())
        return;
    {
        const CReplayGuard guard(m_replaying);
        m_entries[m_position]->Redo();
    }
    ++m_position;
}

std::string CUndoHistory::UndoName() const
{
    // The name is empty when there is nothing to undo.
    return CanUndo() ? m_entries[m_position - 1]->Name() : std::string();
}

std::string CUndoHistory::RedoName() const
{
    return CanRedo() ? m_entries[m_position]->Name() : std::string();
}

void CUndoHistory::Clear()
{
    m_entries.clear();
    m_position = 0;
}

} // namespace orv
