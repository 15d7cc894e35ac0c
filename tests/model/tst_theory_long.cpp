// The theory against long series of runs of the bench itself (label long, not in the default
// test run): on ten benches, among them the cases the theory once got wrong, the mean СКО
// and ИПВ readings of 2000 or more runs lie within three standard errors of the expected
// readings, and their standard deviations within the uncertainty of so many runs.
#include "Bench.h"
#include "RunningMean.h"
#include "Theory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void setHarmonic(TGenerator &g, double amplitude, double frequency, double phase, bool random)
{
    g.Kind = gkHarmonic;
    g.Amplitude = amplitude;
    g.Frequency = frequency;
    g.InitialPhase = phase;
    g.RandomPhase = random;
}

void setNoise(TGenerator &g, TGeneratorKind kind, double sigma)
{
    g.Kind = kind;
    g.Sigma = sigma;
}

struct TRow
{
    const char *name;
    std::function<void(TBench &)> setup;
    double gain;
    int length;
    int runs;
    double level;
    double window;
};

} // namespace

TEST(TheoryLong, SeriesMeansWithinThreeStandardErrors)
{
    const std::vector<TRow> rows = {
        {"three Gaussian kinds on the slope (the draws' mean matters)",
         [](TBench &b) {
             for (int i = 0; i < 3; ++i)
                 setNoise(b.Generators[i], gkGaussNoise, 1.0);
         },
         1.0, 10000, 20000, 1.0, 0.1},
        {"0 kHz random phase and a little noise",
         [](TBench &b) {
             setHarmonic(b.Generators[0], 3.0, 0.0, 0.0, true);
             setNoise(b.Generators[1], gkGaussNoise, 0.2);
         },
         1.0, 10000, 4000, 1.0, 0.5},
        {"1 + 2 kHz fixed and uniform noise past the estimator's stop",
         [](TBench &b) {
             setHarmonic(b.Generators[0], 1.0, 1.0, 0.0, false);
             setHarmonic(b.Generators[1], 1.0, 2.0, 0.0, false);
             setNoise(b.Generators[2], gkUniformNoise, 0.3);
             setNoise(b.Generators[3], gkGaussNoise, 0.1);
         },
         1.0, 50000, 2000, 0.3, 0.1},
        {"random phase beside a fixed one of its frequency",
         [](TBench &b) {
             setHarmonic(b.Generators[0], 1.0, 1.0, 40.0, false);
             setHarmonic(b.Generators[1], 0.7, 1.0, 0.0, true);
             setNoise(b.Generators[2], gkGaussNoise, 0.1);
         },
         2.0, 10000, 4000, 0.5, 0.1},
        {"every kind at 0.01 ms",
         [](TBench &b) {
             setHarmonic(b.Generators[0], 1.0, 1.3, 20.0, false);
             setHarmonic(b.Generators[1], 0.8, 2.1, 0.0, true);
             setNoise(b.Generators[2], gkUniformNoise, 0.5);
             setNoise(b.Generators[3], gkGaussNoise, 0.4);
             b.SetSamplingPeriod(0.01);
         },
         1.5, 25000, 2000, -0.6, 0.2},
        // Without a Gaussian kind the laws come from cell masses: a record with the uniform
        // kind, the uniform kind with a random phase, and noise alone.
        {"fixed harmonic and the uniform kind",
         [](TBench &b) {
             setHarmonic(b.Generators[0], 1.0, 1.0, 25.0, false);
             setNoise(b.Generators[1], gkUniformNoise, 1.0);
         },
         1.0, 10000, 4000, 0.7, 0.1},
        {"uniform kind and a random phase",
         [](TBench &b) {
             setHarmonic(b.Generators[0], 1.0, 2.0, 0.0, true);
             setNoise(b.Generators[1], gkUniformNoise, 0.5);
         },
         1.0, 10000, 4000, 0.9, 0.1},
        {"two uniform kinds",
         [](TBench &b) {
             setNoise(b.Generators[0], gkUniformNoise, 1.0);
             setNoise(b.Generators[1], gkUniformNoise, 0.5);
         },
         1.0, 10000, 4000, 0.3, 0.1},
        // Phases drawn in whole degrees: a frequency whose every segment leaves a fraction of
        // its own, read near the peak past the estimator's stop, and two random phases that
        // step.
        {"a random phase of many fractions past the estimator's stop",
         [](TBench &b) {
             setHarmonic(b.Generators[0], 1.0, 1.2345, 0.0, true);
             b.SetSamplingPeriod(0.001);
         },
         1.0, 75000, 4000, 0.999, 0.001},
        {"two random phases that step",
         [](TBench &b) {
             setHarmonic(b.Generators[0], 1.0, 1.0, 0.0, true);
             setHarmonic(b.Generators[1], 0.6, 2.5, 0.0, true);
             b.SetSamplingPeriod(0.01);
         },
         1.0, 10000, 20000, 0.3, 0.01},
    };
    for (const TRow &row : rows) {
        SCOPED_TRACE(row.name);
        TBench bench;
        row.setup(bench);
        bench.RealizationLength = row.length;
        const TBenchTheory theory = ComputeBenchTheory(bench.Generators, row.gain, row.length);
        pcg32 engine(20261225);
        TMean rms;
        TMean pdf;
        for (int run = 0; run < row.runs; ++run) {
            bench.ComputeRealization(row.gain, engine);
            rms.Add(bench.RmsValue);
            pdf.Add(bench.EstimateAtLevel(row.level, row.window));
        }
        const double expectedPdf = theory.ExpectedPdf(row.level, row.window);
        std::printf("%s: СКО %.9g against %.9g (%+.2f SE), ИПВ %.9g against %.9g (%+.2f SE)\n",
                    row.name, rms.Mean(), theory.RmsReading,
                    (rms.Mean() - theory.RmsReading) / rms.StandardError(), pdf.Mean(), expectedPdf,
                    (pdf.Mean() - expectedPdf) / pdf.StandardError());
        EXPECT_NEAR(rms.Mean(), theory.RmsReading, 3.0 * rms.StandardError());
        EXPECT_NEAR(pdf.Mean(), expectedPdf, 3.0 * pdf.StandardError());
        // A standard deviation from n runs is uncertain by about 1/√(2n) of itself.
        const double spread = 4.0 / std::sqrt(2.0 * row.runs);
        EXPECT_NEAR(rms.Sd() / theory.RmsReadingSd, 1.0, spread);
        EXPECT_NEAR(pdf.Sd() / theory.ExpectedPdfSd(row.level, row.window), 1.0,
                    spread + 4.0 / std::sqrt(2.0 * 40.0));
    }
}
