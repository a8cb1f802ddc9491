// The undo history of the program's documents: entries and named groups, at
// most 100 steps deep, the redo side discarded by every new entry.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace orv
{

// One undoable step; entries keep what they need to replay themselves.
class CUndoEntry
{
public:
    CUndoEntry() = default;
    CUndoEntry(const CUndoEntry&) = delete;
    CUndoEntry& operator=(const CUndoEntry&) = delete;
    virtual ~CUndoEntry() = default;

    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // The name shown after "Undo"/"Redo"; groups carry the name they were opened with.
    [[nodiscard]] virtual std::string Name() const { return {}; }
};

class CUndoHistory
{
public:
    static constexpr size_t kDepth = 100;

    CUndoHistory();
    CUndoHistory(const CUndoHistory&) = delete;
    CUndoHistory& operator=(const CUndoHistory&) = delete;
    ~CUndoHistory();

    // Discards the redo side and appends the entry (into the open group, if
    // any); beyond the depth the oldest entry goes. While an entry replays,
    // the entry is dropped.
    void Add(std::unique_ptr<CUndoEntry> entry);
    // Groups nest; the outermost name counts. Entries added until the matching
    // CloseGroup undo and redo as one step. An empty group is not recorded.
    void OpenGroup(const std::string& name);
    void CloseGroup();

    [[nodiscard]] bool CanUndo() const { return m_position > 0; }
    [[nodiscard]] bool CanRedo() const { return m_position < m_entries.size(); }
    void Undo();
    void Redo();
    [[nodiscard]] std::string UndoName() const;
    [[nodiscard]] std::string RedoName() const;
    // True while an entry undoes or redoes itself.
    [[nodiscard]] bool IsReplaying() const { return m_replaying > 0; }
    void Clear();

    [[nodiscard]] size_t Count() const { return m_entries.size(); }
    [[nodiscard]] size_t Position() const { return m_position; }

private:
    class CGroup;
    void Append(std::unique_ptr<CUndoEntry> entry);

    std::vector<std::unique_ptr<CUndoEntry>> m_entries;
    size_t m_position = 0;
    int m_replaying = 0;
    int m_groupDepth = 0;
    std::unique_ptr<CGroup> m_group;
};

// Opens a group for a scope.
class CUndoGroupScope
{
public:
    CUndoGroupScope(CUndoHistory& history, const std::string& name) : m_history(history) { history.OpenGroup(name); }
    ~CUndoGroupScope() { m_history.CloseGroup(); }
    CUndoGroupScope(const CUndoGroupScope&) = delete;
    CUndoGroupScope& operator=(const CUndoGroupScope&) = delete;

private:
    CUndoHistory& m_history;
};

} // namespace orv
