// Google Benchmark program: preparing a ScanSet item for a large folder tree
// (listing, item creation, extension checks) and tearing the item tree down.
// The tree is $ORVANE_WALK_TREE (default /tmp/orvane-corpus); the file types
// and ignored extensions are the hive's, as the CLI's scan reads them.
#include "documents/ScanItem.h"
#include "documents/SearchCriteria.h"
#include "filetypes/FileTypeRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <malloc.h>

namespace orv
{
namespace
{

std::string TreePath()
{
    const char* tree = std::getenv("ORVANE_WALK_TREE");
    return tree && *tree ? tree : "/tmp/orvane-corpus";
}

SPrepareRecord MakeRecord(uint32_t options)
{
    static const CFileTypeRegistry registry = [] {
        CFileTypeRegistry loaded;
        loaded.Load();
        return loaded;
    }();
    SPrepareRecord record;
    record.options = options;
    record.criteria = std::make_shared<CSearchCriteria>(0, options, registry.Types());
    record.ignoreExtensions = registry.ExcludedExtensions();
    return record;
}

std::shared_ptr<CScanItem> PreparedTree(SPrepareRecord& record)
{
    auto item = std::make_shared<CScanItem>(CreateItemComponent(TreePath(), true), itemTopLevel);
    item->Prepare(record);
    return item;
}

bool CheckTree(benchmark::State& state)
{
    if (std::filesystem::is_directory(TreePath()))
        return true;
    state.SkipWithError("no tree at $ORVANE_WALK_TREE or /tmp/orvane-corpus");
    return false;
}

// The walk alone. The tree of the previous run is dropped outside the timing
// and its memory given back, so each walk starts on fresh pages as the CLI's
// does (allocating on freed chunks hid a third of the cost).
void BM_WalkPrepare(benchmark::State& state)
{
    if (!CheckTree(state))
        return;
    const uint32_t options = state.range(0) ? uint32_t(scanoptHideUnknownFileTypes) : 0u;
    SPrepareRecord record;
    for (auto _ : state)
    {
        record = MakeRecord(options);
        record.jobs = static_cast<unsigned>(state.range(1));
        auto tree = PreparedTree(record);
        state.PauseTiming();
        tree.reset();
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["items"] = double(record.itemsToScan);
    state.counters["skipped"] = double(record.itemsSkipped);
}
BENCHMARK(BM_WalkPrepare)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->ArgNames({"hideUnknown", "jobs"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Destroying a prepared tree.
void BM_WalkTeardown(benchmark::State& state)
{
    if (!CheckTree(state))
        return;
    for (auto _ : state)
    {
        state.PauseTiming();
        SPrepareRecord record = MakeRecord(0);
        auto tree = PreparedTree(record);
        state.ResumeTiming();
        tree.reset();
    }
}
BENCHMARK(BM_WalkTeardown)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orv

BENCHMARK_MAIN();
