// Generator synthesis: the approximation's values, the harmonic samples, the phase draw,
// which kinds draw random numbers and how many, and the statistics of both noise kinds.
#include "Generator.h"
#include "Random31.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Start phases are compared exactly, so this has to be the same double that the generator converts
// degrees with.
constexpr double Pi = 3.141592653589793;

// How many numbers Random31 has given since the reseed: replays the same seed until the
// next draw matches.
int drawsSince(std::uint64_t seed)
{
    // This value is the first one not yet used, so its position in the replayed sequence equals
    // the number of draws before it. After one draw it is the second output and matches at count
    // 1. The seed must be the one last set, and the call itself moves the generator on, so callers
    // reseed before drawing again.
    const std::uint32_t next = Random31();
    SeedRandom31(seed);
    for (int count = 0; count < 100000; ++count) {
        if (Random31() == next)
            return count;
    }
    // No match within 100000 draws, which no expected count can equal.
    return -1;
}

// The phase is in degrees; Prepare turns it into radians. Callers must run Prepare before
// sampling, because it also derives the phase step.
TGenerator harmonic(double amplitude, double frequency, double phase)
{
    TGenerator g;
    g.Kind = gkHarmonic;
    g.Amplitude = amplitude;
    g.Frequency = frequency;
    g.InitialPhase = phase;
    return g;
}

} // namespace

TEST(ApproxNormalCdf, TabulatedValues)
{
    struct Row { double x; double expected; };
    const Row rows[] = {
        {0.0, 0.4984808}, {1.0, 0.8401426}, {-1.0, 0.1598574}, {2.0, 0.9751981},
        {-1e-300, 0.5015192}, // the branch below 0 does not meet the one at 0
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.x);
        EXPECT_NEAR(ApproxNormalCdf(row.x), row.expected, 5e-8);
    }
}

TEST(ApproxNormalCdf, OddAboutOneHalfAwayFromZero)
{
    // Zero is left out because the relation fails there: 1 - 0.4984808 is 0.5015192, not the value
    // at 0.
    for (double x : {1e-9, 0.3, 1.0, 2.5, 7.0}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(ApproxNormalCdf(-x), 1.0 - ApproxNormalCdf(x), 1e-15);
    }
}

TEST(Generator, DefaultsAndPrepareWithoutRandomPhase)
{
    TGenerator g;
    EXPECT_EQ(g.Kind, gkOff);
    EXPECT_EQ(g.SamplingPeriod, 0.005);
    EXPECT_EQ(g.PhaseStep, 0.0);
    EXPECT_EQ(g.SampleIndex, 0.0);
    EXPECT_EQ(g.StartPhase, 0.0);

    g = harmonic(1.0, 1.0, 90.0);
    // A leftover index shows that Prepare rewinds the generator.
    g.SampleIndex = 17.0;
    g.Prepare();
    // 2 pi times frequency 1 times the period 0.005, which makes 200 samples a cycle.
    EXPECT_EQ(g.PhaseStep, 0.031415926535897934);
    EXPECT_EQ(g.SampleIndex, 0.0);
    EXPECT_EQ(g.StartPhase, 90.0 * Pi / 180.0);
}

TEST(Generator, HarmonicHasAPeriodOfTwoHundredSamples)
{
    TGenerator g = harmonic(1.0, 1.0, 0.0);
    g.Prepare();
    std::vector<double> samples;
    for (int k = 0; k <= 200; ++k)
        samples.push_back(g.NextSample());
    EXPECT_EQ(samples[0], 1.0);
    EXPECT_NEAR(samples[50], 0.0, 1e-12);
    EXPECT_NEAR(samples[100], -1.0, 1e-12);
    EXPECT_NEAR(samples[200], 1.0, 1e-12);
    // The index moves on after each sample, so 201 calls starting from 0 leave it at 201.
    EXPECT_EQ(g.SampleIndex, 201.0);
}

TEST(Generator, HarmonicOfFrequencyZeroIsConstant)
{
    TGenerator g = harmonic(4.0, 0.0, 60.0);
    g.Prepare();
    // With a phase step of 0 the index has no effect, so each sample must equal this value
    // exactly.
    const double expected = 4.0 * std::cos(60.0 * Pi / 180.0);
    for (int k = 0; k < 1000; ++k)
        ASSERT_EQ(g.NextSample(), expected);
}

TEST(Generator, SampleIndexWrapsOnlyAboveTenMillion)
{
    TGenerator g = harmonic(1.0, 1.0, 0.0);
    g.Prepare();
    g.SampleIndex = 9999999.0;
    g.NextSample();
    // Ten million itself is still a valid index; only the step beyond it resets to 0.
    EXPECT_EQ(g.SampleIndex, 10000000.0);
    const double atWrap = g.NextSample();
    // The sample is computed from the old index before the wrap takes effect.
    EXPECT_EQ(atWrap, std::cos(g.PhaseStep * 10000000.0));
    EXPECT_EQ(g.SampleIndex, 0.0);
}

