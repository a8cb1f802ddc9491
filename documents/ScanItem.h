// CScanItem: one entry of a ScanSet's tree, a wrapper around a file or folder
// component with the criteria and results of its last scan and its sub-items.
#pragma once

#include "documents/Persistent.h"
#include "documents/Results.h"
#include "documents/ScanItemComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv
{

class CSearchCriteria;
class IComponentUi;

enum ScanItemFlags : uint32_t
{
    itemTopLevel = 1,                // placed directly in a ScanSet
    itemActive = 2,                  // the ScanSet's active item
    itemStoredMask = 0xFFFF,         // the bits a stored item keeps
    itemChangedSinceScan = 1u << 30, // the file changed after it was scanned
    itemWaiting = 1u << 31,          // queued for the running scan
};

// Carried through the preparation of every item of one scan.
struct SPrepareRecord
{
    uint32_t options = 0; // the ScanSet's scan options (ScanOptionBits)
    std::shared_ptr<const CSearchCriteria> criteria;
    std::vector<std::string> ignoreExtensions; // IgnoreFileTypes, split
    unsigned jobs = 1;                         // threads listing folders at once
    size_t itemsToScan = 0;
    size_t itemsSkipped = 0;
};

enum ConsistencyCheckResultConstants
{
    consistencyOK = 0,
    consistencyBadQuit = 1,
    consistencyBadContinueAnyway = 2,
};

class CScanItem : public CPersistent, public std::enable_shared_from_this<CScanItem>
{
public:
    static const CPersistentClass Class;

    CScanItem() = default;
    explicit CScanItem(ComPtr<IScanItemComponent> component, uint32_t flags = 0);
    CScanItem(const CScanItem&) = delete;
    CScanItem& operator=(const CScanItem&) = delete;

    const CPersistentClass& GetClass() const override { return Class; }
    // Flags (low 16 bits), the component value and, in a ScanSet's stream,
    // the component's path as a reference relative to the ScanSet's folder.
    void Serialize(CObjectStream& stream) override;

    [[nodiscard]] const ComPtr<IScanItemComponent>& Component() const { return m_component; }
    [[nodiscard]] uint32_t Flags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    void SetFlag(uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    [[nodiscard]] std::string DisplayName() const;
    [[nodiscard]] std::string PathName() const;
    [[nodiscard]] bool IsFile() const;

    [[nodiscard]] bool IsPrepared() const { return m_criteria != nullptr; }
    [[nodiscard]] bool IsScanned() const { return m_results != nullptr; }
    [[nodiscard]] bool IsFinished() const { return m_results && m_results->IsFinished(); }
    [[nodiscard]] bool IsTopLevel() const { return m_flags & itemTopLevel; }
    [[nodiscard]] bool IsActive() const { return m_flags & itemActive; }
    [[nodiscard]] bool IsGenerated() const { return !m_parent.expired() && !IsTopLevel(); }
    // The error mark on this item's results or on any sub-item's, recursively.
    [[nodiscard]] bool AnyErrors() const;

    [[nodiscard]] const std::vector<std::shared_ptr<CScanItem>>& SubItems() const { return m_subItems; }
    [[nodiscard]] std::shared_ptr<CScanItem> Parent() const { return m_parent.lock(); }
    [[nodiscard]] const std::shared_ptr<const CSearchCriteria>& SearchCriteria() const { return m_criteria; }
    [[nodiscard]] const std::shared_ptr<CResults>& Results() const { return m_results; }

    // Takes the list the scan made for this item and points it back here.
    void AttachResults(std::shared_ptr<CResults> results);
    // Drops sub-items, criteria and results, and the changed-since-scan flag.
    void ClearResults();
    // Results passing the mask, in this item and (when asked) its sub-items.
    [[nodiscard]] size_t CountResults(uint32_t mask, bool withSubItems) const;

    // Readies the item for a scan with the record's criteria: a folder's
    // children become sub-items unless ignored by extension or, with hidden
    // unknown types, of no known type. A folder that cannot be listed keeps
    // the reason (ListingError) for the scan to report, and the walk goes
    // on; only a missing item of the user's own (a top-level file or folder
    // that is gone) throws CException naming the path.
    void Prepare(SPrepareRecord& record);
    // The errno of the last Prepare's listing of this folder, 0 when listed.
    [[nodiscard]] int ListingError() const { return m_listingError; }

    // A copy for the undo history: same flags and a component that has read
    // this item's stored bytes.
    [[nodiscard]] std::shared_ptr<CScanItem> Snapshot() const;
    // Takes the flags and the component of a snapshot.
    void RestoreFrom(const CScanItem& snapshot);

    // Shows the component's properties through the UI service; true when the
    // user confirmed a change.
    [[nodiscard]] bool EditProperties(IComponentUi& ui, bool readOnly);

private:
    // Prepare's walk below this folder item on record.jobs threads.
    void PrepareInParallel(ComPtr<IScanItemContainer> container, SPrepareRecord& record);

    // Readies this item alone: counted, its old results dropped, the
    // record's criteria taken. Gives its container when it is a folder.
    ComPtr<IScanItemContainer> Ready(SPrepareRecord& record);
    // The folder's children as sub-items not yet ready or attached, less
    // those left out (counted as skipped).
    std::vector<std::shared_ptr<CScanItem>> ListSubItems(IScanItemContainer& container, SPrepareRecord& record);

    uint32_t m_flags = 0;
    ComPtr<IScanItemComponent> m_component;
    std::shared_ptr<const CSearchCriteria> m_criteria;
    std::shared_ptr<CResults> m_results;
    std::vector<std::shared_ptr<CScanItem>> m_subItems;
    std::weak_ptr<CScanItem> m_parent;
    int m_listingError = 0;
};

// The new-item page's check of a path for a file (folder = false) or folder
// item: shows why the page must stay, or asks whether to go on with a path
// that cannot be examined. True when the page may go on.
[[nodiscard]] bool ConfirmNewItemPath(bool folder, const std::string& path);

// The reasons, one line each, why the items' scan state is not consistent.
[[nodiscard]] std::vector<std::string> ScanStateReasons(const std::vector<std::shared_ptr<CScanItem>>& items);
// Asks whether to go on when there are reasons (Yes: continue anyway).
[[nodiscard]] ConsistencyCheckResultConstants
CheckScanStateConsistency(const std::vector<std::shared_ptr<CScanItem>>& items);

} // namespace orv
