// The bench's theory against references computed here by other routes: the draw term's law
// from the count of each residue, the law of the sum by direct Fourier inversion, the moments
// and the СКО reading by enumerating the record's samples and the drawn phases, the densities
// and the expected ИПВ reading by direct inversion of the terms' characteristic functions, and
// every reading of a bench without noise or random phase against a run itself.
#include "Bench.h"
#include "Estimator.h"
#include "GeneratorBuilders.h"
#include "GoodnessOfFit.h"
#include "NoiseLaws.h"
#include "ReadingTheory.h"
#include "Theory.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;

using TGenerators = std::array<TGenerator, 10>;
using TComplex = std::complex<double>;

double arcsineCdf(double x, double a)
{
    return x <= -a ? 0.0 : x >= a ? 1.0 : 0.5 + std::asin(x / a) / Pi;
}

// The drawn phase from its definition: residue d of Random31 mod 360 has 5965232 or 5965233
// preimages among 0 … 2³¹ - 1.
double phaseProbability(int d)
{
    const long long total = 2147483648LL;
    const long long count = total / 360 + (d < total % 360 ? 1 : 0);
    return static_cast<double>(count) / static_cast<double>(total);
}

double phaseRadians(int d)
{
    return (d - 180) * Pi / 180.0;
}

// A bench described by its generators, gain, record length and period.
struct TBenchRow
{
    const char *name;
    std::vector<TGenerator> generators;
    double gain = 1.0;
    int length = 2000;
    double period = 0.005;

    TGenerators Generators() const
    {
        TGenerators g {};
        for (std::size_t i = 0; i < generators.size(); ++i)
            g[i] = generators[i];
        for (TGenerator &x : g)
            x.SamplingPeriod = period;
        return g;
    }
};

// The term's law from the residue counts, in integers.
struct TTermReference
{
    double Mean = 0.0;
    double Variance = 0.0;
};

TTermReference termReference()
{
    // Σ c_j·j and Σ c_j·j² with c_j = 2148 below 483648 and 2147 above, exactly.
    // Σ_{j<n} j and Σ_{j<n} j² are exact in 64 bits for n ≤ 10⁶; their multiples in long double.
    const auto sum1 = [](unsigned long long n) { return n * (n - 1) / 2; };
    const auto sum2 = [](unsigned long long n) { return (n - 1) * n * (2 * n - 1) / 6; };
    const long double total = 2147483648.0L;
    const long double s1 = 2147.0L * sum1(1000000) + sum1(483648);
    const long double s2 = 2147.0L * sum2(1000000) + sum2(483648);
    const long double mean = s1 / total;
    const long double second = s2 / total;
    TTermReference r;
    r.Mean = static_cast<double>(mean * 1e-6L - 0.5L);
    r.Variance = static_cast<double>((second - mean * mean) * 1e-12L);
    return r;
}

// The uniform kind's value at S = 0 from below (its lower branch's limit).
double uniformKindLowerLimit()
{
    return std::sqrt(12.0) * (0.768 * std::exp(-std::pow(0.6 * 1.088, 2)) - 0.5);
}

// E exp(iv·h(S)) of the uniform kind (Sigma = 1), by Gauss–Legendre on 512 panels of each
// branch, tabulated for v in [0, 40] every 1/128 and interpolated by cubics (the function is
// the transform of a law within ±√3, so the cubics hold it to 1e-10).
TComplex uniformKindCharacteristic(double v)
{
    static const std::vector<TComplex> table = [] {
        const std::array<double, 4> x
            = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
        const std::array<double, 4> w
            = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
        std::vector<double> at;
        std::vector<double> weight;
        const int panels = 512;
        const double width = 16.0 / panels;
        for (int half = 0; half < 2; ++half) {
            for (int p = 0; p < panels; ++p) {
                const double centre = (half == 0 ? -16.0 : 0.0) + (p + 0.5) * width;
                for (std::size_t k = 0; k < x.size(); ++k) {
                    for (const double sign : {-1.0, 1.0}) {
                        const double s = centre + sign * 0.5 * width * x[k];
                        // The lower branch below 0, the upper from 0 on, as the generator.
                        at.push_back(UniformKindValue(s));
                        weight.push_back(0.5 * width * w[k] * CentredUniformSumDensity(s));
                    }
                }
            }
        }
        std::vector<TComplex> values(40 * 128 + 4);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double u = (static_cast<double>(i) - 1.0) / 128.0;
            TComplex sum = 0.0;
            for (std::size_t j = 0; j < at.size(); ++j)
                sum += weight[j] * std::polar(1.0, u * at[j]);
            values[i] = sum;
        }
        return values;
    }();
    const double a = std::fabs(v);
    const double position = a * 128.0 + 1.0;
    const int i = static_cast<int>(position);
    const double t = position - i;
    const TComplex f0 = table[i - 1], f1 = table[i], f2 = table[i + 1], f3 = table[i + 2];
    const TComplex value = -f0 * (t * (t - 1.0) * (t - 2.0) / 6.0)
        + f1 * ((t + 1.0) * (t - 1.0) * (t - 2.0) / 2.0) - f2 * ((t + 1.0) * t * (t - 2.0) / 2.0)
        + f3 * ((t + 1.0) * t * (t - 1.0) / 6.0);
    return v < 0.0 ? std::conj(value) : value;
}

// The characteristic function of one sample's noise and random-phase terms (without the
// record), from the definitions.
TComplex termsCharacteristic(const TBenchRow &row, double u, double noiseScale)
{
    TComplex phi = 1.0;
    for (const TGenerator &g : row.generators) {
        const double gain = row.gain;
        if (g.Kind == gkGaussNoise)
            phi *= CentredUniformSumCharacteristic(u * noiseScale * gain * g.Sigma / 1.66);
        else if (g.Kind == gkUniformNoise)
            phi *= uniformKindCharacteristic(u * noiseScale * gain * g.Sigma);
        else if (g.Kind == gkHarmonic && g.RandomPhase)
            phi *= std::cyl_bessel_j(0.0, std::fabs(u * gain * g.Amplitude));
    }
    return phi;
}

// The fixed-phase record of a bench by one cosine per generator and sample.
std::vector<double> directRecord(const TBenchRow &row)
{
    std::vector<double> x(row.length, 0.0);
    for (const TGenerator &g : row.generators) {
        if (g.Kind != gkHarmonic || g.RandomPhase)
            continue;
        const double step = TwoPi * g.Frequency * row.period;
        for (int k = 0; k < row.length; ++k)
            x[k] += row.gain * g.Amplitude * std::cos(step * k + g.InitialPhase * Pi / 180.0);
    }
    return x;
}

} // namespace

TEST(TheoryDrawLaw, TermFromTheResidueCount)
{
    const TTermReference r = termReference();
    const TNoiseMoments term = DrawTermMoments();
    EXPECT_NEAR(term.Mean, r.Mean, 1e-15);
    EXPECT_NEAR(term.Mean, -5.8645e-5, 1e-9);
    EXPECT_NEAR(term.Variance / r.Variance, 1.0, 1e-12);
    // The Gaussian kind is S/1.66 and S the sum of 50 terms.
    const TNoiseMoments gauss = GaussKindMoments();
    EXPECT_NEAR(gauss.Mean, 50.0 * r.Mean / 1.66, 1e-15);
    EXPECT_NEAR(gauss.Mean, -0.0017664, 1e-7);
    EXPECT_NEAR(gauss.Variance / (50.0 * r.Variance / (1.66 * 1.66)), 1.0, 1e-12);
    // The closed form of E exp(iu·term) against the sum over the residues.
    for (const double u : {0.3, 2.0, 7.5, 40.0}) {
        SCOPED_TRACE(u);
        TComplex direct = 0.0;
        for (int j = 0; j < 1000000; ++j) {
            const double count = j < 483648 ? 2148.0 : 2147.0;
            direct += count * std::polar(1.0, u * (j * 1e-6 - 0.5));
        }
        direct /= 2147483648.0;
        EXPECT_LT(std::abs(DrawTermCharacteristic(u) - direct), 1e-12);
    }
}

TEST(TheoryDrawLaw, SumLawByDirectInversion)
{
    // f(s) = (1/π)∫₀^∞ Re(e^{-ius}φ(u)) du and F by Gil-Pelaez, Simpson's rule to u = 10.
    const int steps = 20000;
    const double du = 10.0 / steps;
    std::vector<TComplex> phi(steps + 1);
    for (int i = 0; i <= steps; ++i)
        phi[i] = CentredUniformSumCharacteristic(i * du);
    const double mean = 50.0 * DrawTermMoments().Mean;
    for (const double s : {-6.0, -2.5, -0.3, 0.0, 0.7, 3.2, 8.0}) {
        SCOPED_TRACE(s);
        double density = 0.0;
        double cdf = 0.0;
        for (int i = 0; i <= steps; ++i) {
            const double w = (i == 0 || i == steps) ? 1.0 : (i % 2 ? 4.0 : 2.0);
            const double u = i * du;
            const TComplex z = std::polar(1.0, -u * s) * phi[i];
            density += w * z.real();
            cdf += w * (i == 0 ? mean - s : z.imag() / u);
        }
        density *= du / 3.0 / Pi;
        cdf = 0.5 - cdf * du / 3.0 / Pi;
        EXPECT_NEAR(CentredUniformSumDensity(s), density, 1e-11);
        EXPECT_NEAR(CentredUniformSumCdf(s), cdf, 1e-11);
    }
}