TEST(Generator, RandomPhaseIsAWholeDegreeDrawnForEveryKind)
{
    const TGeneratorKind kinds[] = {gkOff, gkHarmonic, gkUniformNoise, gkGaussNoise};
    for (const TGeneratorKind kind : kinds) {
        SCOPED_TRACE(kind);
        for (std::uint64_t seed = 1; seed <= 50; ++seed) {
            SeedRandom31(seed);
            // Looks ahead at the number Prepare will draw; the reseed below puts it back.
            const std::uint32_t r = Random31();
            SeedRandom31(seed);
            TGenerator g;
            g.Kind = kind;
            g.RandomPhase = true;
            // Must have no effect, since the drawn phase replaces it.
            g.InitialPhase = 45.0;
            g.Prepare();
            // The remainder is cast to int before 180 is taken off, as unsigned arithmetic would
            // wrap below zero. A draw of 5 gives -175 degrees.
            const double degrees = static_cast<int>(r % 360u) - 180;
            ASSERT_EQ(g.StartPhase, degrees * Pi / 180.0);
            ASSERT_GE(degrees, -180.0);
            ASSERT_LE(degrees, 179.0);
            // Exactly one number is used even by the kinds that have no use for a phase, so the
            // kind does not shift the numbers that follow.
            ASSERT_EQ(drawsSince(seed), 1);
        }
    }
}

TEST(Generator, DrawsPerSampleByKind)
{
    struct Row { TGeneratorKind kind; double sigma; int draws; };
    const Row rows[] = {
        {gkOff, 0.0, 0}, {gkHarmonic, 0.0, 0},
        {gkGaussNoise, 3.0, 50}, {gkUniformNoise, 3.0, 50},
        {gkGaussNoise, 0.0, 50}, {gkUniformNoise, 0.0, 50},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " sigma " << row.sigma);
        TGenerator g;
        g.Kind = row.kind;
        g.Sigma = row.sigma;
        g.Amplitude = 2.0;
        g.Frequency = 1.0;
        SeedRandom31(7);
        g.Prepare();
        double y = 0.0;
        for (int k = 0; k < 3; ++k)
            y += std::fabs(g.NextSample());
        // RandomPhase keeps its default here, so Prepare draws nothing and the three samples
        // account for the whole count: 150 for noise, 0 otherwise.
        EXPECT_EQ(drawsSince(7), 3 * row.draws);
        if (row.kind != gkHarmonic && row.sigma == 0.0) {
            EXPECT_EQ(y, 0.0);
        }
    }
}

TEST(Generator, NoiseSamplesFollowTheFormulas)
{
    SeedRandom31(11);
    double s = 0.0;
    // Each term lies from -0.5 up to just below 0.5 in steps of a millionth, so the sum is centred
    // near 0.
    for (int k = 0; k < 50; ++k)
        s += static_cast<double>(Random31() % 1000000u) * 1e-6 - 0.5;
    SeedRandom31(11);
    EXPECT_EQ(CentredUniformSum(), s);

    TGenerator gauss;
    gauss.Kind = gkGaussNoise;
    gauss.Sigma = 7.0;
    // Reseeding before each call makes it use the same 50 numbers as s, which allows exact
    // comparison.
    SeedRandom31(11);
    EXPECT_EQ(gauss.NextSample(), s * 7.0 / 1.66);

    TGenerator uniform;
    uniform.Kind = gkUniformNoise;
    uniform.Sigma = 7.0;
    SeedRandom31(11);
    // The sum is scaled as for the Gaussian kind, then sent through the approximate distribution
    // function, which spreads it almost evenly between -sqrt(3) and sqrt(3) times sigma.
    EXPECT_EQ(uniform.NextSample(),
              std::sqrt(12.0) * (ApproxNormalCdf(1.275 * (s / 1.66)) - 0.5) * 7.0);
}

TEST(Generator, NoiseStatistics)
{
    struct Row { TGeneratorKind kind; double sigma; };
    const Row rows[] = {{gkGaussNoise, 1.0}, {gkGaussNoise, 8.0},
                        {gkUniformNoise, 1.0}, {gkUniformNoise, 8.0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " sigma " << row.sigma);
        SeedRandom31(2024);
        TGenerator g;
        g.Kind = row.kind;
        g.Sigma = row.sigma;
        g.Prepare();
        const int count = 200000;
        double sum = 0.0;
        double sumSquares = 0.0;
        double largest = 0.0;
        for (int k = 0; k < count; ++k) {
            const double y = g.NextSample();
            sum += y;
            sumSquares += y * y;
            largest = std::max(largest, std::fabs(y));
        }
        const double mean = sum / count;
        const double deviation = std::sqrt(sumSquares / count - mean * mean);
        // The standard error of the mean is 1.23 / sqrt(200000), about 0.0028 sigma, so the limit
        // leaves room for more than three of them.
        EXPECT_NEAR(mean, 0.0, 0.01 * row.sigma);
        // Fifty uniform terms have variance 50 / 12, so the deviation is 2.0412 / 1.66 = 1.2297
        // times sigma, not sigma itself. The uniform kind comes within the tolerance of the same
        // figure.
        EXPECT_NEAR(deviation / row.sigma, 1.2297, 0.015);
        // The uniform kind is bounded by sqrt(12) / 2 = sqrt(3) sigma, while the Gaussian tail
        // must go past that.
        if (row.kind == gkUniformNoise)
            EXPECT_LE(largest, std::sqrt(3.0) * row.sigma);
        else
            EXPECT_GT(largest, std::sqrt(3.0) * row.sigma);
    }
}

TEST(Random31, RangeAndRepeatability)
{
    SeedRandom31(99);
    std::vector<std::uint32_t> first;
    std::uint32_t largest = 0;
    for (int k = 0; k < 100000; ++k) {
        first.push_back(Random31());
        largest = std::max(largest, first.back());
    }
    EXPECT_LE(largest, 2147483647u);
    // About 100 of the 100000 draws should fall in this top thousandth of the range, so a
    // generator giving fewer bits would fail here.
    EXPECT_GT(largest, 2147483647u - 2147483647u / 1000u); // the top bit range is reached
    SeedRandom31(99);
    for (const std::uint32_t r : first)
        ASSERT_EQ(Random31(), r);
}
