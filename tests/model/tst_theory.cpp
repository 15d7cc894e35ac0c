// The bench's theory against closed forms: the arcsine law of a harmonic and its window
// average, the Gaussian kind's Irwin–Hall law (against the exact piecewise polynomial in
// 50-digit arithmetic), two harmonics against direct integration, and scaling by the gain.
#include "NoiseLaws.h"
#include "Theory.h"

#include <boost/math/special_functions/binomial.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;

using TGenerators = std::array<TGenerator, 10>;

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

double arcsineCdf(double x, double a)
{
    return x <= -a ? 0.0 : x >= a ? 1.0 : 0.5 + std::asin(x / a) / Pi;
}

// The Irwin–Hall density of the sum of 50 uniforms on (0, 1) at y, exactly:
// Σ_k (-1)^k C(50, k) (y - k)^49 / 49! over k ≤ y, whose terms cancel to far below double
// precision.
double irwinHallDensity(double y)
{
    using Big = boost::multiprecision::cpp_bin_float_50;
    Big sum = 0;
    Big factorial = 1;
    for (int i = 2; i <= 49; ++i)
        factorial *= i;
    for (int k = 0; k <= 50 && k <= y; ++k) {
        const Big term = boost::math::binomial_coefficient<double>(50, k)
            * boost::multiprecision::pow(Big(y) - k, 49);
        sum += k % 2 ? -term : term;
    }
    return static_cast<double>(sum / factorial);
}

} // namespace

TEST(TheoryHarmonic, ArcsineLawExactly)
{
    TGenerators generators {};
    generators[2] = harmonic(1.0, 1.0);
    const TLawGrid law = ComputeSampleLaw(generators, 1.0);
    for (const double x : {-1.2, -0.999, -0.9, -0.5, -0.123, 0.0, 0.3, 0.77, 0.999, 1.0, 3.0}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(law.Cdf(x), arcsineCdf(x, 1.0), 1e-9);
    }
}

TEST(TheoryHarmonic, ExpectedPdfReading)
{
    struct Row
    {
        const char *name;
        double frequency, period, expected, tolerance;
    };
    // At a low frequency the joined waveform follows the harmonic: the window average of the
    // arcsine law. Faster, each chord shrinks the amplitude to r(t)·A, which the direct
    // integral below follows.
    const Row rows[] = {
        {"slow: the window average of the arcsine law", 0.001, 0.005, 0.31844, 5e-6},
        {"1 kHz at 0.005 ms", 1.0, 0.005, -1.0, 1e-7},
        {"10 kHz at 0.01 ms", 10.0, 0.01, -1.0, 1e-7},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TGenerators generators {};
        generators[0] = harmonic(1.0, row.frequency);
        for (TGenerator &g : generators)
            g.SamplingPeriod = row.period;
        double expected = row.expected;
        if (expected < 0.0) {
            const double omega = 2.0 * Pi * row.frequency * row.period;
            const int steps = 20000;
            double sum = 0.0;
            for (int i = 0; i < steps; ++i) {
                const double t = (i + 0.5) / steps;
                const double r = std::sqrt(1.0 - 2.0 * t * (1.0 - t) * (1.0 - std::cos(omega)));
                sum += arcsineCdf(0.05, r) - arcsineCdf(-0.05, r);
            }
            expected = sum / steps / 0.1;
        }
        const TBenchTheory theory = ComputeBenchTheory(generators, 1.0, 50000);
        EXPECT_NEAR(theory.ExpectedPdf(0.0, 0.1), expected, row.tolerance);
        EXPECT_NEAR(theory.SampleLaw.ProbabilityIn(-0.05, 0.05) / 0.1, 0.3184427, 1e-7);
    }
}

TEST(TheoryGaussKind, SigmaAndIrwinHallLaw)
{
    TGenerators generators {};
    generators[5] = noise(gkGaussNoise, 1.66);
    const TBenchTheory theory = ComputeBenchTheory(generators, 1.0, 50000);
    // Sigma = 1.66 makes the sample S itself.
    EXPECT_NEAR(theory.Moments.Sd, std::sqrt(50.0 / 12.0), 1e-12);
    EXPECT_NEAR(theory.Moments.ExcessKurtosis, -6.0 / 250.0, 1e-12);
    EXPECT_NEAR(std::sqrt(TheoreticalNoiseVariance(generators, 1.0)) / 1.66, 1.2297, 5e-5);
    for (const double s : {0.0, 0.7, 1.5, 2.5, 4.0, 6.0, -3.2}) {
        SCOPED_TRACE(s);
        const double exact = irwinHallDensity(s + 25.0);
        EXPECT_NEAR(CentredUniformSumDensity(s), exact, 1e-10);
        EXPECT_NEAR(theory.SampleLaw.Density(s), exact, 1e-4 * 0.1954);
    }
    EXPECT_NEAR(CentredUniformSumCdf(0.0), 0.5, 1e-14);
}

