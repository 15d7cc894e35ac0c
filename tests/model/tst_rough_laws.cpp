// The laws of benches without a Gaussian-kind generator, where nothing smooths the terms'
// infinite densities, against nested adaptive quadrature over each term's own parameter: a
// random phase θ uniform on [0, π] for a harmonic, the sum S of the 50 draws (its density, the
// transform of each branch) for the uniform kind, and the innermost term by its distribution
// function. The joined waveform's law at a point t of a segment is the same sum with each
// chord's amplitude and each noise term scaled by 1 - t and t, integrated over t.
#include "GeneratorBuilders.h"
#include "LawParts.h"
#include "NoiseLaws.h"
#include "Theory.h"
#include "TheoryComponents.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

using TGenerators = std::array<TGenerator, 10>;

struct TTerm
{
    bool Harmonic = true;
    double Scale = 1.0; // the amplitude, or the uniform kind's Sigma
};

double termCdf(const TTerm &term, double x)
{
    const double a = std::fabs(term.Scale);
    if (term.Harmonic)
        return x <= -a ? 0.0 : x >= a ? 1.0 : 0.5 + std::asin(x / a) / Pi;
    return UniformKindCdf(x / term.Scale);
}

double integrate(const std::function<double(double)> &f, double a, double b, int depth,
                 double tolerance)
{
    return boost::math::quadrature::gauss_kronrod<double, 31>::integrate(f, a, b, depth, tolerance);
}

// Where a term's distribution function is not smooth: its ends, where the density is
// infinite, and for the uniform kind the edges of the band near 0 where its two branches
// overlap.
std::vector<double> termKinks(const TTerm &term)
{
    const double a = std::fabs(term.Scale);
    if (term.Harmonic)
        return {-a, a};
    const double lowerTop = 0.768 * std::exp(-std::pow(0.6 * 1.088, 2));
    const double band = a * std::sqrt(12.0) * (lowerTop - 0.5);
    return {-a * UniformKindHalfWidth(), -band, band, a * UniformKindHalfWidth()};
}

std::vector<double> uniformKindCuts(double scale, double y);