TEST(TheoryDrawLaw, UniformKindMoments)
{
    // Simpson's rule over S on each branch against the quadrature nodes the theory uses.
    const int steps = 8192;
    const double h = 16.0 / steps;
    double m[5] = {0, 0, 0, 0, 0};
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i <= steps; ++i) {
            const double s = half == 0 ? -16.0 + i * h : i * h;
            const double y
                = half == 0 && i == steps ? uniformKindLowerLimit() : UniformKindValue(s);
            const double w = ((i == 0 || i == steps) ? 1.0 : (i % 2 ? 4.0 : 2.0)) * h / 3.0
                * CentredUniformSumDensity(s);
            for (int p = 0; p < 5; ++p)
                m[p] += w * std::pow(y, p);
        }
    }
    const double mean = m[1] / m[0];
    const double variance = m[2] / m[0] - mean * mean;
    const TNoiseMoments uniform = UniformKindMoments();
    EXPECT_NEAR(uniform.Mean, mean, 1e-11);
    EXPECT_NEAR(uniform.Mean, -0.0016717, 1e-7);
    EXPECT_NEAR(uniform.Variance, variance, 1e-10);
    // And the mean square of the generator's own samples.
    TGenerator g = noise(gkUniformNoise, 1.0);
    pcg32 engine(77);
    double sum = 0.0;
    const int draws = 200000;
    for (int i = 0; i < draws; ++i) {
        const double x = g.NextSample(engine);
        sum += x * x;
    }
    const double square = uniform.Variance + uniform.Mean * uniform.Mean;
    EXPECT_NEAR(sum / draws, square,
                3.0 * std::sqrt((uniform.FourthMoment - square * square) / draws));
}

namespace {

// The benches of the tables: the cases the theory once got wrong and every kind alone.
std::vector<TBenchRow> benchRows()
{
    return {
        {"two coherent harmonics", {harmonic(1.0, 1.0), harmonic(1.0, 1.0)}},
        {"opposite phases cancel", {harmonic(1.0, 1.0), harmonic(1.0, 1.0, 180.0)}},
        {"1 + 2 kHz at fixed phases", {harmonic(1.0, 1.0), harmonic(1.0, 2.0)}},
        {"5 % of a period", {harmonic(2.0, 0.01, 30.0)}, 1.0, 10000, 0.0005},
        {"0 kHz with a random phase", {harmonic(3.0, 0.0, 0.0, true)}, 1.0, 10000},
        {"0 kHz random phase and noise",
         {harmonic(3.0, 0.0, 0.0, true), noise(gkGaussNoise, 0.2)},
         1.0,
         10000},
        {"random phase beside a fixed one of its frequency",
         {harmonic(1.0, 1.0, 40.0), harmonic(0.7, 1.0, 0.0, true), noise(gkGaussNoise, 0.1)}},
        {"slow random phase and noise",
         {harmonic(1.5, 0.01, 0.0, true), noise(gkUniformNoise, 0.3)},
         1.0,
         10000,
         0.0005},
        {"Gaussian kind alone", {noise(gkGaussNoise, 1.0)}},
        {"uniform kind alone", {noise(gkUniformNoise, 2.0)}, 1.5},
        {"harmonic alone", {harmonic(1.0, 3.0, 10.0)}},
        {"all-noise mix",
         {noise(gkUniformNoise, 2.0), noise(gkGaussNoise, 1.0), noise(gkGaussNoise, 0.5)}},
        {"every kind",
         {harmonic(1.0, 1.3, 20.0), harmonic(0.8, 2.1, 0.0, true), noise(gkUniformNoise, 0.5),
          noise(gkGaussNoise, 0.4)},
         2.0,
         3000,
         0.01},
    };
}

constexpr double Binomial[5][5]
    = {{1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 2, 1, 0, 0}, {1, 3, 3, 1, 0}, {1, 4, 6, 4, 1}};

// Central moments of the noise of one sample (mean removed), from the kinds' moments.
std::array<double, 5> noiseCentralMoments(const TBenchRow &row, double &mean)
{
    // Cumulants add; the term law's are checked above.
    double k2 = 0.0, k3 = 0.0, k4 = 0.0;
    mean = 0.0;
    for (const TGenerator &g : row.generators) {
        if (g.Kind != gkGaussNoise && g.Kind != gkUniformNoise)
            continue;
        const TNoiseMoments m = g.Kind == gkGaussNoise ? GaussKindMoments() : UniformKindMoments();
        const double s = row.gain * g.Sigma;
        mean += m.Mean * s;
        k2 += m.Variance * s * s;
        k3 += m.ThirdMoment * s * s * s;
        k4 += (m.FourthMoment - 3.0 * m.Variance * m.Variance) * s * s * s * s;
    }
    return {1.0, 0.0, k2, k3, k4 + 3.0 * k2 * k2};
}

// Raw moments (0 … 4) of the harmonics at instant k, over the drawn phases.
std::array<double, 5> harmonicRawMoments(const TBenchRow &row, const std::vector<double> &fixed,
                                         int k)
{
    std::vector<std::array<double, 5>> random;
    for (const TGenerator &g : row.generators) {
        if (g.Kind != gkHarmonic || !g.RandomPhase)
            continue;
        std::array<double, 5> m = {0, 0, 0, 0, 0};
        const double step = TwoPi * g.Frequency * row.period;
        for (int d = 0; d < 360; ++d) {
            const double x = row.gain * g.Amplitude * std::cos(step * k + phaseRadians(d));
            double power = phaseProbability(d);
            for (int p = 0; p < 5; ++p) {
                m[p] += power;
                power *= x;
            }
        }
        random.push_back(m);
    }
    // The fixed value, then each independent random term by the binomial sum.
    std::array<double, 5> m = {1.0, fixed[k], 0, 0, 0};
    for (int p = 2; p < 5; ++p)
        m[p] = m[p - 1] * fixed[k];
    for (const std::array<double, 5> &r : random) {
        std::array<double, 5> next = {0, 0, 0, 0, 0};
        for (int p = 0; p < 5; ++p) {
            for (int j = 0; j <= p; ++j)
                next[p] += std::tgamma(p + 1) / (std::tgamma(j + 1) * std::tgamma(p - j + 1)) * m[j]
                    * r[p - j];
        }
        m = next;
    }
    return m;
}

} // namespace

TEST(TheoryMoments, PooledOverTheRecordAndThePhases)
{
    for (const TBenchRow &row : benchRows()) {
        SCOPED_TRACE(row.name);
        const std::vector<double> fixed = directRecord(row);
        double noiseMean = 0.0;
        const std::array<double, 5> w = noiseCentralMoments(row, noiseMean);
        // Raw moments of the sample about 0, pooled over the instants.
        std::array<double, 5> pooled = {0, 0, 0, 0, 0};
        for (int k = 0; k < row.length; ++k) {
            const std::array<double, 5> h = harmonicRawMoments(row, fixed, k);
            for (int p = 0; p < 5; ++p) {
                for (int j = 0; j <= p; ++j)
                    pooled[p] += std::tgamma(p + 1) / (std::tgamma(j + 1) * std::tgamma(p - j + 1))
                        * h[j] * w[p - j];
            }
        }
        for (double &m : pooled)
            m /= row.length;
        const double mean = pooled[1] + noiseMean;
        const double mu = pooled[1];
        const double m2 = pooled[2] - mu * mu;
        const double m3 = pooled[3] - 3.0 * mu * pooled[2] + 2.0 * mu * mu * mu;
        const double m4 = pooled[4] - 4.0 * mu * pooled[3] + 6.0 * mu * mu * pooled[2]
            - 3.0 * mu * mu * mu * mu;
        const TBenchTheory theory = ComputeBenchTheory(row.Generators(), row.gain, row.length);
        // The direct sums leave rounding of order 1e-16 of the amplitudes where nothing is.
        const double scale = std::sqrt(pooled[2]) + std::fabs(mean) + 10.0;
        EXPECT_NEAR(theory.Moments.Mean, mean, 1e-12 * scale);
        if (m2 < 1e-20) {
            EXPECT_EQ(theory.Moments.Sd, 0.0);
            continue;
        }
        EXPECT_NEAR(theory.Moments.Sd, std::sqrt(m2), 1e-10 * std::sqrt(m2));
        EXPECT_NEAR(theory.Moments.Skewness, m3 / std::pow(m2, 1.5), 1e-9);
        EXPECT_NEAR(theory.Moments.ExcessKurtosis, m4 / (m2 * m2) - 3.0, 1e-9);
        EXPECT_NEAR(theory.SampleRms * theory.SampleRms, m2 + mean * mean, 1e-10 * pooled[2]);
    }
}

