#include "NoiseLaws.h"

#include "Generator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr int Terms = 50;
// Beyond ±16 (7.8 standard deviations) S has less than 1e-17 of its mass.
constexpr double TableEnd = 16.0;
constexpr int TableStepsPerUnit = 64;
constexpr int TableSize = 2 * static_cast<int>(TableEnd) * TableStepsPerUnit + 1;

// f, F and f' of S at the table's nodes, from φ(u) = (sin(u/2)/(u/2))^50 by the trapezoidal
// rule in u. S lies within ±25, so with the step 2π/128 the rule is exact for all three
// integrals up to the cut at u = 8, where |φ| < 1e-30.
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
        std::vector<double> phi(nodes);
        for (int j = 0; j < nodes; ++j) {
            const double half = 0.5 * j * du;
            const double ratio = j == 0 ? 1.0 : std::sin(half) / half;
            phi[j] = std::pow(ratio, Terms);
        }
        for (int i = 0; i < TableSize; ++i) {
            const double s = -TableEnd + static_cast<double>(i) / TableStepsPerUnit;
            // u = 0 counts half; there sin(us)/u is s and u·sin(us) is 0.
            double density = 0.5 * phi[0];
            double cdf = 0.5 * phi[0] * s;
            double slope = 0.0;
            for (int j = 1; j < nodes; ++j) {
                const double u = j * du;
                const double c = std::cos(u * s);
                const double sn = std::sin(u * s);
                density += c * phi[j];
                cdf += sn / u * phi[j];
                slope -= u * sn * phi[j];
            }
            Density[i] = density * du / Pi;
            Cdf[i] = 0.5 + cdf * du / Pi;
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

// ∫ g(s)^power f(s) ds over [from, to] by Simpson's rule on the table's nodes, with g evaluated
// on the branch of the half, so the jump at 0 falls on an end point.
double uniformKindPowerIntegral(int power, bool lowerHalf)
{
    const TSumTable &table = sumTable();
    const int middle = TableSize / 2;
    const int first = lowerHalf ? 0 : middle;
    const int last = lowerHalf ? middle : TableSize - 1;
    double sum = 0.0;
    for (int i = first; i <= last; ++i) {
        const double x = ArgumentPerS * (-TableEnd + static_cast<double>(i) / TableStepsPerUnit);
        // At s = 0 the lower half takes its branch's limit, ApproxNormalCdf's value at 0-.
        const double p
            = lowerHalf ? 0.768 * std::exp(-std::pow(0.6 * (1.088 - x), 2)) : ApproxNormalCdf(x);
        const double g = Root12 * (p - 0.5);
        const double weight = (i == first || i == last) ? 1.0 : ((i - first) % 2 ? 4.0 : 2.0);
        sum += weight * std::pow(g, power) * table.Density[i];
    }
    return sum / (3.0 * TableStepsPerUnit);
}

} // namespace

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
    const double p = y / Root12 + 0.5;
    if (p <= 0.0)
        return 0.0;
    if (p >= 1.0)
        return 1.0;
    // P(S < 0 and value ≤ y) + P(S ≥ 0 and value ≤ y).
    const double lowerTop = 0.768 * std::exp(-std::pow(0.6 * 1.088, 2));
    const double lower
        = p >= lowerTop ? 0.5 : CentredUniformSumCdf(lowerBranchArgument(p) / ArgumentPerS);
    const double upperBottom = 1.0 - lowerTop;
    const double upper = p < upperBottom
        ? 0.0
        : std::max(0.0, CentredUniformSumCdf(upperBranchArgument(p) / ArgumentPerS) - 0.5);
    return lower + upper;
}

double UniformKindDensity(double y)
{
    const double p = y / Root12 + 0.5;
    if (!(p > 0.0 && p < 1.0))
        return 0.0;
    // f_S(s)·|ds/dp|·dp/dy on each branch that reaches p.
    const double lowerTop = 0.768 * std::exp(-std::pow(0.6 * 1.088, 2));
    double density = 0.0;
    if (p < lowerTop) {
        const double l = -std::log(p / 0.768);
        const double s = lowerBranchArgument(p) / ArgumentPerS;
        density += CentredUniformSumDensity(s) / (1.2 * std::sqrt(l) * p * ArgumentPerS);
    }
    if (p >= 1.0 - lowerTop) {
        const double l = -std::log((1.0 - p) / 0.768);
        const double s = upperBranchArgument(p) / ArgumentPerS;
        density += CentredUniformSumDensity(s) / (1.2 * std::sqrt(l) * (1.0 - p) * ArgumentPerS);
    }
    return density / Root12;
}

double UniformKindHalfWidth()
{
    return Root12 / 2.0;
}

TNoiseMoments GaussKindMoments()
{
    // S has variance 50/12 and fourth cumulant 50·(-1/120).
    const double variance = Terms / 12.0;
    const double fourth = 3.0 * variance * variance - Terms / 120.0;
    const double scale = 1.66 * 1.66;
    return {variance / scale, fourth / (scale * scale)};
}

TNoiseMoments UniformKindMoments()
{
    static const TNoiseMoments moments = [] {
        TNoiseMoments m;
        m.Variance = uniformKindPowerIntegral(2, true) + uniformKindPowerIntegral(2, false);
        m.FourthMoment = uniformKindPowerIntegral(4, true) + uniformKindPowerIntegral(4, false);
        return m;
    }();
    return moments;
}
