#include "cli/HeadlessScan.h"

#include "platform/UiDispatch.h"
#include "scan/ScanEngine.h"

#include <stdexcept>
#include <utility>

namespace orv::cli
{
namespace
{

// The document's hold on the engine, which the command keeps too so that it
// can join the engine's thread after the document has let go.
class CSharedRun final : public IScanRun
{
public:
    explicit CSharedRun(std::shared_ptr<CScanEngine> engine) : m_engine(std::move(engine)) {}
    void Cancel() override { m_engine->Cancel(); }
    bool IsCancelled() const override { return m_engine->IsCancelled(); }
    uint32_t MatchCount() const override { return m_engine->MatchCount(); }
    void WaitUntilFinished() override { m_engine->WaitUntilFinished(); }

private:
    std::shared_ptr<CScanEngine> m_engine;
};

} // namespace

// Hands each notification to the document, keeps the first error a handler
// throws (an exception must not end the engine's thread), and tells the
// waiting thread when the end has been handled.
class CHeadlessScan::CSink final : public IScanNotificationSink
{
public:
    CSink(CHeadlessScan& scan, CProjectDoc& document) : m_scan(scan), m_document(CScanEngine::DocumentSink(document)) {}

    void OnScanNotification(const CScanNotification& notification) override
    {
        try
        {
            m_document->OnScanNotification(notification);
            m_scan.m_afterEach();
        }
        catch (...)
        {
            std::lock_guard lock(m_scan.m_mutex);
            if (!m_scan.m_error)
                m_scan.m_error = std::current_exception();
            notification.engine->Cancel();
        }
        if (notification.code == scannotifyFinished)
        {
            {
                std::lock_guard lock(m_scan.m_mutex);
                m_scan.m_finished = true;
            }
            m_scan.m_finishedChanged.notify_all();
        }
    }

private:
    CHeadlessScan& m_scan;
    std::shared_ptr<IScanNotificationSink> m_document;
};

CHeadlessScan::CHeadlessScan(unsigned jobs, std::function<void()> afterEach)
    : m_jobs(jobs), m_afterEach(std::move(afterEach))
{
}

CHeadlessScan::~CHeadlessScan()
{
    if (m_engine)
        m_engine->WaitUntilFinished();
}

ScanStarter CHeadlessScan::Starter()
{
    return [this](CProjectDoc& owner, std::shared_ptr<const SScanJob> job) -> std::unique_ptr<IScanRun> {
        if (m_engine)
            throw std::logic_error("a headless scan runs once");
        m_engine = std::make_shared<CScanEngine>(m_jobs);
        m_engine->SetTimings(m_timings);
        m_start = [this, sink = std::make_shared<CSink>(*this, owner), job = std::move(job)] {
            m_engine->Start(sink, job);
        };
        return std::make_unique<CSharedRun>(m_engine);
    };
}

void CHeadlessScan::Run()
{
    if (!m_start)
        throw std::logic_error("no scan was set up");
    // With a dispatcher installed the handlers would wait for a loop nobody runs.
    struct SNoDispatcher
    {
        IUiDispatcher* previous = SetUiDispatcher(nullptr);
        ~SNoDispatcher() { SetUiDispatcher(previous); }
    } noDispatcher;
    std::exchange(m_start, nullptr)();
    {
        std::unique_lock lock(m_mutex);
        m_finishedChanged.wait(lock, [this] { return m_finished; });
    }
    m_engine->WaitUntilFinished();
    if (m_error)
        std::rethrow_exception(m_error);
}

uint32_t CHeadlessScan::MatchCount() const
{
    return m_engine ? m_engine->MatchCount() : 0;
}

} // namespace orv::cli
