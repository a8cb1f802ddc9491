// The file change watcher's polling thread and its user-interface side.
#include "app/FileChangeWatcher.h"

#include "app/FlagScope.h"
#include "app/RegisteredMessage.h"
#include "platform/Files.h"

#include <pthread.h>
#include <sched.h>

namespace orv
{

unsigned FileChangedMessage()
{
    // The function-local static registers the message once, on first use, and the language makes
    // that initialisation thread-safe.
    static const unsigned message = RegisterUiMessage("VNK_WM_FILECHANGED");
    return message;
}

CFileChangeWatcher::CFileChangeWatcher() : CFileChangeWatcher(SHooks{}) {}

CFileChangeWatcher::CFileChangeWatcher(SHooks hooks) : m_hooks(std::move(hooks))
{
    // Only the hooks the caller left empty get the real system behaviour.
    if (!m_hooks.lastWriteTime)
        m_hooks.lastWriteTime = [](const std::filesystem::path& path) { return GetLastWriteTime(path); };
    if (!m_hooks.sleep)
        m_hooks.sleep = [this](std::chrono::milliseconds interval) { SleepUntilStopped(interval); };
    if (!m_hooks.notify)
    {
        const unsigned message = FileChangedMessage();
        m_hooks.notify = [message] { PostUiMessage(message); };
    }
}

CFileChangeWatcher::~CFileChangeWatcher()
{
    Stop();
}

void CFileChangeWatcher::Start()
{
    // A second Start while the thread runs does nothing.
    if (m_thread.joinable())
        return;
    // Clearing m_stop lets the watcher run again after an earlier Stop.
    m_stop = false;
    m_thread = std::thread([this] { Poll(); });
    // Best effort: an unprivileged process may always lower its own priority.
    sched_param param{};
    // The result is ignored, so the thread keeps its normal priority if this fails.
    pthread_setschedparam(m_thread.native_handle(), SCHED_IDLE, &param);
}

void CFileChangeWatcher::Stop()
{
    {
        // On the user-interface thread while paused, this lock only adds to the recursive count.
        // Resume then drops the pause's hold, so the lock is fully released at the end of this
        // block and the polling thread can see m_stop.
        std::lock_guard lock(m_lock);
        m_stop = true;
        Resume();
    }
    {
        // Notifying under m_sleepMutex means a poller between its predicate check and its wait
        // cannot miss the wake-up.
        std::lock_guard sleepLock(m_sleepMutex);
        m_sleepWake.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void CFileChangeWatcher::SleepUntilStopped(std::chrono::milliseconds interval)
{
    std::unique_lock sleepLock(m_sleepMutex);
    // The predicate makes the wait end early once m_stop is set, and it guards against spurious
    // wake-ups.
    m_sleepWake.wait_for(sleepLock, interval, [this] { return m_stop.load(); });
}

void CFileChangeWatcher::Poll()
{
    // One entry is checked per step, and the lock is released between steps so the user-interface
    // thread can add, remove or pause. With three entries, the steps check 0, 1 and 2, then sleep
    // unlocked and start again at 0.
    size_t index = 0;
    std::unique_lock lock(m_lock);
    for (;;)
    {
        if (index >= m_entries.size())
        {
            lock.unlock();
            m_hooks.sleep(kPassInterval);
            lock.lock();
            index = 0;
        }
        if (m_stop)
            return;
        // The size is checked again because entries may have been removed while the lock was free.
        // acknowledge is false, so an unhandled change is reported again on every pass until
        // Process records it.
        if (index < m_entries.size() && HasChanged(*m_entries[index], false))
        {
            lock.unlock();
            // The notification is sent with the lock released.
            m_hooks.notify();
            lock.lock();
        }
        lock.unlock();
        ++index;
        lock.lock();
    }
}

bool CFileChangeWatcher::HasChanged(SEntry& entry, bool acknowledge) const
{
    // A missing file or an unreadable time counts as unchanged.
    const std::optional<int64_t> time = m_hooks.lastWriteTime(entry.path);
    if (!time || *time == entry.lastWriteTime)
        return false;
    if (acknowledge)
        entry.lastWriteTime = *time;
    return true;
}

CFileChangeWatcher::SEntry* CFileChangeWatcher::Find(IFileChangeListener* listener)
{
    for (auto& entry : m_entries)
        if (entry->listener == listener)
            return entry.get();
    return nullptr;
}

void CFileChangeWatcher::Add(const std::filesystem::path& path, int64_t lastWriteTime, IFileChangeListener* listener)
{
    std::lock_guard lock(m_lock);
    m_entries.push_back(std::make_unique<SEntry>(SEntry{path, lastWriteTime, listener}));
}

void CFileChangeWatcher::Remove(IFileChangeListener* listener)
{
    std::lock_guard lock(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if ((*it)->listener == listener)
        {
            // Only the first entry of the listener is removed.
            m_entries.erase(it);
            return;
        }
}

void CFileChangeWatcher::Update(IFileChangeListener* listener, const std::filesystem::path& newPath,
                                int64_t lastWriteTime)
{
    std::lock_guard lock(m_lock);
    // An unknown listener leaves everything unchanged.
    if (SEntry* entry = Find(listener))
    {
        entry->path = newPath;
        entry->lastWriteTime = lastWriteTime;
    }
}

void CFileChangeWatcher::SetTime(IFileChangeListener* listener, int64_t lastWriteTime)
{
    std::lock_guard lock(m_lock);
    if (SEntry* entry = Find(listener))
        entry->lastWriteTime = lastWriteTime;
}

void CFileChangeWatcher::Pause()
{
    // The m_paused flag keeps a second Pause from locking twice. The lock taken here is held until
    // Resume.
    if (m_paused)
        return;
    m_lock.lock();
    m_paused = true;
}

void CFileChangeWatcher::Resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_lock.unlock();
}

void CFileChangeWatcher::Process()
{
    // A Process call made from inside a listener returns here, because the outer call is still in
    // its loop.
    if (m_processing)
        return;
    std::lock_guard lock(m_lock);
    const CFlagScope processing(m_processing);
    // Indexes, not iterators: a listener may remove entries. One it makes us
    // skip is caught by the next pass, which runs whenever this one found a change.
    for (bool changed = true; changed;)
    {
        changed = false;
        for (size_t i = 0; i < m_entries.size(); ++i)
        {
            SEntry& entry = *m_entries[i];
            if (!HasChanged(entry, true))
                continue;
            changed = true;
            // The listener gets the time just recorded, and it runs while m_lock is held.
            entry.listener->OnFileChanged(entry.lastWriteTime);
        }
    }
}

} // namespace orv