// P(terms[i] + … + terms[last] ≤ x), the outer term's parameter split where the inner term's
// distribution function has a kink when the inner term is the last.
double sumCdf(const std::vector<TTerm> &terms, std::size_t i, double x, int depth = 14)
{
    const TTerm &term = terms[i];
    if (i + 1 == terms.size())
        return termCdf(term, x);
    const std::vector<double> kinks
        = i + 2 == terms.size() ? termKinks(terms[i + 1]) : std::vector<double> {};
    std::vector<double> cuts;
    if (term.Harmonic) {
        const double a = std::fabs(term.Scale);
        cuts = {0.0, Pi};
        for (const double k : kinks) {
            const double c = (x - k) / a;
            if (c > -1.0 && c < 1.0)
                cuts.push_back(std::acos(c));
        }
    } else {
        cuts = {-16.0, 0.0, 16.0};
        for (const double k : kinks) {
            for (const double c : uniformKindCuts(term.Scale, x - k))
                cuts.push_back(c);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    const auto inner = [&](double p) {
        if (term.Harmonic)
            return sumCdf(terms, i + 1, x - std::fabs(term.Scale) * std::cos(p), depth) / Pi;
        return CentredUniformSumDensity(p)
            * sumCdf(terms, i + 1, x - term.Scale * UniformKindValue(p), depth);
    };
    double sum = 0.0;
    for (std::size_t c = 0; c + 1 < cuts.size(); ++c)
        sum += integrate(inner, cuts[c], cuts[c + 1], depth, 1e-12);
    return sum;
}

// The chord of a harmonic of frequency f (kHz) between two samples 0.005 ms apart, at t.
double chord(double frequency, double t)
{
    const double omega = 2.0 * Pi * frequency * 0.005;
    return std::sqrt(std::max(0.0, 1.0 - 2.0 * t * (1.0 - t) * (1.0 - std::cos(omega))));
}

struct TRoughRow
{
    const char *name;
    std::vector<TGenerator> generators;
    double gain;
    // The terms of one sample, and of the joined waveform at t (empty: not checked).
    std::vector<TTerm> sample;
    std::function<std::vector<TTerm>(double)> segment;
    // Where the law has kinks or infinite density, beside the even spread of points.
    std::vector<double> singular;
    double sampleTolerance;
    double segmentTolerance;

    TGenerators Generators() const
    {
        TGenerators g {};
        for (std::size_t i = 0; i < generators.size(); ++i)
            g[i] = generators[i];
        for (TGenerator &x : g)
            x.SamplingPeriod = 0.005;
        return g;
    }
};

struct TCheckPoint
{
    double X = 0.0;
    bool NearKink = false; // within a few cells of a kink or an infinite density
};

std::vector<TCheckPoint> checkPoints(const TLawGrid &law, const std::vector<double> &singular,
                                     int spread, const std::vector<double> &offsets)
{
    std::vector<TCheckPoint> x;
    const double lo = law.Lowest();
    const double up = law.Highest();
    for (int i = 0; i < spread; ++i)
        x.push_back({lo + (up - lo) * (i + 0.37) / spread, false});
    for (const double s : singular) {
        for (const double d : offsets)
            x.push_back({s + d, true});
    }
    return x;
}

// Within a few cells of a kink the cells cannot follow the distribution function's infinite
// slope.
constexpr double NearKinkTolerance = 5e-6;

const std::vector<TRoughRow> &roughRows()
{
    static const std::vector<TRoughRow> rows = {
        {"two random phases",
         {harmonic(1.0, 1.0, 0.0, true), harmonic(0.6, 2.7, 40.0, true)},
         1.0,
         {{true, 1.0}, {true, 0.6}},
         [](double t) {
             return std::vector<TTerm> {{true, chord(1.0, t)}, {true, 0.6 * chord(2.7, t)}};
         },
         {-1.6, -0.4, 0.4, 1.6},
         2e-9,
         1e-7},
        // Its phases leave thousands of fractions of a degree, so their law is the uniform one
        // on the circle (the drawn degrees at few fractions are checked on their own).
        {"uniform kind and a random phase",
         {noise(gkUniformNoise, 1.0), harmonic(1.0, 1.234, 0.0, true)},
         1.0,
         {{true, 1.0}, {false, 1.0}},
         {},
         {-2.732, -0.732, 0.732, 2.732},
         1e-8,
         0.0},
        {"two uniform kinds",
         {noise(gkUniformNoise, 1.0), noise(gkUniformNoise, 0.5)},
         1.0,
         {{false, 0.5}, {false, 1.0}},
         {},
         {-2.598, -0.866, 0.0, 0.866, 2.598},
         2e-8,
         0.0},
        {"uniform kinds of very different widths, with gain",
         {noise(gkUniformNoise, 2.0), noise(gkUniformNoise, 0.3)},
         1.5,
         {{false, 0.45}, {false, 3.0}},
         {},
         {-5.976, -4.417, 0.0, 4.417, 5.976},
         5e-8,
         0.0},
    };
    return rows;
}

// The roots of scale·value(S) = y on each branch of the uniform kind's transform, with the
// branches' meeting point and the ends: the pieces on which an integrand of the value is smooth.
std::vector<double> uniformKindCuts(double scale, double y)
{
    std::vector<double> cuts = {-16.0, 0.0, 16.0};
    for (const bool lower : {true, false}) {
        double lo = lower ? -16.0 : 0.0;
        double hi = lower ? -1e-300 : 16.0;
        const double below = scale * UniformKindValue(lower ? lo : 0.0) - y;
        if (below * (scale * UniformKindValue(hi) - y) >= 0.0)
            continue;
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            ((scale * UniformKindValue(mid) - y) * below > 0.0 ? lo : hi) = mid;
        }
        cuts.push_back(0.5 * (lo + hi));
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

double overPieces(const std::function<double(double)> &f, const std::vector<double> &cuts,
                  int depth, double tolerance)
{
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        sum += integrate(f, cuts[i], cuts[i + 1], depth, tolerance);
    return sum;
}

// The uniform kind's mass below y and its first moment, from the density of S over the
// pieces where the transform lies below y.
TEST(RoughLaw, UniformKindMassBelowByItsBranches)
{
    for (const double y : {-1.7315, -1.7, -1.2, -0.3, -0.004, 0.0, 0.003, 0.01, 0.8, 1.6, 1.731}) {
        SCOPED_TRACE(y);
        const std::vector<double> cuts = uniformKindCuts(1.0, y);
        double mass = 0.0;
        double mean = 0.0;
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            // The branch that holds the piece's middle decides the whole piece.
            const double middle = 0.5 * (cuts[i] + cuts[i + 1]);
            if (UniformKindValue(middle) > y)
                continue;
            mass += integrate([](double s) { return CentredUniformSumDensity(s); }, cuts[i],
                              cuts[i + 1], 14, 1e-14);
            mean += integrate(
                [](double s) { return UniformKindValue(s) * CentredUniformSumDensity(s); }, cuts[i],
                cuts[i + 1], 14, 1e-14);
        }
        const TMassBelow below = UniformKindMassBelow(y);
        EXPECT_NEAR(below.Cdf, mass, 2e-10);
        EXPECT_NEAR(below.Cdf, UniformKindCdf(y), 1e-15);
        EXPECT_NEAR(below.Mean, mean, 2e-10);
    }
    EXPECT_NEAR(UniformKindMassBelow(2.0).Mean, UniformKindMoments().Mean, 1e-12);
    EXPECT_EQ(UniformKindMassBelow(2.0).Cdf, 1.0);
}

TEST(RoughLaw, SampleLawAgainstNestedQuadrature)
{
    for (const TRoughRow &row : roughRows()) {
        SCOPED_TRACE(row.name);
        const TLawGrid law = ComputeSampleLaw(row.Generators(), row.gain);
        for (const TCheckPoint &p :
             checkPoints(law, row.singular, 24, {-3e-3, -4e-4, 0.0, 4e-4, 3e-3})) {
            const double reference = sumCdf(row.sample, 0, p.X);
            const double tolerance = p.NearKink ? NearKinkTolerance : row.sampleTolerance;
            EXPECT_NEAR(law.Cdf(p.X), reference, tolerance) << p.X;
            EXPECT_NEAR(law.UpperTail(p.X), 1.0 - reference, tolerance) << p.X;
        }
    }
}

// The share of the straight segment from u to v that lies below x.
double shareBelow(double u, double v, double x)
{
    if (u <= x && v <= x)
        return 1.0;
    if (u > x && v > x)
        return 0.0;
    return u < v ? (x - u) / (v - u) : (x - v) / (u - v);
}

// The joined waveform runs straight from one sample to the next over each segment. With the
// uniform kind at the given scale added to a segment from a to b, its law is the mean over the
// two independent draws of the share of [a + scale·U, b + scale·U'] below x: a double integral
// over the two sums S, S' of a bounded integrand.
double uniformKindChordCdf(double scale, double a, double b, double x)
{
    const std::vector<double> cutsA = uniformKindCuts(scale, x - a);
    const std::vector<double> cutsB = uniformKindCuts(scale, x - b);
    return overPieces(
        [&](double s) {
            const double u = a + scale * UniformKindValue(s);
            const auto share = [&](double s2) {
                return CentredUniformSumDensity(s2)
                    * shareBelow(u, b + scale * UniformKindValue(s2), x);
            };
            return CentredUniformSumDensity(s) * overPieces(share, cutsB, 8, 1e-11);
        },
        cutsA, 8, 1e-10);
}

TEST(RoughLaw, UniformKindSegmentLawAsTheMeanOfItsChords)
{
    const double scale = 2.5;
    TGenerators generators {};
    generators[4] = noise(gkUniformNoise, scale);
    const TLawGrid law = ComputeSegmentLaw(generators, 1.0);
    const double end = scale * UniformKindHalfWidth();
    for (const double r : {-0.995, -0.93, -0.6, -0.03, 0.0, 0.001, 0.3, 0.9, 0.99, 0.996}) {
        const double x = r * end;
        // Within 1 % of the ends the density rises steeply towards them.
        EXPECT_NEAR(law.Cdf(x), uniformKindChordCdf(scale, 0.0, 0.0, x),
                    std::fabs(r) < 0.99 ? 3e-9 : 2e-7)
            << x;
    }
}

// The expected ИПВ reading of the uniform kind alone is the chords' mass in the window.
TEST(RoughLaw, UniformKindExpectedReadingByItsChords)
{
    TGenerators generators {};
    generators[2] = noise(gkUniformNoise, 1.0);
    for (TGenerator &g : generators)
        g.SamplingPeriod = 0.005;
    const TBenchTheory theory = ComputeBenchTheory(generators, 1.0, 50000);
    const double window = 0.1;
    for (const double level : {0.0, 0.5, -1.0, 1.3, 1.6, -1.7}) {
        const double reference = (uniformKindChordCdf(1.0, 0.0, 0.0, level + window / 2.0)
                                  - uniformKindChordCdf(1.0, 0.0, 0.0, level - window / 2.0))
            / window;
        EXPECT_NEAR(theory.ExpectedPdf(level, window), reference, 1e-7 * reference) << level;
    }
}

// The mean and the central moments of a law's cells, each at its centre.
struct TCellMoments
{
    double Mean = 0.0;
    double M2 = 0.0;
    double M3 = 0.0;
    double M4 = 0.0;
};

TCellMoments cellMoments(const TLawGrid &law)
{
    const std::vector<double> &cells = law.Cells();
    TCellMoments m;
    for (std::size_t i = 0; i < cells.size(); ++i)
        m.Mean += cells[i] * (law.Origin() + i * law.Step());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double d = law.Origin() + i * law.Step() - m.Mean;
        m.M2 += cells[i] * d * d;
        m.M3 += cells[i] * d * d * d;
        m.M4 += cells[i] * d * d * d * d;
    }
    return m;
}

// Noise alone: (1 - t)·X + t·X' with X, X' independent, so over t the segment law's central
// moments are 2/3 of the sample's variance, 1/2 of its third moment, and 2/5·μ₄ + 1/5·σ⁴,
// the sample's moments taken in closed form. The cells' moments carry Sheppard's corrections.
TEST(RoughLaw, NoiseAloneSegmentMomentsFromTheSample)
{
    struct Row
    {
        const char *name;
        std::vector<TGenerator> generators;
        double gain;
    };
    const Row rows[] = {
        {"two uniform kinds", {noise(gkUniformNoise, 1.0), noise(gkUniformNoise, 0.5)}, 1.0},
        {"three uniform kinds with gain",
         {noise(gkUniformNoise, 0.2), noise(gkUniformNoise, 3.0), noise(gkUniformNoise, 0.7)},
         2.0},
        {"a wide uniform kind and a narrow Gaussian",
         {noise(gkUniformNoise, 10.0), noise(gkGaussNoise, 0.01)},
         1.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TGenerators generators {};
        for (std::size_t i = 0; i < row.generators.size(); ++i)
            generators[2 * i] = row.generators[i];
        for (TGenerator &g : generators)
            g.SamplingPeriod = 0.005;
        const TBenchTheory theory = ComputeBenchTheory(generators, row.gain, 50000);
        const TLawGrid &law = theory.SegmentLaw;
        auto [mean, m2, m3, m4] = cellMoments(law);
        const double h2 = law.Step() * law.Step();
        m4 -= 0.5 * h2 * (m2 - h2 / 12.0) + 7.0 / 240.0 * h2 * h2;
        m2 -= h2 / 12.0;
        const TTheoryMoments &sample = theory.Moments;
        const double variance = sample.Sd * sample.Sd;
        EXPECT_NEAR(mean, sample.Mean, 1e-9 * sample.Sd);
        EXPECT_NEAR(m2, 2.0 / 3.0 * variance, 2e-7 * variance);
        EXPECT_NEAR(m3, 0.5 * sample.Skewness * variance * sample.Sd, 2e-7 * variance * sample.Sd);
        const double mu4 = (sample.ExcessKurtosis + 3.0) * variance * variance;
        EXPECT_NEAR(m4, 0.4 * mu4 + 0.2 * variance * variance, 2e-7 * variance * variance);
    }
}

TEST(RoughLaw, SegmentLawAgainstQuadratureOverTheSegment)
{
    for (const TRoughRow &row : roughRows()) {
        if (!row.segment)
            continue;
        SCOPED_TRACE(row.name);
        const TLawGrid law = ComputeSegmentLaw(row.Generators(), row.gain);
        for (const TCheckPoint &p : checkPoints(law, row.singular, 8, {-3e-3, 3e-3})) {
            const double reference = integrate(
                [&](double t) { return sumCdf(row.segment(t), 0, p.X, 10); }, 0.0, 1.0, 8, 1e-10);
            EXPECT_NEAR(law.Cdf(p.X), reference,
                        p.NearKink ? NearKinkTolerance : row.segmentTolerance)
                << p.X;
        }
    }
}

// The panels over the segment integrate polynomials of degree 7 exactly on each panel: their
// nodes must cover [0, 1/2] (the symmetric form) or [0, 1] once, graded or not.
TEST(RoughLaw, SegmentNodesCoverTheSegmentOnce)
{
    struct Row
    {
        int panels;
        bool symmetric;
        double grading;
    };
    const Row rows[] = {{16, true, 0.0}, {48, false, 0.0}, {192, true, 0.25}, {170, false, 0.25}};
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.panels << (row.symmetric ? " symmetric " : " ") << row.grading);
        const double span = row.symmetric ? 0.5 : 1.0;
        double moments[8] = {};
        for (const lawparts::TNode &node :
             lawparts::segmentNodes(row.panels, row.symmetric, row.grading)) {
            EXPECT_GT(node.Weight, 0.0);
            EXPECT_GT(node.T, 0.0);
            EXPECT_LT(node.T, span);
            for (int k = 0; k < 8; ++k)
                moments[k] += node.Weight * std::pow(node.T, k);
        }
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(moments[k], std::pow(span, k + 1) / (k + 1), 1e-13) << k;
    }
}

