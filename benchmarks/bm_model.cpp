// Speed of the model: a run against the bare random draws it is made of, the single-pass
// histogram against one estimate per bin, and one estimate on a full realization.
#include "Bench.h"
#include "Estimator.h"
#include "Random31.h"
#include "Random31Block.h"
#include "ViewPlans.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int FullLength = 100000;

void setGaussTen(TBench &bench, double sigma)
{
    for (TGenerator &g : bench.Generators) {
        g.Kind = gkGaussNoise;
        g.Sigma = sigma;
    }
    bench.RealizationLength = FullLength;
}

// Ten Gaussian generators of 10 mV, computed once for all the estimator benchmarks.
const TBench &gaussTenBench()
{
    static const TBench bench = [] {
        TBench b;
        setGaussTen(b, 10.0);
        SeedRandom31(20240601);
        b.ComputeRealization(1.0);
        return b;
    }();
    return bench;
}

// The histogram at the bin cap: manual width 0.01 on this realization gives far more bins.
THistogramGrid cappedGrid()
{
    const THistogramGrid grid = PlanHistogramGrid(gaussTenBench().RmsValue,
                                                  {0.01, false, hlHistogramOnly});
    return grid;
}

void BM_Random31Draws(benchmark::State &state)
{
    SeedRandom31(1);
    for (auto _ : state) {
        std::uint32_t mix = 0;
        for (int k = 0; k < 50000000; ++k)
            mix ^= Random31();
        benchmark::DoNotOptimize(mix);
    }
}
BENCHMARK(BM_Random31Draws)->Unit(benchmark::kMillisecond);

// The same 50 000 000 draws in blocks of 4096 through the lanes.
void BM_Random31Block(benchmark::State &state)
{
    SeedRandom31(1);
    std::vector<std::uint32_t> block(4096);
    for (auto _ : state) {
        TRandom31Block draws(Random31Engine);
        std::uint32_t mix = 0;
        for (int k = 0; k < 50000000; k += 4096) {
            draws.Fill(block.data(), block.size());
            for (const std::uint32_t r : block)
                mix ^= r;
        }
        Random31Engine = draws.Engine();
        benchmark::DoNotOptimize(mix);
    }
    state.counters["avx2"] = ActiveDrawPath() == TDrawPath::Avx2 ? 1 : 0;
}
BENCHMARK(BM_Random31Block)->Unit(benchmark::kMillisecond);

void BM_RunBenchGauss10(benchmark::State &state)
{
    TBench bench;
    setGaussTen(bench, 10.0);
    SeedRandom31(1);
    for (auto _ : state) {
        bench.ComputeRealization(1.0);
        benchmark::DoNotOptimize(bench.EstimateAtLevel(0.0, 0.1));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RunBenchGauss10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same run on the calling thread, as each experiment of a series makes it.
void BM_RunBenchGauss10Single(benchmark::State &state)
{
    TBench bench;
    setGaussTen(bench, 10.0);
    pcg32 engine(1);
    for (auto _ : state) {
        bench.ComputeRealization(1.0, engine, TRunThreads::Single);
        benchmark::DoNotOptimize(bench.EstimateAtLevel(0.0, 0.1));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RunBenchGauss10Single)->Unit(benchmark::kMillisecond);

void BM_HistogramSinglePass(benchmark::State &state)
{
    const TBench &bench = gaussTenBench();
    const THistogramGrid grid = cappedGrid();
    state.counters["bins"] = grid.BinCount;
    for (auto _ : state) {
        std::vector<double> bins = HistogramBins(bench.Realization.data(), FullLength,
                                                 grid.Lo, grid.BinWidth, grid.BinCount);
        benchmark::DoNotOptimize(bins.data());
    }
}
BENCHMARK(BM_HistogramSinglePass)->Unit(benchmark::kMillisecond);

void BM_HistogramPerBin(benchmark::State &state)
{
    const TBench &bench = gaussTenBench();
    const THistogramGrid grid = cappedGrid();
    state.counters["bins"] = grid.BinCount;
    for (auto _ : state) {
        std::vector<double> bins = HistogramBinsPerBin(bench.Realization.data(), FullLength,
                                                       grid.Lo, grid.BinWidth, grid.BinCount);
        benchmark::DoNotOptimize(bins.data());
    }
}
BENCHMARK(BM_HistogramPerBin)->Unit(benchmark::kMillisecond);

void BM_EstimatePdf(benchmark::State &state)
{
    const TBench &bench = gaussTenBench();
    for (auto _ : state)
        benchmark::DoNotOptimize(EstimatePdf(bench.Realization.data(), FullLength, 0.1, 0.0));
}
BENCHMARK(BM_EstimatePdf)->Unit(benchmark::kMicrosecond);

} // namespace
