// The numbers of the oscilloscope and histogram views: limits, opening range, the bin grid
// with its zero-width guard and cap, the fitted law and its σ.
#include "Bench.h"
#include "Estimator.h"
#include "Random31.h"
#include "ViewPlans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Xmax is the time of the last sample, (n − 1)·t: 99999 × 0.01 = 999.99. The opening range is 1000
// periods whatever the record's length, so 0.01 opens to 10 and 0.0005 to 0.5.
TEST(OscilloscopePlan, LimitsAndOpeningRange)
{
    struct Row { int n; double t; double xmax; double openTo; };
    const Row rows[] = {
        {100000, 0.01, 999.99, 10.0}, {50000, 0.005, 249.995, 5.0},
        {10000, 0.0005, 4.9995, 0.5}, {25000, 0.001, 24.999, 1.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.n << " " << row.t);
        const TOscilloscopePlan plan = PlanOscilloscope(row.n, row.t);
        EXPECT_EQ(plan.Count, row.n);
        EXPECT_EQ(plan.Xmin, 0.0);
        EXPECT_NEAR(plan.Xmax, row.xmax, 1e-9);
        EXPECT_EQ(plan.Ymin, -1000.0);
        EXPECT_EQ(plan.Ymax, 1000.0);
        EXPECT_EQ(plan.RangeXmin, 0.0);
        EXPECT_NEAR(plan.RangeXmax, row.openTo, 1e-12);
    }
}

