// The ScanSet window's results list over 1,000,000 results: filling the
// model for a selection, and reading the rows a screen shows.
#include "app/ui/ResultsModel.h"
#include "documents/ScanItem.h"
#include "documents/ScanItemComponent.h"

#include <QApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

namespace
{

constexpr int kFiles = 1000;
constexpr int kResultsPerFile = 1000;

std::vector<std::shared_ptr<orv::CScanItem>> MakeItems()
{
    auto token = std::make_shared<orv::CToken>();
    token->SetName("Two-digit year");
    token->SetExpression("yy");
    auto folder = std::make_shared<orv::CScanItem>(orv::CreateItemComponent("/tmp", true), orv::itemTopLevel);
    std::vector<std::shared_ptr<orv::CScanItem>> items;
    for (int file = 0; file < kFiles; ++file)
    {
        auto item = std::make_shared<orv::CScanItem>(
            orv::CreateItemComponent("/tmp/file" + std::to_string(file) + ".c", false), orv::itemTopLevel);
        auto results = orv::CResults::Create(nullptr);
        results->SetFileName("/tmp/file" + std::to_string(file) + ".c");
        for (int line = 0; line < kResultsPerFile; ++line)
            results->Add(orv::CResult::MakeMatch(token, {line, 4}, {line, 6}, "    int yy = year % 100;", false));
        item->AttachResults(std::move(results));
        items.push_back(std::move(item));
    }
    return items;
}

const std::vector<std::shared_ptr<orv::CScanItem>>& Items()
{
    static const auto items = MakeItems();
    return items;
}

void FillModel(benchmark::State& state)
{
    orv::ui::CResultsModel model;
    for (auto _ : state)
    {
        model.SetItems(Items(), true);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(FillModel)->Unit(benchmark::kMillisecond);

void ShowInList(benchmark::State& state)
{
    QTreeView view;
    view.setUniformRowHeights(true);
    view.resize(900, 600);
    orv::ui::CResultsModel model;
    view.setModel(&model);
    view.show();
    for (auto _ : state)
    {
        model.SetItems(Items(), true);
        view.scrollTo(model.index(model.rowCount() / 2, 0));
        QApplication::processEvents(); // layout and paint of the visible rows
    }
}
BENCHMARK(ShowInList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
