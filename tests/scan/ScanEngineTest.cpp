// The scan engine: notification order and thread, cancellation, several jobs
// delivering what one job delivers, a ScanSet
// document driven end to end, tear-down while the worker waits, and the
// single-file rescan. Tests that run the worker thread have "Thread" in their
// suite name, for the sanitizer runs.
#include "scan/ScanEngine.h"

#include "documents/ProjectDoc.h"
#include "documents/ScanItem.h"
#include "documents/TokenDoc.h"
#include "platform/Exceptions.h"
#include "platform/UiDispatch.h"
#include "tests/scan/ScanFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orv
{
namespace
{

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using namespace std::chrono_literals;
using test::PreparedItem;

// Forwards to the event loop and counts what was posted to the UI thread.
class CRecordingDispatcher final : public IUiDispatcher
{
public:
    explicit CRecordingDispatcher(CEventLoop& loop) : m_loop(loop), m_previous(SetUiDispatcher(this)) {}
    ~CRecordingDispatcher() override { SetUiDispatcher(m_previous); }
    void Post(std::function<void()> task) override
    {
        m_loop.Post(std::move(task));
        {
            std::lock_guard lock(m_mutex);
            ++posts;
        }
        m_posted.notify_all();
    }
    bool IsUiThread() const override { return m_loop.IsUiThread(); }
    // Until something was posted; false when the timeout passed first.
    bool WaitForPost(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_posted.wait_for(lock, timeout, [this] { return posts > 0; });
    }
    std::atomic<int> posts{0};

private:
    CEventLoop& m_loop;
    std::mutex m_mutex;
    std::condition_variable m_posted;
    IUiDispatcher* m_previous;
};

// Records "CODE NAME" per notification and the thread it arrived on.
class CRecordingSink final : public IScanNotificationSink
{
public:
    void OnScanNotification(const CScanNotification& n) override
    {
        onUiThread = onUiThread && std::this_thread::get_id() == uiThread;
        log.push_back(std::to_string(n.code) + (n.item ? " " + fs::path(n.item->PathName()).filename().string() : ""));
        transcript.push_back(log.back());
        if (n.code == scannotifyItemResults)
        {
            results[fs::path(n.item->PathName()).filename().string()] = n.results;
            for (auto& line : test::Describe(*n.results))
                transcript.push_back(std::move(line));
            if (afterResults)
                afterResults();
        }
        finished = finished || n.code == scannotifyFinished;
    }
    std::function<void()> afterResults;
    std::thread::id uiThread = std::this_thread::get_id();
    bool onUiThread = true;
    bool finished = false;
    Strings log;
    Strings transcript; // the log with every results list described after its line
    std::map<std::string, std::shared_ptr<CResults>> results;
};

TEST(ScanEngineThread, NotificationsComeInOrderOnTheUiThread)
{
    test::TempDir dir;
    dir.Write("src/a.c", "int y = 1998;\n");
    dir.Write("src/b.c", "1999 2000");
    const std::shared_ptr<const CSearchCriteria> criteria = test::MakeCriteria({{"19^d^d", ""}});
    CEventLoop loop;
    CRecordingDispatcher dispatcher(loop);
    auto sink = std::make_shared<CRecordingSink>();
    CScanEngine engine;
    engine.Start(sink,
                 std::make_shared<const SScanJob>(SScanJob{criteria, {PreparedItem(dir / "src", true, criteria)}}));
    ASSERT_TRUE(loop.RunUntil([&] { return sink->finished; }, 20s));
    engine.WaitUntilFinished();

    EXPECT_EQ(sink->log, (Strings{"2 src", "2 a.c", "3 a.c", "2 b.c", "3 b.c", "3 src", "1"}));
    EXPECT_TRUE(sink->onUiThread);
    EXPECT_EQ(dispatcher.posts, 7);
    EXPECT_EQ(sink->results["src"]->Count(), 0u);
    EXPECT_EQ(test::Describe(*sink->results["b.c"]), Strings{"4096 0 (0,0)-(0,4) 1999 2000 [19^d^d]"});
    EXPECT_EQ(engine.MatchCount(), 2u);
}

TEST(ScanEngineThread, CancelDuringTheFirstFileDiscardsItsResults)
{
    test::TempDir dir;
    // Long enough that the first file is still being scanned when Cancel comes.
    dir.Write("src/a.c", std::string(4'000'000, 'x') + "1998");
    dir.Write("src/b.c", "1999");
    const std::shared_ptr<const CSearchCriteria> criteria =
        test::MakeCriteria({{"19^d^d", ""}, {"^n^n^n^n", ""}, {"xx1", ""}});
    CEventLoop loop;
    auto sink = std::make_shared<CRecordingSink>();
    CScanEngine engine;
    engine.Start(sink, std::make_shared<const SScanJob>(SScanJob{criteria,
                                                                 {PreparedItem(dir / "src/a.c", false, criteria),
                                                                  PreparedItem(dir / "src/b.c", false, criteria)}}));
    engine.Cancel();
    ASSERT_TRUE(loop.RunUntil([&] { return sink->finished; }, 60s));
    engine.WaitUntilFinished();
    // Cancel normally lands while a.c is scanned and its results go; on a loaded machine the worker may have
    // delivered them first. Either way a.c never finishes and b.c is never scanned.
    EXPECT_TRUE(sink->log == Strings{"1"} || sink->log == (Strings{"2 a.c", "1"}))
        << ::testing::PrintToString(sink->log);
    EXPECT_TRUE(engine.IsCancelled());
}

TEST(ScanEngineThread, DestroyedWhileTheWorkerWaitsForTheUi)
{
    test::TempDir dir;
    dir.Write("a.c", "1998");
    for (const char* name : {"b.c", "c.c", "d.c"})
        dir.Write(name, std::string(200'000, '1'));
    const std::shared_ptr<const CSearchCriteria> criteria = test::MakeCriteria({{"19^d^d", ""}});
    for (const unsigned jobs : {1u, 3u})
    {
        CEventLoop loop;
        CRecordingDispatcher dispatcher(loop);
        auto sink = std::make_shared<CRecordingSink>();
        {
            CScanEngine engine(jobs);
            std::vector<std::shared_ptr<CScanItem>> items;
            for (const char* name : {"a.c", "b.c", "c.c", "d.c"})
                items.push_back(PreparedItem(dir / name, false, criteria));
            engine.Start(sink, std::make_shared<const SScanJob>(SScanJob{criteria, items}));
            // The worker has posted its first notification and waits for the answer.
            ASSERT_TRUE(dispatcher.WaitForPost(60s)) << jobs << " jobs";
            engine.Cancel();
        } // must neither hang nor leave a handler to run later
        loop.ProcessPending();
        EXPECT_TRUE(sink->log.empty()) << jobs << " jobs";
    }
}

// Without a UI thread the handlers run on the worker, and one of them may
// wait for the engine: at the end that is what a document does, earlier it
// drops the notifications still to come.
TEST(ScanEngineThread, WithoutAUiThreadHandlersRunOnTheWorkerAndMayWaitForIt)
{
    test::TempDir dir;
    dir.Write("src/a.c", "int y = 1998;\n");
    dir.Write("src/b.c", "1999 2000");
    const std::shared_ptr<const CSearchCriteria> criteria = test::MakeCriteria({{"19^d^d", ""}});
    struct CWaitingSink final : IScanNotificationSink
    {
        void OnScanNotification(const CScanNotification& n) override
        {
            log.push_back(std::to_string(n.code) +
                          (n.item ? " " + fs::path(n.item->PathName()).filename().string() : ""));
            onWorker = onWorker && std::this_thread::get_id() != mainThread;
            if (log.back() == waitAt)
                n.engine->WaitUntilFinished();
            if (n.code == scannotifyFinished || log.back() == waitAt)
                done.set_value();
        }
        std::string waitAt;
        std::thread::id mainThread = std::this_thread::get_id();
        bool onWorker = true;
        Strings log;
        std::promise<void> done;
    };
    const std::pair<std::string, Strings> cases[] = {
        {"1", {"2 src", "2 a.c", "3 a.c", "2 b.c", "3 b.c", "3 src", "1"}},
        {"2 a.c", {"2 src", "2 a.c"}},
    };
    for (const unsigned jobs : {1u, 3u})
        for (const auto& [waitAt, expected] : cases)
        {
            auto sink = std::make_shared<CWaitingSink>();
            sink->waitAt = waitAt;
            CScanEngine engine(jobs);
            engine.Start(sink, std::make_shared<const SScanJob>(
                                   SScanJob{criteria, {PreparedItem(dir / "src", true, criteria)}}));
            ASSERT_EQ(sink->done.get_future().wait_for(20s), std::future_status::ready);
            engine.WaitUntilFinished();
            EXPECT_EQ(sink->log, expected) << jobs << " jobs, waiting at " << waitAt;
            EXPECT_TRUE(sink->onWorker);
        }
}

// Everything the owner receives from a scan of `item` with `jobs` files at once.
Strings Transcript(unsigned jobs, const std::shared_ptr<CScanItem>& item,
                   const std::shared_ptr<const CSearchCriteria>& criteria)
{
    CEventLoop loop;
    auto sink = std::make_shared<CRecordingSink>();
    CScanEngine engine(jobs);
    engine.Start(sink, std::make_shared<const SScanJob>(SScanJob{criteria, {item}}));
    EXPECT_TRUE(loop.RunUntil([&] { return sink->finished; }, 60s));
    engine.WaitUntilFinished();
    sink->transcript.push_back("matches " + std::to_string(engine.MatchCount()));
    return sink->transcript;
}

TEST(ScanEngineJobsThread, SeveralJobsDeliverExactlyWhatOneJobDelivers)
{
    test::TempDir dir;
    // The first file takes far longer than the rest, so workers finish later
    // files first; two files vanish between the listing and the scan.
    std::string big;
    for (int i = 0; i < 30'000; ++i)
        big += "y = 19" + std::to_string(10 + i % 90) + " + " + std::to_string(i) + ";\n";
    dir.Write("src/a/big.c", big);
    for (int i = 0; i < 30; ++i)
        dir.Write("src/" + std::string(1, static_cast<char>('a' + i % 3)) + "/f" + std::to_string(i) +
                      (i % 7 == 3 ? ".txt" : ".c"),
                  "int y" + std::to_string(i) + " = 19" + std::to_string(50 + i) + ";\n// " + std::string(i * 97, 'z') +
                      " 7\n");
    const std::shared_ptr<const CSearchCriteria> criteria =
        test::MakeCriteria({{"19^d^d", ""}, {"^[^n^]", "", alertWarning}});
    const auto one = PreparedItem(dir / "src", true, criteria);
    const auto four = PreparedItem(dir / "src", true, criteria);
    fs::remove(dir / "src/b/f1.c");
    fs::remove(dir / "src/c/f29.c");

    const Strings expected = Transcript(1, one, criteria);
    EXPECT_EQ(Transcript(4, four, criteria), expected);

    // big.c: 2 a line; 24 small files scanned (4 of unknown type, 2 gone): 2 each.
    ASSERT_EQ(expected.back(), "matches 60048");
    const auto vanished = std::find(expected.begin(), expected.end(), "2 f1.c");
    ASSERT_NE(vanished, expected.end());
    EXPECT_TRUE(vanished[1].starts_with("1 0 ")) << vanished[1]; // a file open error
}

// A chain of `depth` folders named `name` below `top`, with a file "f.c"
// holding "1999" every `every` levels; made through descriptors, as its
// paths grow past what the system takes.
void MakeDeepChain(const fs::path& top, const std::string& name, int depth, int every)
{
    int folder = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (int level = 1; level <= depth; ++level)
    {
        ASSERT_EQ(mkdirat(folder, name.c_str(), 0755), 0) << level;
        const int below = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(folder);
        ASSERT_GE(below, 0) << level;
        folder = below;
        if (level % every == 0)
        {
            const int file = openat(folder, "f.c", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_GE(file, 0) << level;
            ASSERT_EQ(write(file, "1999", 4), 4);
            close(file);
        }
    }
    close(folder);
}

TEST(ScanEngineJobsThread, AFolderThatCannotBeListedGetsAnErrorAndTheScanGoesOn)
{
    // The chain reaches past PATH_MAX: its folder whose path is too long
    // cannot be listed, and nothing below it is looked at.
    test::TempDir dir;
    dir.Write("src/a.c", "1998");
    const std::string name(63, 'd');
    MakeDeepChain(dir / "src", name, PATH_MAX / 64 + 10, 8);
    // The folders whose path, with its NUL, fits.
    const int listable = static_cast<int>((PATH_MAX - 1 - (dir / "src").string().size()) / 64);
    const std::shared_ptr<const CSearchCriteria> criteria = test::MakeCriteria({{"19^d^d", ""}});
    const Strings one = Transcript(1, PreparedItem(dir / "src", true, criteria), criteria);
    EXPECT_EQ(Transcript(3, PreparedItem(dir / "src", true, criteria), criteria), one);

    // Per item "2 NAME" then its results, "3 NAME" when finished.
    const auto count = [&](const std::string& line) { return std::count(one.begin(), one.end(), line); };
    EXPECT_EQ(count("2 " + name), listable + 1);
    EXPECT_EQ(count("1 0 The folder could not be listed: File name too long."), 1);
    EXPECT_EQ(count("2 f.c"), listable / 8);
    EXPECT_EQ(one.back(), "matches " + std::to_string(1 + listable / 8));
    const auto error = std::find(one.begin(), one.end(), "1 0 The folder could not be listed: File name too long.");
    EXPECT_EQ(std::count(error, one.end(), "2 " + name), 0); // the last folder of the walk
}

TEST(ScanEngineJobsThread, CancelStopsTheWorkersAndDeliversNothingMore)
{
    test::TempDir dir;
    // The first file is quick; the workers meanwhile start on files that
    // would take hours ("1*2" looks for a 2 to the end from every position).
    std::vector<std::string> names{dir.Write("f0.c", "1").string()};
    for (int i = 1; i < 6; ++i)
        names.push_back(dir.Write("f" + std::to_string(i) + ".c", std::string(3'000'000, '1')).string());
    const std::shared_ptr<const CSearchCriteria> criteria = test::MakeCriteria({{"^n", ""}, {"1*2", ""}});
    CEventLoop loop;
    auto sink = std::make_shared<CRecordingSink>();
    CScanEngine engine(3);
    sink->afterResults = [&] { engine.Cancel(); };
    std::vector<std::shared_ptr<CScanItem>> items;
    for (const auto& name : names)
        items.push_back(PreparedItem(name, false, criteria));
    engine.Start(sink, std::make_shared<const SScanJob>(SScanJob{criteria, items}));
    ASSERT_TRUE(loop.RunUntil([&] { return sink->finished; }, 60s));
    engine.WaitUntilFinished();
    EXPECT_EQ(sink->log, (Strings{"2 f0.c", "1"}));
}

void WriteTokenSet(const fs::path& path, const std::vector<std::string>& expressions)
{
    CTokenDoc doc;
    for (const auto& expression : expressions)
    {
        auto token = std::make_shared<CToken>();
        token->SetName(expression);
        token->SetExpression(expression);
        doc.InsertToken(doc.Tokens().size(), token);
    }
    doc.SetProperties("me", "rules", true, {});
    doc.Save(path);
}

class ScanEngineThreadDoc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.Write("src/a.c", "y = 1998;\r\n// Orvane:End:\r\n");
        dir.Write("src/sub/b.h", "1999 1997");
        dir.Write("src/notes.txt", "1996");
        WriteTokenSet(dir / "rules.otk", {"19^d^d"});
        doc.AddTokenSet(CTokenSetReference::ForFile((dir / "rules.otk").string()));
        doc.InsertItem(0, std::make_shared<CScanItem>(CreateItemComponent((dir / "src").string(), true)));
        CFileType c("C");
        c.SetExtensions("c;h");
        c.SetStartComment("//");
        environment.fileTypes = {c};
        environment.startScan = CScanEngine::Starter();
    }

    void Scan()
    {
        ASSERT_EQ(doc.StartScan(environment), setupStarted);
        ASSERT_TRUE(loop.RunUntil([&] { return !doc.IsScanning(); }, 20s));
    }

    CEventLoop loop;
    test::TempDir dir;
    CProjectDoc doc;
    SScanEnvironment environment;
};

TEST_F(ScanEngineThreadDoc, ScanAttachesResultsAndReportsTheMatchCount)
{
    CScriptedPrompt prompt{IDOK};
    Scan();
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(prompt.Questions()[0].text, "Scan Finished - 3 matches found.");

    const auto folder = doc.Items()[0];
    EXPECT_TRUE(folder->IsFinished());
    EXPECT_FALSE(folder->Flags() & itemWaiting);
    ASSERT_EQ(folder->SubItems().size(), 3u);
    for (const auto& item : folder->SubItems())
        EXPECT_TRUE(item->IsFinished()) << item->PathName();
    const auto a = folder->SubItems()[0];
    EXPECT_EQ(test::Describe(*a->Results()),
              (Strings{"4096 0 (0,4)-(0,8) y = 1998; [19^d^d]", "4 0 (1,0)-(2,0) Unexpected end of tag block"}));
    EXPECT_EQ(test::Describe(*folder->SubItems()[1]->Results()), Strings{"2 2 Unknown file type.  File not scanned."});
    EXPECT_EQ(doc.FilesScanned(), 5u); // the folder, its three files and the sub-folder
}

TEST_F(ScanEngineThreadDoc, NoMessageWhenSwitchedOffOrCancelled)
{
    environment.showFinishedMessage = false;
    CScriptedPrompt prompt; // any question fails the test
    Scan();
    EXPECT_TRUE(doc.Items()[0]->IsFinished());

    environment.showFinishedMessage = true;
    ASSERT_EQ(doc.StartScan(environment), setupStarted);
    doc.CancelScan();
    ASSERT_TRUE(loop.RunUntil([&] { return !doc.IsScanning(); }, 20s));
    EXPECT_TRUE(prompt.Questions().empty());
    EXPECT_FALSE(doc.Items()[0]->IsFinished());
}

struct CListener final : IResultsListener
{
    void OnResultsContentsChanged(CResults&) override { ++contents; }
    void OnResultsPositionsChanged(CResults&) override {}
    int contents = 0;
};

struct CHintLog final : IDocumentView
{
    void OnUpdate(IDocumentView*, int hint, const void* object) override { hints.emplace_back(hint, object); }
    std::vector<std::pair<int, const void*>> hints;
};

TEST(ScanEngine, RescanResultsInPlace)
{
    test::TempDir dir;
    const auto path = dir.Write("a.c", "1998");
    const std::shared_ptr<const CSearchCriteria> criteria = test::MakeCriteria({{"19^d^d", ""}});
    auto item = PreparedItem(path, false, criteria);
    auto results = CResults::Create(criteria);
    {
        CScanEngine engine;
        engine.RescanResults(*results, nullptr); // no file type yet: left alone
    }
    EXPECT_EQ(results->Count(), 0u);
    EXPECT_FALSE(results->IsFinished());

    std::atomic<std::uint32_t> never{0};
    CFileScanner(never).ScanFile(path.string(), *criteria, *results);
    item->AttachResults(results);
    dir.Write("a.c", "x\n1998 1999");
    CProjectDoc owner;
    CHintLog views;
    owner.AddView(views);
    CListener listener;
    results->AddListener(&listener);
    CScanEngine().RescanResults(*results, &owner);
    EXPECT_EQ(test::Describe(*results),
              (Strings{"4096 0 (1,0)-(1,4) 1998 1999 [19^d^d]", "4096 0 (1,5)-(1,9) 1998 1999 [19^d^d]"}));
    EXPECT_TRUE(results->IsFinished());
    EXPECT_EQ(listener.contents, 1);
    EXPECT_EQ(views.hints, (std::vector<std::pair<int, const void*>>{{hintItemRescanned, item.get()}}));

    // A file that cannot be opened: the error goes to the caller and the list stays.
    fs::remove(path);
    EXPECT_THROW(CScanEngine().RescanResults(*results, &owner), CFileException);
    EXPECT_EQ(results->Count(), 2u);
    results->RemoveListener(&listener);
    owner.RemoveView(views);
}

} // namespace
} // namespace orv