TEST(TheoryMoments, CasesOnceWrong)
{
    // Two 1 mV harmonics of 1 kHz at phase 0 are one of 2 mV.
    const TBenchRow coherent = benchRows()[0];
    const TBenchTheory two = ComputeBenchTheory(coherent.Generators(), 1.0, 50000);
    EXPECT_NEAR(two.Moments.Sd, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(two.Moments.ExcessKurtosis, -1.5, 1e-12);
    // cos θ + cos 2θ: E x³ = 3/4 with variance 1.
    const TBenchTheory oneTwo = ComputeBenchTheory(benchRows()[2].Generators(), 1.0, 50000);
    EXPECT_NEAR(oneTwo.Moments.Skewness, 0.75, 1e-12);
    // Opposite phases leave nothing.
    const TBenchTheory cancelled = ComputeBenchTheory(benchRows()[1].Generators(), 1.0, 50000);
    EXPECT_EQ(cancelled.Moments.Sd, 0.0);
    EXPECT_EQ(cancelled.RmsReading, 0.0);
    EXPECT_DOUBLE_EQ(cancelled.ExpectedPdf(0.0, 0.1), 10.0);
}

namespace {

// The noise of one sample by its cumulants κ₂ … κ₆.
struct TNoiseCumulantsRef
{
    double K2 = 0.0, K3 = 0.0, K4 = 0.0, K5 = 0.0, K6 = 0.0;
};

// The cumulants of Q = xᵀAx over i.i.d. noise around the mean record m, each term of the
// partition sums written out as an index sum over the band of A.
struct TFormRef
{
    double Mean = 0.0, Variance = 0.0, Third = 0.0;
};

TFormRef formByIndexSums(const std::vector<double> &m, const TNoiseCumulantsRef &c)
{
    const int n = static_cast<int>(m.size());
    const auto a = [n](int i, int j) {
        if (i < 0 || j < 0 || i >= n || j >= n)
            return 0.0;
        if (i == j)
            return i == 0 || i == n - 1 ? 1.0 : 2.0;
        return std::abs(i - j) == 1 ? 0.5 : 0.0;
    };
    std::vector<double> b(n, 0.0), ab(n, 0.0), a2(n, 0.0), ad(n, 0.0);
    for (int i = 0; i < n; ++i) {
        for (int j = i - 1; j <= i + 1; ++j) {
            b[i] += a(i, j) * (j >= 0 && j < n ? m[j] : 0.0);
            a2[i] += a(i, j) * a(i, j);
            ad[i] += a(i, j) * a(j, j);
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int j = i - 1; j <= i + 1; ++j)
            ab[i] += a(i, j) * (j >= 0 && j < n ? b[j] : 0.0);
    }
    double mam = 0.0, bb = 0.0, db = 0.0, bab = 0.0, dbb = 0.0, dab = 0.0, gb = 0.0, ddb = 0.0;
    double b3 = 0.0, tr = 0.0, tr2 = 0.0, d2 = 0.0, d3 = 0.0, dg = 0.0, dad = 0.0, e3 = 0.0;
    double tr3 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = a(i, i);
        mam += m[i] * b[i];
        bb += b[i] * b[i];
        db += d * b[i];
        bab += b[i] * ab[i];
        dbb += d * b[i] * b[i];
        dab += d * ab[i];
        gb += a2[i] * b[i];
        ddb += d * d * b[i];
        b3 += b[i] * b[i] * b[i];
        tr += d;
        tr2 += a2[i];
        d2 += d * d;
        d3 += d * d * d;
        dg += d * a2[i];
        dad += d * ad[i];
        for (int j = i - 1; j <= i + 1; ++j) {
            e3 += std::pow(a(i, j), 3);
            for (int k = i - 1; k <= i + 1; ++k)
                tr3 += a(i, j) * a(j, k) * a(k, i);
        }
    }
    const double v = c.K2;
    TFormRef r;
    r.Mean = mam + v * tr;
    r.Variance = 2 * v * v * tr2 + c.K4 * d2 + 4 * v * bb + 4 * c.K3 * db;
    r.Third = 8 * v * v * v * tr3 + 24 * v * v * bab + 12 * c.K4 * dbb + 24 * c.K3 * v * (dab + gb)
        + 6 * c.K5 * ddb + 12 * c.K4 * v * dg + c.K3 * c.K3 * (6 * dad + 4 * e3) + c.K6 * d3
        + 8 * c.K3 * b3;
    return r;
}

// E R and Var R over the noise from Q's cumulants: E√(1+ε) and Var √(1+ε) to O(N⁻³).
struct TReadingReference
{
    double Mean = 0.0;
    double Variance = 0.0;
    double Sd = 0.0;
};

TReadingReference readingFromForm(const TFormRef &q, int n)
{
    if (!(q.Mean > 0.0))
        return {};
    const double s2 = q.Variance / (q.Mean * q.Mean);
    const double s3 = q.Third / std::pow(q.Mean, 3);
    const double base = q.Mean / (3.0 * n);
    return {std::sqrt(base) * (1 - s2 / 8 + s3 / 16 - 15 * s2 * s2 / 128),
            base * (s2 / 4 - s3 / 8 + 7 * s2 * s2 / 32), 0.0};
}

TNoiseCumulantsRef rowCumulants(const TBenchRow &row, double &mean)
{
    TNoiseCumulantsRef c;
    mean = 0.0;
    for (const TGenerator &g : row.generators) {
        if (g.Kind != gkGaussNoise && g.Kind != gkUniformNoise)
            continue;
        const TNoiseMoments m = g.Kind == gkGaussNoise ? GaussKindMoments() : UniformKindMoments();
        const double s = row.gain * g.Sigma;
        mean += m.Mean * s;
        c.K2 += m.Variance * s * s;
        c.K3 += m.ThirdMoment * std::pow(s, 3);
        c.K4 += (m.FourthMoment - 3 * m.Variance * m.Variance) * std::pow(s, 4);
        c.K5 += (m.FifthMoment - 10 * m.ThirdMoment * m.Variance) * std::pow(s, 5);
        c.K6 += (m.SixthMoment - 15 * m.FourthMoment * m.Variance
                 - 10 * m.ThirdMoment * m.ThirdMoment + 30 * std::pow(m.Variance, 3))
            * std::pow(s, 6);
    }
    return c;
}

// Summed over every drawn degree of every random phase, the mean record built sample by
// sample for each.
TReadingReference readingReference(const TBenchRow &row)
{
    const int n = row.length;
    double noiseMean = 0.0;
    TNoiseCumulantsRef c = rowCumulants(row, noiseMean);
    std::vector<double> base = directRecord(row);
    for (double &x : base)
        x += noiseMean;
    std::vector<const TGenerator *> random;
    for (const TGenerator &g : row.generators) {
        if (g.Kind == gkHarmonic && g.RandomPhase)
            random.push_back(&g);
    }
    const std::size_t dims = random.size();
    const int points = dims == 0 ? 1 : static_cast<int>(std::pow(360, dims));
    double sumR = 0.0, sumR2 = 0.0, sumVar = 0.0;
    std::vector<double> m(n);
    for (int p = 0; p < points; ++p) {
        double weight = 1.0;
        m = base;
        int rest = p;
        for (const TGenerator *g : random) {
            const int d = rest % 360;
            rest /= 360;
            weight *= phaseProbability(d);
            const double step = TwoPi * g->Frequency * row.period;
            for (int k = 0; k < n; ++k)
                m[k] += row.gain * g->Amplitude * std::cos(step * k + phaseRadians(d));
        }
        TFormRef q = formByIndexSums(m, c);
        double b3 = 0.0;
        for (int k = 0; k < n; ++k) {
            const double akk = (k == 0 || k == n - 1) ? 1.0 : 2.0;
            const double bk
                = akk * m[k] + 0.5 * ((k > 0 ? m[k - 1] : 0.0) + (k + 1 < n ? m[k + 1] : 0.0));
            b3 += bk * bk * bk;
        }
        // Left out by the theory when a phase is random.
        if (dims > 0)
            q.Third -= 8 * c.K3 * b3;
        const TReadingReference r = readingFromForm(q, n);
        sumR += weight * r.Mean;
        sumR2 += weight * r.Mean * r.Mean;
        sumVar += weight * r.Variance;
    }
    return {sumR, 0.0, std::sqrt(sumVar + sumR2 - sumR * sumR)};
}

} // namespace

