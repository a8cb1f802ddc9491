// The parallel walk over a tree without files: every node listed once, on a
// thread below the job count, and of several failing nodes the one a
// one-thread depth-first walk meets first reported. Listing real folders is
// held by the folder item's and the scan item's tests.
#include "platform/FolderWalk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

namespace orv
{
namespace
{

TEST(FolderWalk, EveryNodeOnceAndTheWalksFirstFailure)
{
    // A node is its path from the root ("" then "0", "01", ...): three
    // children each, three levels deep.
    const struct
    {
        std::set<std::string> failing;
        const char* reported; // "" for none
    } cases[] = {
        {{}, ""},
        {{"2", "11", "012"}, "012"},
        {{"22", "2"}, "2"},
        {{"", "0"}, ""},
    };
    for (const unsigned jobs : {1u, 2u, 4u})
        for (const auto& c : cases)
        {
            std::mutex mutex;
            std::map<std::string, int> listed;
            std::atomic<bool> workerBelowJobs{true};
            const auto list = [&](unsigned worker, const std::string& node, std::vector<std::string>& children) {
                workerBelowJobs = workerBelowJobs && worker < jobs;
                {
                    std::lock_guard lock(mutex);
                    ++listed[node];
                }
                if (node.size() < 3)
                    for (const char digit : {'0', '1', '2'})
                        children.push_back(node + digit);
                if (c.failing.count(node) != 0)
                    throw std::runtime_error(node);
            };
            const std::exception_ptr error = WalkInParallel(std::string(), jobs, list);
            std::string reported = "none";
            try
            {
                if (error)
                    std::rethrow_exception(error);
            }
            catch (const std::runtime_error& e)
            {
                reported = e.what();
            }
            const std::string label = std::to_string(jobs) + " jobs, expected " + c.reported;
            EXPECT_EQ(reported, error ? c.reported : "none") << label;
            EXPECT_EQ(error != nullptr, !c.failing.empty()) << label;
            // A failing node's children were appended before it threw: still walked.
            EXPECT_EQ(listed.size(), 1u + 3 + 9 + 27) << label;
            for (const auto& [node, times] : listed)
                EXPECT_EQ(times, 1) << node << ", " << label;
            EXPECT_TRUE(workerBelowJobs) << label;
        }
}

} // namespace
} // namespace orv
