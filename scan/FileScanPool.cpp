// CFileScanPool: scans a fixed list of files on worker threads, ahead of the
// one consumer that takes their results strictly in list order.
#include "scan/FileScanPool.h"

#include "documents/Results.h"
#include "scan/FileScanner.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

namespace orv
{

namespace
{
// More threads than this only queue on the same cores and hold more buffers.
constexpr unsigned kMaxJobs = 64;
} // namespace

CFileScanPool::CFileScanPool(std::shared_ptr<const CSearchCriteria> criteria, std::size_t files, PathOf pathOf,
                             const std::atomic<std::uint32_t>& cancel, unsigned workers)
    : m_criteria(std::move(criteria)), m_files(files), m_pathOf(std::move(pathOf)), m_cancel(cancel),
      m_window(std::max(1u, workers) * kFilesAheadPerWorker), m_done(files), m_leftUnread(files)
{
    workers = std::min<std::size_t>(workers, m_files);
    m_workerState.resize(workers);
    for (unsigned i = 0; i < workers; ++i)
    {
        try
        {
            m_workers.emplace_back([this, i] { Work(i); });
        }
        catch (const std::system_error&)
        {
            break; // fewer threads: the consumer scans what no worker takes
        }
    }
}

CFileScanPool::~CFileScanPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_mayClaim.notify_all();
    for (auto& worker : m_workers)
        worker.join();
}

unsigned CFileScanPool::ResolveJobs(unsigned jobs)
{
    if (jobs == 0)
        jobs = std::thread::hardware_concurrency();
    return std::clamp(jobs, 1u, kMaxJobs);
}

CFileScanPool::SScan CFileScanPool::Scan(const std::string& path,
                                         const std::shared_ptr<const CSearchCriteria>& criteria, CFileScanner& scanner,
                                         std::uint64_t maxSize)
{
    auto results = CResults::Create(criteria);
    const std::uint64_t before = scanner.MatchCount();
    try
    {
        if (!scanner.ScanFile(path, *criteria, *results, maxSize))
            return {nullptr, 0, scanner.FileSize()};
    }
    catch (const std::exception& e)
    {
        // Memory for the match lists ran out, or similar: the file fails, the scan goes on.
        results->Add(CResult::MakeError(alertCritical, rescodeFileOpenError, e.what()));
        results->SetFailed(true);
    }
    return {std::move(results), scanner.MatchCount() - before, scanner.FileSize()};
}

bool CFileScanPool::MayResume()
{
    return MayClaim() && m_nextUnclaimed - m_consumerAt <= m_window / 2 && m_bytesWaiting <= kMaxBytesWaiting / 2 &&
           m_waitingResults <= kMaxWaitingResults / 2;
}

bool CFileScanPool::MayClaim()
{
    if (m_nextUnclaimed >= m_files || m_nextUnclaimed >= m_consumerAt + m_window ||
        m_waitingResults >= kMaxWaitingResults)
        return false;
    return m_nextUnclaimed == m_consumerAt || m_bytesWaiting <= kMaxBytesWaiting;
}

std::uint64_t CFileScanPool::Claim()
{
    // Sizes are learnt on opening: a stat of each file ahead would cost as
    // much again as its open.
    return m_nextUnclaimed++ == m_consumerAt ? CFileScanner::kAnySize : kBigFile;
}

void CFileScanPool::File(std::size_t index, SScan scan)
{
    if (!scan.results)
    {
        m_leftUnread[index] = true;
    }
    else
    {
        m_waitingResults += scan.results->Count();
        m_bytesWaiting += scan.bytes;
        m_done[index] = std::move(scan);
    }
    if (m_consumerWaiting)
        m_resultFiled.notify_one();
}

void CFileScanPool::ScanNextUnclaimed(std::unique_lock<std::mutex>& lock, CFileScanner& scanner, unsigned worker)
{
    const std::size_t index = m_nextUnclaimed;
    const std::uint64_t maxSize = Claim();
    std::vector<std::shared_ptr<CResults>> spent;
    if (worker != kConsumer)
        spent.swap(m_workerState[worker].spent);
    lock.unlock();
    spent.clear();
    auto scan = Scan(m_pathOf(index), m_criteria, scanner, maxSize);
    scan.worker = worker;
    lock.lock();
    File(index, std::move(scan));
}

void CFileScanPool::FreeSpent(std::unique_lock<std::mutex>& lock, unsigned worker)
{
    std::vector<std::shared_ptr<CResults>> spent;
    spent.swap(m_workerState[worker].spent);
    lock.unlock();
    spent.clear();
    lock.lock();
}