TEST(TheoryReading, ExpectedRmsReadingOverPhasesAndNoise)
{
    for (const TBenchRow &row : benchRows()) {
        SCOPED_TRACE(row.name);
        const TReadingReference ref = readingReference(row);
        const TBenchTheory theory = ComputeBenchTheory(row.Generators(), row.gain, row.length);
        EXPECT_FALSE(theory.RmsReadingIsEstimate);
        EXPECT_NEAR(theory.RmsReading, ref.Mean, 1e-11 * ref.Mean + 1e-14);
        EXPECT_NEAR(theory.RmsReadingSd, ref.Sd, 1e-8 * ref.Sd + 1e-12);
    }
    // A 0 kHz harmonic reads A·|cos φ|·√((N-1)/N): for A = 3, E R = 1.910, not √E R² = 2.121.
    const TBenchTheory slow = ComputeBenchTheory(benchRows()[4].Generators(), 1.0, 10000);
    double exact = 0.0;
    for (int d = 0; d < 360; ++d)
        exact += phaseProbability(d) * 3.0 * std::fabs(std::cos(phaseRadians(d)));
    exact *= std::sqrt(9999.0 / 10000.0);
    EXPECT_NEAR(slow.RmsReading, exact, 1e-12);
    EXPECT_NEAR(slow.RmsReading, 1.9098, 1e-4);
}

namespace {

// The readings' forms for m = Σ_p β_p·u_p, as matrices and vectors over the basis u, each
// sum taken sample by sample.
struct TGramForms
{
    std::vector<std::vector<double>> A, A2, ADA, A3;
    std::vector<double> LD, L3, L5;
    TFormRef Noise; // the forms of the zero record: the noise's own constants
};

TGramForms gramForms(const std::vector<std::vector<double>> &u, const TNoiseCumulantsRef &c)
{
    const int n = static_cast<int>(u[0].size());
    const std::size_t count = u.size();
    const auto diag = [n](int k) { return k == 0 || k == n - 1 ? 1.0 : 2.0; };
    const auto apply = [&](const std::vector<double> &x) {
        std::vector<double> y(n);
        for (int k = 0; k < n; ++k)
            y[k] = diag(k) * x[k] + 0.5 * ((k > 0 ? x[k - 1] : 0.0) + (k + 1 < n ? x[k + 1] : 0.0));
        return y;
    };
    std::vector<std::vector<double>> au, aau;
    for (const auto &x : u) {
        au.push_back(apply(x));
        aau.push_back(apply(au.back()));
    }
    TGramForms g;
    const auto matrix = [&] { return std::vector<std::vector<double>>(count, std::vector<double>(count, 0.0)); };
    g.A = matrix();
    g.A2 = matrix();
    g.ADA = matrix();
    g.A3 = matrix();
    g.LD.assign(count, 0.0);
    g.L3.assign(count, 0.0);
    g.L5.assign(count, 0.0);
    for (std::size_t p = 0; p < count; ++p) {
        for (std::size_t q = 0; q < count; ++q) {
            for (int k = 0; k < n; ++k) {
                g.A[p][q] += u[p][k] * au[q][k];
                g.A2[p][q] += au[p][k] * au[q][k];
                g.ADA[p][q] += au[p][k] * diag(k) * au[q][k];
                g.A3[p][q] += au[p][k] * aau[q][k];
            }
        }
        for (int k = 0; k < n; ++k) {
            const double a2 = diag(k) * diag(k) + (k > 0 ? 0.25 : 0.0) + (k + 1 < n ? 0.25 : 0.0);
            g.LD[p] += diag(k) * au[p][k];
            g.L3[p] += diag(k) * aau[p][k] + a2 * au[p][k];
            g.L5[p] += diag(k) * diag(k) * au[p][k];
        }
    }
    g.Noise = formByIndexSums(std::vector<double>(n, 0.0), c);
    return g;
}

double quadratic(const std::vector<std::vector<double>> &m, const std::vector<double> &b)
{
    double s = 0.0;
    for (std::size_t p = 0; p < b.size(); ++p) {
        for (std::size_t q = 0; q < b.size(); ++q)
            s += b[p] * m[p][q] * b[q];
    }
    return s;
}

double linear(const std::vector<double> &l, const std::vector<double> &b)
{
    double s = 0.0;
    for (std::size_t p = 0; p < b.size(); ++p)
        s += l[p] * b[p];
    return s;
}

// E R and Var R over the drawn phases by the trapezoidal rule on `points` of the degrees of
// each random phase (each point weighing the degrees up to the next), the forms from the Gram
// matrices of the record's cosines and sines.
TReadingReference phaseLattice(const TBenchRow &row, int points)
{
    const int n = row.length;
    double noiseMean = 0.0;
    const TNoiseCumulantsRef c = rowCumulants(row, noiseMean);
    std::vector<std::vector<double>> u = {directRecord(row)};
    for (double &x : u[0])
        x += noiseMean;
    int dims = 0;
    // Constants alone add up to one: m = u₀ + X·1 with X = Σ A_r cos Φ_r.
    std::vector<double> constants;
    for (const TGenerator &g : row.generators) {
        if (g.Kind == gkHarmonic && g.RandomPhase && g.Frequency == 0.0)
            constants.push_back(row.gain * g.Amplitude);
    }
    if (!constants.empty())
        u.push_back(std::vector<double>(n, 1.0));
    for (const TGenerator &g : row.generators) {
        if (g.Kind != gkHarmonic || !g.RandomPhase || g.Frequency == 0.0)
            continue;
        const double step = TwoPi * g.Frequency * row.period;
        std::vector<double> cs(n), sn(n);
        for (int k = 0; k < n; ++k) {
            cs[k] = row.gain * g.Amplitude * std::cos(step * k);
            sn[k] = -row.gain * g.Amplitude * std::sin(step * k);
        }
        u.push_back(cs);
        u.push_back(sn);
        ++dims;
    }
    const TGramForms g = gramForms(u, c);
    const double v = c.K2;
    std::vector<double> cosines, sines, weights;
    const int spacing = 360 / points;
    for (int j = 0; j < points; ++j) {
        double w = 0.0;
        for (int d = j * spacing; d < (j + 1) * spacing; ++d)
            w += phaseProbability(d);
        cosines.push_back(std::cos(phaseRadians(j * spacing)));
        sines.push_back(std::sin(phaseRadians(j * spacing)));
        weights.push_back(w);
    }
    const int all = dims + static_cast<int>(constants.size());
    const long long total = static_cast<long long>(std::pow(points, all));
    double sumR = 0.0, sumR2 = 0.0, sumVar = 0.0;
    std::vector<double> beta(u.size(), 1.0);
    const int first = constants.empty() ? 1 : 2;
    for (long long index = 0; index < total; ++index) {
        long long rest = index;
        double w = 1.0;
        double x = 0.0;
        for (const double a : constants) {
            const int at = static_cast<int>(rest % points);
            rest /= points;
            x += a * cosines[at];
            w *= weights[at];
        }
        if (!constants.empty())
            beta[1] = x;
        for (int r = 0; r < dims; ++r) {
            const int at = static_cast<int>(rest % points);
            rest /= points;
            beta[first + 2 * r] = cosines[at];
            beta[first + 1 + 2 * r] = sines[at];
            w *= weights[at];
        }
        TFormRef q;
        q.Mean = quadratic(g.A, beta) + g.Noise.Mean;
        q.Variance = g.Noise.Variance + 4 * v * quadratic(g.A2, beta) + 4 * c.K3 * linear(g.LD, beta);
        q.Third = g.Noise.Third + 24 * v * v * quadratic(g.A3, beta) + 12 * c.K4 * quadratic(g.ADA, beta)
            + 24 * c.K3 * v * linear(g.L3, beta) + 6 * c.K5 * linear(g.L5, beta);
        const TReadingReference r = readingFromForm(q, n);
        sumR += w * r.Mean;
        sumR2 += w * r.Mean * r.Mean;
        sumVar += w * r.Variance;
    }
    return {sumR, 0.0, std::sqrt(sumVar + sumR2 - sumR * sumR)};
}

} // namespace

