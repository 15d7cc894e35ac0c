// Speed of the bench's theory: both laws, the readings and the moments for ten generators of
// mixed kinds, with and without a Gaussian-kind one, beside one run of the same bench for scale.
#include "Bench.h"
#include "Theory.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

namespace {

// Г1–Г3 harmonics (one with a random phase), Г4–Г7 the uniform kind, Г8–Г10 Gaussian.
TBench tenMixed()
{
    TBench bench;
    for (int i = 0; i < 10; ++i) {
        TGenerator &g = bench.Generators[i];
        g.Kind = i < 3 ? gkHarmonic : i < 7 ? gkUniformNoise : gkGaussNoise;
        g.Amplitude = 1.0 + 0.5 * i;
        g.Frequency = 0.3 + 0.7 * i;
        g.RandomPhase = i == 1;
        g.Sigma = 0.5 + 0.3 * i;
    }
    bench.RealizationLength = 100000;
    return bench;
}

void theoryLoop(benchmark::State &state, const TBench &bench)
{
    for (auto _ : state) {
        TBenchTheory theory = ComputeBenchTheory(bench.Generators, 1.0, bench.RealizationLength);
        benchmark::DoNotOptimize(theory);
    }
}

void BM_TheoryTenGenerators(benchmark::State &state)
{
    const TBench bench = tenMixed();
    theoryLoop(state, bench);
}
BENCHMARK(BM_TheoryTenGenerators)->Unit(benchmark::kMillisecond);

// The same on one thread: the figure for a machine without spare cores.
void BM_TheoryTenGeneratorsOneThread(benchmark::State &state)
{
    const tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
    const TBench bench = tenMixed();
    theoryLoop(state, bench);
}
BENCHMARK(BM_TheoryTenGeneratorsOneThread)->Unit(benchmark::kMillisecond);

// Without a Gaussian-kind generator nothing smooths the laws: Г1–Г3 as above, Г4–Г10 the
// uniform kind, computed from cell masses.
TBench tenRough()
{
    TBench bench = tenMixed();
    for (int i = 7; i < 10; ++i)
        bench.Generators[i].Kind = gkUniformNoise;
    return bench;
}

void BM_TheoryTenRoughGenerators(benchmark::State &state)
{
    const TBench bench = tenRough();
    theoryLoop(state, bench);
}
BENCHMARK(BM_TheoryTenRoughGenerators)->Unit(benchmark::kMillisecond);

// The uniform kind alone over 50000 samples: the rough laws' commonest bench.
void BM_TheoryUniformKindAlone(benchmark::State &state)
{
    TBench bench;
    bench.Generators[3].Kind = gkUniformNoise;
    bench.Generators[3].Sigma = 1.0;
    bench.RealizationLength = 50000;
    theoryLoop(state, bench);
}
BENCHMARK(BM_TheoryUniformKindAlone)->Unit(benchmark::kMillisecond);

void BM_RunTenGenerators(benchmark::State &state)
{
    TBench bench = tenMixed();
    pcg32 engine(1);
    for (auto _ : state) {
        bench.ComputeRealization(1.0, engine);
        benchmark::DoNotOptimize(bench.RmsValue);
    }
}
BENCHMARK(BM_RunTenGenerators)->Unit(benchmark::kMillisecond);

} // namespace