// Every law a rough bench gives holds all the probability: with a record, with and without
// the estimator's pieces.
TEST(RoughLaw, EveryLawHoldsAllTheMass)
{
    struct Row
    {
        const char *name;
        std::vector<TGenerator> generators;
        int length;
    };
    const Row rows[] = {
        {"uniform kind and a fixed harmonic",
         {noise(gkUniformNoise, 1.0), harmonic(1.0, 10.0, 25.0)},
         2000},
        {"the same over 50000 samples",
         {noise(gkUniformNoise, 1.0), harmonic(1.0, 1.0, 25.0)},
         50000},
        {"fixed and random harmonics",
         {harmonic(1.0, 1.0, 25.0), harmonic(0.5, 3.0, 0.0, true)},
         3000},
        {"uniform kind, fixed and random harmonics",
         {noise(gkUniformNoise, 0.4), harmonic(1.0, 2.0, 10.0), harmonic(0.7, 0.5, 0.0, true)},
         60000},
        {"uniform kinds alone", {noise(gkUniformNoise, 1.0), noise(gkUniformNoise, 0.2)}, 50000},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TGenerators generators {};
        for (std::size_t i = 0; i < row.generators.size(); ++i)
            generators[i] = row.generators[i];
        for (TGenerator &g : generators)
            g.SamplingPeriod = 0.005;
        const TBenchTheory theory = ComputeBenchTheory(generators, 1.0, row.length);
        std::vector<const TLawGrid *> laws = {&theory.SampleLaw, &theory.SegmentLaw};
        for (const TSegmentPiece &piece : theory.SegmentPieces)
            laws.push_back(&piece.Law);
        for (const TLawGrid *law : laws) {
            double total = 0.0;
            for (const double c : law->Cells())
                total += c;
            EXPECT_NEAR(total, 1.0, 1e-12);
            EXPECT_NEAR(law->Cdf(law->Highest() + 1.0), 1.0, 1e-12);
        }
    }
}