TEST(TheoryReading, ThreeAndMoreRandomPhases)
{
    // Strongly coupled phases (near frequencies over a short record) integrated by the theory
    // on its own sub-lattices, weakly coupled ones expanded in their exact moments, and
    // constants summed over every drawn degree: against the trapezoidal rule on other lattices
    // of the degrees, the forms built from the record's sums.
    struct Row
    {
        TBenchRow bench;
        int points;
    };
    const auto randomAt = [](double a, double f) { return harmonic(a, f, 0.0, true); };
    const std::vector<Row> rows = {
        {{"three near frequencies, 0.0005 ms",
          {randomAt(1.0, 1.0), randomAt(1.2, 1.3), randomAt(0.8, 1.6), noise(gkGaussNoise, 0.1)},
          1.0, 10000, 0.0005},
         72},
        {{"four apart with the uniform kind",
          {randomAt(1.0, 0.3), randomAt(1.5, 1.0), randomAt(0.5, 2.4), randomAt(2.0, 3.7),
           noise(gkUniformNoise, 0.5)},
          1.0, 20000, 0.005},
         12},
        {{"three at 0 kHz beside a fixed harmonic",
          {randomAt(1.0, 0.0), randomAt(0.7, 0.0), randomAt(0.4, 0.0), harmonic(0.5, 2.0)},
          1.0, 10000, 0.005},
         360},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.bench.name);
        const TReadingReference ref = phaseLattice(row.bench, row.points);
        const TBenchTheory theory
            = ComputeBenchTheory(row.bench.Generators(), row.bench.gain, row.bench.length);
        EXPECT_FALSE(theory.RmsReadingIsEstimate);
        EXPECT_NEAR(theory.RmsReading, ref.Mean, 1e-10 * ref.Mean);
        EXPECT_NEAR(theory.RmsReadingSd, ref.Sd, 1e-6 * ref.Sd);
    }
}

TEST(TheoryReading, FormCumulantsByEnumeratingTheNoise)
{
    // A skewed three-point noise, so that every cumulant up to the sixth counts: Q's mean,
    // variance and third cumulant over all 3^N outcomes against the closed forms of the theory
    // at the given phase.
    const std::array<double, 3> values = {-1.0, 0.5, 2.0};
    const std::array<double, 3> probabilities = {0.3, 0.5, 0.2};
    double noiseMean = 0.0;
    for (int j = 0; j < 3; ++j)
        noiseMean += probabilities[j] * values[j];
    std::array<double, 7> central = {0, 0, 0, 0, 0, 0, 0};
    for (int j = 0; j < 3; ++j) {
        for (int p = 0; p < 7; ++p)
            central[p] += probabilities[j] * std::pow(values[j] - noiseMean, p);
    }
    TBenchTerms terms;
    terms.Lines = {{std::polar(0.8, 0.3), 0.9}, {0.4, 0.0}};
    terms.Random = {{0.6, 2.1}};
    terms.NoiseMean = noiseMean;
    terms.NoiseVariance = central[2];
    terms.NoiseThirdCumulant = central[3];
    terms.NoiseFourthCumulant = central[4] - 3 * central[2] * central[2];
    terms.NoiseFifthCumulant = central[5] - 10 * central[3] * central[2];
    terms.NoiseSixthCumulant = central[6] - 15 * central[4] * central[2]
        - 10 * central[3] * central[3] + 30 * std::pow(central[2], 3);
    const double phase = -1.1;
    for (const int n : {2, 3, 5, 8}) {
        SCOPED_TRACE(n);
        std::vector<double> m(n);
        for (int k = 0; k < n; ++k)
            m[k] = 0.8 * std::cos(0.9 * k + 0.3) + 0.4 + 0.6 * std::cos(2.1 * k + phase);
        double total = 0.0, q1 = 0.0, q2 = 0.0, q3 = 0.0;
        const int outcomes = static_cast<int>(std::pow(3, n));
        std::vector<double> x(n);
        for (int o = 0; o < outcomes; ++o) {
            double p = 1.0;
            int rest = o;
            for (int k = 0; k < n; ++k) {
                p *= probabilities[rest % 3];
                x[k] = m[k] + values[rest % 3];
                rest /= 3;
            }
            double q = 0.0;
            for (int k = 0; k + 1 < n; ++k)
                q += x[k] * x[k] + x[k] * x[k + 1] + x[k + 1] * x[k + 1];
            total += p;
            q1 += p * q;
            q2 += p * q * q;
            q3 += p * q * q * q;
        }
        const double mean = q1 / total;
        const double variance = q2 / total - mean * mean;
        const double third = q3 / total - 3 * mean * q2 / total + 2 * mean * mean * mean;
        double b3 = 0.0;
        for (int k = 0; k < n; ++k) {
            const double xk = m[k] + noiseMean;
            const double prev = k > 0 ? m[k - 1] + noiseMean : 0.0;
            const double next = k + 1 < n ? m[k + 1] + noiseMean : 0.0;
            const double b = (k == 0 || k == n - 1 ? 1.0 : 2.0) * xk + 0.5 * (prev + next);
            b3 += b * b * b;
        }
        const TFormCumulants theory = ReadingFormCumulants(terms, n, {phase});
        EXPECT_NEAR(theory.Mean, mean, 1e-12 * std::fabs(mean));
        EXPECT_NEAR(theory.Variance, variance, 1e-11 * variance);
        EXPECT_NEAR(theory.Third, third, 1e-10 * std::fabs(third));
        EXPECT_GT(std::fabs(8 * central[3] * b3), 1e-3 * std::fabs(third)); // the cubic counts
    }
    // With random phases the theory leaves the cubic term out, bounded by the kinds' skewness.
    for (const TNoiseMoments &kind : {GaussKindMoments(), UniformKindMoments()})
        EXPECT_LT(std::fabs(kind.ThirdMoment), 1.9e-3 * std::pow(kind.Variance, 1.5));
}

namespace {

// For Gaussian noise of variance v, E e^{-sQ} = det(I + 2svA)^{-1/2}·exp(-s·mᵀA(I + 2svA)⁻¹m)
// and E√Q = (1/(2√π))∫₀^∞ (1 - E e^{-sQ}) s^{-3/2} ds, by the trapezoidal rule in ln s.
double gaussianRootMean(const std::vector<double> &m, double v)
{
    const int n = static_cast<int>(m.size());
    const auto diag = [n](int k) { return k == 0 || k == n - 1 ? 1.0 : 2.0; };
    std::vector<double> am(n);
    double meanQ = 0.0;
    for (int k = 0; k < n; ++k) {
        am[k] = diag(k) * m[k] + 0.5 * ((k > 0 ? m[k - 1] : 0.0) + (k + 1 < n ? m[k + 1] : 0.0));
        meanQ += m[k] * am[k] + v * diag(k);
    }
    const double centre = -std::log(meanQ);
    const double h = 0.1;
    double sum = 0.0;
    std::vector<double> pivot(n), y(n);
    for (double t = centre - 70.0; t <= centre + 70.0; t += h) {
        const double s = std::exp(t);
        const double off = s * v; // (I + 2svA) has sv beside the diagonal
        double logDet = 0.0;
        for (int k = 0; k < n; ++k) {
            const double q = 2 * s * v * diag(k) - (k > 0 ? off * off / pivot[k - 1] : 0.0);
            pivot[k] = 1.0 + q;
            logDet += std::log1p(q);
            y[k] = m[k] - (k > 0 ? off * y[k - 1] / pivot[k - 1] : 0.0);
        }
        for (int k = n - 1; k >= 0; --k)
            y[k] = (y[k] - (k + 1 < n ? off * y[k + 1] : 0.0)) / pivot[k];
        double quadratic = 0.0;
        for (int k = 0; k < n; ++k)
            quadratic += am[k] * y[k];
        const double logL = -0.5 * logDet - s * quadratic;
        sum += -std::expm1(logL) * std::exp(-0.5 * t);
    }
    return sum * h / (2.0 * std::sqrt(Pi));
}

} // namespace

TEST(TheoryReading, GaussianNoiseAgainstTheLaplaceTransform)
{
    // Exact E R for Gaussian noise (no higher cumulants) and Var R = E Q/(3N) - (E R)².
    struct Row
    {
        const char *name;
        std::vector<TFixedLine> lines;
        double sigma;
        int length;
    };
    const std::vector<Row> rows = {
        {"noise alone", {}, 0.3, 2000},
        {"noise alone, N = 10000", {}, 1.0, 10000},
        {"harmonic and a constant under noise", {{std::polar(1.0, 0.2), 0.05}, {0.3, 0.0}}, 0.4,
         3000},
        {"weak noise on a strong harmonic", {{std::polar(2.0, -1.0), 0.7}}, 0.05, 2000},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TBenchTerms terms;
        terms.Lines = row.lines;
        terms.NoiseVariance = row.sigma * row.sigma;
        const int n = row.length;
        std::vector<double> m(n, 0.0);
        for (const TFixedLine &l : row.lines) {
            for (int k = 0; k < n; ++k)
                m[k] += (l.Phasor * std::polar(1.0, l.PhaseStep * k)).real();
        }
        double meanQ = 0.0;
        for (int k = 0; k < n; ++k) {
            const double d = k == 0 || k == n - 1 ? 1.0 : 2.0;
            meanQ += terms.NoiseVariance * d + m[k] * (d * m[k] + 0.5 * ((k > 0 ? m[k - 1] : 0.0)
                                                                       + (k + 1 < n ? m[k + 1] : 0.0)));
        }
        const double mean = gaussianRootMean(m, terms.NoiseVariance) / std::sqrt(3.0 * n);
        const double sd = std::sqrt(meanQ / (3.0 * n) - mean * mean);
        const TReadingTheory theory = ComputeReadingTheory(terms, n);
        EXPECT_NEAR(theory.Reading, mean, 1e-11 * mean);
        EXPECT_NEAR(theory.ReadingSd, sd, 1e-6 * sd);
        // The leading term alone, Var Q/(12N·E Q), is off by about 1/N.
        EXPECT_FALSE(theory.Estimate);
    }
}

