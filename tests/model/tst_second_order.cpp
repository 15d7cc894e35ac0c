// The theory of the second-order views (the harmonics' lines, the constant part, the noise)
// and the plans: grids, names, limits that hold both series, normalization, and the theory
// agreeing with what the estimates give.
#include "Bench.h"
#include "GeneratorBuilders.h"
#include "SecondOrderPlans.h"
#include "SecondOrderTheory.h"
#include "Theory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

// Fills the leading slots in list order and leaves the rest as default generators, so a test names
// just the sources it needs. The copy has no bounds check: the list must hold at most ten entries.
std::array<TGenerator, 10> bench(std::initializer_list<TGenerator> list)
{
    std::array<TGenerator, 10> generators;
    std::copy(list.begin(), list.end(), generators.begin());
    return generators;
}

// The limits are inclusive and must hold the estimate and the theory alike, since both are judged
// against one vertical range. A NaN or an infinity in either series fails here too, as long as the
// limits are finite.
void expectWithin(const TSecondOrderPlan &plan)
{
    for (const std::vector<double> *series : {&plan.Estimate, &plan.Theory}) {
        for (double v : *series) {
            EXPECT_GE(v, plan.LimitYmin);
            EXPECT_LE(v, plan.LimitYmax);
        }
    }
    // A constant series would satisfy the loop even with equal limits, so a range of nonzero
    // height is demanded separately.
    EXPECT_GE(plan.LimitYmax - plan.LimitYmin, 1e-6);
}

} // namespace