// A fixed harmonic of 20 samples a period and the uniform kind: the expected ИПВ reading is
// the mean over the segments of each one's chords in the window.
TEST(RoughLaw, FixedHarmonicAndUniformKindExpectedReadingBySegments)
{
    TGenerators generators {};
    generators[0] = noise(gkUniformNoise, 1.0);
    generators[1] = harmonic(1.0, 10.0, 25.0);
    for (TGenerator &g : generators)
        g.SamplingPeriod = 0.005;
    const int length = 2000;
    const TBenchTheory theory = ComputeBenchTheory(generators, 1.0, length);
    std::vector<double> record(length);
    for (int k = 0; k < length; ++k)
        record[k] = std::cos(2.0 * Pi * 10.0 * 0.005 * k + 25.0 * Pi / 180.0);
    const double window = 0.1;
    for (const double level : {0.0, 0.7, 1.9}) {
        // The record repeats every 20 samples: each distinct segment is integrated once.
        std::map<std::pair<long long, long long>, double> segments;
        double sum = 0.0;
        for (int k = 1; k < length; ++k) {
            const std::pair<long long, long long> key
                = {std::llround(record[k - 1] * 1e9), std::llround(record[k] * 1e9)};
            auto it = segments.find(key);
            if (it == segments.end()) {
                const double in
                    = uniformKindChordCdf(1.0, record[k - 1], record[k], level + window / 2.0)
                    - uniformKindChordCdf(1.0, record[k - 1], record[k], level - window / 2.0);
                it = segments.emplace(key, in).first;
            }
            sum += it->second;
        }
        const double reference = sum / (length - 1) / window;
        EXPECT_NEAR(theory.ExpectedPdf(level, window), reference, 1e-6 * reference) << level;
    }
}