TEST(TheoryReading, WithoutRandomnessTheTheoryIsTheRun)
{
    // No noise and no random phase: every run computes the same samples, and the expected
    // readings are that run's, at every level and window, with the estimator's stop.
    const std::vector<TBenchRow> rows = {
        {"1 + 2 kHz past the estimator's stop",
         {harmonic(1.0, 1.0), harmonic(1.0, 2.0)},
         1.0,
         50000},
        {"two coherent harmonics", {harmonic(1.0, 1.0), harmonic(1.0, 1.0)}, 1.0, 50000},
        {"5 % of a period", {harmonic(2.0, 0.01, 30.0)}, 1.0, 10000, 0.0005},
        {"slow harmonic, N = 100000", {harmonic(1.0, 0.05, -75.0)}, 3.0, 100000, 0.001},
    };
    for (const TBenchRow &row : rows) {
        SCOPED_TRACE(row.name);
        TBench bench;
        bench.Generators = row.Generators();
        bench.RealizationLength = row.length;
        bench.ComputeRealization(row.gain);
        const TBenchTheory theory = ComputeBenchTheory(bench.Generators, row.gain, row.length);
        for (const double level : {-1.7, -0.4, 0.0, 0.33, 1.9}) {
            for (const double window : {0.001, 0.1, 0.7}) {
                EXPECT_EQ(theory.ExpectedPdf(level, window), bench.EstimateAtLevel(level, window));
                EXPECT_EQ(theory.ExpectedPdfSd(level, window), 0.0);
            }
        }
        EXPECT_FALSE(theory.ExpectedPdfSdIsEstimate());
        EXPECT_NEAR(theory.RmsReading, bench.RmsValue, 1e-12 * bench.RmsValue);
        EXPECT_NEAR(theory.RmsReadingSd, 0.0, 1e-12);
        // The law is the record's own samples: a run fits it exactly.
        const TKolmogorovFit fit
            = KolmogorovSmirnov(bench.Realization.data(), row.length, theory.SampleLaw);
        EXPECT_LT(fit.Distance, 1e-10); // one sample astray would be 1/N
    }
}

TEST(TheoryReading, OnlyConstantsSumOverTheDrawnPhases)
{
    const TBenchRow row = benchRows()[4];
    const TBenchTheory theory = ComputeBenchTheory(row.Generators(), 1.0, row.length);
    for (const double level : {0.0, 1.0, -2.9}) {
        for (const double window : {0.1, 0.5}) {
            double mean = 0.0, square = 0.0;
            for (int d = 0; d < 360; ++d) {
                const double c = 3.0 * std::cos(phaseRadians(d));
                const double r = std::fabs(c - level) <= window / 2.0 ? 1.0 / window : 0.0;
                mean += phaseProbability(d) * r;
                square += phaseProbability(d) * r * r;
            }
            EXPECT_NEAR(theory.ExpectedPdf(level, window), mean, 1e-12);
            EXPECT_NEAR(theory.ExpectedPdfSd(level, window), std::sqrt(square - mean * mean), 1e-9);
        }
    }
    // At 0 with window 0.1 only the two phases ±90° fall inside: 2/360 · 10.
    EXPECT_NEAR(theory.ExpectedPdf(0.0, 0.1), 2.0 / 360.0 * 10.0, 1e-6);
    EXPECT_FALSE(theory.ExpectedPdfSdIsEstimate());
}

namespace {

// Density and distribution function of record + terms by direct inversion of the product of
// the characteristic functions, the record's as the mean of e^{iux} over its samples.
struct TInversion
{
    std::vector<double> U;
    std::vector<TComplex> Phi;

    double Density(double x) const
    {
        double sum = 0.0;
        for (std::size_t i = 0; i < U.size(); ++i) {
            const double w = (i == 0 || i + 1 == U.size()) ? 1.0 : (i % 2 ? 4.0 : 2.0);
            sum += w * (std::polar(1.0, -U[i] * x) * Phi[i]).real();
        }
        return sum * (U[1] - U[0]) / 3.0 / Pi;
    }
};

TInversion inversion(const TBenchRow &row, const std::vector<double> &points, double upTo)
{
    TInversion inv;
    const int steps = 6000;
    for (int i = 0; i <= steps; ++i) {
        const double u = upTo * i / steps;
        TComplex record = 0.0;
        for (const double x : points)
            record += std::polar(1.0, u * x);
        inv.U.push_back(u);
        inv.Phi.push_back(termsCharacteristic(row, u, 1.0) * record
                          / static_cast<double>(points.size()));
    }
    return inv;
}

} // namespace

TEST(TheoryLaw, DensityAgainstDirectInversion)
{
    const std::vector<TBenchRow> rows = {
        {"Gaussian kind alone", {noise(gkGaussNoise, 1.0)}},
        {"uniform and Gaussian kinds", {noise(gkUniformNoise, 2.0), noise(gkGaussNoise, 1.0)}},
        {"random phase and Gaussian kind",
         {harmonic(1.0, 1.0, 0.0, true), noise(gkGaussNoise, 0.3)}},
        {"fixed phase and Gaussian kind",
         {harmonic(1.0, 1.0, 25.0), noise(gkGaussNoise, 0.3)},
         1.0,
         600},
    };
    for (const TBenchRow &row : rows) {
        SCOPED_TRACE(row.name);
        const TBenchTheory theory = ComputeBenchTheory(row.Generators(), row.gain, row.length);
        const std::vector<double> record = directRecord(row);
        const double sd = theory.Moments.Sd;
        double gaussSd = 0.0;
        for (const TGenerator &g : row.generators) {
            if (g.Kind == gkGaussNoise)
                gaussSd = std::hypot(gaussSd, 1.2297 * g.Sigma * row.gain);
        }
        const TInversion inv = inversion(row, record, 14.0 / gaussSd);
        double peak = 0.0;
        for (double x = -4.0 * sd; x <= 4.0 * sd; x += 0.5 * sd) {
            const double reference = inv.Density(x);
            peak = std::max(peak, reference);
            EXPECT_NEAR(theory.SampleLaw.Density(x), reference, 2e-8) << x;
        }
        // The cells' cumulative sums against the integral of the density.
        const double lo = -0.9 * sd;
        const double up = 0.4 * sd;
        double mass = 0.0;
        const int steps = 400;
        for (int i = 0; i <= steps; ++i) {
            const double w = (i == 0 || i == steps) ? 1.0 : (i % 2 ? 4.0 : 2.0);
            mass += w * inv.Density(lo + (up - lo) * i / steps);
        }
        mass *= (up - lo) / steps / 3.0;
        EXPECT_NEAR(theory.SampleLaw.ProbabilityIn(lo, up), mass, 2e-8);
        EXPECT_GT(peak, 0.1);
    }
}

// A bench of one term keeps its closed form; its upper tail and the probability of an interval
// must be those of the same distribution function. The uniform kind's draws are not centred, so
// its law is not symmetric and its upper tail cannot be the lower one mirrored.
TEST(TheoryLaw, ClosedFormLawsAgreeWithThemselvesInBothTails)
{
    const std::vector<TBenchRow> rows = {
        {"uniform kind", {noise(gkUniformNoise, 1.0)}},
        {"uniform kind with gain", {noise(gkUniformNoise, 2.0)}, 1.5},
        // Its phases leave a fraction of a degree at each of its 5000 samples, more than the
        // drawn phases' exact law keeps: the arcsine law stands in.
        {"random-phase harmonic", {harmonic(1.0, 1.2345, 0.0, true)}, 1.0, 5000},
    };
    for (const TBenchRow &row : rows) {
        SCOPED_TRACE(row.name);
        const TLawGrid law = ComputeBenchTheory(row.Generators(), row.gain, row.length).SampleLaw;
        const double lo = law.Lowest();
        const double up = law.Highest();
        double asymmetry = 0.0;
        for (int i = 0; i <= 40; ++i) {
            const double x = lo + (up - lo) * i / 40.0;
            EXPECT_NEAR(law.UpperTail(x), 1.0 - law.Cdf(x), 1e-14) << x;
            const double b = x + 0.03 * (up - lo);
            EXPECT_NEAR(law.ProbabilityIn(x, b), law.Cdf(b) - law.Cdf(x), 1e-14) << x;
            asymmetry = std::max(asymmetry,
                                 std::fabs(law.Cdf(lo + up - x) - (1.0 - law.Cdf(x))));
        }
        if (row.generators[0].Kind == gkUniformNoise) {
            EXPECT_GT(asymmetry, 1e-5);
        }
    }
}

