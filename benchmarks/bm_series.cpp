// Speed of a series of experiments: 200 runs at N = 100000 with ten Gaussian generators on one
// thread, on four and on every core. Each timing also checks that the table is bit for bit the
// one-thread table.
#include "Bench.h"
#include "Series.h"

#include <benchmark/benchmark.h>

#include <oneapi/tbb/info.h>

namespace {

TBench gaussTenBench()
{
    TBench bench;
    for (TGenerator &g : bench.Generators) {
        g.Kind = gkGaussNoise;
        g.Sigma = 1.0;
    }
    return bench;
}

TSeriesRequest seriesRequest(int threads)
{
    TSeriesRequest request;
    request.Runs = 200;
    request.Lengths = {100000};
    request.Start = 20261222;
    request.Threads = threads;
    return request;
}

const TSeriesResult &oneThreadTable()
{
    static const TSeriesResult table = RunSeries(gaussTenBench(), seriesRequest(1));
    return table;
}

// Argument: the thread count, 0 for every core.
void BM_Series(benchmark::State &state)
{
    const TBench bench = gaussTenBench();
    const TSeriesRequest request = seriesRequest(static_cast<int>(state.range(0)));
    const TSeriesResult &reference = oneThreadTable();
    for (auto _ : state) {
        const TSeriesResult result = RunSeries(bench, request);
        if (!(result == reference)) {
            state.SkipWithError("the table differs from the one-thread table");
            break;
        }
        benchmark::DoNotOptimize(result.Summaries.data());
    }
    state.counters["threads"] = SeriesThreads(request);
    state.counters["cores"] = tbb::info::default_concurrency();
}

} // namespace

BENCHMARK(BM_Series)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