// A 10 kHz harmonic sampled every 0,01 ms steps by 36°: its chords join the cosines of whole
// degrees. With a narrow uniform kind the expected reading is the mean over every run and
// segment of the segment's share in the window, each distinct chord integrated once.
TEST(RoughLaw, DrawnPhaseAndUniformKindExpectedReadingBySegments)
{
    const int length = 2000;
    const double scale = 0.05;
    TGenerators g {};
    g[0] = harmonic(1.0, 10.0, 0.0, true);
    g[1] = noise(gkUniformNoise, scale);
    for (TGenerator &x : g)
        x.SamplingPeriod = 0.01;
    const TBenchTheory theory = ComputeBenchTheory(g, 1.0, length);
    const double omega = 2.0 * Pi * 10.0 * 0.01;
    std::map<std::pair<long long, long long>, std::pair<std::pair<double, double>, double>> chords;
    for (int r = 0; r < 360; ++r) {
        for (int k = 1; k < length; ++k) {
            const double a = std::cos(omega * (k - 1) + RandomPhaseRadians(r));
            const double c = std::cos(omega * k + RandomPhaseRadians(r));
            auto &entry = chords[{std::llround(a * 1e12), std::llround(c * 1e12)}];
            entry.first = {a, c};
            entry.second += RandomPhaseProbability(r) / (length - 1);
        }
    }
    for (const auto &[level, window] : {std::pair {0.3, 0.01}, {0.98, 0.02}, {-0.5, 0.1}}) {
        double inside = 0.0;
        for (const auto &[key, chord] : chords) {
            const auto [a, c] = chord.first;
            inside += chord.second
                * (uniformKindChordCdf(scale, a, c, level + window / 2.0)
                   - uniformKindChordCdf(scale, a, c, level - window / 2.0));
        }
        const double reference = inside / window;
        EXPECT_NEAR(theory.ExpectedPdf(level, window), reference, 1e-6 * reference) << level;
    }
}

