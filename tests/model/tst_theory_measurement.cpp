// The theory against the bench itself: over seeded runs of mixed benches the mean СКО and ИПВ
// readings lie within three standard errors of the expected ones, and the histogram's bars
// within their standard errors of the expected-reading curve. The long check with many more
// runs is tst_theory_long.cpp.
#include "Bench.h"
#include "RunningMean.h"
#include "Theory.h"
#include "ViewPlans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

void setHarmonic(TGenerator &g, double amplitude, double frequency, bool randomPhase)
{
    g.Kind = gkHarmonic;
    g.Amplitude = amplitude;
    g.Frequency = frequency;
    g.RandomPhase = randomPhase;
}

void setNoise(TGenerator &g, TGeneratorKind kind, double sigma)
{
    g.Kind = kind;
    g.Sigma = sigma;
}

struct TBenchRow
{
    const char *name;
    std::function<void(TBench &)> setup;
    double gain;
    int length;
    double level;
    double window;
};

const std::vector<TBenchRow> &benchRows()
{
    static const std::vector<TBenchRow> rows = {
        {"one Gaussian kind", [](TBench &b) { setNoise(b.Generators[0], gkGaussNoise, 1.0); }, 1.0,
         10000, 0.0, 0.1},
        {"one uniform kind at a level",
         [](TBench &b) { setNoise(b.Generators[3], gkUniformNoise, 2.0); }, 1.5, 10000, 1.3, 0.2},
        {"harmonic with a random phase and both noises",
         [](TBench &b) {
             setHarmonic(b.Generators[0], 2.0, 1.3, true);
             setNoise(b.Generators[1], gkGaussNoise, 0.5);
             setNoise(b.Generators[2], gkUniformNoise, 0.7);
         },
         2.0, 25000, 1.0, 0.1},
        {"two harmonics with random phases and a little noise at 0.01 ms",
         [](TBench &b) {
             setHarmonic(b.Generators[4], 1.0, 3.1, true);
             setHarmonic(b.Generators[5], 0.5, 7.7, true);
             setNoise(b.Generators[6], gkGaussNoise, 0.05);
             b.SetSamplingPeriod(0.01);
         },
         1.0, 10000, 0.6, 0.05},
    };
    return rows;
}

} // namespace

TEST(TheoryMeasurement, ReadingsWithinThreeStandardErrors)
{
    for (const TBenchRow &row : benchRows()) {
        SCOPED_TRACE(row.name);
        TBench bench;
        row.setup(bench);
        bench.RealizationLength = row.length;
        const TBenchTheory theory = ComputeBenchTheory(bench.Generators, row.gain, row.length);
        pcg32 engine(20261222);
        TMean rms;
        TMean pdf;
        for (int run = 0; run < 40; ++run) {
            bench.ComputeRealization(row.gain, engine);
            rms.Add(bench.RmsValue);
            pdf.Add(bench.EstimateAtLevel(row.level, row.window));
        }
        EXPECT_NEAR(rms.Mean(), theory.RmsReading, 3.0 * rms.StandardError());
        EXPECT_NEAR(pdf.Mean(), theory.ExpectedPdf(row.level, row.window),
                    3.0 * pdf.StandardError());
        // The spread of the readings as predicted, within the uncertainty of 40 runs.
        if (theory.RmsReadingSd > 1e-6) {
            EXPECT_NEAR(rms.Sd() / theory.RmsReadingSd, 1.0, 0.35);
        }
    }
}

TEST(TheoryMeasurement, HistogramBarsFollowTheExpectedCurve)
{
    TBench bench;
    setHarmonic(bench.Generators[0], 1.0, 1.0, true);
    setNoise(bench.Generators[1], gkUniformNoise, 0.4);
    setNoise(bench.Generators[2], gkGaussNoise, 0.3);
    bench.RealizationLength = 10000;
    const double gain = 1.0;
    const TBenchTheory theory = ComputeBenchTheory(bench.Generators, gain, bench.RealizationLength);
    THistogramSettings settings;
    settings.Auto = false;
    settings.Width = 0.1;
    pcg32 engine(4242);
    const int runs = 30;
    std::vector<TMean> bars;
    THistogramGrid grid;
    for (int run = 0; run < runs; ++run) {
        bench.ComputeRealization(gain, engine);
        // One half range for all runs, so every run fills the same bins.
        const THistogramPlan plan = PlanHistogram(bench.Realization.data(), bench.ValidLength(),
                                                  theory.RmsReading, settings, 0.0);
        if (run == 0) {
            grid = plan.Grid;
            bars.resize(plan.Bins.size());
        }
        ASSERT_EQ(plan.Bins.size(), bars.size());
        for (std::size_t i = 0; i < bars.size(); ++i)
            bars[i].Add(plan.Bins[i]);
    }
    double zSquares = 0.0;
    int counted = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double level = grid.Lo + static_cast<double>(i) * grid.BinWidth;
        const double expected = theory.ExpectedPdf(level, grid.BinWidth);
        const double error = bars[i].StandardError();
        // Far in the tails a bin is hit in a few runs only, and its spread says little.
        if (expected * grid.BinWidth * bench.RealizationLength < 50.0) {
            EXPECT_NEAR(bars[i].Mean(), expected, 2e-3) << "bin " << i;
            continue;
        }
        const double z = (bars[i].Mean() - expected) / error;
        EXPECT_LT(std::fabs(z), 4.5) << "bin " << i << " at " << level;
        zSquares += z * z;
        ++counted;
    }
    ASSERT_GT(counted, 20);
    EXPECT_NEAR(zSquares / counted, 1.0, 0.45);
}

// A harmonic of 1 kHz sampled every 0.005 ms reads above the window average of the arcsine law
// (0.31844): each chord between two samples is a harmonic of amplitude r(t)·A < A. With a
// fixed phase the theory is the record itself, so at every phase it is the run's reading.
TEST(TheoryMeasurement, HarmonicChordsRaiseTheReading)
{
    TBench bench;
    setHarmonic(bench.Generators[0], 1.0, 1.0, false);
    double sum = 0.0;
    for (int degrees = -180; degrees < 180; degrees += 5) {
        bench.Generators[0].InitialPhase = degrees;
        const TBenchTheory theory = ComputeBenchTheory(bench.Generators, 1.0, 50000);
        bench.ComputeRealization(1.0);
        const double reading = bench.EstimateAtLevel(0.0, 0.1);
        EXPECT_EQ(theory.ExpectedPdf(0.0, 0.1), reading) << degrees;
        sum += reading;
    }
    EXPECT_GT(sum / 72.0 - 0.3184427, 2e-5);
}
