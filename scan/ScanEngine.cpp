// CScanEngine: runs one scan of a ScanSet's items on worker threads and
// reports each step to its owner on the user-interface thread, in the order
// of a one-thread scan; also the synchronous rescan of a single file.
#include "scan/ScanEngine.h"

#include "documents/Results.h"
#include "documents/ScanItem.h"
#include "platform/Exceptions.h"
#include "platform/UiDispatch.h"
#include "scan/FileScanPool.h"
#include "scan/ScanStrings.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>

namespace orv
{

// The worker's half of a synchronous notification: it posts the handler to
// the user-interface thread and waits for the answer. Dropping (release) frees
// the worker when the user-interface thread itself waits for it, and keeps
// queued handlers from running once the engine is gone.
struct CScanEngine::CDelivery
{
    std::mutex mutex;
    std::condition_variable answeredChanged;
    std::uint64_t sent = 0;
    std::uint64_t answered = 0;
    bool released = false;

    void Answer(std::uint64_t ticket)
    {
        {
            std::lock_guard lock(mutex);
            answered = std::max(answered, ticket);
        }
        answeredChanged.notify_all();
    }
    [[nodiscard]] bool IsReleased()
    {
        std::lock_guard lock(mutex);
        return released;
    }
};

namespace
{

// Delivers the engine's notifications to a ScanSet document's handlers.
class CProjectDocSink : public IScanNotificationSink
{
public:
    explicit CProjectDocSink(CProjectDoc& document) : m_document(document) {}

    void OnScanNotification(const CScanNotification& n) override
    {
        switch (n.code)
        {
        case scannotifyItemResults:
            m_document.OnScanItemResults(n.item, n.results);
            break;
        case scannotifyItemFinished:
            m_document.OnScanItemFinished(n.item);
            break;
        case scannotifyFinished:
            m_document.OnScanFinished();
            break;
        }
    }

private:
    CProjectDoc& m_document;
};

} // namespace

CScanEngine::CScanEngine(unsigned jobs)
    : m_jobs(CFileScanPool::ResolveJobs(jobs)), m_delivery(std::make_shared<CDelivery>())
{
}

CScanEngine::~CScanEngine()
{
    WaitUntilFinished();
    // Destroyed by a handler that ran on the worker itself (no UI thread):
    // the worker touches nothing of the engine after its last notification.
    if (m_worker.joinable())
        m_worker.detach();
}

void CScanEngine::Start(std::shared_ptr<IScanNotificationSink> owner, std::shared_ptr<const SScanJob> job)
{
    if (m_worker.joinable() || !job || !job->criteria)
        throw CException("a scan engine runs one scan, with search criteria");
    m_owner = std::move(owner);
    m_job = std::move(job);
    // A handler on the new thread may look at m_worker (it waits for the scan
    // or destroys the engine); the thread takes this mutex before its first
    // notification, so the assignment is complete by then.
    const std::lock_guard assigning(m_delivery->mutex);
    m_worker = std::thread([this] { Run(); });
}

uint32_t CScanEngine::MatchCount() const
{
    return static_cast<uint32_t>(std::min<std::uint64_t>(m_matches.load(), std::numeric_limits<uint32_t>::max()));
}

void CScanEngine::WaitUntilFinished()
{
    {
        std::lock_guard lock(m_delivery->mutex);
        m_delivery->released = true;
    }
    m_delivery->answeredChanged.notify_all();
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id())
        m_worker.join();
}

void CScanEngine::AddSteps(const std::shared_ptr<CScanItem>& item, std::vector<SStep>& steps)
{
    steps.push_back({item, scannotifyItemResults});
    for (const auto& subItem : item->SubItems())
        AddSteps(subItem, steps);
    steps.push_back({item, scannotifyItemFinished});
}

void CScanEngine::AddFiles(const CScanItem& item, std::vector<const CScanItem*>& files)
{
    if (item.IsFile())
        files.push_back(&item);
    for (const auto& subItem : item.SubItems())
        AddFiles(*subItem, files);
}