TEST(TheoryLaw, MomentsOfTheLawAreTheClosedForms)
{
    for (const TBenchRow &row : benchRows()) {
        SCOPED_TRACE(row.name);
        const TBenchTheory theory = ComputeBenchTheory(row.Generators(), row.gain, row.length);
        const TLawGrid &law = theory.SampleLaw;
        if (law.Densities().empty())
            continue;
        double s0 = 0.0, s1 = 0.0, s2 = 0.0;
        for (std::size_t i = 0; i < law.Densities().size(); ++i) {
            const double x = law.Origin() + i * law.Step();
            const double f = law.Densities()[i];
            s0 += f;
            s1 += f * x;
            s2 += f * x * x;
        }
        s0 *= law.Step();
        const double mean = s1 * law.Step() / s0;
        const double sd = theory.Moments.Sd;
        EXPECT_NEAR(s0, 1.0, 1e-12);
        // The law takes a random phase as uniform on the circle, the moments its whole degrees
        // with their two frequencies, which differ by up to 6e-8 of a harmonic's power.
        EXPECT_NEAR(mean, theory.Moments.Mean, 1e-9 * sd);
        EXPECT_NEAR(s2 * law.Step() / s0 - mean * mean, sd * sd, 1e-7 * sd * sd);
    }
}

namespace {

// The expected ИПВ reading of a stationary bench: ∫₀¹ P((1 - t)·X₁ + t·X₂ + H(t) ∈ window) dt
// with X the noise of one sample and H(t) the random harmonics' chord, by Gauss–Legendre in
// t (8 points on each quarter) and Gil-Pelaez in u.
double stationaryExpectedPdf(const TBenchRow &row, double level, double window, double upTo)
{
    const std::array<double, 4> nodes
        = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
    const std::array<double, 4> weights
        = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
    const int panels = 4;
    const int steps = 2000;
    const double du = upTo / steps;
    double total = 0.0;
    for (int p = 0; p < panels; ++p) {
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            for (const double sign : {-1.0, 1.0}) {
                const double t = (p + 0.5 * (1.0 + sign * nodes[k])) / panels;
                double probability = 0.0;
                for (int i = 0; i <= steps; ++i) {
                    const double u = i * du;
                    const double w = (i == 0 || i == steps) ? 1.0 : (i % 2 ? 4.0 : 2.0);
                    TComplex phi = 1.0;
                    for (const TGenerator &g : row.generators) {
                        if (g.Kind == gkHarmonic && g.RandomPhase) {
                            const double omega = TwoPi * g.Frequency * row.period;
                            const double r
                                = std::sqrt(1.0 - 2.0 * t * (1.0 - t) * (1.0 - std::cos(omega)));
                            phi *= std::cyl_bessel_j(0.0,
                                                     std::fabs(u * r * g.Amplitude * row.gain));
                        }
                    }
                    TComplex noisePhi = 1.0;
                    for (const TGenerator &g : row.generators) {
                        if (g.Kind != gkGaussNoise && g.Kind != gkUniformNoise)
                            continue;
                        for (const double scale : {1.0 - t, t}) {
                            const double s = u * scale * row.gain * g.Sigma;
                            noisePhi *= g.Kind == gkGaussNoise
                                ? CentredUniformSumCharacteristic(s / 1.66)
                                : uniformKindCharacteristic(s);
                        }
                    }
                    phi *= noisePhi;
                    // P(lo < X < up) = (1/π)∫₀^∞ Im(φ(u)(e^{-iu·lo} - e^{-iu·up}))/u du.
                    const double lo = level - window / 2.0;
                    const double up = level + window / 2.0;
                    const double value = i == 0
                        ? up - lo
                        : ((std::polar(1.0, -u * lo) - std::polar(1.0, -u * up)) * phi).imag() / u;
                    probability += w * value;
                }
                probability *= du / 3.0 / Pi;
                total += 0.5 * weights[k] / panels * probability;
            }
        }
    }
    return total / window;
}

} // namespace

TEST(TheoryPdf, StationaryExpectedReadingByDirectInversion)
{
    struct Row
    {
        TBenchRow bench;
        double level, window;
    };
    const std::vector<Row> rows = {
        {{"Gaussian kind, at 0", {noise(gkGaussNoise, 1.0)}}, 0.0, 0.1},
        {{"Gaussian kind, narrow window on the slope", {noise(gkGaussNoise, 1.0)}}, 1.3, 0.001},
        {{"three Gaussian kinds at σ",
          {noise(gkGaussNoise, 1.0), noise(gkGaussNoise, 1.0), noise(gkGaussNoise, 1.0)}},
         1.0,
         0.1},
        {{"uniform and Gaussian kinds", {noise(gkUniformNoise, 2.0), noise(gkGaussNoise, 1.0)}},
         1.1,
         0.2},
        {{"random phase and Gaussian kind",
          {harmonic(1.0, 4.0, 0.0, true), noise(gkGaussNoise, 0.3)}},
         0.8,
         0.1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.bench.name);
        const TBenchTheory theory
            = ComputeBenchTheory(row.bench.Generators(), row.bench.gain, 10000);
        double gaussSd = 0.0;
        for (const TGenerator &g : row.bench.generators) {
            if (g.Kind == gkGaussNoise)
                gaussSd = std::hypot(gaussSd, 1.2297 * g.Sigma * row.bench.gain);
        }
        const double reference
            = stationaryExpectedPdf(row.bench, row.level, row.window, 20.0 / gaussSd);
        EXPECT_NEAR(theory.ExpectedPdf(row.level, row.window), reference, 1e-7 * reference);
    }
}

TEST(TheoryPdf, FollowsTheEstimatorsStopThroughEveryCheckpoint)
{
    // A harmonic slow against the checkpoints' spacing under a little Gaussian noise: the
    // expected fraction of each segment in the window by Gil-Pelaez for the noise at each point
    // of the segment, the running means at 40000, 45000, … and the estimator's stop rule.
    const TBenchRow bench = {"slow harmonic under noise, N = 100000",
                             {harmonic(1.0, 0.023, 20.0), noise(gkGaussNoise, 0.05)},
                             1.0,
                             100000,
                             0.001};
    const TBenchTheory theory = ComputeBenchTheory(bench.Generators(), bench.gain, bench.length);
    const std::vector<double> record = directRecord(bench);
    const double c = 0.05 / 1.66;
    // 16 points of t; for each the noise's distribution function on a table, cubic between.
    std::vector<double> ts, ws;
    const std::array<double, 4> x
        = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
    const std::array<double, 4> w
        = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
    for (int p = 0; p < 2; ++p) {
        for (std::size_t k = 0; k < x.size(); ++k) {
            for (const double sign : {-1.0, 1.0}) {
                ts.push_back((p + 0.5 * (1.0 + sign * x[k])) / 2.0);
                ws.push_back(0.25 * w[k]);
            }
        }
    }
    const double reach = 0.6;
    const int cells = 2400;
    const double dy = 2.0 * reach / cells;
    std::vector<std::vector<double>> table(ts.size(), std::vector<double>(cells + 1));
    const int uSteps = 1200;
    const double du = 40.0 / (0.05 * 1.2297) / uSteps;
    for (std::size_t i = 0; i < ts.size(); ++i) {
        std::vector<TComplex> phi(uSteps + 1);
        for (int j = 0; j <= uSteps; ++j)
            phi[j] = CentredUniformSumCharacteristic((1.0 - ts[i]) * c * j * du)
                * CentredUniformSumCharacteristic(ts[i] * c * j * du);
        for (int q = 0; q <= cells; ++q) {
            const double y = -reach + q * dy;
            double sum = 0.0;
            for (int j = 0; j <= uSteps; ++j) {
                const double weight = (j == 0 || j == uSteps) ? 1.0 : (j % 2 ? 4.0 : 2.0);
                // Im(e^{-iuy}φ(u))/u, with its limit E X - y at u = 0.
                const double mean = 50.0 * DrawTermMoments().Mean * c;
                const double value = j == 0
                    ? mean - y
                    : (std::polar(1.0, -j * du * y) * phi[j]).imag() / (j * du);
                sum += weight * value;
            }
            table[i][q] = 0.5 - sum * du / 3.0 / Pi;
        }
    }
    const auto cdf = [&](std::size_t i, double y) {
        const double position = (y + reach) / dy;
        if (position <= 1.0)
            return position < 0.0 ? 0.0 : table[i][0];
        if (position >= cells - 2.0)
            return 1.0;
        const int q = static_cast<int>(position);
        const double s = position - q;
        const std::vector<double> &f = table[i];
        return -f[q - 1] * s * (s - 1) * (s - 2) / 6 + f[q] * (s + 1) * (s - 1) * (s - 2) / 2
            - f[q + 1] * (s + 1) * s * (s - 2) / 2 + f[q + 2] * (s + 1) * s * (s - 1) / 6;
    };
    struct Row
    {
        double level, window;
    };
    // Stops at 60000, 75000, 70000, 95000, 90000, and none.
    const Row rows[] = {{-0.99, 0.2}, {-0.54, 0.02}, {-0.45, 0.2}, {0.0, 0.2}, {0.63, 0.2},
                        {0.3, 0.02}};
    int laterStops = 0;
    for (const Row &row : rows) {
        const double level = row.level;
        const double window = row.window;
        SCOPED_TRACE(level);
        const double lo = level - window / 2.0;
        const double up = level + window / 2.0;
        double sum = 0.0;
        double previous = 0.0;
        double reference = 0.0;
        int stop = 0;
        for (int k = 1; k < bench.length; ++k) {
            double fraction = 0.0;
            for (std::size_t i = 0; i < ts.size(); ++i) {
                const double chord = (1.0 - ts[i]) * record[k - 1] + ts[i] * record[k];
                fraction += ws[i] * (cdf(i, up - chord) - cdf(i, lo - chord));
            }
            sum += fraction;
            if (k >= 40000 && k % 5000 == 0) {
                const double mean = sum / k;
                if (mean > 0.0 && std::fabs(mean - previous) / mean < 0.01) {
                    stop = k;
                    reference = mean / window;
                    break;
                }
                previous = mean;
            }
        }
        if (stop == 0)
            reference = sum / (bench.length - 1) / window;
        laterStops += stop > 45000 ? 1 : 0;
        EXPECT_NEAR(theory.ExpectedPdf(level, window), reference, 1e-7 * reference + 1e-9);
    }
    EXPECT_EQ(laterStops, 5);
}

