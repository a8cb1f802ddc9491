// CFileScanPool: scans a fixed list of files on worker threads, ahead of the
// one consumer that takes their results strictly in list order.
#include "scan/FileScanPool.h"

#include "documents/Results.h"
#include "scan/FileScanner.h"

#include <algorithm>
#include <sys/stat.h>
#include <system_error>

namespace orv
{

namespace
{
// More threads than this only queue on the same cores and hold more buffers.
constexpr unsigned kMaxJobs = 64;
} // namespace

CFileScanPool::CFileScanPool(std::shared_ptr<const CSearchCriteria> criteria,
                             std::vector<std::string> paths,
                             const std::atomic<std::uint32_t>& cancel, unsigned workers)
    : m_criteria(std::move(criteria)), m_paths(std::move(paths)), m_cancel(cancel),
      m_window(std::max(1u, workers) * kFilesAheadPerWorker), m_done(m_paths.size())
{
    workers = std::min<std::size_t>(workers, m_paths.size());
    if (workers > 0)
    {
        m_sizes = std::make_unique<std::atomic<std::uint64_t>[]>(m_paths.size());
        for (std::size_t i = 0; i < m_paths.size(); ++i)
            m_sizes[i].store(kSizeUnknown, std::memory_order_relaxed);
    }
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
                                         const std::shared_ptr<const CSearchCriteria>& criteria,
                                         CFileScanner& scanner)
{
    auto results = CResults::Create(criteria);
    const std::uint64_t before = scanner.MatchCount();
    try
    {
        scanner.ScanFile(path, *criteria, *results);
    }
    catch (const std::exception& e)
    {
        // Memory for the match lists ran out, or similar: the file fails, the scan goes on.
        results->Add(CResult::MakeError(alertCritical, rescodeFileOpenError, e.what()));
        results->SetFailed(true);
    }
    return {std::move(results), scanner.MatchCount() - before};
}

std::uint64_t CFileScanPool::SizeOf(std::size_t index)
{
    // Looked up when first needed rather than all before the first file:
    // a tree of tens of thousands of files would make the scan start late.
    auto& size = m_sizes[index];
    std::uint64_t known = size.load(std::memory_order_relaxed);
    if (known != kSizeUnknown)
        return known;
    struct stat info
    {
    };
    const std::uint64_t found =
        ::stat(m_paths[index].c_str(), &info) == 0 ? std::uint64_t(info.st_size) : 0;
    return size.compare_exchange_strong(known, found, std::memory_order_relaxed) ? found : known;
}

void CFileScanPool::LookAhead(std::size_t index)
{
    if (!m_sizes)
        return;
    const std::size_t end = std::min(m_paths.size(), index + 1 + kSizesAhead);
    for (std::size_t next = index + 1; next < end; ++next)
        static_cast<void>(SizeOf(next));
}

bool CFileScanPool::MayResume()
{
    return MayClaim() && m_nextUnclaimed - m_consumerAt <= m_window / 2 &&
           m_bytesAhead <= kMaxBytesAhead / 2 && m_waitingResults <= kMaxWaitingResults / 2;
}

bool CFileScanPool::MayClaim()
{
    if (m_nextUnclaimed >= m_paths.size() || m_nextUnclaimed >= m_consumerAt + m_window ||
        m_waitingResults >= kMaxWaitingResults)
        return false;
    if (m_nextUnclaimed == m_consumerAt)
        return true;
    const std::uint64_t size = SizeOf(m_nextUnclaimed);
    return size <= kBigFile && m_bytesAhead + size <= kMaxBytesAhead;
}

void CFileScanPool::Claim()
{
    if (m_sizes && m_nextUnclaimed != m_consumerAt)
        m_bytesAhead += SizeOf(m_nextUnclaimed);
    ++m_nextUnclaimed;
}

void CFileScanPool::ScanNextUnclaimed(std::unique_lock<std::mutex>& lock, CFileScanner& scanner,
                                      unsigned worker)
{
    const std::size_t index = m_nextUnclaimed;
    Claim();
    std::vector<std::shared_ptr<CResults>> spent;
    if (worker != kConsumer)
        spent.swap(m_workerState[worker].spent);
    lock.unlock();
    spent.clear();
    LookAhead(index);
    auto scan = Scan(m_paths[index], m_criteria, scanner);
    scan.worker = worker;
    lock.lock();
    m_waitingResults += scan.results->Count();
    m_done[index] = std::move(scan);
    if (m_consumerWaiting)
        m_resultFiled.notify_one();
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
        if (!MayClaim())
        {
            if (!state.spent.empty())
            {
                FreeSpent(lock, worker);
                continue;
            }
            ++m_idleWorkers;
            state.idle = true;
            m_mayClaim.wait(lock, [this] { return m_stopping || m_cancel.load() != 0 || MayResume(); });
            state.idle = false;
            --m_idleWorkers;
        }
        if (m_stopping || m_cancel.load() != 0)
            break;
        ScanNextUnclaimed(lock, scanner, worker);
    }
    state.idle = true; // for good: what is given back from now on is freed by the consumer
    FreeSpent(lock, worker);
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
    std::vector<SScan> freeHere; // after the lock, whichever way the call returns
    std::unique_lock lock(m_mutex);
    HandOverReleased(freeHere);
    // The consumer's own file no longer counts as ahead: its results go out
    // as soon as it is scanned, and a big one must not stall the workers.
    while (m_consumerAt < index)
        if (++m_consumerAt < m_nextUnclaimed && m_sizes)
            m_bytesAhead -= m_sizes[m_consumerAt].load(std::memory_order_relaxed);
    // Idle workers are woken only once there is room for several files: a
    // hand-over between threads costs as much as scanning a small file.
    if (m_idleWorkers != 0 && MayResume())
        m_mayClaim.notify_all();
    if (m_nextUnclaimed == index)
    {
        // Nothing is ahead of us: scan it here rather than wait for a worker.
        Claim();
        lock.unlock();
        LookAhead(index);
        return Scan(m_paths[index], m_criteria, scanner);
    }
    // While a worker is still on this file, scan the next ones rather than sleep.
    while (m_done[index].results == nullptr)
    {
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
    return scan;
}

} // namespace orv
