// Runs a ScanSet document's scan without a user-interface thread: the
// engine's notifications are handled on the engine's own thread as the scan
// goes on, so a file costs no hand-over between threads, and the command's
// thread waits for the end.
#pragma once

#include "documents/ProjectDoc.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace orv
{
class CScanEngine;
class CTokenTimings;
} // namespace orv

namespace orv::cli
{

class CHeadlessScan
{
public:
    // `afterEach` runs after every notification, on the engine's thread.
    CHeadlessScan(unsigned jobs, std::function<void()> afterEach);
    ~CHeadlessScan();
    CHeadlessScan(const CHeadlessScan&) = delete;
    CHeadlessScan& operator=(const CHeadlessScan&) = delete;

    // For SScanEnvironment::startScan. The engine it makes starts in Run(),
    // once the document has taken it, since its handlers run at once.
    [[nodiscard]] ScanStarter Starter();
    // Starts the scan CProjectDoc::StartScan set up and returns when the
    // document has handled its end; rethrows what a handler threw (the scan
    // is cancelled then).
    void Run();
    // Matches the scan made.
    [[nodiscard]] uint32_t MatchCount() const;
    // Before the scan starts, with one job: each token's cost goes to `timings`.
    void SetTimings(CTokenTimings* timings) { m_timings = timings; }

private:
    class CSink;

    unsigned m_jobs;
    CTokenTimings* m_timings = nullptr;
    std::function<void()> m_afterEach;
    std::shared_ptr<CScanEngine> m_engine;
    std::function<void()> m_start;
    std::mutex m_mutex;
    std::condition_variable m_finishedChanged;
    bool m_finished = false;
    std::exception_ptr m_error;
};

} // namespace orv::cli