// With the phases filling the degree with more fractions than the drawn law keeps (10000 at
// 1,2345 kHz every 0.005 ms) the law is the arcsine; at 1 kHz they step by 1,8° and leave
// five, so the values are the cosines of 1800 phases: a staircase about the arcsine, each
// step under one value's weight.
TEST(TheoryHarmonic, RandomPhaseIsTheArcsineLawOrItsDrawnSteps)
{
    TGenerators generators {};
    generators[2] = harmonic(1.0, 1.2345, 0.0, true);
    const TLawGrid law = ComputeSampleLaw(generators, 1.0);
    for (const double x : {-1.2, -0.999, -0.9, -0.5, -0.123, 0.0, 0.3, 0.77, 0.999, 1.0, 3.0}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(law.Cdf(x), arcsineCdf(x, 1.0), 1e-9);
    }
    generators[2] = harmonic(1.0, 1.0, 0.0, true);
    const TLawGrid drawn = ComputeSampleLaw(generators, 1.0);
    double farthest = 0.0;
    for (int i = -999; i <= 999; ++i) {
        const double x = i / 999.5;
        farthest = std::max(farthest, std::fabs(drawn.Cdf(x) - arcsineCdf(x, 1.0)));
    }
    EXPECT_GT(farthest, 1e-4);
    EXPECT_LT(farthest, 1.0 / 900.0);
}

TEST(TheoryHarmonic, RandomPhaseChordsAgainstDirectIntegration)
{
    struct Row
    {
        const char *name;
        double frequency, period;
    };
    // Each chord between two samples is a harmonic of amplitude r(t)·A, with its phase uniform
    // as the phases fill the degree with thousands of fractions (more than the drawn law
    // keeps; the expected reading, from the runs themselves, agrees).
    const Row rows[] = {
        {"1,2345 kHz at 0.005 ms", 1.2345, 0.005},
        {"9,87 kHz at 0.0093 ms", 9.87, 0.0093},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TGenerators generators {};
        generators[0] = harmonic(1.0, row.frequency, 0.0, true);
        for (TGenerator &g : generators)
            g.SamplingPeriod = row.period;
        const double omega = 2.0 * Pi * row.frequency * row.period;
        const int steps = 20000;
        double sum = 0.0;
        for (int i = 0; i < steps; ++i) {
            const double t = (i + 0.5) / steps;
            const double r = std::sqrt(1.0 - 2.0 * t * (1.0 - t) * (1.0 - std::cos(omega)));
            sum += arcsineCdf(0.05, r) - arcsineCdf(-0.05, r);
        }
        const TBenchTheory theory = ComputeBenchTheory(generators, 1.0, 50000);
        EXPECT_NEAR(theory.ExpectedPdf(0.0, 0.1), sum / steps / 0.1, 1e-7);
        EXPECT_NEAR(theory.SampleLaw.ProbabilityIn(-0.05, 0.05) / 0.1, 0.3184427, 1e-7);
    }
}

TEST(TheoryHarmonic, TwoRandomPhasesAgainstDirectIntegration)
{
    TGenerators generators {};
    generators[0] = harmonic(1.0, 1.0, 0.0, true);
    generators[3] = harmonic(0.6, 2.7, 40.0, true);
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
    EXPECT_NEAR(theory.Moments.Sd, std::sqrt(0.5 + 0.18), 1e-7);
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

TEST(TheoryPdf, RecordWithNoiseByDirectSum)
{
    // (1/(N - 1))·Σ_k ∫₀¹ P(chord_k(t) + X_t ∈ window) dt with X_t = (1 - t)·X₁ + t·X₂ the
    // Gaussian kind's noise, its distribution function by Gil-Pelaez at every point needed.
    struct Row
    {
        TBenchRow bench;
        double level, window;
    };
    const std::vector<Row> rows = {
        {{"slow chords", {harmonic(1.0, 1.0, 25.0), noise(gkGaussNoise, 0.3)}, 1.0, 120}, 0.4, 0.1},
        {{"chords far longer than the noise",
          {harmonic(1.0, 0.9, -60.0), harmonic(0.5, 2.3), noise(gkGaussNoise, 0.02)},
          2.0,
          60,
          0.01},
         0.7,
         0.05},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.bench.name);
        const std::vector<double> record = directRecord(row.bench);
        const double c = row.bench.gain * row.bench.generators.back().Sigma / 1.66;
        const double lo = row.level - row.window / 2.0;
        const double up = row.level + row.window / 2.0;
        const int uSteps = 800;
        const double upTo = 30.0 / (1.2297 * c * 1.66);
        const double du = upTo / uSteps;
        // 8 Gauss–Legendre points on each panel of t, enough to follow the chords.
        std::vector<double> ts;
        std::vector<double> ws;
        const std::array<double, 4> x
            = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
        const std::array<double, 4> w
            = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
        const int panels = row.bench.length < 100 ? 32 : 4;
        for (int p = 0; p < panels; ++p) {
            for (std::size_t k = 0; k < x.size(); ++k) {
                for (const double sign : {-1.0, 1.0}) {
                    ts.push_back((p + 0.5 * (1.0 + sign * x[k])) / panels);
                    ws.push_back(0.5 * w[k] / panels);
                }
            }
        }
        double total = 0.0;
        for (std::size_t i = 0; i < ts.size(); ++i) {
            const double t = ts[i];
            std::vector<TComplex> phi(uSteps + 1);
            for (int j = 0; j <= uSteps; ++j)
                phi[j] = CentredUniformSumCharacteristic((1.0 - t) * c * j * du)
                    * CentredUniformSumCharacteristic(t * c * j * du);
            for (int k = 1; k < row.bench.length; ++k) {
                const double chord = (1.0 - t) * record[k - 1] + t * record[k];
                double probability = 0.0;
                for (int j = 0; j <= uSteps; ++j) {
                    const double u = j * du;
                    const double weight = (j == 0 || j == uSteps) ? 1.0 : (j % 2 ? 4.0 : 2.0);
                    const double value = j == 0
                        ? up - lo
                        : ((std::polar(1.0, -u * (lo - chord)) - std::polar(1.0, -u * (up - chord)))
                           * phi[j])
                                .imag()
                            / u;
                    probability += weight * value;
                }
                total += ws[i] * probability * du / 3.0 / Pi;
            }
        }
        const double reference = total / (row.bench.length - 1) / row.window;
        const TBenchTheory theory
            = ComputeBenchTheory(row.bench.Generators(), row.bench.gain, row.bench.length);
        EXPECT_NEAR(theory.ExpectedPdf(row.level, row.window), reference, 1e-7 * reference);
    }
}
