#include "NoiseLaws.h"

#include "Generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr int Terms = 50;
// r mod 10⁶ for r < 2³¹ = 2147·10⁶ + 483648: residues below 483648 have 2148 preimages.
constexpr double Residues = 1000000.0;
constexpr double FrequentResidues = 483648.0;
constexpr double TwoTo31 = 2147483648.0;
constexpr double CommonShare = 2147.0 * Residues / TwoTo31;
constexpr double ExtraShare = FrequentResidues / TwoTo31;
constexpr double ResidueStep = 1e-6;

// Beyond ±16 (7.8 standard deviations) S has less than 1e-17 of its mass.
constexpr double TableEnd = 16.0;
constexpr int TableStepsPerUnit = 64;
constexpr int TableSize = 2 * static_cast<int>(TableEnd) * TableStepsPerUnit + 1;

constexpr std::array<double, 4> LegendreNodes
    = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
constexpr std::array<double, 4> LegendreWeights
    = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};

// (1/n)·Σ_{j<n} exp(i·θ·j).
std::complex<double> meanOfPowers(double n, double theta)
{
    const double half = 0.5 * theta;
    const double s = std::sin(half);
    const double ratio = s == 0.0 ? 1.0 : std::sin(n * half) / (n * s);
    return std::polar(ratio, (n - 1.0) * half);
}

// f, F and f' of S at the table's nodes from its characteristic function φ by the trapezoidal
// rule in u (Gil-Pelaez for F). S lies within ±25, so with the step 2π/128 the rule is exact
// for all three integrals up to the cut at u = 8, where |φ| < 1e-30.
struct TSumTable
{
    std::vector<double> Density;
    std::vector<double> Cdf;
    std::vector<double> Slope;

    TSumTable()
        : Density(TableSize)
        , Cdf(TableSize)
        , Slope(TableSize)
    {
        const double du = 2.0 * Pi / 128.0;
        const int nodes = static_cast<int>(8.0 / du) + 1;
        std::vector<std::complex<double>> phi(nodes);
        for (int j = 0; j < nodes; ++j)
            phi[j] = CentredUniformSumCharacteristic(j * du);
        const double mean = Terms * DrawTermMoments().Mean;
        for (int i = 0; i < TableSize; ++i) {
            const double s = -TableEnd + static_cast<double>(i) / TableStepsPerUnit;
            // At u = 0: Re e^{-ius}φ = 1, Im e^{-ius}φ / u → mean - s, u·Im → 0; half weight.
            double density = 0.5;
            double cdf = 0.5 * (mean - s);
            double slope = 0.0;
            for (int j = 1; j < nodes; ++j) {
                const double u = j * du;
                const std::complex<double> z = std::polar(1.0, -u * s) * phi[j];
                density += z.real();
                cdf += z.imag() / u;
                slope += u * z.imag();
            }
            Density[i] = density * du / Pi;
            Cdf[i] = 0.5 - cdf * du / Pi;
            Slope[i] = slope * du / Pi;
        }
    }
};

const TSumTable &sumTable()
{
    static const TSumTable table;
    return table;
}

// Cubic Hermite interpolation of value v with derivative d between table nodes.
double hermite(const std::vector<double> &v, const std::vector<double> &d, double s)
{
    const double position = (s + TableEnd) * TableStepsPerUnit;
    const int i = std::clamp(static_cast<int>(std::floor(position)), 0, TableSize - 2);
    const double t = position - i;
    const double step = 1.0 / TableStepsPerUnit;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * v[i] + (t3 - 2 * t2 + t) * step * d[i]
        + (-2 * t3 + 3 * t2) * v[i + 1] + (t3 - t2) * step * d[i + 1];
}

// The argument of ApproxNormalCdf for a given S, and back.
constexpr double ArgumentPerS = 1.275 / 1.66;
const double Root12 = std::sqrt(12.0);

// ApproxNormalCdf's branch for x < 0 is 0.768·exp(-(0.6·(1.088 - x))²); the one for x ≥ 0 is
// 1 - 0.768·exp(-(0.6·(x + 1.088))²). Each is monotone; these are their inverses (x from p).
double lowerBranchArgument(double p)
{
    return 1.088 - std::sqrt(-std::log(p / 0.768)) / 0.6;
}

