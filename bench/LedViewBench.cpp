// The editor window's paint and hit-test time per screen against the size of
// the document: they should stay flat from a kilobyte to a hundred megabytes,
// since only the visible rows are looked at. Runs on the offscreen platform.
#include "lineeditor/widget/LineEditorWindow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace
{

using namespace orv;

// Source-like lines of mixed length with tabs, up to about `bytes`.
std::string MakeText(size_t bytes)
{
    static const char* const lines[] = {
        "int main(int argc, char** argv)\n",
        "{\n",
        "\tif (tm->tm_year < 70)\t// two-digit year\n",
        "\t\treturn strftime(buffer, sizeof buffer, \"%y-%m-%d\", tm);\n",
        "}\n",
        "\n",
    };
    std::string text;
    text.reserve(bytes + 128);
    for (size_t i = 0; text.size() < bytes; ++i)
        text += lines[i % std::size(lines)];
    return text;
}

// One window per size, kept for every benchmark of that size.
CLineEditorWindow& WindowFor(size_t bytes)
{
    static std::map<size_t, std::unique_ptr<CLineEditorWindow>> windows;
    auto& window = windows[bytes];
    if (!window)
    {
        window = std::make_unique<CLineEditorWindow>();
        window->resize(1280, 900);
        const std::string text = MakeText(bytes);
        window->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    return *window;
}

// Paints a whole screen at the middle and at the end of the document.
void BM_PaintScreen(benchmark::State& state)
{
    CLineEditorWindow& window = WindowFor(size_t(state.range(0)));
    int32_t lines = 1;
    window.Document()->get_TotalLines(&lines);
    QImage image(window.viewport()->size(), QImage::Format_RGB32);
    bool end = false;
    for (auto _ : state)
    {
        const LINEEDRANGE caret{{end ? lines - 1 : lines / 2, 0}, {end ? lines - 1 : lines / 2, 0}};
        window.SetSelection(caret, true);
        window.viewport()->render(&image);
        end = !end;
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_PaintScreen)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

// Hit-tests every row of a screen at the middle of the document.
void BM_HitTestScreen(benchmark::State& state)
{
    CLineEditorWindow& window = WindowFor(size_t(state.range(0)));
    const int rows = window.viewport()->height() / window.Metrics().LineHeight();
    for (auto _ : state)
        for (int row = 0; row < rows; ++row)
            benchmark::DoNotOptimize(window.HitTest({600, row * window.Metrics().LineHeight() + 1}));
}
BENCHMARK(BM_HitTestScreen)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->Arg(100 << 20)->Unit(benchmark::kMicrosecond);

// Attaching a window to a loaded document: the one pass over all lines a view makes.
void BM_AttachDocument(benchmark::State& state)
{
    CLineEditorWindow& loaded = WindowFor(size_t(state.range(0)));
    CLineEditorWindow window;
    window.resize(1280, 900);
    for (auto _ : state)
        window.SetDocument(loaded.Document().Get());
}
BENCHMARK(BM_AttachDocument)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