TEST(HistogramGrid, Cases)
{
    struct Row {
        const char *name; double rms; THistogramSettings settings;
        double halfRange; long long k; double r; int bins; double width;
    };
    // Automatic rows ignore the width in the settings and take 0.1·rms; on an all-zero record they
    // fall back to a half range of 1 and a width of 0.1. The capped row would need 2 × 16666 + 2 =
    // 33334 bars, so 10000 bars are spread over the same ends with 9999 steps between them.
    const Row rows[] = {
        {"manual 0.3 at 1 mV", 1.0, {0.3, false, hlHistogramOnly}, 5.0, 16, 4.95, 34, 0.3},
        {"automatic, all zero", 0.0, {0.3, true, hlHistogramOnly}, 1.0, 10, 1.05, 22, 0.1},
        {"manual on all zero", 0.0, {0.01, false, hlNormal}, 0.0, 0, 0.005, 2, 0.01},
        {"capped", 100.0, {0.03, false, hlHistogramOnly}, 500.0, 16666, 499.995, 10000,
         999.99 / 9999.0},
        {"automatic at 2 mV", 2.0, {0.3, true, hlUniform}, 10.0, 50, 10.1, 102, 0.2},
        {"automatic at 3 mV", 3.0, {0.3, true, hlNormal}, 15.0, 50, 15.15, 102, 0.3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const THistogramGrid grid = PlanHistogramGrid(row.rms, row.settings);
        EXPECT_EQ(grid.HalfRange, row.halfRange);
        EXPECT_EQ(grid.K, row.k);
        EXPECT_NEAR(grid.R, row.r, 1e-9);
        // Exact equality: the lower end is the negated upper one, not a separately rounded value.
        EXPECT_EQ(grid.Lo, -grid.R);
        EXPECT_EQ(grid.BinCount, row.bins);
        EXPECT_NEAR(grid.BinWidth, row.width, 1e-12);
    }
}

// R0 / h is 50 in exact arithmetic; the quotient of the rounded products is 49.999… for many
// RMS values, which would drop the two outer bars.
TEST(HistogramGrid, AutomaticWidthAlwaysGivesFiftyStepsEachSide)
{
    const double rmsValues[] = {3.0, 0.3, 0.7, 1.1, 6.0, 12.3456, 57.7, 1e-3, 99999.0};
    for (const double rms : rmsValues) {
        SCOPED_TRACE(rms);
        const THistogramGrid grid = PlanHistogramGrid(rms, {0.1, true, hlHistogramOnly});
        // K has to be the constant itself and not a truncated quotient; 2 × 50 + 2 then gives the
        // 102 bars.
        EXPECT_EQ(grid.K, HistogramAutoK);
        EXPECT_EQ(grid.BinCount, 102);
        EXPECT_EQ(grid.EstimateWidth, 0.1 * rms);
        // R is compared exactly, so it must come from the same rounded product 0.1·rms as the
        // estimate width.
        EXPECT_EQ(grid.R, 50.5 * (0.1 * rms));
    }
}

// Values the dialogs never pass must still give a finite grid, not an undefined conversion.
TEST(HistogramGrid, OutOfDomainInputsGiveAFiniteGrid)
{
    // NaN makes every ordering comparison false, so a guard written as "width <= 0" would let it
    // through.
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    struct Row { const char *name; double rms; double width; bool automatic; };
    // The last two rows are finite inputs with unusable quotients: 5e307 / 0.01 overflows to
    // infinity, and 5 / 1e-300 is far beyond a long long.
    const Row rows[] = {
        {"NaN width", 1.0, nan, false},        {"negative width", 1.0, -0.3, false},
        {"infinite width", 1.0, inf, false},   {"NaN range", nan, 0.3, false},
        {"infinite range", inf, 0.3, false},   {"automatic on NaN", nan, 0.3, true},
        {"huge range", 1e307, 0.01, false},    {"tiny width", 1.0, 1e-300, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const THistogramGrid grid =
            PlanHistogramGrid(row.rms, {row.width, row.automatic, hlHistogramOnly});
        EXPECT_TRUE(std::isfinite(grid.R));
        EXPECT_GT(grid.R, 0.0);
        EXPECT_TRUE(std::isfinite(grid.BinWidth));
        EXPECT_GT(grid.BinWidth, 0.0);
        // Two bars are the least a grid can have, as with K = 0.
        EXPECT_GE(grid.BinCount, 2);
        EXPECT_LE(grid.BinCount, HistogramMaxBins);
    }
}

// The cap widens only the spacing of the bars. The width for the estimate stays the 0.03 that was
// asked for, so the two widths differ here: 999.99 / 9999 is about 0.10001.
TEST(HistogramGrid, CapKeepsTheEndsAndTheEstimateWidth)
{
    const THistogramGrid grid = PlanHistogramGrid(100.0, {0.03, false, hlNormal});
    EXPECT_EQ(grid.EstimateWidth, 0.03);
    EXPECT_EQ(grid.BinWidth, (grid.R - grid.Lo) / 9999.0);
    EXPECT_NEAR(grid.BinWidth, 0.10001, 1e-6);
}

TEST(HistogramPlan, AllOffAutomaticHasOneBarBesideZero)
{
    const std::vector<double> x(50000, 0.0);
    const THistogramPlan plan = PlanHistogram(x.data(), 50000, 0.0, {}, 0.0);
    // The indexes up to 21 below rely on this size.
    ASSERT_EQ(plan.Bins.size(), 22u);
    EXPECT_EQ(plan.Grid.Lo, -1.05);
    // The horizontal limit is one and a half times R: 1.5 × 1.05 = 1.575.
    EXPECT_NEAR(plan.LimitXmax, 1.575, 1e-12);
    EXPECT_EQ(plan.LimitXmin, -plan.LimitXmax);
    EXPECT_EQ(plan.LimitYmin, -1.0);
    EXPECT_EQ(plan.LimitYmax, 10000.0);
    // Zero lies on the edge shared by bars 10 and 11, centred near −0.05 and 0.05. Comparing the
    // two conditions with "not equal" demands that exactly one bar takes all the samples, at a
    // height of 1 / 0.1 = 10; which one is left open.
    EXPECT_NE(plan.Bins[10] == 10.0, plan.Bins[11] == 10.0);
    for (int i = 0; i < 22; ++i) {
        SCOPED_TRACE(i);
        if (i != 10 && i != 11)
            EXPECT_EQ(plan.Bins[i], 0.0);
        else
            EXPECT_TRUE(plan.Bins[i] == 0.0 || plan.Bins[i] == 10.0);
    }
    // Levels computed as Lo + i·h would miss 0 on both sides.
    const double h = plan.Grid.BinWidth;
    // Each call rounds its own window edges, and here both windows exclude 0, so all 50000 samples
    // would vanish from the picture. The bars of the plan must therefore not be replaced by
    // separate estimates at these levels.
    EXPECT_EQ(EstimatePdf(x.data(), 50000, h, plan.Grid.Lo + 10 * h), 0.0);
    EXPECT_EQ(EstimatePdf(x.data(), 50000, h, plan.Grid.Lo + 11 * h), 0.0);
}

TEST(HistogramPlan, FittedLaws)
{
    TBench bench;
    bench.Generators[0].Kind = gkGaussNoise;
    bench.Generators[0].Sigma = 3.0;
    // The seed comes before the record is computed, to make the draws repeatable.
    SeedRandom31(8);
    bench.ComputeRealization(1.0);
    const double *x = bench.Realization.data();
    const int n = bench.RealizationLength;

    for (const HISTOGRAM_LAW law : {hlNormal, hlUniform}) {
        SCOPED_TRACE(law);
        const THistogramSettings settings{0.05, false, law};
        // 123.0 is the σ handed in from before: a fitted law must replace it, and a plan with bars
        // only must return it untouched.
        const THistogramPlan plan = PlanHistogram(x, n, bench.RmsValue, settings, 123.0);
        const double p0 = EstimatePdf(x, n, 0.05, 0.0);
        EXPECT_EQ(plan.P0, p0);
        EXPECT_EQ(plan.Law, law);
        if (law == hlUniform) {
            // A uniform law of height p0 has width 1 / p0, and its width is √12·σ, which gives
            // this σ.
            EXPECT_EQ(plan.LawSigma, 1.0 / (p0 * std::sqrt(12.0)));
            // Height p0 over the half width √3·σ = 1/(2·p0).
            EXPECT_NEAR(UniformLaw(0.0, plan.LawSigma), p0, 1e-12);
            const double halfWidth = std::sqrt(3.0) * plan.LawSigma;
            EXPECT_NEAR(halfWidth, 1.0 / (2.0 * p0), 1e-12);
            // The rounded half width may fall on either side of the bound, so the law is probed a
            // relative 1e-12 inside and outside it.
            EXPECT_GT(UniformLaw(halfWidth * (1 - 1e-12), plan.LawSigma), 0.0);
            EXPECT_EQ(UniformLaw(halfWidth * (1 + 1e-12), plan.LawSigma), 0.0);
        } else {
            EXPECT_EQ(plan.LawSigma, 1.0 / (p0 * std::sqrt(6.28)));
            // Fitted with √6.28, drawn with √(2π): the peak is a little below p0.
            EXPECT_NEAR(NormalLaw(0.0, plan.LawSigma), p0 * 2.5059928 / 2.5066283, 1e-7);
        }
        // The choice of law leaves the bars alone: they equal a direct count on the plan's own
        // grid.
        EXPECT_EQ(plan.Bins, HistogramBins(x, n, plan.Grid.Lo, plan.Grid.BinWidth,
                                           plan.Grid.BinCount));
    }

    const THistogramPlan bars = PlanHistogram(x, n, bench.RmsValue, {0.05, false,
                                              hlHistogramOnly}, 123.0);
    EXPECT_EQ(bars.Law, hlHistogramOnly);
    EXPECT_EQ(bars.LawSigma, 123.0);
}

// Both fits divide by the estimate at zero. When it is 0 the plan falls back to bars only and
// keeps the σ passed in, where a division would give infinity.
TEST(HistogramPlan, NoLawWhenTheEstimateAtZeroIsZero)
{
    // A harmonic of frequency 0 is a constant 5 mV, far from the window around 0.
    TBench bench;
    bench.Generators[0].Kind = gkHarmonic;
    bench.Generators[0].Amplitude = 5.0;
    bench.ComputeRealization(1.0);
    for (const HISTOGRAM_LAW law : {hlNormal, hlUniform}) {
        SCOPED_TRACE(law);
        const THistogramPlan plan = PlanHistogram(bench.Realization.data(),
                                                  bench.RealizationLength, bench.RmsValue,
                                                  {0.1, true, law}, 2.5);
        EXPECT_EQ(plan.P0, 0.0);
        EXPECT_EQ(plan.Law, hlHistogramOnly);
        EXPECT_EQ(plan.LawSigma, 2.5);
        EXPECT_TRUE(std::isfinite(plan.LawSigma));
        double tallest = 0.0;
        for (const double bin : plan.Bins)
            tallest = std::max(tallest, bin);
        // The bars must still show the record: without this check an empty histogram would pass
        // too.
        EXPECT_GT(tallest, 0.0);
    }
}

TEST(Laws, Values)
{
    // σ = 0 gives 0 for both laws instead of a division by zero.
    EXPECT_EQ(NormalLaw(0.3, 0.0), 0.0);
    EXPECT_EQ(UniformLaw(0.0, 0.0), 0.0);
    EXPECT_EQ(NormalLaw(0.0, 2.0), 1.0 / (std::sqrt(6.283185307179586) * 2.0));
    EXPECT_NEAR(NormalLaw(2.0, 2.0), std::exp(-0.5) / (std::sqrt(2.0 * M_PI) * 2.0), 1e-15);
    EXPECT_EQ(NormalLaw(-1.3, 0.7), NormalLaw(1.3, 0.7));
    // Width w = 2·√3·σ; the bound belongs to the law.
    const double sigma = 1.0 / std::sqrt(3.0);
    // With σ = 1/√3 the width is about 2 and the height about 0.5. The law keeps its full height
    // at ±w/2 and drops to 0 at the very next double, so a strict comparison at the bound would
    // fail here.
    const double w = 2.0 * std::sqrt(3.0) * sigma;
    EXPECT_EQ(UniformLaw(w / 2.0, sigma), 1.0 / w);
    EXPECT_EQ(UniformLaw(-w / 2.0, sigma), 1.0 / w);
    EXPECT_EQ(UniformLaw(std::nextafter(w / 2.0, 2.0), sigma), 0.0);
}
