// Running work on the user-interface thread: SendToUi blocks until done,
// PostToUi queues. The GUI installs a Qt dispatcher; the CLI and tests use
// CEventLoop, a headless loop on the thread that creates it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace orv
{

class IUiDispatcher
{
public:
    virtual ~IUiDispatcher() = default;
    virtual void Post(std::function<void()> task) = 0;
    [[nodiscard]] virtual bool IsUiThread() const = 0;
};

// Returns the previous dispatcher. With none installed, tasks run at once on
// the calling thread (a program without a UI thread).
IUiDispatcher* SetUiDispatcher(IUiDispatcher* dispatcher);

// Runs task on the UI thread and waits for it; runs inline when called on the
// UI thread. An exception thrown by task is rethrown to the caller.
void SendToUi(std::function<void()> task);
void PostToUi(std::function<void()> task);

// Installs itself as the dispatcher for its lifetime; its thread is the one
// that constructed it. On destruction it runs what is still queued.
class CEventLoop : public IUiDispatcher
{
public:
    CEventLoop();
    ~CEventLoop() override;
    CEventLoop(const CEventLoop&) = delete;
    CEventLoop& operator=(const CEventLoop&) = delete;

    void Post(std::function<void()> task) override;
    [[nodiscard]] bool IsUiThread() const override;

    // Runs the tasks queued so far (and those they queue); returns how many ran.
    size_t ProcessPending();
    // Runs tasks as they arrive until done() is true; false when the timeout
    // passed first.
    bool RunUntil(const std::function<bool()>& done, std::optional<std::chrono::milliseconds> timeout = std::nullopt);

private:
    std::thread::id m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    IUiDispatcher* m_previous;
};

} // namespace orv
