// The level-window estimator: the segment rule case by case and against the overlap length,
// and the convergence stop of the estimate (never at 40000, earliest after 45000).
#include "Estimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

TEST(SegmentFraction, Cases)
{
    struct Row { const char *name; double a, b, expected; };
    // Window [-0.05, 0.05]: level 0, width 0.1.
    const Row rows[] = {
        {"crosses the whole window", -1.0, 1.0, 0.05},
        {"crosses it downwards", 1.0, -1.0, 0.05},
        {"inside, ending on the edge", 0.0, 0.05, 1.0},
        {"flat inside", 0.01, 0.01, 1.0},
        {"flat outside", 0.2, 0.2, 0.0},
        {"below, touching the lower edge", -1.0, -0.05, 0.0},
        {"above, touching the upper edge", 1.0, 0.05, 0.0},
        {"wholly above", 0.06, 3.0, 0.0},
        {"wholly below", -3.0, -0.06, 0.0},
        {"entering from below", -0.15, 0.0, 1.0 / 3.0},
        {"entering from above", 0.15, 0.0, 1.0 / 3.0},
        {"leaving upwards", 0.0, 0.15, 1.0 / 3.0},
        {"leaving downwards", 0.0, -0.15, 1.0 / 3.0},
        {"from the lower edge across", -0.05, 0.95, 0.1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(SegmentFraction(0.1, 0.0, row.a, row.b), row.expected, 1e-15);
    }
}

TEST(SegmentFraction, EqualsTheOverlapShare)
{
    // The fixed seed makes a failing trial repeat on every run.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    std::uniform_real_distribution<double> width(0.01, 1.5);
    for (int trial = 0; trial < 100000; ++trial) {
        const double a = value(random);
        // Every tenth segment is made flat, since two independent draws would hardly ever be equal
        // and the a == b rule would go untested.
        const double b = trial % 10 == 0 ? a : value(random);
        const double delta = width(random);
        const double level = value(random);
        const double lo = level - delta / 2.0;
        const double up = level + delta / 2.0;
        const double got = SegmentFraction(delta, level, a, b);
        ASSERT_GE(got, 0.0);
        ASSERT_LE(got, 1.0);
        double expected;
        // A flat segment has no length to divide by, so it counts wholly or not at all, edges
        // included.
        if (a == b)
            expected = a >= lo && a <= up ? 1.0 : 0.0;
        else
            expected = std::max(0.0, std::min(std::max(a, b), up) - std::max(std::min(a, b), lo))
                       / std::fabs(b - a);
        // Looser than in the table above: dividing by a very small b - a magnifies the rounding of
        // the overlap.
        ASSERT_NEAR(got, expected, 1e-9) << a << " " << b << " " << delta << " " << level;
    }
}

TEST(EstimatePdf, AllZeroRealizationGivesOneOverTheWidth)
{
    // Every segment counts 1, so the mean is 1 and the density 1 / 0.1, both for lengths that end
    // before segment 40000 and for those that pass it.
    for (const int n : {10000, 25000, 50000, 100000}) {
        SCOPED_TRACE(n);
        const std::vector<double> x(n, 0.0);
        EXPECT_EQ(EstimatePdf(x.data(), n, 0.1, 0.0), 10.0);
    }
}

TEST(EstimatePdf, StopsAfterFortyFiveThousandSegmentsNotForty)
{
    // Converged from the start; whatever follows segment 45000 must not count.
    std::vector<double> x(50000, 0.0);
    // Segment k joins x[k - 1] to x[k], so 45001 is the first sample that segments 1 to 45000 do
    // not use.
    std::fill(x.begin() + 45001, x.end(), 1000.0);
    EXPECT_EQ(EstimatePdf(x.data(), 50000, 0.1, 0.0), 10.0);

    // After 40000 the first checkpoint compares with 0 and goes on.
    std::fill(x.begin() + 40001, x.end(), 1000.0);
    // A stop at 40000 would give 10. Going on adds almost nothing to the sum of 40000, so the
    // result is about 8.89 at segment 45000 and about 8.0 at the end.
    EXPECT_LT(EstimatePdf(x.data(), 50000, 0.1, 0.0), 9.0);
}

TEST(EstimatePdf, ArcsineLawOfAHarmonic)
{
    std::vector<double> x(50000);
    for (int k = 0; k < 50000; ++k)
        x[k] = std::cos(6.283185307179586 * k / 200.0);
    const double estimate = EstimatePdf(x.data(), 50000, 0.1, 0.0);
    // The density of a unit cosine at 0 is 1 / pi, about 0.3183; averaging over the window raises
    // it slightly. 45000 segments are 225 whole periods, so no partial period biases the mean.
    EXPECT_NEAR(estimate, 0.3185, 5e-4);
    // It stopped after 45000 segments: the same as the estimate over exactly those.
    EXPECT_EQ(estimate, EstimatePdf(x.data(), 45001, 0.1, 0.0));
}

TEST(EstimatePdf, ShortRealizationsAverageEverySegment)
{
    std::mt19937_64 random(3);
    std::normal_distribution<double> noise(0.0, 1.0);
    // Even 40000 samples give only 39999 segments, one short of the first checkpoint.
    for (const int n : {2, 3, 10000, 25000, 40000}) {
        SCOPED_TRACE(n);
        std::vector<double> x(n);
        for (double &v : x)
            v = noise(random);
        double sum = 0.0;
        for (int k = 1; k < n; ++k)
            sum += SegmentFraction(0.2, 0.3, x[k - 1], x[k]);
        // The comparison is exact, so the segments must be added in this order and the sum divided
        // first by n - 1, then by the width.
        EXPECT_EQ(EstimatePdf(x.data(), n, 0.2, 0.3), sum / (n - 1) / 0.2);
    }
}

TEST(EstimatePdf, NoStopWhileTheMeanIsZero)
{
    // At 5.0 every checkpoint sees a mean of 0. Two equal zero means must not pass for
    // convergence, or the visit at the end would be lost.
    std::vector<double> x(100000, 5.0);
    x[99998] = 0.0; // the only visit of the window comes last
    x[99999] = 0.0;
    // The segment from 5 to 0 gives 0.05 / 5 = 0.01 and the flat last one gives 1.
    const double sum = SegmentFraction(0.1, 0.0, 5.0, 0.0) + 1.0;
    EXPECT_EQ(EstimatePdf(x.data(), 100000, 0.1, 0.0), sum / 99999.0 / 0.1);
}

TEST(EstimatePdf, GuardsAgainstDegenerateArguments)
{
    const std::vector<double> x(10, 0.0);
    // One sample makes no segment, and a width of zero or less makes no window; each gives 0
    // instead of a division by zero or a negative density.
    EXPECT_EQ(EstimatePdf(x.data(), 1, 0.1, 0.0), 0.0);
    EXPECT_EQ(EstimatePdf(x.data(), 10, 0.0, 0.0), 0.0);
    EXPECT_EQ(EstimatePdf(x.data(), 10, -0.1, 0.0), 0.0);
    EXPECT_EQ(EstimatePdfAtLevel(x.data(), 10, 0.1, 0.0), 10.0);
    // The window from 0.45 to 0.55 misses every sample.
    EXPECT_EQ(EstimatePdfAtLevel(x.data(), 10, 0.1, 0.5), 0.0);
}