TEST(SecondOrderTheory, LinesFromTheHarmonics)
{
    struct Row
    {
        const char *name;
        std::array<TGenerator, 10> generators;
        double gain;
        TSecondOrderTheory expected;
    };
    TGenerator off;
    TGenerator gauss;
    gauss.Kind = gkGaussNoise;
    gauss.Sigma = 3.0;
    // A line's power is (gain·A)²/2: gain 3 with amplitude 1 gives 9/2 = 4.5. Equal frequencies
    // with fixed phases are summed before squaring, so 1 + 1 gives 2²/2 = 2, while a random phase
    // adds powers, 0.5 + 0.5 = 1. At zero frequency the power goes to DcPower: (2·cos 60°)² = 1,
    // or 2²/2 = 2 when the phase is random and cos² averages one half.
    const Row rows[] = {
        {"one harmonic", bench({harmonic(1.0, 2.0, 30.0)}), 1.0, {{{2.0, 0.5}}, 0.0, 0.25}},
        {"gain squares in", bench({harmonic(1.0, 2.0, 0.0)}), 3.0, {{{2.0, 4.5}}, 0.0, 0.25}},
        {"two frequencies by rising order",
         bench({off, harmonic(2.0, 5.0, 0.0), gauss, harmonic(1.0, 1.0, 90.0)}),
         1.0,
         {{{1.0, 0.5}, {5.0, 2.0}}, 0.0, 0.25}},
        {"one frequency, opposite phases cancel",
         bench({harmonic(1.0, 3.0, 0.0), harmonic(1.0, 3.0, 180.0)}),
         1.0,
         {{}, 0.0, 0.25}},
        {"one frequency, equal phases add as amplitudes",
         bench({harmonic(1.0, 3.0, 45.0), harmonic(1.0, 3.0, 45.0)}),
         1.0,
         {{{3.0, 2.0}}, 0.0, 0.25}},
        {"a random phase adds in power",
         bench({harmonic(1.0, 3.0, 0.0), harmonic(1.0, 3.0, 0.0, true)}),
         1.0,
         {{{3.0, 1.0}}, 0.0, 0.25}},
        {"zero frequency is the constant A·cos φ",
         bench({harmonic(2.0, 0.0, 60.0)}),
         1.0,
         {{}, 1.0, 0.25}},
        {"zero frequency with a random phase",
         bench({harmonic(2.0, 0.0, 60.0, true)}),
         1.0,
         {{}, 2.0, 0.25}},
        {"silent", bench({}), 1.0, {{}, 0.0, 0.25}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TSecondOrderTheory theory = SecondOrderTheory(row.generators, row.gain, 0.25);
        // Stops the row on a mismatch, because the loop indexes the expected lines by the actual
        // count. It also means that cancelled harmonics must leave no line at all, not one of tiny
        // power left by rounding.
        ASSERT_EQ(theory.Lines.size(), row.expected.Lines.size());
        for (size_t i = 0; i < theory.Lines.size(); ++i) {
            // Frequencies must pass through unchanged and so are compared exactly; powers go
            // through trigonometry and squaring and get a tolerance.
            EXPECT_EQ(theory.Lines[i].Frequency, row.expected.Lines[i].Frequency);
            EXPECT_NEAR(theory.Lines[i].Power, row.expected.Lines[i].Power, 1e-12);
        }
        EXPECT_NEAR(theory.DcPower, row.expected.DcPower, 1e-12);
        EXPECT_EQ(theory.NoiseVariance, 0.25);
    }
    // A negative noise variance is raised to zero, not stored as given.
    EXPECT_EQ(SecondOrderTheory(bench({}), 1.0, -1.0).NoiseVariance, 0.0);
}

TEST(SecondOrderTheory, CorrelationCurve)
{
    TSecondOrderTheory theory {{{1.0, 0.5}, {2.5, 2.0}}, 0.3, 0.7};
    const std::vector<double> r = TheoreticalCorrelation(theory, 100, 0.01);
    ASSERT_EQ(r.size(), 101u);
    // White noise correlates with itself at lag 0 alone, so its variance of 0.7 enters this value,
    // 3.5 in total, and none of the later lags.
    EXPECT_NEAR(r[0], 0.3 + 0.5 + 2.0 + 0.7, 1e-12);
    // Each line contributes its power times cos(2πfτ) over a constant 0.3. At m = 10, τ = 0.1 and
    // the sum is 0.3 + 0.5·cos 36° + 2·cos 90°, about 0.70.
    for (int m = 1; m <= 100; ++m) {
        const double tau = 0.01 * m;
        EXPECT_NEAR(r[static_cast<size_t>(m)],
                    0.3 + 0.5 * std::cos(2 * Pi * tau) + 2.0 * std::cos(5 * Pi * tau), 1e-12);
    }
}

TEST(SecondOrderTheory, NoiseVarianceOfTheRealization)
{
    TBench b;
    b.RealizationLength = 100000;
    b.Generators[0] = harmonic(2.0, 1.0, 0.0);
    b.Generators[1].Kind = gkGaussNoise;
    b.Generators[1].Sigma = 1.0;
    // A fixed seed makes the noise repeatable, so the statistical tolerance below cannot pass on
    // one run and fail on the next.
    pcg32 engine(7u);
    b.ComputeRealization(1.0, engine);
    const TSecondOrderTheory theory = SecondOrderTheory(b.Generators, 1.0, 0.0);
    const double sigma = 1.2297; // the Gaussian kind's samples spread 1.23 × Sigma
    // The samples' mean square is about 2 + 1.51; the harmonic's share, 2²/2 = 2, is known from
    // the theory and must not be counted as noise.
    EXPECT_NEAR(RealizationNoiseVariance(b.Realization.data(), 100000, theory), sigma * sigma,
                0.03);
    EXPECT_EQ(RealizationNoiseVariance(b.Realization.data(), 0, theory), 0.0);
    const std::vector<double> silence(10, 0.0);
    // The theory still holds a line of power 2 while the data hold nothing, and the result must be
    // zero rather than negative.
    EXPECT_EQ(RealizationNoiseVariance(silence.data(), 10, theory), 0.0);
}

// The bench's theory takes the noise variance of the generators' law, amplified, and its
// lines from the harmonics.
TEST(SecondOrderTheory, BenchTheoryOfTheGenerators)
{
    TBench b;
    b.Generators[0] = harmonic(1.0, 2.0, 0.0);
    b.Generators[3].Kind = gkGaussNoise;
    b.Generators[3].Sigma = 1.0;
    b.Generators[5].Kind = gkUniformNoise;
    b.Generators[5].Sigma = 0.5;
    // No realization has been computed at this point, so the noise variance can come from the
    // generators alone.
    const TSecondOrderTheory theory = BenchSecondOrderTheory(b, 2.0);
    EXPECT_EQ(theory.NoiseVariance, TheoreticalNoiseVariance(b.Generators, 2.0));
    // Both noise kinds spread about 1.23 × Sigma: (2·1.23)²·(1 + 0.25).
    EXPECT_NEAR(theory.NoiseVariance, 4.0 * 1.2297 * 1.2297 * 1.25, 0.05);
    // The gain of 2 doubles the amplitude before squaring: (2·1)²/2 = 2. The two noise generators
    // add no line.
    EXPECT_EQ(theory.Lines, (std::vector<TSpectralLine> {{2.0, 2.0}}));
}

// The theory is the mean of the estimate: a harmonic with noise, bin by bin at the line's top
// (where the noise's cross terms with the line are small) and far from it.
TEST(SecondOrderTheory, SpectrumIsTheMeanOfTheEstimate)
{
    constexpr int n = 100000;
    constexpr double t = 0.005;
    TBench b;
    b.RealizationLength = n;
    b.Generators[0] = harmonic(1.0, 1.0, 0.0);
    b.Generators[1].Kind = gkGaussNoise;
    b.Generators[1].Sigma = 0.2;
    pcg32 engine(99u);
    b.ComputeRealization(1.0, engine);
    const double variance = std::pow(0.2 * 1.2297, 2);
    const TSecondOrderTheory theory = SecondOrderTheory(b.Generators, 1.0, variance);
    const TSecondOrderPlan plan = PlanSpectrum(b.Realization.data(), n, t, {}, theory);
    ASSERT_EQ(plan.Theory.size(), plan.Estimate.size());
    // The bin width for the default segment of 4096 samples: 1/(4096·0.005), about 0.0488 kHz. It
    // must follow that default, or the bins checked below would miss the line.
    const double df = 1.0 / (4096 * t);
    // 1/0.0488 = 20.48 rounds to bin 20. The harmonic lies between bins 20 and 21, so the loop
    // over 19 to 21 covers both sides of its top.
    const int line = static_cast<int>(std::round(1.0 / df));
    for (int k = line - 1; k <= line + 1; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(plan.Estimate[static_cast<size_t>(k)], plan.Theory[static_cast<size_t>(k)],
                    0.03 * plan.Theory[static_cast<size_t>(k)]);
    }
    // Far from the line: the white level 2·σ²·T, which the estimate scatters around.
    EXPECT_NEAR(plan.Theory[1000], 2.0 * variance * t, 1e-9 * variance);
    // Single bins scatter too widely for a tight check, so a thousand are averaged. Bins 500 to
    // 1499 stay clear of the line near bin 20 and of the last bin, 2048.
    double mean = 0.0;
    for (int k = 500; k < 1500; ++k)
        mean += plan.Estimate[static_cast<size_t>(k)];
    EXPECT_NEAR(mean / 1000, 2.0 * variance * t, 0.05 * 2.0 * variance * t);
}

TEST(SecondOrderPlans, CorrelationView)
{
    constexpr int n = 50000;
    TBench b;
    b.RealizationLength = n;
    b.Generators[0] = harmonic(1.0, 1.0, 0.0);
    pcg32 engine(1u);
    b.ComputeRealization(2.0, engine);
    const TSecondOrderTheory theory = SecondOrderTheory(b.Generators, 2.0, 0.0);
    struct Row
    {
        const char *name;
        TCorrelationSettings settings;
        int lags;
        const char *nameY;
    };
    // The first setting is the longest lag in ms: 5/0.005 = 1000 lags. A request beyond the data
    // is cut to half the realization, here 25000 lags.
    const Row rows[] = {
        {"defaults", {}, 200, "R(τ),мВ²"},
        {"normalized, 5 ms", {5.0, true}, 1000, "ρ(τ)"},
        {"beyond half", {1e6, false}, n / 2, "R(τ),мВ²"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TSecondOrderPlan plan
            = PlanCorrelation(b.Realization.data(), n, 0.005, row.settings, theory);
        EXPECT_EQ(plan.MaxLag, row.lags);
        // Lag 0 is a point of its own, hence one more point than lags.
        EXPECT_EQ(plan.Count(), row.lags + 1);
        EXPECT_EQ(plan.Theory.size(), plan.Estimate.size());
        EXPECT_EQ(plan.Xmin, 0.0);
        EXPECT_DOUBLE_EQ(plan.Xmax, row.lags * 0.005);
        EXPECT_EQ(plan.NameY, row.nameY);
        EXPECT_EQ(plan.NameX, "τ,мс");
        EXPECT_EQ(plan.NameDiagram, "Корреляционная функция");
        const double r0 = row.settings.Normalized ? 1.0 : 2.0; // (2 mV)²/2
        // The 50000 samples span 250 ms, which is 250 whole periods of the 1 kHz harmonic, so the
        // estimate at lag 0 comes very close to the theoretical power.
        EXPECT_NEAR(plan.Estimate[0], r0, 1e-3 * r0);
        EXPECT_NEAR(plan.Theory[0], r0, 1e-12);
        expectWithin(plan);
    }
}

TEST(SecondOrderPlans, SpectrumView)
{
    struct Row
    {
        const char *name;
        int n;
        double t;
        TSpectrumSettings settings;
        int segment;
    };
    // A segment of 16384 does not fit into 10000 samples and drops to 8192, the longest power of
    // two that does.
    const Row rows[] = {
        {"defaults", 50000, 0.005, {}, 4096},
        {"longest segment on a short realization", 10000, 0.01, {16384, ssLinear}, 8192},
        {"shortest, in dB", 25000, 0.0005, {256, ssDecibel}, 256},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TBench b;
        b.RealizationLength = row.n;
        b.Generators[0] = harmonic(1.0, 2.0, 0.0);
        b.Generators[1].Kind = gkUniformNoise;
        b.Generators[1].Sigma = 0.1;
        // Must precede ComputeRealization and agree with the period given to PlanSpectrum,
        // otherwise the harmonic would appear at the wrong frequency.
        b.SetSamplingPeriod(row.t);
        pcg32 engine(3u);
        b.ComputeRealization(1.0, engine);
        // The uniform noise spreads about 1.23 × 0.1, so its variance is close to 0.015.
        const TSecondOrderTheory theory = SecondOrderTheory(b.Generators, 1.0, 0.015);
        const TSecondOrderPlan plan
            = PlanSpectrum(b.Realization.data(), row.n, row.t, row.settings, theory);
        EXPECT_EQ(plan.SegmentLength, row.segment);
        // Segments overlap by half, and a tail too short for another step is left out: (50000 −
        // 4096)/2048 + 1 = 23 in integer division. The 8192 row has room for just one.
        EXPECT_EQ(plan.Segments, (row.n - row.segment) / (row.segment / 2) + 1);
        // Bins run from zero to half the sampling rate with both ends included, 2049 for a segment
        // of 4096.
        EXPECT_EQ(plan.Count(), row.segment / 2 + 1);
        EXPECT_EQ(plan.Theory.size(), plan.Estimate.size());
        EXPECT_EQ(plan.Xmin, 0.0);
        EXPECT_DOUBLE_EQ(plan.Xmax, 0.5 / row.t);
        EXPECT_EQ(plan.NameY, row.settings.Scale == ssDecibel ? "S(f),дБ" : "S(f),мВ²/кГц");
        EXPECT_EQ(plan.NameX, "f,кГц");
        EXPECT_EQ(plan.NameDiagram, "Спектральная плотность");
        expectWithin(plan);
    }
}

// A silent bench: zeros (or the dB floor) everywhere, and still limits the plot accepts.
TEST(SecondOrderPlans, SilentRealization)
{
    const std::vector<double> silence(10000, 0.0);
    const TSecondOrderTheory theory;
    // With normalization R(0) = 0 would be the divisor, yet the estimate must stay zero and not
    // turn into NaN. Both passes expect the flat curve to be given the range −1 to 1.
    for (bool normalized : {false, true}) {
        const TSecondOrderPlan plan
            = PlanCorrelation(silence.data(), 10000, 0.005, {1.0, normalized}, theory);
        EXPECT_EQ(*std::max_element(plan.Estimate.begin(), plan.Estimate.end()), 0.0);
        EXPECT_EQ(plan.LimitYmin, -1.0);
        EXPECT_EQ(plan.LimitYmax, 1.0);
    }
    // The logarithm of zero power is minus infinity, so the dB pass shows that the plan's values
    // stay finite and within its limits.
    for (SPECTRUM_SCALE scale : {ssLinear, ssDecibel}) {
        const TSecondOrderPlan plan
            = PlanSpectrum(silence.data(), 10000, 0.005, {4096, scale}, theory);
        expectWithin(plan);
    }
}