double upperBranchArgument(double p)
{
    return std::sqrt(-std::log((1.0 - p) / 0.768)) / 0.6 - 1.088;
}

// The lower branch's largest value, at x = 0: the upper branch starts at 1 - lowerTop(), and
// between the two both branches reach p.
double lowerTop()
{
    static const double top = 0.768 * std::exp(-std::pow(0.6 * 1.088, 2));
    return top;
}

// The transform on one branch, so that at s = 0 the lower half takes its limit from below.
double branchValue(double s, bool lowerHalf)
{
    const double x = ArgumentPerS * s;
    const double p
        = lowerHalf ? 0.768 * std::exp(-std::pow(0.6 * (1.088 - x), 2)) : ApproxNormalCdf(x);
    return Root12 * (p - 0.5);
}

// Gauss–Legendre nodes over ±TableEnd split at 0, panelsPerUnit panels per unit of S, with the
// weights f_S·w; the visitor gets (s, value of the transform, weight).
template<typename Visit> void visitUniformKindNodes(int panelsPerUnit, Visit visit)
{
    const int panels = static_cast<int>(TableEnd) * panelsPerUnit;
    const double width = 1.0 / panelsPerUnit;
    for (int half = 0; half < 2; ++half) {
        const bool lower = half == 0;
        for (int p = 0; p < panels; ++p) {
            const double a = lower ? -TableEnd + p * width : p * width;
            const double centre = a + 0.5 * width;
            for (std::size_t k = 0; k < LegendreNodes.size(); ++k) {
                for (const double sign : {-1.0, 1.0}) {
                    const double s = centre + sign * 0.5 * width * LegendreNodes[k];
                    const double w = 0.5 * width * LegendreWeights[k];
                    visit(s, branchValue(s, lower), w * CentredUniformSumDensity(s));
                }
            }
        }
    }
}

TNoiseMoments momentsOfPoints(const std::vector<TWeightedPoint> &points)
{
    long double total = 0.0L;
    long double sum = 0.0L;
    for (const TWeightedPoint &p : points) {
        total += p.Weight;
        sum += static_cast<long double>(p.Weight) * p.At;
    }
    const long double mean = sum / total;
    long double m[7] = {0, 0, 0, 0, 0, 0, 0};
    for (const TWeightedPoint &p : points) {
        const long double d = p.At - mean;
        long double power = p.Weight;
        for (int k = 0; k < 7; ++k) {
            m[k] += power;
            power *= d;
        }
    }
    return {static_cast<double>(mean),          static_cast<double>(m[2] / total),
            static_cast<double>(m[3] / total), static_cast<double>(m[4] / total),
            static_cast<double>(m[5] / total), static_cast<double>(m[6] / total)};
}

} // namespace

TNoiseMoments DrawTermMoments()
{
    static const TNoiseMoments moments = [] {
        // Every residue j, weighed by its count of preimages.
        long double sum = 0.0L;
        for (int j = 0; j < 1000000; ++j)
            sum += (j < 483648 ? 2148.0L : 2147.0L) * j;
        const long double meanResidue = sum / 2147483648.0L;
        long double c[7] = {0, 0, 0, 0, 0, 0, 0};
        for (int j = 0; j < 1000000; ++j) {
            const long double d = (j - meanResidue) * 1e-6L;
            long double power = j < 483648 ? 2148.0L : 2147.0L;
            for (int k = 0; k < 7; ++k) {
                c[k] += power;
                power *= d;
            }
        }
        TNoiseMoments m;
        m.Mean = static_cast<double>(meanResidue * 1e-6L - 0.5L);
        m.Variance = static_cast<double>(c[2] / 2147483648.0L);
        m.ThirdMoment = static_cast<double>(c[3] / 2147483648.0L);
        m.FourthMoment = static_cast<double>(c[4] / 2147483648.0L);
        m.FifthMoment = static_cast<double>(c[5] / 2147483648.0L);
        m.SixthMoment = static_cast<double>(c[6] / 2147483648.0L);
        return m;
    }();
    return moments;
}

