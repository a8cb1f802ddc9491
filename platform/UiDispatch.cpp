// SendToUi/PostToUi over the installed dispatcher, and the headless event loop.
#include "platform/UiDispatch.h"

#include <atomic>
#include <exception>
#include <future>

namespace orv
{
namespace
{
std::atomic<IUiDispatcher*> g_dispatcher{nullptr};
} // namespace

IUiDispatcher* SetUiDispatcher(IUiDispatcher* dispatcher)
{
    return g_dispatcher.exchange(dispatcher);
}

void PostToUi(std::function<void()> task)
{
    if (IUiDispatcher* dispatcher = g_dispatcher.load())
        dispatcher->Post(std::move(task));
    else
        task();
}

void SendToUi(std::function<void()> task)
{
    IUiDispatcher* dispatcher = g_dispatcher.load();
    if (!dispatcher || dispatcher->IsUiThread())
    {
        task();
        return;
    }
    std::packaged_task<void()> packaged(std::move(task));
    auto done = packaged.get_future();
    dispatcher->Post([&packaged] { packaged(); });
    done.get(); // rethrows what the task threw
}

CEventLoop::CEventLoop() : m_thread(std::this_thread::get_id()), m_previous(SetUiDispatcher(this)) {}

CEventLoop::~CEventLoop()
{
    SetUiDispatcher(m_previous);
    // Senders blocked on us must not wait forever.
    ProcessPending();
}

void CEventLoop::Post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(task));
    }
    m_wake.notify_all();
}

bool CEventLoop::IsUiThread() const
{
    return std::this_thread::get_id() == m_thread;
}

size_t CEventLoop::ProcessPending()
{
    size_t ran = 0;
    for (;;)
    {
        std::function<void()> task;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                return ran;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        task();
        ++ran;
    }
}

bool CEventLoop::RunUntil(const std::function<bool()>& done, std::optional<std::chrono::milliseconds> timeout)
{
    using Clock = std::chrono::steady_clock;
    // done() may also turn true from another thread without a task, so it is
    // looked at again after each short wait.
    constexpr auto kPoll = std::chrono::milliseconds(10);
    const auto deadline = timeout ? Clock::now() + *timeout : Clock::time_point::max();
    for (;;)
    {
        ProcessPending();
        if (done())
            return true;
        const auto now = Clock::now();
        if (now >= deadline)
            return false;
        std::unique_lock lock(m_mutex);
        if (m_queue.empty())
            m_wake.wait_until(lock, deadline - now > kPoll ? now + kPoll : deadline);
    }
}

} // namespace orv