TEST(TheoryHarmonic, TwoHarmonicsAgainstDirectIntegration)
{
    TGenerators generators {};
    generators[0] = harmonic(1.0, 1.0);
    generators[3] = harmonic(0.6, 2.7, 40.0);
    const double omega1 = 2.0 * Pi * 1.0 * 0.005;
    const double omega2 = 2.0 * Pi * 2.7 * 0.005;
    const TBenchTheory theory = ComputeBenchTheory(generators, 1.0, 50000);
    // P(A₁r₁cos θ₁ + A₂r₂cos θ₂ ∈ window), θ₁ uniform, averaged over t for the joined waveform.
    const auto direct = [](double lo, double up, double a1, double a2) {
        const int steps = 4000;
        double sum = 0.0;
        for (int i = 0; i < steps; ++i) {
            const double v = a1 * std::cos(Pi * (i + 0.5) / steps);
            sum += arcsineCdf(up - v, a2) - arcsineCdf(lo - v, a2);
        }
        return sum / steps;
    };
    struct Row
    {
        double lo, up;
    };
    const Row rows[] = {{-0.05, 0.05}, {0.3, 0.35}, {0.39, 0.41}, {-1.2, -0.9}, {1.5, 1.7}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.lo);
        const double width = row.up - row.lo;
        EXPECT_NEAR(theory.SampleLaw.ProbabilityIn(row.lo, row.up) / width,
                    direct(row.lo, row.up, 1.0, 0.6) / width, 2e-4);
        double segment = 0.0;
        const int steps = 64;
        for (int i = 0; i < steps; ++i) {
            const double t = (i + 0.5) / steps;
            const double k = 2.0 * t * (1.0 - t);
            segment += direct(row.lo, row.up, std::sqrt(1.0 - k * (1.0 - std::cos(omega1))),
                              0.6 * std::sqrt(1.0 - k * (1.0 - std::cos(omega2))));
        }
        EXPECT_NEAR(theory.ExpectedPdf(0.5 * (row.lo + row.up), width), segment / steps / width,
                    2e-4);
    }
    EXPECT_NEAR(theory.Moments.Sd, std::sqrt(0.5 + 0.18), 1e-12);
}

TEST(TheoryGain, ScalesEverything)
{
    TGenerators generators {};
    generators[0] = harmonic(2.0, 3.0);
    generators[1] = noise(gkUniformNoise, 0.8);
    generators[2] = noise(gkGaussNoise, 1.1);
    generators[3].RandomPhase = true;
    const TBenchTheory one = ComputeBenchTheory(generators, 1.0, 25000);
    for (const double gain : {0.5, 3.0, 10.0}) {
        SCOPED_TRACE(gain);
        const TBenchTheory scaled = ComputeBenchTheory(generators, gain, 25000);
        EXPECT_NEAR(scaled.RmsReading, gain * one.RmsReading, 1e-12 * gain);
        EXPECT_NEAR(scaled.SampleRms, gain * one.SampleRms, 1e-12 * gain);
        EXPECT_NEAR(scaled.Moments.Sd, gain * one.Moments.Sd, 1e-12 * gain);
        EXPECT_NEAR(scaled.Moments.ExcessKurtosis, one.Moments.ExcessKurtosis, 1e-12);
        EXPECT_NEAR(TheoreticalNoiseVariance(generators, gain),
                    gain * gain * TheoreticalNoiseVariance(generators, 1.0), 1e-12 * gain * gain);
        for (const double level : {0.0, 0.7, 2.5}) {
            EXPECT_NEAR(scaled.ExpectedPdf(gain * level, gain * 0.1),
                        one.ExpectedPdf(level, 0.1) / gain, 1e-6 / gain);
            EXPECT_NEAR(scaled.SampleLaw.Cdf(gain * level), one.SampleLaw.Cdf(level), 1e-7);
        }
    }
}

