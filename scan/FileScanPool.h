// CFileScanPool: scans a fixed list of files on worker threads, ahead of the
// one consumer that takes their results strictly in list order.
#pragma once

#include "scan/FileScanner.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orv
{

class CResults;
class CSearchCriteria;

class CFileScanPool final : private IScanHelp
{
public:
    struct SScan
    {
        std::shared_ptr<CResults> results;
        std::uint64_t matches = 0;   // match results the scan created
        std::uint64_t bytes = 0;     // the file's size
        unsigned worker = kConsumer; // the thread whose heap holds the results
    };
    static constexpr unsigned kConsumer = ~0u;

    // How far workers may run ahead of the consumer: files per worker, and
    // the bytes and results of files finished but not yet taken, which is
    // what bounds the memory. A file's results are never split, and their
    // memory grows with the file's size, so a worker that opens a file
    // bigger than kBigFile before it is the consumer's leaves it unread for
    // the consumer: two are never in memory at once, and the files after one
    // are scanned meanwhile.
    static constexpr std::size_t kFilesAheadPerWorker = 1024;
    static constexpr std::uint64_t kMaxBytesWaiting = 32 << 20;
    static constexpr std::uint64_t kBigFile = 2 << 20;
    static constexpr std::size_t kMaxWaitingResults = 50'000;

    // The path of file number `index`, asked for once, on the thread that
    // scans the file: no thread builds the whole list before the scan.
    using PathOf = std::function<std::string(std::size_t index)>;

    // Starts `workers` threads on `files` files; with none, Take scans every
    // file itself. Workers stop taking files once `cancel` is not zero.
    CFileScanPool(std::shared_ptr<const CSearchCriteria> criteria, std::size_t files, PathOf pathOf,
                  const std::atomic<std::uint32_t>& cancel, unsigned workers);
    // Stops the workers (scans not taken are dropped) and waits for them.
    ~CFileScanPool();
    CFileScanPool(const CFileScanPool&) = delete;
    CFileScanPool& operator=(const CFileScanPool&) = delete;

    // The scan of file `index`; indexes are taken 0, 1, 2, ... once each.
    // A file no worker has started yet is scanned on `scanner` right here,
    // with a worker's help for half of a big file's search, merge and results
    // (a worker takes that before its next file: the other files wait for
    // this one anyway).
    [[nodiscard]] SScan Take(std::size_t index, CFileScanner& scanner);

    // Gives back a scan's results once the consumer is done with them. Freed
    // on another thread, they would wait on the lock of the worker's heap
    // while that worker allocates; so the next Take hands them to a busy
    // worker, which frees them when it next claims a file. Results still held
    // elsewhere are only let go.
    void Release(SScan scan);

    // Scans one file into a new list; a failure to hold the results becomes
    // an error result of the file. A file bigger than `maxSize` is left
    // unread, with no list.
    [[nodiscard]] static SScan Scan(const std::string& path, const std::shared_ptr<const CSearchCriteria>& criteria,
                                    CFileScanner& scanner, std::uint64_t maxSize = CFileScanner::kAnySize);

    // 0 means the number of cores.
    [[nodiscard]] static unsigned ResolveJobs(unsigned jobs);

private:
    void Offer(std::function<void()> job) override;
    [[nodiscard]] bool Collect() override;
    // Runs the offered job; the caller holds the mutex.
    void Help(std::unique_lock<std::mutex>& lock);

    void Work(unsigned worker);
    // Claims the next file, scans it without the lock and files its results;
    // a worker first frees the results given back to it.
    void ScanNextUnclaimed(std::unique_lock<std::mutex>& lock, CFileScanner& scanner, unsigned worker);
    // Sorts the released scans into the workers' spent lists and `freeHere`;
    // the caller holds the mutex.
    void HandOverReleased(std::vector<SScan>& freeHere);
    // Frees worker `worker`'s given-back results without the lock.
    void FreeSpent(std::unique_lock<std::mutex>& lock, unsigned worker);
    [[nodiscard]] bool MayClaim();
    // MayClaim with room for several files, for waking an idle worker.
    [[nodiscard]] bool MayResume();
    // Takes m_nextUnclaimed; returns the largest size to read of it. The
    // caller holds the mutex.
    [[nodiscard]] std::uint64_t Claim();
    // Files a scan's results, or notes a file left for the consumer; the
    // caller holds the mutex.
    void File(std::size_t index, SScan scan);

    const std::shared_ptr<const CSearchCriteria> m_criteria;
    const std::size_t m_files;
    const PathOf m_pathOf;
    const std::atomic<std::uint32_t>& m_cancel;
    std::size_t m_window;

    std::mutex m_mutex;
    std::condition_variable m_mayClaim;    // idle workers wait here
    std::condition_variable m_resultFiled; // the consumer waits here for its file
    std::vector<SScan> m_done;             // a file's slot is filled when its results are set
    std::vector<bool> m_leftUnread;        // big files a worker found before the consumer reached them
    std::size_t m_nextUnclaimed = 0;       // files before it are taken or being scanned
    std::size_t m_consumerAt = 0;          // the file the consumer takes next
    std::uint64_t m_bytesWaiting = 0;      // sizes of the files in filled slots not yet taken
    std::size_t m_waitingResults = 0;      // results in filled slots not yet taken
    std::size_t m_idleWorkers = 0;
    struct SWorker
    {
        bool idle = false;
        std::vector<std::shared_ptr<CResults>> spent; // given back, freed at the next claim
    };
    std::vector<SWorker> m_workerState;
    bool m_consumerWaiting = false;
    enum class HelpState
    {
        none,
        offered,
        taken,
        done,
    };
    HelpState m_helpState = HelpState::none;
    std::function<void()> m_helpJob;
    std::exception_ptr m_helpError;   // thrown by the job on the thread that took it
    std::condition_variable m_helped; // the consumer waits here for a taken job
    std::vector<SScan> m_released;    // the consumer's alone, until its next Take
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

} // namespace orv
