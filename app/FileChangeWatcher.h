// CFileChangeWatcher: notices when watched files change on disk. A polling
// thread detects changes and posts "VNK_WM_FILECHANGED"; every reaction
// (Process, the listeners) runs on the user-interface thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace orv
{

class IFileChangeListener
{
public:
    virtual ~IFileChangeListener() = default;
    // Called on the user-interface thread while the watcher's lock is held.
    virtual void OnFileChanged(int64_t newLastWriteTime) = 0;
};

// The number of the registered message "VNK_WM_FILECHANGED".
[[nodiscard]] unsigned FileChangedMessage();

class CFileChangeWatcher
{
public:
    static constexpr std::chrono::milliseconds kPassInterval{1000};

    // What the watcher asks of the system; each unset member takes the real one.
    struct SHooks
    {
        // The file's last-write time; nullopt when it cannot be found (counts as unchanged).
        std::function<std::optional<int64_t>(const std::filesystem::path&)> lastWriteTime;
        // The pause at the end of a pass; the default wakes early when the watcher stops.
        std::function<void(std::chrono::milliseconds)> sleep;
        // Tells the UI thread that a watched file changed; the default posts the message.
        std::function<void()> notify;
    };

    CFileChangeWatcher();
    explicit CFileChangeWatcher(SHooks hooks);
    // Stops the thread if it still runs.
    ~CFileChangeWatcher();
    CFileChangeWatcher(const CFileChangeWatcher&) = delete;
    CFileChangeWatcher& operator=(const CFileChangeWatcher&) = delete;

    // Starts the polling thread at idle priority; once.
    void Start();
    // Ends the polling thread, releasing a pause, and waits for it.
    void Stop();
    [[nodiscard]] bool IsRunning() const { return m_thread.joinable(); }

    void Add(const std::filesystem::path& path, int64_t lastWriteTime, IFileChangeListener* listener);
    // The first entry of the listener; no entry does nothing.
    void Remove(IFileChangeListener* listener);
    void Update(IFileChangeListener* listener, const std::filesystem::path& newPath, int64_t lastWriteTime);
    void SetTime(IFileChangeListener* listener, int64_t lastWriteTime);

    // The application lost activation: the UI thread keeps the lock, so the
    // polling thread waits at its next step. Pause, Resume and Process belong
    // to the UI thread.
    void Pause();
    void Resume();
    [[nodiscard]] bool IsPaused() const { return m_paused; }

    // Acknowledges every changed entry and tells its listener, pass after pass
    // until a pass finds no change. A call from inside a listener returns at once.
    void Process();

private:
    struct SEntry
    {
        std::filesystem::path path;
        int64_t lastWriteTime;
        IFileChangeListener* listener;
    };

    void Poll();
    [[nodiscard]] bool HasChanged(SEntry& entry, bool acknowledge) const;
    [[nodiscard]] SEntry* Find(IFileChangeListener* listener);
    void SleepUntilStopped(std::chrono::milliseconds interval);

    SHooks m_hooks;
    // Recursive: the UI thread already holds it while paused and may Process then.
    std::recursive_mutex m_lock;
    std::vector<std::unique_ptr<SEntry>> m_entries;
    std::atomic<bool> m_stop{false};
    bool m_paused = false;
    bool m_processing = false;
    std::thread m_thread;

    std::mutex m_sleepMutex;
    std::condition_variable m_sleepWake;
};

} // namespace orv
