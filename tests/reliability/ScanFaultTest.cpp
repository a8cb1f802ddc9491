// Files that vanish, shrink, grow or change kind while a scan runs end as
// error results or as whatever text was there; the scan always finishes.
// Suites running the worker thread have "Thread" in their name for the
// ThreadSanitizer run.
#include "documents/Results.h"
#include "documents/ScanItem.h"
#include "documents/ScanItemComponent.h"
#include "platform/UiDispatch.h"
#include "scan/ScanEngine.h"
#include "tests/scan/ScanFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <thread>

namespace orv
{
namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Keeps every item's results and lets a test act between two files, while
// the worker waits for the notification to be handled.
class CSink final : public IScanNotificationSink
{
public:
    void OnScanNotification(const CScanNotification& n) override
    {
        const std::string name = n.item ? fs::path(n.item->PathName()).filename().string() : "";
        if (n.code == scannotifyItemResults)
        {
            results[name] = n.results;
            order.push_back(name);
        }
        if (n.code == scannotifyItemFinished && onItemFinished)
            onItemFinished(name);
        finished = finished || n.code == scannotifyFinished;
    }
    std::function<void(const std::string&)> onItemFinished;
    std::map<std::string, std::shared_ptr<CResults>> results;
    std::vector<std::string> order;
    bool finished = false;
};

void RunScan(CScanEngine& engine, CSink& sink, const std::shared_ptr<CSink>& owner, const SScanJob& job)
{
    CEventLoop loop;
    engine.Start(owner, std::make_shared<const SScanJob>(job));
    ASSERT_TRUE(loop.RunUntil([&] { return sink.finished; }, 120s));
    engine.WaitUntilFinished();
}

uint32_t Codes(const CResults& results)
{
    uint32_t codes = 0;
    for (const auto& result : results.Items())
        codes |= result->Code();
    return codes;
}

TEST(ScanFaultThread, FilesChangedBetweenListingAndReadingBecomeErrorsOrTheirNewText)
{
    test::TempDir dir;
    for (const char* name : {"a.c", "b.c", "c.c", "d.c", "e.c", "f.c", "g.c"})
        dir.Write(std::string("src/") + name, "int year = 1998;\n");
    const std::shared_ptr<const CSearchCriteria> criteria = test::MakeCriteria({{"19^d^d", ""}});
    auto sink = std::make_shared<CSink>();
    const fs::path src = dir / "src";
    // After the first file, while the worker waits: every later file changes.
    sink->onItemFinished = [&](const std::string& name) {
        if (name != "a.c")
            return;
        fs::remove(src / "b.c");                                  // vanished
        fs::resize_file(src / "c.c", 3);                          // shrunk to "int"
        dir.Write("src/d.c", std::string(200'000, ' ') + "1999"); // grown
        fs::remove(src / "e.c");
        ASSERT_EQ(mkfifo((src / "e.c").c_str(), 0600), 0); // now a FIFO: must not block
        fs::remove(src / "f.c");
        fs::create_directory(src / "f.c"); // now a folder
        fs::remove(src / "g.c");
        fs::create_symlink(src / "missing.c", src / "g.c"); // now a dangling link
    };
    CScanEngine engine;
    RunScan(engine, *sink, sink, SScanJob{criteria, {test::PreparedItem(src, true, criteria)}});

    ASSERT_EQ(sink->order, (std::vector<std::string>{"src", "a.c", "b.c", "c.c", "d.c", "e.c", "f.c", "g.c"}));
    struct
    {
        const char* name;
        uint32_t codes;
    } const expected[] = {
        {"a.c", rescodeCriticalMatch}, {"b.c", rescodeFileOpenError}, {"c.c", 0},
        {"d.c", rescodeCriticalMatch}, {"e.c", rescodeFileOpenError}, {"f.c", rescodeFileOpenError},
        {"g.c", rescodeFileOpenError},
    };
    for (const auto& row : expected)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(sink->results[row.name]);
        EXPECT_EQ(Codes(*sink->results[row.name]), row.codes);
    }
    EXPECT_EQ(test::Describe(*sink->results["d.c"]),
              (std::vector<std::string>{"4096 0 (0,200000)-(0,200004) 1999 [19^d^d]"}));
}

// A writer truncates, extends, deletes and recreates the files as fast as it
// can while the worker reads them; any mix of text and errors is acceptable,
// a crash, hang or out-of-bounds read (under the sanitizers) is not.
TEST(ScanFaultThread, FilesRewrittenDuringTheScanNeverBreakIt)
{
    test::TempDir dir;
    const fs::path src = dir / "src";
    constexpr int kFiles = 5; // coprime with the 4 operations, so each file gets all of them
    for (int i = 0; i < kFiles; ++i)
        dir.Write("src/f" + std::to_string(i) + ".c", std::string(100'000, 'a') + "1999\n");
    const std::shared_ptr<const CSearchCriteria> criteria = test::MakeCriteria({{"19^d^d", ""}, {"2038", ""}});

    // The writer also runs while the folder is listed and its children are
    // checked, so a file may vanish between the two.
    // Destroying the writer stops and joins it, also when an assertion ends the test early.
    std::jthread writer([&](std::stop_token stop) {
        for (unsigned round = 0; !stop.stop_requested(); ++round)
        {
            const fs::path file = src / ("f" + std::to_string(round % kFiles) + ".c");
            std::error_code ec;
            switch (round % 4)
            {
            case 0:
                fs::resize_file(file, round % 1000, ec);
                break;
            case 1:
                fs::resize_file(file, 120'000, ec);
                break;
            case 2:
                fs::remove(file, ec);
                break;
            default:
                std::ofstream(file, std::ios::binary | std::ios::app) << std::string(20'000, '2') << "2038\n";
            }
            std::this_thread::yield();
        }
    });
    size_t filesScanned = 0;
    for (int scan = 0; scan < 20; ++scan)
    {
        auto sink = std::make_shared<CSink>();
        CScanEngine engine;
        const std::shared_ptr<CScanItem> folder = test::PreparedItem(src, true, criteria);
        RunScan(engine, *sink, sink, SScanJob{criteria, {folder}});
        EXPECT_TRUE(sink->finished);
        for (const auto& [name, results] : sink->results)
        {
            ASSERT_TRUE(results) << name;
            const uint32_t codes = Codes(*results);
            EXPECT_EQ(codes & ~uint32_t(rescodeFileOpenError | rescodeAllMatches), 0u) << name;
        }
        filesScanned += sink->results.size() - 1; // less the folder's own list
    }
    EXPECT_GT(filesScanned, 0u);
}

} // namespace
} // namespace orv
