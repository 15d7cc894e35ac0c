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

// A random-phase harmonic alone, 1 kHz every 0.005 ms over 100000 samples: its drawn phases,
// 1800 of them, as points and a chord law for each of the 13 pieces.
void BM_TheoryDrawnPhaseHarmonic(benchmark::State &state)
{
    TBench bench;
    bench.Generators[0].Kind = gkHarmonic;
    bench.Generators[0].Amplitude = 1.0;
    bench.Generators[0].Frequency = 1.0;
    bench.Generators[0].RandomPhase = true;
    bench.RealizationLength = 100000;
    theoryLoop(state, bench);
}
BENCHMARK(BM_TheoryDrawnPhaseHarmonic)->Unit(benchmark::kMillisecond);

// The roughest drawn waveform: a 10 kHz random-phase harmonic sampled every 0.01 ms, whose
// chords cross much of its range, with a uniform kind of a twentieth of its amplitude.
void BM_TheoryDrawnPhaseAndNarrowUniformKind(benchmark::State &state)
{
    TBench bench;
    for (TGenerator &g : bench.Generators)
        g.SamplingPeriod = 0.01;
    bench.Generators[0].Kind = gkHarmonic;
    bench.Generators[0].Amplitude = 1.0;
    bench.Generators[0].Frequency = 10.0;
    bench.Generators[0].RandomPhase = true;
    bench.Generators[1].Kind = gkUniformNoise;
    bench.Generators[1].Sigma = 0.05;
    bench.RealizationLength = 10000;
    theoryLoop(state, bench);
}
BENCHMARK(BM_TheoryDrawnPhaseAndNarrowUniformKind)->Unit(benchmark::kMillisecond);

// Two random-phase harmonics alone, 1 mV at 1 kHz and 0,6 mV at 2,5 kHz every 0.01 ms over
// 10000 samples: five groups of 360² drawn phases, as points and one chord law.
void BM_TheoryTwoDrawnHarmonics(benchmark::State &state)
{
    TBench bench;
    for (TGenerator &g : bench.Generators)
        g.SamplingPeriod = 0.01;
    for (int i = 0; i < 2; ++i) {
        bench.Generators[i].Kind = gkHarmonic;
        bench.Generators[i].Amplitude = i == 0 ? 1.0 : 0.6;
        bench.Generators[i].Frequency = i == 0 ? 1.0 : 2.5;
        bench.Generators[i].RandomPhase = true;
    }
    bench.RealizationLength = 10000;
    theoryLoop(state, bench);
}
BENCHMARK(BM_TheoryTwoDrawnHarmonics)->Unit(benchmark::kMillisecond);

// The histogram's expected-estimate curve, 200 bins, for a random-phase harmonic alone past
// the first stop (0,5 kHz every 0.001 ms, N = 60000), where each of its 360 runs is read with
// its own stop.
void BM_ExpectedCurveOfDrawnRuns(benchmark::State &state)
{
    TBench bench;
    for (TGenerator &g : bench.Generators)
        g.SamplingPeriod = 0.001;
    bench.Generators[0].Kind = gkHarmonic;
    bench.Generators[0].Amplitude = 1.0;
    bench.Generators[0].Frequency = 0.5;
    bench.Generators[0].RandomPhase = true;
    bench.RealizationLength = 60000;
    const TBenchTheory theory = ComputeBenchTheory(bench.Generators, 1.0, bench.RealizationLength);
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < 200; ++i)
            sum += theory.ExpectedPdf(-1.1 + 0.011 * i, 0.011);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ExpectedCurveOfDrawnRuns)->Unit(benchmark::kMillisecond);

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
