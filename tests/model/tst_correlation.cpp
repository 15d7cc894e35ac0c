// The correlation estimate: the transform against the direct biased sum, white noise staying
// near zero beyond lag 0, a harmonic's cosine within the estimator's bias, the normalized form
// and the lag count a maximum lag in ms stands for.
#include "Bench.h"
#include "Correlation.h"
#include "SecondOrderPlans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

std::vector<double> directCorrelation(const std::vector<double> &x, int maxLag)
{
    const int n = static_cast<int>(x.size());
    std::vector<double> r(static_cast<size_t>(maxLag) + 1, 0.0);
    for (int m = 0; m <= maxLag; ++m) {
        for (int k = 0; k + m < n; ++k)
            r[static_cast<size_t>(m)] += x[static_cast<size_t>(k)] * x[static_cast<size_t>(k + m)];
        r[static_cast<size_t>(m)] /= n;
    }
    return r;
}

// One run of the bench with a fixed stream, so the figures below are the same every time.
TBench runBench(int n, const std::vector<TGenerator> &generators, double gain = 1.0)
{
    TBench bench;
    bench.RealizationLength = n;
    for (size_t i = 0; i < generators.size(); ++i)
        bench.Generators[i] = generators[i];
    pcg32 engine(20261222u);
    bench.ComputeRealization(gain, engine);
    return bench;
}

TGenerator harmonic(double amplitude, double frequency, double phase = 0.0)
{
    TGenerator g;
    g.Kind = gkHarmonic;
    g.Amplitude = amplitude;
    g.Frequency = frequency;
    g.InitialPhase = phase;
    return g;
}

TGenerator noise(TGeneratorKind kind, double sigma)
{
    TGenerator g;
    g.Kind = kind;
    g.Sigma = sigma;
    return g;
}

} // namespace

TEST(TransformLength, SmoothAndLongEnough)
{
    struct Row
    {
        int n;
        int lag;
        int length;
    };
    const Row rows[] = {{100000, 200, 100352}, {50000, 25000, 75000}, {1, 0, 1},
                        {11, 0, 12},           {13, 0, 14},           {10000, 5000, 15000}};
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.n << " + " << row.lag);
        EXPECT_EQ(CorrelationTransformLength(row.n, row.lag), row.length);
    }
}

TEST(Correlation, MatchesTheDirectSum)
{
    struct Row
    {
        const char *name;
        int n;
        int maxLag;
        int expectedLags;
    };
    const Row rows[] = {
        {"short lag", 1000, 20, 21},
        {"half the realization", 999, 499, 500},
        {"lag kept below n", 50, 80, 50},
        {"one sample", 1, 3, 1},
        {"lag 0", 300, 0, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<double> x(static_cast<size_t>(row.n));
        for (int k = 0; k < row.n; ++k)
            x[static_cast<size_t>(k)] = std::sin(0.3 * k) + 0.2 * ((k * 7919) % 13) - 0.5;
        const std::vector<double> r = EstimateCorrelation(x.data(), row.n, row.maxLag);
        ASSERT_EQ(static_cast<int>(r.size()), row.expectedLags);
        const std::vector<double> direct = directCorrelation(x, row.expectedLags - 1);
        for (size_t m = 0; m < r.size(); ++m)
            EXPECT_NEAR(r[m], direct[m], 1e-12) << "lag " << m;
    }
    EXPECT_TRUE(EstimateCorrelation(nullptr, 0, 10).empty());
}

TEST(Correlation, WhiteNoiseStaysNearZeroBeyondLagZero)
{
    constexpr int n = 100000;
    for (TGeneratorKind kind : {gkGaussNoise, gkUniformNoise}) {
        SCOPED_TRACE(kind);
        const TBench bench = runBench(n, {noise(kind, 2.0)});
        const std::vector<double> rho
            = NormalizeCorrelation(EstimateCorrelation(bench.Realization.data(), n, 200));
        EXPECT_EQ(rho[0], 1.0);
        for (size_t m = 1; m < rho.size(); ++m)
            EXPECT_LT(std::fabs(rho[m]), 4.0 / std::sqrt(n)) << "lag " << m;
    }
}

TEST(Correlation, HarmonicGivesHalfTheSquaredAmplitudeTimesCosine)
{
    struct Row
    {
        const char *name;
        int n;
        double t;
        double f;
        double phase;
    };
    const Row rows[] = {
        {"1 kHz at 0.005 ms", 50000, 0.005, 1.0, 0.0},
        {"3.7 kHz at 0.001 ms, 40°", 100000, 0.001, 3.7, 40.0},
        {"0.25 kHz at 0.01 ms", 10000, 0.01, 0.25, -90.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<TGenerator> generators {harmonic(1.0, row.f, row.phase)};
        for (TGenerator &g : generators)
            g.SamplingPeriod = row.t;
        const TBench bench = runBench(row.n, generators);
        const int maxLag = row.n / 2;
        const std::vector<double> r = EstimateCorrelation(bench.Realization.data(), row.n, maxLag);
        for (int m = 0; m <= maxLag; m += 97) {
            const double theory = 0.5 * std::cos(2.0 * Pi * row.f * m * row.t);
            // The biased sum holds N - m products: (1 - m/N)·R(τ), plus the oscillating
            // remainder of at most 1/(2N·|sin ωT|).
            const double bias = 0.5 * m / row.n + 1.0 / (row.n * std::sin(2 * Pi * row.f * row.t));
            EXPECT_NEAR(r[static_cast<size_t>(m)], theory, bias) << "lag " << m;
        }
    }
}

TEST(Correlation, NormalizedFormAndSilence)
{
    EXPECT_EQ(NormalizeCorrelation({4.0, 2.0, -1.0}), (std::vector<double> {1.0, 0.5, -0.25}));
    EXPECT_EQ(NormalizeCorrelation({0.0, 0.0}), (std::vector<double> {0.0, 0.0}));
    EXPECT_TRUE(NormalizeCorrelation({}).empty());
}

TEST(Correlation, LagCountFromMilliseconds)
{
    struct Row
    {
        const char *name;
        double ms;
        double t;
        int n;
        int lags;
    };
    const Row rows[] = {
        {"default 200 periods", 1.0, 0.005, 50000, 200},
        {"rounded to the nearest period", 0.0123, 0.001, 50000, 12},
        {"at most half the realization", 1000.0, 0.005, 10000, 5000},
        {"at least one period", 0.0, 0.005, 10000, 1},
        {"not a number", std::nan(""), 0.005, 10000, 5000},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CorrelationLagCount(row.ms, row.t, row.n), row.lags);
    }
}