TEST(TheoryNoiseVariance, AddsTheNoiseKindsOnly)
{
    struct Row
    {
        const char *name;
        TGeneratorKind kind;
        double sigma, perSigma2;
    };
    const double gauss = 50.0 / 12.0 / (1.66 * 1.66);
    const double uniform = UniformKindMoments().Variance;
    const Row rows[] = {
        {"Gaussian kind", gkGaussNoise, 2.0, gauss},
        {"uniform kind", gkUniformNoise, 3.0, uniform},
        {"harmonic", gkHarmonic, 5.0, 0.0},
        {"off", gkOff, 5.0, 0.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TGenerators generators {};
        generators[7] = noise(row.kind, row.sigma);
        generators[7].Amplitude = 4.0;
        generators[7].Frequency = 1.0;
        EXPECT_NEAR(TheoreticalNoiseVariance(generators, 2.0),
                    4.0 * row.sigma * row.sigma * row.perSigma2, 1e-12);
    }
    // The uniform kind's variance against the mean square of many of its samples.
    TGenerator g = noise(gkUniformNoise, 1.0);
    pcg32 engine(77);
    double sum = 0.0;
    const int draws = 200000;
    for (int i = 0; i < draws; ++i) {
        const double x = g.NextSample(engine);
        sum += x * x;
    }
    const double m4 = UniformKindMoments().FourthMoment;
    EXPECT_NEAR(sum / draws, uniform, 3.0 * std::sqrt((m4 - uniform * uniform) / draws));
}

TEST(TheorySilent, PointMassAtTheConstant)
{
    struct Row
    {
        const char *name;
        double gain;
        double amplitude;
        double at;
    };
    const Row rows[] = {
        {"all off", 1.0, 0.0, 0.0},
        {"frequency 0 at 60°", 2.0, 1.5, 1.5},
        {"gain 0", 0.0, 1.5, 0.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TGenerators generators {};
        if (row.amplitude > 0.0)
            generators[1] = harmonic(row.amplitude, 0.0, 60.0);
        const TBenchTheory theory = ComputeBenchTheory(generators, row.gain, 10000);
        EXPECT_DOUBLE_EQ(theory.ExpectedPdf(row.at, 0.1), 10.0);
        EXPECT_EQ(theory.ExpectedPdf(row.at + 1.0, 0.1), 0.0);
        EXPECT_NEAR(theory.Moments.Mean, row.at, 1e-12);
        EXPECT_EQ(theory.Moments.Sd, 0.0);
        // The reading divides by 3·N for N - 1 pairs.
        EXPECT_NEAR(theory.RmsReading, std::abs(row.at) * std::sqrt(9999.0 / 10000.0), 1e-12);
        EXPECT_NEAR(theory.SampleRms, std::abs(row.at), 1e-12);
        EXPECT_NEAR(theory.ExpectedMax, row.at, 1e-12);
    }
}

TEST(LawGrid, CellsAndTheirCubic)
{
    // Equal cells on (-1, 1): between cells of equal mass the distribution function is the
    // straight line (the end cells round the jump of the density).
    const TLawGrid flat(-0.95, 0.1, std::vector<double>(20, 0.05));
    struct Row
    {
        double x, cdf;
    };
    const Row rows[] = {{-2.0, 0.0},   {-1.0, 0.0}, {-0.87, 0.065}, {0.0, 0.5},
                        {0.33, 0.665}, {1.0, 1.0},  {5.0, 1.0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.x);
        EXPECT_NEAR(flat.Cdf(row.x), row.cdf, 1e-14);
        EXPECT_NEAR(flat.UpperTail(row.x), 1.0 - row.cdf, 1e-14);
    }
    EXPECT_NEAR(flat.Density(0.2), 0.5, 1e-12);
    EXPECT_NEAR(flat.ProbabilityIn(-0.25, 0.25), 0.25, 1e-14);
    EXPECT_EQ(flat.ProbabilityIn(0.3, 0.2), 0.0);
    EXPECT_DOUBLE_EQ(flat.Lowest(), -1.0);
    EXPECT_DOUBLE_EQ(flat.Highest(), 1.0);

    // A steep rise stays monotone between the edges.
    const TLawGrid steep(0.0, 1.0, {0.0, 0.001, 0.998, 0.001, 0.0});
    double previous = 0.0;
    for (double x = -1.0; x <= 5.0; x += 0.01) {
        const double f = steep.Cdf(x);
        ASSERT_GE(f, previous - 1e-15) << x;
        previous = f;
    }

    const TLawGrid point = TLawGrid::PointMass(0.3);
    EXPECT_EQ(point.Cdf(0.29), 0.0);
    EXPECT_EQ(point.Cdf(0.3), 1.0);
    EXPECT_EQ(point.ProbabilityIn(0.25, 0.35), 1.0);
    EXPECT_EQ(point.ProbabilityIn(0.31, 0.35), 0.0);
    EXPECT_EQ(point.Density(0.3), 0.0);
}