// Past the estimator's first stop the record's segments are taken in pieces: each piece's law
// against the mean of its own segments' chords.
TEST(RoughLaw, FixedHarmonicAndUniformKindPiecesBySegments)
{
    TGenerators generators {};
    generators[0] = noise(gkUniformNoise, 1.0);
    generators[1] = harmonic(1.0, 10.0, 25.0);
    for (TGenerator &g : generators)
        g.SamplingPeriod = 0.005;
    const int length = 50000;
    const TBenchTheory theory = ComputeBenchTheory(generators, 1.0, length);
    ASSERT_EQ(theory.SegmentPieces.size(), 3u);
    std::vector<double> record(length);
    for (int k = 0; k < length; ++k)
        record[k] = std::cos(2.0 * Pi * 10.0 * 0.005 * k + 25.0 * Pi / 180.0);
    const double lo = 0.65;
    const double up = 0.75;
    std::map<std::pair<long long, long long>, double> segments;
    for (const TSegmentPiece &piece : theory.SegmentPieces) {
        SCOPED_TRACE(piece.First);
        double sum = 0.0;
        for (int k = piece.First; k <= piece.Last; ++k) {
            const std::pair<long long, long long> key
                = {std::llround(record[k - 1] * 1e9), std::llround(record[k] * 1e9)};
            auto it = segments.find(key);
            if (it == segments.end()) {
                const double in = uniformKindChordCdf(1.0, record[k - 1], record[k], up)
                    - uniformKindChordCdf(1.0, record[k - 1], record[k], lo);
                it = segments.emplace(key, in).first;
            }
            sum += it->second;
        }
        const double reference = sum / (piece.Last - piece.First + 1);
        EXPECT_NEAR(piece.Law.ProbabilityIn(lo, up), reference, 2e-6 * reference);
    }
}

