// The file change watcher driven pass by pass: a fake clock gates each sleep,
// a fake file system gives the times, and notices are counted.
#include "app/FileChangeWatcher.h"
#include "app/RegisteredMessage.h"
#include "platform/UiDispatch.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace orv
{
namespace
{

// Stands in for the file system, the pass clock and the posted message.
class CFakeSystem
{
public:
    // A nullopt time models a missing or deleted file.
    void SetTime(const std::string& path, std::optional<int64_t> time)
    {
        std::lock_guard lock(m_mutex);
        m_times[path] = time;
    }

    // Blocks the polling thread at the end of each pass until the test allows the next.
    void Sleep()
    {
        // Each finished pass raises the count and wakes any waiter, then blocks until released or
        // allowed; for example, after pass 1 with m_allowed 0 it waits, AllowNextPass sets
        // m_allowed to 1, and the next pass ends at 2 and blocks again.
        std::unique_lock lock(m_mutex);
        ++m_passes;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released || m_allowed >= m_passes; });
    }
    void AllowNextPass()
    {
        std::lock_guard lock(m_mutex);
        // Matching the current count frees only the sleep that is already blocked, never a later
        // one.
        m_allowed = m_passes;
        m_changed.notify_all();
    }
    // Runs one more pass and waits until it has ended.
    void RunPass()
    {
        // The target is read before allowing, so the wait is for exactly the pass that this call
        // starts.
        int target;
        {
            std::lock_guard lock(m_mutex);
            target = m_passes + 1;
        }
        AllowNextPass();
        WaitForPasses(target);
    }
    void WaitForPasses(int count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_passes >= count; });
    }
    void Release()
    {
        // Frees every present and later Sleep, so the thread can run on to Stop.
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    int Notices()
    {
        std::lock_guard lock(m_mutex);
        return m_notices;
    }

    CFileChangeWatcher::SHooks Hooks()
    {
        // The three hooks in order: the time lookup (nullopt for an unknown path), the sleep at
        // the end of a pass and the notice counter.
        return {[this](const std::filesystem::path& path) {
                    std::lock_guard lock(m_mutex);
                    auto it = m_times.find(path.string());
                    return it == m_times.end() ? std::nullopt : it->second;
                },
                [this](std::chrono::milliseconds) { Sleep(); },
                [this] {
                    std::lock_guard lock(m_mutex);
                    ++m_notices;
                }};
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, std::optional<int64_t>> m_times;
    int m_passes = 0;
    int m_allowed = 0;
    int m_notices = 0;
    bool m_released = false;
};

struct CRecordingListener : IFileChangeListener
{
    void OnFileChanged(int64_t newTime) override { times.push_back(newTime); }
    std::vector<int64_t> times;
};

class FileChangeWatcherTest : public ::testing::Test
{
protected:
    // system is declared before watcher, so its hooks exist before the watcher is built from them.
    FileChangeWatcherTest() : watcher(system.Hooks()) {}
    ~FileChangeWatcherTest() override
    {
        // Release comes first so that a thread blocked in Sleep can leave it while Stop runs.
        system.Release();
        watcher.Stop();
    }

    // Watches the files, starts the thread and lets it finish its first pass.
    void StartWatching(std::initializer_list<std::pair<const char*, CRecordingListener*>> files)
    {
        for (auto [path, listener] : files)
        {
            // The fake time and the watched time are both 100, so the first pass sees no change.
            system.SetTime(path, 100);
            watcher.Add(path, 100, listener);
        }
        watcher.Start();
        // Waits for the first pass, so the tests start from a thread parked in Sleep.
        system.WaitForPasses(1);
    }

    CFakeSystem system;
    CFileChangeWatcher watcher;
    CRecordingListener a, b;
};

TEST_F(FileChangeWatcherTest, EmptyListOnlySleepsAndStops)
{
    watcher.Start();
    system.RunPass();
    system.RunPass();
    EXPECT_EQ(system.Notices(), 0);
    system.Release();
    watcher.Stop();
    EXPECT_FALSE(watcher.IsRunning());
}

TEST_F(FileChangeWatcherTest, ChangeIsNoticedEveryPassUntilProcessed)
{
    StartWatching({{"/a.c", &a}, {"/b.c", &b}});
    // Only the last time matters: Process hands a single 200, and the notice repeats every pass
    // until then.
    system.SetTime("/a.c", 150);
    system.SetTime("/a.c", 200); // touched twice between passes
    system.RunPass();
    EXPECT_EQ(system.Notices(), 1);
    system.RunPass();
    EXPECT_EQ(system.Notices(), 2);

    watcher.Process();
    EXPECT_EQ(a.times, std::vector<int64_t>{200});
    EXPECT_TRUE(b.times.empty());
    system.RunPass();
    EXPECT_EQ(system.Notices(), 2);
    watcher.Process();
    EXPECT_EQ(a.times.size(), 1u);
}

TEST_F(FileChangeWatcherTest, DeletedFileCountsAsUnchanged)
{
    StartWatching({{"/a.c", &a}});
    // A file with no time is treated as unchanged, not as changed.
    system.SetTime("/a.c", std::nullopt);
    system.RunPass();
    watcher.Process();
    EXPECT_EQ(system.Notices(), 0);
    EXPECT_TRUE(a.times.empty());
}

TEST_F(FileChangeWatcherTest, NothingIsReportedWhilePausedAndEachChangeOnceOnResume)
{
    StartWatching({{"/a.c", &a}, {"/b.c", &b}});
    watcher.Pause();
    system.SetTime("/a.c", 300);
    system.SetTime("/b.c", 400);
    system.AllowNextPass(); // the thread now waits for the lock
    watcher.Process();
    watcher.Resume();
    // After Resume and the next pass no notice was posted, yet each listener got its new time
    // exactly once.
    system.WaitForPasses(2);
    EXPECT_EQ(system.Notices(), 0);
    EXPECT_EQ(a.times, std::vector<int64_t>{300});
    EXPECT_EQ(b.times, std::vector<int64_t>{400});
}

TEST_F(FileChangeWatcherTest, RemovedListenerWithPendingChangeGetsNothing)
{
    StartWatching({{"/a.c", &a}});
    system.SetTime("/a.c", 300);
    system.RunPass();
    EXPECT_EQ(system.Notices(), 1);
    // Removing the listener drops its pending change along with its entry.
    watcher.Remove(&a);
    watcher.Process();
    EXPECT_TRUE(a.times.empty());
}

TEST_F(FileChangeWatcherTest, UpdateAndSetTimeAcknowledgeTheProgramsOwnWrites)
{
    StartWatching({{"/a.c", &a}, {"/b.c", &b}});
    system.SetTime("/a.c", 300);
    // SetTime and Update record the program's own writes as the known times, so the pass finds
    // nothing new.
    watcher.SetTime(&a, 300);
    system.SetTime("/new.c", 500);
    watcher.Update(&b, "/new.c", 500);
    system.RunPass();
    watcher.Process();
    EXPECT_EQ(system.Notices(), 0);
    EXPECT_TRUE(a.times.empty());
    EXPECT_TRUE(b.times.empty());
    system.SetTime("/new.c", 600);
    // Process finds the later time without another pass, so it compares the times itself.
    watcher.Process();
    EXPECT_EQ(b.times, std::vector<int64_t>{600});
}

// A listener that closes another document (removing its entry) while the
// watcher walks the list.
struct CClosingListener : IFileChangeListener
{
    CFileChangeWatcher* watcher = nullptr;
    IFileChangeListener* other = nullptr;
    int calls = 0;
    void OnFileChanged(int64_t) override
    {
        ++calls;
        watcher->Remove(other);
        // Re-entering Process from within a listener call must not deliver anything twice.
        watcher->Process(); // re-entry returns at once
    }
};

TEST_F(FileChangeWatcherTest, ListenerMayRemoveEntriesDuringProcess)
{
    CClosingListener closer;
    closer.watcher = &watcher;
    closer.other = &b;
    system.SetTime("/c.c", 100);
    // c.c is added first, so the closing listener runs before b's entry is reached, and b then
    // gets nothing.
    watcher.Add("/c.c", 100, &closer);
    StartWatching({{"/a.c", &a}, {"/b.c", &b}});
    system.SetTime("/c.c", 200);
    system.SetTime("/a.c", 200);
    system.SetTime("/b.c", 200);
    watcher.Process();
    EXPECT_EQ(closer.calls, 1);
    EXPECT_EQ(a.times, std::vector<int64_t>{200});
    EXPECT_TRUE(b.times.empty());
}

struct CMessageTarget : IUiMessageTarget
{
    void OnUiMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override
    {
        messages.push_back(message);
        // The registered message carries no parameters.
        EXPECT_EQ(wParam, 0u);
        EXPECT_EQ(lParam, 0);
    }
    std::vector<unsigned> messages;
};

TEST(FileChangeWatcherMessageTest, PostsTheRegisteredMessageToTheMainWindow)
{
    CEventLoop loop;
    CMessageTarget target;
    IUiMessageTarget* previous = SetUiMessageTarget(&target);
    CFakeSystem system;
    auto hooks = system.Hooks();
    // With no notify hook the watcher posts its registered message instead; the event loop
    // delivers it to the target set above, and the earlier target is put back afterwards.
    hooks.notify = nullptr;
    CFileChangeWatcher watcher(hooks);
    CRecordingListener listener;
    // The file's time is later than the watched time, so the first pass posts.
    system.SetTime("/a.c", 2);
    watcher.Add("/a.c", 1, &listener);
    watcher.Start();
    system.WaitForPasses(1);
    system.Release();
    watcher.Stop();
    loop.ProcessPending();
    SetUiMessageTarget(previous);

    EXPECT_EQ(FileChangedMessage(), RegisterUiMessage("vnk_wm_filechanged"));
    // The message ID is fixed by its registered name and lies in the registered message range.
    EXPECT_GE(FileChangedMessage(), kFirstRegisteredMessage);
    ASSERT_FALSE(target.messages.empty());
    EXPECT_EQ(target.messages.front(), FileChangedMessage());
}

TEST(FileChangeWatcherStopTest, RealSleepEndsAtStop)
{
    // With no sleep hook the watcher sleeps on its own, and Stop still ends the thread.
    CFileChangeWatcher watcher({[](const std::filesystem::path&) { return std::optional<int64_t>(); }, nullptr, [] {}});
    watcher.Start();
    watcher.Stop();
    EXPECT_FALSE(watcher.IsRunning());
}

} // namespace
} // namespace orv
