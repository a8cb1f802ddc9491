// UI dispatch: SendToUi blocks a worker until the loop ran its task, PostToUi
// queues in order, and the headless loop's waiting rules.
#include "platform/UiDispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace orv
{
namespace
{

TEST(UiDispatch, SendFromAWorkerRunsOnTheUiThreadAndWaits)
{
    CEventLoop loop;
    const auto uiThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::atomic<bool> workerDone{false};
    int value = 0;
    std::thread worker([&] {
        SendToUi([&] {
            ranOn = std::this_thread::get_id();
            value = 1;
        });
        // SendToUi returned, so the task has run: no race on value.
        value += 1;
        workerDone = true;
    });
    EXPECT_TRUE(loop.RunUntil([&] { return workerDone.load(); }, std::chrono::seconds(10)));
    worker.join();
    EXPECT_EQ(ranOn, uiThread);
    EXPECT_EQ(value, 2);
}

TEST(UiDispatch, SendOnTheUiThreadRunsInline)
{
    CEventLoop loop;
    bool ran = false;
    SendToUi([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(loop.ProcessPending(), 0u);
}

TEST(UiDispatch, PostQueuesInOrderUntilTheLoopRuns)
{
    CEventLoop loop;
    std::vector<int> order;
    PostToUi([&] {
        order.push_back(1);
        PostToUi([&] { order.push_back(3); }); // queued from a task: runs in the same pass
    });
    PostToUi([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(loop.ProcessPending(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(UiDispatch, AnExceptionInASentTaskReachesTheSender)
{
    CEventLoop loop;
    std::atomic<bool> caught{false};
    std::thread worker([&] {
        try
        {
            SendToUi([] { throw std::runtime_error("boom"); });
        }
        catch (const std::runtime_error& e)
        {
            caught = std::string(e.what()) == "boom";
        }
    });
    EXPECT_TRUE(loop.RunUntil([&] { return caught.load(); }, std::chrono::seconds(10)));
    worker.join();
}

TEST(UiDispatch, RunUntilGivesUpAtTheTimeout)
{
    CEventLoop loop;
    EXPECT_FALSE(loop.RunUntil([] { return false; }, std::chrono::milliseconds(30)));
}

TEST(UiDispatch, DestroyingTheLoopRunsWhatIsQueued)
{
    int ran = 0;
    {
        CEventLoop loop;
        PostToUi([&] { ++ran; });
    }
    EXPECT_EQ(ran, 1);
    PostToUi([&] { ++ran; }); // no loop any more: runs at once
    EXPECT_EQ(ran, 2);
}

TEST(UiDispatch, ManyWorkersSendingAtOnceAllComplete)
{
    CEventLoop loop;
    constexpr int kWorkers = 4, kSends = 200;
    int counter = 0; // touched only on the UI thread
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&] {
            for (int i = 0; i < kSends; ++i)
                SendToUi([&] { ++counter; });
            ++finished;
        });
    EXPECT_TRUE(loop.RunUntil([&] { return finished == kWorkers; }, std::chrono::seconds(30)));
    for (auto& t : workers)
        t.join();
    EXPECT_EQ(counter, kWorkers * kSends);
}

} // namespace
} // namespace orv
