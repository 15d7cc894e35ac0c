// The single-pass histogram bins against one EstimatePdf per bin: bit for bit on every bin,
// on noise, harmonic, mixed, all-zero and grid-aligned realizations, capped or not.
#include "Bench.h"
#include "Random31.h"
#include "ViewPlans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

// Runs both implementations on the same arguments, with HistogramBinsPerBin as the reference. A
// failed ASSERT leaves only this helper, so the caller's loop still goes on to its next case.
void expectBitIdentical(const double *x, int n, double lo, double h, int binCount)
{
    const std::vector<double> fast = HistogramBins(x, n, lo, h, binCount);
    const std::vector<double> reference = HistogramBinsPerBin(x, n, lo, h, binCount);
    ASSERT_EQ(fast.size(), reference.size());
    // Equal sizes alone would not show that both hold binCount bins, and the loop below indexes up
    // to binCount.
    ASSERT_EQ(fast.size(), static_cast<std::size_t>(binCount));
    for (int i = 0; i < binCount; ++i) {
        // Comparing bytes is stricter than ==: 0.0 and -0.0 would differ here, and any change in
        // the order of floating-point additions that moves the last bit shows up.
        ASSERT_EQ(std::memcmp(&fast[i], &reference[i], sizeof(double)), 0)
            << "bin " << i << ": " << fast[i] << " vs " << reference[i];
    }
}

struct TCase
{
    const char *name;
    // Applied to a freshly constructed TBench, so every generator field it leaves alone keeps its
    // default value.
    std::function<void(TBench &)> setUp;
    int n;
    THistogramSettings settings;
};

void gaussTen(TBench &bench)
{
    for (TGenerator &g : bench.Generators) {
        g.Kind = gkGaussNoise;
        g.Sigma = 10.0;
    }
}

void uniformOne(TBench &bench)
{
    bench.Generators[0].Kind = gkUniformNoise;
    bench.Generators[0].Sigma = 2.0;
}

void harmonicOne(TBench &bench)
{
    bench.Generators[0].Kind = gkHarmonic;
    bench.Generators[0].Amplitude = 1.0;
    bench.Generators[0].Frequency = 1.0;
}

// Reuses harmonicOne for generator 0 and fills 1, 4 and 7. Generators in between stay at their
// defaults, so the sum runs over a gappy set.
void mixed(TBench &bench)
{
    harmonicOne(bench);
    bench.Generators[1].Kind = gkHarmonic;
    bench.Generators[1].Amplitude = 4.0;
    bench.Generators[1].Frequency = 0.3;
    bench.Generators[1].RandomPhase = true;
    bench.Generators[4].Kind = gkGaussNoise;
    bench.Generators[4].Sigma = 0.5;
    bench.Generators[7].Kind = gkUniformNoise;
    bench.Generators[7].Sigma = 1.5;
}

// Changes nothing: the all-zero cases rely on a default bench producing a realization of zeros.
void allOff(TBench &)
{
}

} // namespace

