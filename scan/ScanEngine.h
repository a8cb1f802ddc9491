// CScanEngine: runs one scan of a ScanSet's items on worker threads and
// reports each step to its owner on the user-interface thread, in the order
// of a one-thread scan; also the synchronous rescan of a single file.
#pragma once

#include "documents/ProjectDoc.h"
#include "scan/FileScanner.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace orv
{

class CDocument;
class CResults;
class CScanItem;
class CScanEngine;

enum ScanNotificationCode
{
    scannotifyFinished = 1,     // the worker is done (cancelled or not)
    scannotifyItemResults = 2,  // an item's new results list is ready
    scannotifyItemFinished = 3, // an item and all its sub-items are done
};

struct CScanNotification
{
    CScanEngine* engine = nullptr;
    ScanNotificationCode code = scannotifyFinished;
    std::shared_ptr<CScanItem> item;   // codes 2 and 3
    std::shared_ptr<CResults> results; // code 2; the receiver owns it from then on
};

// The owner's notification handler; called on the user-interface thread.
class IScanNotificationSink
{
public:
    virtual ~IScanNotificationSink() = default;
    virtual void OnScanNotification(const CScanNotification& notification) = 0;
};

class CScanEngine : public IScanRun
{
public:
    // `jobs` files are scanned at once (0: as many as there are cores).
    explicit CScanEngine(unsigned jobs = 1);
    // Stops delivering notifications and waits for the worker thread.
    ~CScanEngine() override;
    CScanEngine(const CScanEngine&) = delete;
    CScanEngine& operator=(const CScanEngine&) = delete;

    // Starts the worker over the job's top-level items; runs once per engine.
    void Start(std::shared_ptr<IScanNotificationSink> owner, std::shared_ptr<const SScanJob> job);

    void Cancel() override { m_cancel.store(1); }
    [[nodiscard]] bool IsCancelled() const override { return m_cancel.load() != 0; }
    // Match results made so far (counted per finished file).
    [[nodiscard]] uint32_t MatchCount() const override;
    // Waits for the worker thread to end. Notifications not yet handled are
    // dropped, so this may be called on the user-interface thread while the
    // worker waits for it. Called by a handler on the worker itself (no UI
    // thread), it only drops the notifications still to come.
    void WaitUntilFinished() override;

    // Rescans the file of a results list in place, on the calling thread:
    // nothing happens for a list without a file type; a file that cannot be
    // opened throws CFileException before the list is touched. The owner's
    // views get hint 8 with the item, then the list's listeners are told.
    void RescanResults(CResults& results, CDocument* owner);

    // The starter a ScanSet document uses: an engine delivering to its
    // handlers, scanning `jobs` files at once (0: as many as there are cores).
    [[nodiscard]] static ScanStarter Starter(unsigned jobs = 0);
    // The sink that hands notifications to a ScanSet document's handlers.
    [[nodiscard]] static std::shared_ptr<IScanNotificationSink> DocumentSink(CProjectDoc& document);

private:
    struct CDelivery;
    // One notification of the one-thread scan, before its results exist.
    struct SStep
    {
        std::shared_ptr<CScanItem> item;
        ScanNotificationCode code;
    };

    void Run();
    void Send(CScanNotification notification);
    static void AddSteps(const std::shared_ptr<CScanItem>& item, std::vector<SStep>& steps);
    // The files among `item` and its sub-items, in step order. The job holds
    // them, and a ScanSet's items are not changed while it is scanned.
    static void AddFiles(const CScanItem& item, std::vector<const CScanItem*>& files);
    // A folder's own list: empty, or the error of a folder that could not be listed.
    [[nodiscard]] std::shared_ptr<CResults> FolderResults(const CScanItem& folder) const;

    const unsigned m_jobs;
    std::atomic<std::uint32_t> m_cancel{0};
    CFileScanner m_scanner{m_cancel};
    std::atomic<std::uint64_t> m_matches{0};
    std::shared_ptr<IScanNotificationSink> m_owner;
    std::shared_ptr<const SScanJob> m_job;
    std::shared_ptr<CDelivery> m_delivery;
    std::thread m_worker;
};

} // namespace orv