std::complex<double> DrawTermCharacteristic(double u)
{
    const double theta = u * ResidueStep;
    const std::complex<double> sum = CommonShare * meanOfPowers(Residues, theta)
        + ExtraShare * meanOfPowers(FrequentResidues, theta);
    return std::polar(1.0, -0.5 * u) * sum;
}

std::complex<double> CentredUniformSumCharacteristic(double u)
{
    // z^50 = z^32·z^16·z^2.
    const std::complex<double> z = DrawTermCharacteristic(u);
    const std::complex<double> z2 = z * z;
    const std::complex<double> z4 = z2 * z2;
    const std::complex<double> z8 = z4 * z4;
    const std::complex<double> z16 = z8 * z8;
    const std::complex<double> z32 = z16 * z16;
    return z32 * z16 * z2;
}

double CentredUniformSumCdf(double s)
{
    if (s <= -TableEnd)
        return 0.0;
    if (s >= TableEnd)
        return 1.0;
    const TSumTable &table = sumTable();
    return std::clamp(hermite(table.Cdf, table.Density, s), 0.0, 1.0);
}

double CentredUniformSumDensity(double s)
{
    if (s <= -TableEnd || s >= TableEnd)
        return 0.0;
    const TSumTable &table = sumTable();
    return std::max(0.0, hermite(table.Density, table.Slope, s));
}

double UniformKindValue(double s)
{
    return Root12 * (ApproxNormalCdf(ArgumentPerS * s) - 0.5);
}

double UniformKindCdf(double y)
{
    return UniformKindMassBelow(y).Cdf;
}

double UniformKindDensity(double y)
{
    const double p = y / Root12 + 0.5;
    if (!(p > 0.0 && p < 1.0))
        return 0.0;
    // f_S(s)·|ds/dp|·dp/dy on each branch that reaches p.
    double density = 0.0;
    if (p < lowerTop()) {
        const double l = -std::log(p / 0.768);
        const double s = lowerBranchArgument(p) / ArgumentPerS;
        density += CentredUniformSumDensity(s) / (1.2 * std::sqrt(l) * p * ArgumentPerS);
    }
    if (p >= 1.0 - lowerTop()) {
        const double l = -std::log((1.0 - p) / 0.768);
        const double s = upperBranchArgument(p) / ArgumentPerS;
        density += CentredUniformSumDensity(s) / (1.2 * std::sqrt(l) * (1.0 - p) * ArgumentPerS);
    }
    return density / Root12;
}

namespace {

// M(s) = ∫ value·f_S over S < s on the lower branch (s ≤ 0) and over 0 ≤ S < s on the upper
// (s ≥ 0), at the table's nodes by 8-point Gauss–Legendre between them, with its slope
// value·f_S for the Hermite cubic.
struct TPartialMeanTable
{
    std::vector<double> Lower, LowerSlope, Upper, UpperSlope;

    TPartialMeanTable()
        : Lower(TableSize, 0.0)
        , LowerSlope(TableSize, 0.0)
        , Upper(TableSize, 0.0)
        , UpperSlope(TableSize, 0.0)
    {
        const int middle = TableSize / 2;
        const double step = 1.0 / TableStepsPerUnit;
        const auto node = [](int i) { return -TableEnd + static_cast<double>(i) / TableStepsPerUnit; };
        const auto panel = [&](double a, bool lower) {
            double sum = 0.0;
            const double c = a + 0.5 * step;
            for (std::size_t k = 0; k < LegendreNodes.size(); ++k) {
                for (const double sign : {-1.0, 1.0}) {
                    const double x = c + sign * 0.5 * step * LegendreNodes[k];
                    sum += LegendreWeights[k] * branchValue(x, lower) * CentredUniformSumDensity(x);
                }
            }
            return 0.5 * step * sum;
        };
        for (int i = 0; i <= middle; ++i) {
            if (i > 0)
                Lower[i] = Lower[i - 1] + panel(node(i - 1), true);
            LowerSlope[i] = branchValue(node(i), true) * CentredUniformSumDensity(node(i));
        }
        for (int i = middle; i < TableSize; ++i) {
            if (i > middle)
                Upper[i] = Upper[i - 1] + panel(node(i - 1), false);
            UpperSlope[i] = branchValue(node(i), false) * CentredUniformSumDensity(node(i));
        }
        for (int i = middle + 1; i < TableSize; ++i) {
            Lower[i] = Lower[middle];
            LowerSlope[i] = 0.0;
        }
    }
};

const TPartialMeanTable &partialMeanTable()
{
    static const TPartialMeanTable table;
    return table;
}

} // namespace

