// The file scan pool: results come in list order, and a worker does not run
// ahead into a big file while the consumer still holds another.
#include "scan/FileScanPool.h"

#include "documents/Results.h"
#include "scan/FileScanner.h"
#include "tests/scan/ScanFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv
{
namespace
{

TEST(FileScanPoolThread, ABigFileWaitsUntilTheConsumerHasTakenTheOneBefore)
{
    test::TempDir dir;
    std::string years;
    while (years.size() < 3'000'000)
        years += "1999 ";
    const std::vector<std::string> paths{dir.Write("quiet.c", std::string(3'000'000, 'x')).string(),
                                         dir.Write("years.c", years).string()};
    const std::shared_ptr<const CSearchCriteria> criteria = test::MakeCriteria({{"19^d^d", ""}});
    const std::atomic<std::uint32_t> never{0};

    CFileScanner consumer(never);
    CFileScanPool pool(
        criteria, paths.size(), [&](std::size_t i) { return paths[i]; }, never, 1);
    const auto quiet = pool.Take(0, consumer);
    const auto found = pool.Take(1, consumer);
    EXPECT_EQ(quiet.results->FileName(), paths[0]);
    EXPECT_EQ(found.results->FileName(), paths[1]);
    EXPECT_EQ(found.matches, years.size() / 5);
    // The second file is over the big-file size: a worker that came to it
    // before the consumer did left it unread, and it was scanned here.
    EXPECT_EQ(consumer.MatchCount(), found.matches);
}

} // namespace
} // namespace orv