TEST(HistogramBins, BitIdenticalToPerBinEstimates)
{
    const TCase cases[] = {
        {"ten Gaussian, capped", gaussTen, 100000, {0.01, false, hlHistogramOnly}},
        {"ten Gaussian, automatic", gaussTen, 50000, {0.1, true, hlHistogramOnly}},
        {"uniform kind, automatic", uniformOne, 75000, {0.1, true, hlHistogramOnly}},
        {"uniform kind, narrow", uniformOne, 10000, {0.01, false, hlHistogramOnly}},
        {"harmonic, automatic", harmonicOne, 50000, {0.1, true, hlHistogramOnly}},
        {"harmonic, narrow", harmonicOne, 100000, {0.01, false, hlHistogramOnly}},
        {"mixed", mixed, 100000, {0.05, false, hlHistogramOnly}},
        {"mixed, wide", mixed, 25000, {3.0, false, hlHistogramOnly}},
        {"all zero, automatic", allOff, 50000, {0.1, true, hlHistogramOnly}},
        {"all zero, manual", allOff, 100000, {0.01, false, hlHistogramOnly}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TBench bench;
        c.setUp(bench);
        bench.RealizationLength = c.n;
        // Reseeding for each case keeps its samples independent of the cases before it, so
        // reordering or removing rows does not change the others.
        SeedRandom31(1234);
        bench.ComputeRealization(1.0);
        // The grid is planned from RmsValue, so this has to follow ComputeRealization. The
        // resulting Lo, BinWidth and BinCount go to both implementations alike.
        const THistogramGrid grid = PlanHistogramGrid(bench.RmsValue, c.settings);
        expectBitIdentical(bench.Realization.data(), c.n, grid.Lo, grid.BinWidth,
                           grid.BinCount);
    }
}

TEST(HistogramBins, BitIdenticalWhenSamplesLieOnWindowEdges)
{
    // Samples on a grid of h/2 put segment ends exactly on bin window edges; long runs of
    // one value give flat segments on an edge.
    std::mt19937_64 random(17);
    std::normal_distribution<double> noise(0.0, 6.0);
    const double h = 0.1;
    std::vector<double> x(60000);
    // Every third group of 50 samples repeats the sample before it: 0 to 49 stay at the initial
    // 0.0, 50 to 149 are drawn, and 150 to 199 all copy x[149]. At k = 0 the index stays 0, which
    // avoids reading before the array. A draw of 6.3 rounds to 6 and becomes 0.3.
    for (std::size_t k = 0; k < x.size(); ++k)
        x[k] = (k / 50) % 3 == 0 ? x[k - (k > 0 ? 1 : 0)] : std::round(noise(random)) * (h / 2);
    // The first two origins are whole multiples of h/2 = 0.05 (-41 and -40 of them), on the
    // samples' grid up to rounding. The third, -60.5 of them, lies halfway between grid points.
    for (const double lo : {-2.05, -2.0, -3.025}) {
        SCOPED_TRACE(lo);
        expectBitIdentical(x.data(), static_cast<int>(x.size()), lo, h, 60);
    }
}

TEST(HistogramBins, BitIdenticalOnRandomShortRealizations)
{
    std::mt19937_64 random(99);
    // At least two samples, so there is a segment to bin; a single sample is checked in
    // DegenerateArguments.
    std::uniform_int_distribution<int> length(2, 3000);
    std::uniform_int_distribution<int> bins(1, 300);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        const int n = length(random);
        // Spreads the scale evenly in its logarithm from 0.01 to 100: a draw of 0.5 gives 1, a
        // draw of 0.75 gives 10.
        const double scale = std::pow(10.0, 4.0 * unit(random) - 2.0);
        // The 0.01 keeps the width above zero even when the draw is 0.
        const double h = scale * (0.01 + unit(random));
        const int binCount = bins(random);
        // Puts 0 inside the grid or on its edge. With h = 0.1, 100 bins and a draw of 0.25, the
        // grid starts at -2.5 and spans 10.
        const double lo = -h * binCount * unit(random);
        const bool quantize = trial % 3 == 0;
        std::vector<double> x(n);
        for (double &v : x) {
            // Samples reach 1.25 grid spans to either side of 0, so in the example above they run
            // from -12.5 to 12.5 and many segments start, end or pass wholly outside the bins.
            v = (unit(random) - 0.5) * 2.5 * h * binCount;
            if (quantize)
                v = std::round(v / (h / 2)) * (h / 2);
            // In every fifth trial about 30 % of the samples fall back to the first one, giving
            // repeated values and flat segments. x[0] is already final by then, quantized if the
            // trial is, so trials divisible by 15 combine both. The short circuit means other
            // trials do not spend this draw.
            if (trial % 5 == 0 && unit(random) < 0.3)
                v = x[0];
        }
        expectBitIdentical(x.data(), n, lo, h, binCount);
    }
}

TEST(HistogramBins, DegenerateArguments)
{
    const std::vector<double> x(10, 0.0);
    EXPECT_TRUE(HistogramBins(x.data(), 10, -1.0, 0.1, 0).empty());
    // One sample makes no segment, yet the result still has one zero per requested bin rather than
    // being empty.
    EXPECT_EQ(HistogramBins(x.data(), 1, -1.0, 0.1, 3), std::vector<double>(3, 0.0));
    // A zero width must give zeros, not the infinities or NaNs of a division by it. The per-bin
    // reference is held to the same answer on the next line.
    EXPECT_EQ(HistogramBins(x.data(), 10, -1.0, 0.0, 3), std::vector<double>(3, 0.0));
    EXPECT_EQ(HistogramBinsPerBin(x.data(), 10, -1.0, 0.0, 3), std::vector<double>(3, 0.0));
}

TEST(HistogramBins, BitIdenticalInRangesOfAnySize)
{
    // Ranges that split the dense middle, single-bin ranges, and a last range of one bin.
    struct Row { const char *name; std::function<void(TBench &)> setUp; double width; };
    const Row rows[] = {
        {"ten Gaussian", gaussTen, 0.5},
        {"harmonic", harmonicOne, 0.01},
        {"mixed", mixed, 0.05},
    };
    for (const Row &row : rows) {
        TBench bench;
        row.setUp(bench);
        bench.RealizationLength = 60000;
        SeedRandom31(555);
        bench.ComputeRealization(1.0);
        const THistogramGrid grid = PlanHistogramGrid(bench.RmsValue, {row.width, false,
                                                                       hlHistogramOnly});
        const std::vector<double> reference = HistogramBinsPerBin(
            bench.Realization.data(), 60000, grid.Lo, grid.BinWidth, grid.BinCount);
        // Size 1 gives each bin a range of its own, while BinCount - 1 leaves the final bin alone
        // in a second range.
        for (const int rangeBins : {1, 3, 64, HistogramRangeBins, grid.BinCount - 1}) {
            SCOPED_TRACE(testing::Message() << row.name << ", ranges of " << rangeBins);
            const std::vector<double> ranged = HistogramBinsInRanges(
                bench.Realization.data(), 60000, grid.Lo, grid.BinWidth, grid.BinCount,
                rangeBins);
            // The memcmp below reads reference.size() doubles from both vectors, so a size
            // mismatch has to stop the test first.
            ASSERT_EQ(ranged.size(), reference.size());
            EXPECT_EQ(std::memcmp(ranged.data(), reference.data(),
                                  reference.size() * sizeof(double)),
                      0);
        }
    }
}