TMassBelow UniformKindMassBelow(double y)
{
    const TPartialMeanTable &means = partialMeanTable();
    const int middle = TableSize / 2;
    const double p = y / Root12 + 0.5;
    if (p <= 0.0)
        return {};
    if (p >= 1.0)
        return {1.0, means.Lower[middle] + means.Upper[TableSize - 1]};
    // P(S < 0 and value ≤ y) + P(S ≥ 0 and value ≤ y), and the same for the first moment.
    const double half = CentredUniformSumCdf(0.0);
    TMassBelow below;
    if (p >= lowerTop()) {
        below = {half, means.Lower[middle]};
    } else {
        const double s = lowerBranchArgument(p) / ArgumentPerS;
        below = {CentredUniformSumCdf(s),
                 hermite(means.Lower, means.LowerSlope, std::clamp(s, -TableEnd, 0.0))};
    }
    if (p >= 1.0 - lowerTop()) {
        const double s = upperBranchArgument(p) / ArgumentPerS;
        below.Cdf += std::max(0.0, CentredUniformSumCdf(s) - half);
        below.Mean += hermite(means.Upper, means.UpperSlope, std::clamp(s, 0.0, TableEnd));
    }
    return below;
}

double UniformKindHalfWidth()
{
    return Root12 / 2.0;
}

TNoiseCumulants CumulantsOf(const TNoiseMoments &m)
{
    const double m2 = m.Variance;
    TNoiseCumulants k;
    k.K2 = m2;
    k.K3 = m.ThirdMoment;
    k.K4 = m.FourthMoment - 3.0 * m2 * m2;
    k.K5 = m.FifthMoment - 10.0 * m.ThirdMoment * m2;
    k.K6 = m.SixthMoment - 15.0 * m.FourthMoment * m2 - 10.0 * m.ThirdMoment * m.ThirdMoment
        + 30.0 * m2 * m2 * m2;
    return k;
}

TNoiseMoments GaussKindMoments()
{
    // The cumulants of S are 50 times a term's; the sample is S/1.66.
    const TNoiseMoments t = DrawTermMoments();
    const TNoiseCumulants term = CumulantsOf(t);
    const double c = 1.0 / 1.66;
    const double k2 = Terms * term.K2 * c * c;
    const double k3 = Terms * term.K3 * c * c * c;
    const double k4 = Terms * term.K4 * std::pow(c, 4);
    const double k5 = Terms * term.K5 * std::pow(c, 5);
    const double k6 = Terms * term.K6 * std::pow(c, 6);
    TNoiseMoments m;
    m.Mean = Terms * t.Mean * c;
    m.Variance = k2;
    m.ThirdMoment = k3;
    m.FourthMoment = k4 + 3.0 * k2 * k2;
    m.FifthMoment = k5 + 10.0 * k3 * k2;
    m.SixthMoment = k6 + 15.0 * k4 * k2 + 10.0 * k3 * k3 + 15.0 * k2 * k2 * k2;
    return m;
}

TNoiseMoments UniformKindMoments()
{
    static const TNoiseMoments moments = momentsOfPoints(UniformKindPoints(64));
    return moments;
}

const std::vector<TWeightedPoint> &UniformKindPoints(int panelsPerUnit)
{
    static std::mutex mutex;
    static std::map<int, std::vector<TWeightedPoint>> cache;
    const int panels = std::max(4, panelsPerUnit);
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = cache.find(panels);
    if (found != cache.end())
        return found->second;
    std::vector<TWeightedPoint> points;
    points.reserve(static_cast<std::size_t>(TableEnd) * 2 * panels * 8);
    double total = 0.0;
    visitUniformKindNodes(panels, [&](double, double value, double weight) {
        points.push_back({value, weight});
        total += weight;
    });
    for (TWeightedPoint &p : points)
        p.Weight /= total;
    return cache.emplace(panels, std::move(points)).first->second;
}