void CFileScanPool::Work(unsigned worker)
{
    CFileScanner scanner(m_cancel);
    auto& state = m_workerState[worker];
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        if (m_helpState == HelpState::offered)
        {
            Help(lock);
            continue;
        }
        if (!MayClaim())
        {
            if (!state.spent.empty())
            {
                FreeSpent(lock, worker);
                continue;
            }
            ++m_idleWorkers;
            state.idle = true;
            m_mayClaim.wait(lock, [this] {
                return m_stopping || m_cancel.load() != 0 || MayResume() || m_helpState == HelpState::offered;
            });
            state.idle = false;
            --m_idleWorkers;
        }
        if (m_stopping || m_cancel.load() != 0)
            break;
        if (m_helpState != HelpState::offered)
            ScanNextUnclaimed(lock, scanner, worker);
    }
    state.idle = true; // for good: what is given back from now on is freed by the consumer
    FreeSpent(lock, worker);
}

void CFileScanPool::Offer(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_helpJob = std::move(job);
        m_helpState = HelpState::offered;
    }
    m_mayClaim.notify_one();
}

bool CFileScanPool::Collect()
{
    std::unique_lock lock(m_mutex);
    const bool taken = m_helpState != HelpState::offered;
    if (taken)
        m_helped.wait(lock, [this] { return m_helpState == HelpState::done; });
    m_helpState = HelpState::none;
    m_helpJob = nullptr;
    if (m_helpError)
        std::rethrow_exception(std::exchange(m_helpError, nullptr));
    return taken;
}

void CFileScanPool::Help(std::unique_lock<std::mutex>& lock)
{
    m_helpState = HelpState::taken;
    const auto job = std::move(m_helpJob);
    lock.unlock();
    std::exception_ptr error; // the consumer's to meet, as if it had run the job
    try
    {
        job();
    }
    catch (...)
    {
        error = std::current_exception();
    }
    lock.lock();
    m_helpError = error;
    m_helpState = HelpState::done;
    m_helped.notify_one();
}

void CFileScanPool::Release(SScan scan)
{
    if (scan.worker == kConsumer || scan.results.use_count() != 1)
        return;
    m_released.push_back(std::move(scan));
}

void CFileScanPool::HandOverReleased(std::vector<SScan>& freeHere)
{
    // An idle worker allocates nothing, so its heap is free to take them on the consumer.
    for (auto& scan : m_released)
    {
        auto& state = m_workerState[scan.worker];
        if (state.idle)
            freeHere.push_back(std::move(scan));
        else
            state.spent.push_back(std::move(scan.results));
    }
    m_released.clear();
}

CFileScanPool::SScan CFileScanPool::Take(std::size_t index, CFileScanner& scanner)
{
    // The scanner outlives the pool: it has the pool's help only while here.
    struct SHelpGuard
    {
        CFileScanner& scanner;
        ~SHelpGuard() { scanner.SetHelp(nullptr); }
    } const helpGuard{scanner};
    scanner.SetHelp(m_workers.empty() ? nullptr : this);
    std::vector<SScan> freeHere; // after the lock, whichever way the call returns
    std::unique_lock lock(m_mutex);
    HandOverReleased(freeHere);
    m_consumerAt = index;
    // Idle workers are woken only once there is room for several files: a
    // hand-over between threads costs as much as scanning a small file.
    if (m_idleWorkers != 0 && MayResume())
        m_mayClaim.notify_all();
    if (m_nextUnclaimed == index)
    {
        // Nothing is ahead of us: scan it here rather than wait for a worker.
        static_cast<void>(Claim());
        lock.unlock();
        return Scan(m_pathOf(index), m_criteria, scanner);
    }
    // While a worker is still on this file, scan the next ones rather than sleep.
    while (m_done[index].results == nullptr)
    {
        if (m_leftUnread[index])
        {
            lock.unlock();
            return Scan(m_pathOf(index), m_criteria, scanner);
        }
        if (m_cancel.load() == 0 && MayClaim())
        {
            ScanNextUnclaimed(lock, scanner, kConsumer);
            continue;
        }
        m_consumerWaiting = true;
        m_resultFiled.wait(lock);
        m_consumerWaiting = false;
    }
    SScan scan = std::move(m_done[index]);
    m_waitingResults -= scan.results->Count();
    m_bytesWaiting -= scan.bytes;
    return scan;
}

} // namespace orv
