// Speed of the second-order views on a full realization at the dialogs' defaults: both
// estimates together, and both plans with their theory curves as the windows load them.
#include "Bench.h"
#include "Correlation.h"
#include "SecondOrderPlans.h"
#include "Spectrum.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int FullLength = 100000;
constexpr double Period = 0.005;

// A harmonic in Gaussian noise, computed once for all the benchmarks here.
const TBench &harmonicInNoise()
{
    static const TBench bench = [] {
        TBench b;
        b.RealizationLength = FullLength;
        b.Generators[0].Kind = gkHarmonic;
        b.Generators[0].Amplitude = 1.0;
        b.Generators[0].Frequency = 1.0;
        b.Generators[1].Kind = gkGaussNoise;
        b.Generators[1].Sigma = 0.5;
        pcg32 engine(20261222u);
        b.ComputeRealization(1.0, engine);
        return b;
    }();
    return bench;
}

void BM_CorrelationAndSpectrum(benchmark::State &state)
{
    const double *x = harmonicInNoise().Realization.data();
    const TCorrelationSettings correlation;
    const TSpectrumSettings spectrum;
    for (auto _ : state) {
        const int lags = CorrelationLagCount(correlation.MaxLag, Period, FullLength);
        benchmark::DoNotOptimize(EstimateCorrelation(x, FullLength, lags));
        benchmark::DoNotOptimize(EstimateSpectrum(x, FullLength, spectrum.SegmentLength, Period));
    }
}
BENCHMARK(BM_CorrelationAndSpectrum)->Unit(benchmark::kMillisecond);

void BM_SecondOrderPlansWithTheory(benchmark::State &state)
{
    const TBench &bench = harmonicInNoise();
    const double *x = bench.Realization.data();
    for (auto _ : state) {
        const TSecondOrderTheory theory = BenchSecondOrderTheory(bench, 1.0);
        benchmark::DoNotOptimize(PlanCorrelation(x, FullLength, Period, {}, theory));
        benchmark::DoNotOptimize(PlanSpectrum(x, FullLength, Period, {}, theory));
    }
}
BENCHMARK(BM_SecondOrderPlansWithTheory)->Unit(benchmark::kMillisecond);

} // namespace
