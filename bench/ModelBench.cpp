// Google Benchmark program: the set-up costs that grow with a ScanSet's size -
// taking tokens into a scan's criteria, and walking the automation object
// model's collections as a report does. Each should be linear: see the BigO
// line that --benchmark_filter=... prints per family.
#include "automation/AutomationObjects.h"
#include "documents/ProjectDoc.h"
#include "documents/ScanItemComponent.h"
#include "documents/SearchCriteria.h"
#include "documents/Token.h"
#include "filetypes/FileType.h"
#include "platform/Dispatch.h"
#include "platform/Variant.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orv
{
namespace
{

std::vector<CFileType> FileTypes()
{
    std::vector<CFileType> types;
    for (int i = 0; i < 20; ++i)
    {
        types.emplace_back("Type " + std::to_string(i));
        types.back().SetExtensions("x" + std::to_string(i));
    }
    return types;
}

// The Ignore-level half first: each later token used to be inserted ahead of all of them.
void AddTokens(benchmark::State& state)
{
    const auto count = state.range(0);
    const auto types = FileTypes();
    CToken regular, ignored;
    regular.SetExpression("19^d^d");
    ignored.SetExpression("1999");
    ignored.SetAlertLevel(alertIgnore);
    for (auto _ : state)
    {
        CSearchCriteria criteria(scantypeAll, 0, types);
        for (int64_t i = 0; i < count; ++i)
            criteria.AddToken(2 * i < count ? ignored : regular, "bench.otk", true, {});
        benchmark::DoNotOptimize(criteria.TokensFor(*criteria.FileTypes()[0]).size());
    }
    state.SetComplexityN(count);
}
BENCHMARK(AddTokens)->RangeMultiplier(4)->Range(4096, 262144)->Unit(benchmark::kMillisecond)->Complexity();

Variant Call(IDispatch* object, std::string_view name, std::vector<Variant> args = {})
{
    DISPID id = 0;
    Variant result;
    if (object->GetIDsOfNames(name, id) != S_OK ||
        object->Invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, &result, nullptr) != S_OK)
        throw std::runtime_error("call failed: " + std::string(name));
    return result;
}

// Count and every Item of a ScanSet's Items, as a report's loop reads them.
void WalkScanItems(benchmark::State& state)
{
    const auto count = state.range(0);
    CProjectDoc document;
    for (int64_t i = 0; i < count; ++i)
        document.InsertItem(
            size_t(i), std::make_shared<CScanItem>(CreateItemComponent("/nowhere/f" + std::to_string(i) + ".c", false),
                                                   itemTopLevel));
    ComPtr<IDispatch> items;
    if (Call(WrapDocument(&document).Get(), "Items").ToDispatch(items) != S_OK)
        throw std::runtime_error("no Items");
    for (auto _ : state)
    {
        int32_t total = 0;
        (void)Call(items.Get(), "Count").ToInt32(total);
        for (int32_t i = 1; i <= total; ++i)
            benchmark::DoNotOptimize(Call(items.Get(), "Item", {Variant(i)}));
    }
    state.SetComplexityN(count);
}
BENCHMARK(WalkScanItems)->RangeMultiplier(4)->Range(4096, 262144)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
} // namespace orv

BENCHMARK_MAIN();
