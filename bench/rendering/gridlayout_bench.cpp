// Grid compaction of a dashboard's panels: a realistic layout and layouts
// that make the collision chains as long as they get.
#include "grafana_compat/grid/gridlayout.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

using korvo::GridItem;
using korvo::GridLayout;

// Rows of panels 6, 8 or 12 columns wide and 4 to 9 rows high, as stored
// by the dashboard service, with a gap left now and then.
QList<GridItem> gridBenchDashboard(int count)
{
    QRandomGenerator random(7);
    QList<GridItem> items;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (int n = 0; n < count; ++n) {
        const int widths[] = {6, 8, 12};
        const int w = widths[random.bounded(3)];
        const int h = random.bounded(4, 10);
        if (x + w > 24) {
            x = 0;
            y += rowHeight + (random.bounded(5) == 0 ? 3 : 0);
            rowHeight = 0;
        }
        items.append(GridItem{QString::number(n + 1), x, y, w, h});
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    return items;
}

QList<GridItem> gridBenchSamePlace(int count, int w, int h)
{
    QList<GridItem> items;
    for (int n = 0; n < count; ++n)
        items.append(GridItem{QString::number(n + 1), 0, 0, w, h});
    return items;
}

// Random widths and columns, every panel stored on row 0.
QList<GridItem> gridBenchPiledOnTop(int count)
{
    QRandomGenerator random(11);
    QList<GridItem> items;
    for (int n = 0; n < count; ++n)
        items.append(GridItem{QString::number(n + 1), random.bounded(24), 0, random.bounded(1, 25), random.bounded(1, 10)});
    return items;
}

void runGridBench(benchmark::State &state, const QList<GridItem> &items)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GridLayout::synchronize(items));
    state.SetComplexityN(items.size());
}

void BM_GridDashboard(benchmark::State &state) { runGridBench(state, gridBenchDashboard(int(state.range(0)))); }
BENCHMARK(BM_GridDashboard)->Arg(40)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_GridSamePlaceFullWidth(benchmark::State &state)
{
    runGridBench(state, gridBenchSamePlace(int(state.range(0)), 24, 1));
}
BENCHMARK(BM_GridSamePlaceFullWidth)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_GridSamePlaceTall(benchmark::State &state)
{
    runGridBench(state, gridBenchSamePlace(int(state.range(0)), 12, 10));
}
BENCHMARK(BM_GridSamePlaceTall)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_GridPiledOnTop(benchmark::State &state) { runGridBench(state, gridBenchPiledOnTop(int(state.range(0)))); }
BENCHMARK(BM_GridPiledOnTop)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