// A 0 kHz harmonic's drawn value is the same at both ends of every segment: its variance stays
// whole in the segment law while the noise's shrinks to 2/3.
TEST(RoughLaw, ZeroKilohertzPhaseIsSharedAlongTheSegment)
{
    TGenerators generators {};
    generators[0] = noise(gkUniformNoise, 1.0);
    generators[1] = harmonic(1.0, 0.0, 0.0, true);
    for (TGenerator &g : generators)
        g.SamplingPeriod = 0.005;
    const TBenchTheory theory = ComputeBenchTheory(generators, 1.0, 50000);
    const double m2 = cellMoments(theory.SegmentLaw).M2;
    const double noise = TheoreticalNoiseVariance(generators, 1.0);
    const double sample = theory.Moments.Sd * theory.Moments.Sd;
    EXPECT_NEAR(m2, sample - noise / 3.0, 1e-6 * sample);
}

// A fixed-phase harmonic is the record's own samples: the sample law is their mean of the
// uniform kind's distribution function shifted to each.
TEST(RoughLaw, RecordAndUniformKindByDirectSum)
{
    TGenerators generators {};
    generators[0] = noise(gkUniformNoise, 1.0);
    generators[1] = harmonic(1.0, 1.0, 25.0, false);
    for (TGenerator &g : generators)
        g.SamplingPeriod = 0.005;
    const int length = 2000;
    std::vector<double> record(length);
    for (int k = 0; k < length; ++k)
        record[k] = std::cos(2.0 * Pi * 0.005 * k + 25.0 * Pi / 180.0);
    const TLawGrid law = ComputeBenchTheory(generators, 1.0, length).SampleLaw;
    for (const TCheckPoint &p :
         checkPoints(law, {-2.732, -0.732, 0.732, 2.732}, 40, {-3e-3, 0.0, 3e-3})) {
        double reference = 0.0;
        for (const double r : record)
            reference += UniformKindCdf(p.X - r);
        reference /= length;
        EXPECT_NEAR(law.Cdf(p.X), reference, p.NearKink ? NearKinkTolerance : 5e-6) << p.X;
    }
}

} // namespace