void CScanEngine::Run()
{
    std::vector<const CScanItem*> files;
    for (const auto& item : m_job->items)
        AddFiles(*item, files);
    {
        // The engine's own thread delivers in step order and scans any file
        // that no worker has started; the pool's workers run ahead of it,
        // from before the steps are listed, and each thread makes the paths
        // of the files it scans.
        CFileScanPool pool(
            m_job->criteria, files.size(), [&files](std::size_t i) { return files[i]->PathName(); }, m_cancel,
            m_jobs - 1);
        std::vector<SStep> steps;
        for (const auto& item : m_job->items)
            AddSteps(item, steps);
        std::size_t nextFile = 0;
        CFileScanPool::SScan held; // given back once its item is finished and may be let go
        for (const auto& step : steps)
        {
            CFileScanPool::SScan scan;
            if (step.code == scannotifyItemResults)
            {
                if (step.item->IsFile())
                    scan = pool.Take(nextFile++, m_scanner);
                else
                    scan.results = FolderResults(*step.item);
                m_matches.fetch_add(scan.matches);
            }
            if (IsCancelled())
                break; // a list made since the cancel is dropped, never attached
            Send({this, step.code, step.item, scan.results});
            if (step.code == scannotifyItemResults)
                held = std::move(scan);
            else
                pool.Release(std::move(held));
        }
    } // the workers have ended
    Send({this, scannotifyFinished, nullptr, nullptr});
    // Nothing of the engine may be touched from here: the finished handler may have destroyed it.
}

std::shared_ptr<CResults> CScanEngine::FolderResults(const CScanItem& folder) const
{
    auto results = CResults::Create(m_job->criteria);
    if (const int error = folder.ListingError())
    {
        results->SetFileName(folder.PathName());
        results->Add(CResult::MakeError(alertCritical, rescodeFileOpenError,
                                        ScanFormat(idsScanCannotList, std::strerror(error))));
        results->SetFailed(true);
    }
    return results;
}

void CScanEngine::Send(CScanNotification notification)
{
    const auto delivery = m_delivery;
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(delivery->mutex);
        if (delivery->released)
            return;
        ticket = ++delivery->sent;
    }
    // "Finished" is answered before its handler runs, so that the handler can
    // wait for the worker to end.
    const bool answerFirst = notification.code == scannotifyFinished;
    PostToUi([delivery, owner = m_owner, notification = std::move(notification), ticket, answerFirst] {
        struct CAnswer
        {
            CDelivery& delivery;
            std::uint64_t ticket;
            ~CAnswer() { delivery.Answer(ticket); }
        };
        if (delivery->IsReleased())
            return;
        if (answerFirst)
            delivery->Answer(ticket);
        const CAnswer answer{*delivery, ticket};
        owner->OnScanNotification(notification);
    });
    std::unique_lock lock(delivery->mutex);
    delivery->answeredChanged.wait(lock, [&] { return delivery->released || delivery->answered >= ticket; });
}

void CScanEngine::RescanResults(CResults& results, CDocument* owner)
{
    const auto& criteria = results.SearchCriteria();
    if (!results.FileType() || !criteria)
        return;
    CSourceFile held; // denies writers from before the list is cleared until the end
    if (!held.Open(results.FileName()))
        throw CFileException(results.FileName(), held.Error());
    const std::string path = results.FileName();
    results.Clear();
    const std::uint64_t before = m_scanner.MatchCount();
    m_scanner.ScanFile(path, *criteria, results);
    m_matches.fetch_add(m_scanner.MatchCount() - before);
    results.SetFinished(true);
    if (owner)
        if (const auto item = results.ScanItem())
            owner->UpdateAllViews(nullptr, hintItemRescanned, item.get());
    results.NotifyContentsChanged();
}

ScanStarter CScanEngine::Starter(unsigned jobs)
{
    return [jobs](CProjectDoc& owner, std::shared_ptr<const SScanJob> job) -> std::unique_ptr<IScanRun> {
        auto engine = std::make_unique<CScanEngine>(jobs);
        engine->Start(DocumentSink(owner), std::move(job));
        return engine;
    };
}

std::shared_ptr<IScanNotificationSink> CScanEngine::DocumentSink(CProjectDoc& document)
{
    return std::make_shared<CProjectDocSink>(document);
}

} // namespace orv
