/*
 * Measures in two separate ways how well samples agree with a law. HistogramChiSquare scales the
 * plan's bars to sample counts, sets them beside the counts a law centred on zero predicts, merges
 * sparse bins and turns the sum into a p-value with the incomplete gamma function.
 * KolmogorovSmirnov sorts a copy of the samples, finds the widest gap between their step function
 * and the law's, and passes the scaled gap to KolmogorovTail. No state is kept between calls.
 */
#include "GoodnessOfFit.h"

#include "LawGrid.h"

#include <boost/math/special_functions/gamma.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double MinExpected = 5.0;

// The share of the time the joined waveform spends below level, over all n - 1 segments.
double shareBelow(const double *x, int n, double level)
{
    // A single sample has no segment to measure, so it counts whole as below or not; no samples
    // give 0.
    if (n < 2)
        return n == 1 && x[0] < level ? 1.0 : 0.0;
    double sum = 0.0;
    for (int k = 1; k < n; ++k) {
        const double lo = std::min(x[k - 1], x[k]);
        const double up = std::max(x[k - 1], x[k]);
        // A segment lying flat exactly at level counts as not below it. One that crosses adds its
        // fraction under level: from 0 to 4 with level 1 it adds 0.25.
        if (up <= level)
            sum += up < level || lo < level ? 1.0 : 0.0;
        else if (lo < level)
            sum += (level - lo) / (up - lo);
    }
    return sum / (n - 1);
}

double lawCdf(HISTOGRAM_LAW law, double sigma, double x)
{
    if (law == hlNormal)
        return 0.5 * std::erfc(-x / (sigma * std::sqrt(2.0)));
    // A uniform law of standard deviation σ spans ±√3·σ, so the full width is 2√3·σ.
    const double w = 2.0 * std::sqrt(3.0) * sigma;
    return std::clamp(x / w + 0.5, 0.0, 1.0);
}

} // namespace

TChiSquareFit HistogramChiSquare(const THistogramPlan &plan, const double *x, int n)
{
    TChiSquareFit fit;
    const THistogramGrid &grid = plan.Grid;
    const int bins = static_cast<int>(plan.Bins.size());
    if (plan.Law == hlHistogramOnly || !(plan.LawSigma > 0.0) || bins == 0 || n < 2)
        return fit;
    fit.Law = plan.Law;
    const double h = grid.BinWidth;
    const double total = n;
    const double first = grid.Lo - h / 2.0;
    const double last = grid.Lo + (bins - 0.5) * h;
    std::vector<double> observed(bins);
    std::vector<double> expected(bins);
    for (int i = 0; i < bins; ++i) {
        // The grid's Lo is the centre of bin 0, so each bin's edges lie half a width to either
        // side.
        const double lo = grid.Lo + (i - 0.5) * h;
        observed[i] = total * h * plan.Bins[i];
        expected[i] = total
            * (lawCdf(plan.Law, plan.LawSigma, lo + h) - lawCdf(plan.Law, plan.LawSigma, lo));
    }
    observed.front() += total * shareBelow(x, n, first);
    observed.back() += total * (1.0 - shareBelow(x, n, last));
    expected.front() += total * lawCdf(plan.Law, plan.LawSigma, first);
    expected.back() += total * (1.0 - lawCdf(plan.Law, plan.LawSigma, last));

    std::vector<double> groupObserved;
    std::vector<double> groupExpected;
    double o = 0.0;
    double e = 0.0;
    for (int i = 0; i < bins; ++i) {
        o += observed[i];
        e += expected[i];
        // Expected counts 2, 4, 3, 7, 1 close classes at 6 and 10; the leftover 1 joins the last
        // class below, making it 11, so that no sparse class remains at the end.
        if (e >= MinExpected) {
            groupObserved.push_back(o);
            groupExpected.push_back(e);
            o = e = 0.0;
        }
    }
    if (!groupExpected.empty()) {
        groupObserved.back() += o;
        groupExpected.back() += e;
    } else {
        groupObserved.push_back(o);
        groupExpected.push_back(e);
    }
    fit.Classes = static_cast<int>(groupExpected.size());
    for (int i = 0; i < fit.Classes; ++i) {
        const double d = groupObserved[i] - groupExpected[i];
        fit.Chi2 += groupExpected[i] > 0.0 ? d * d / groupExpected[i] : INFINITY;
    }
    fit.Dof = fit.Classes - 2;
    // Below three classes P keeps its 0, which then means that no test was made.
    if (fit.Dof >= 1)
        fit.P = std::isfinite(fit.Chi2) ? boost::math::gamma_q(0.5 * fit.Dof, 0.5 * fit.Chi2) : 0.0;
    return fit;
}

TKolmogorovFit KolmogorovSmirnov(const double *x, int n, const TLawGrid &law)
{
    TKolmogorovFit fit;
    if (n <= 0)
        return fit;
    std::vector<double> sorted(x, x + n);
    std::sort(sorted.begin(), sorted.end());
    double d = 0.0;
    for (int i = 0; i < n; ++i) {
        // The law's value just below and at the sample, for laws with a step there.
        const double f = law.Cdf(sorted[i]);
        const double below = law.CdfBelow(sorted[i]);
        // The step function jumps at a sample, so the gap is taken on both sides: after the jump,
        // (i + 1)/n against the law at the sample, and before it, i/n against the law just below.
        d = std::max({d, static_cast<double>(i + 1) / n - f, below - static_cast<double>(i) / n});
    }
    fit.Distance = d;
    const double root = std::sqrt(static_cast<double>(n));
    fit.P = KolmogorovTail((root + 0.12 + 0.11 / root) * d);
    return fit;
}

double KolmogorovTail(double lambda)
{
    if (!(lambda > 0.0))
        return 1.0;
    // For small λ the series of the distribution function converges fast, for large λ the one
    // of its tail: 2·Σ (-1)^(k-1)·exp(-2k²λ²).
    if (lambda < 1.0) {
        const double c = -Pi * Pi / (8.0 * lambda * lambda);
        double sum = 0.0;
        for (int k = 1; k <= 20; ++k) {
            const double j = 2.0 * k - 1.0;
            sum += std::exp(c * j * j);
        }
        return std::clamp(1.0 - std::sqrt(2.0 * Pi) / lambda * sum, 0.0, 1.0);
    }
    double sum = 0.0;
    for (int k = 1; k <= 100; ++k) {
        const double term = std::exp(-2.0 * k * k * lambda * lambda);
        sum += k % 2 ? term : -term;
        // The terms shrink fastest for large λ; even at λ = 1 the fifth, exp(-50), already ends
        // the loop.
        if (term < 1e-18)
            break;
    }
    return std::clamp(2.0 * sum, 0.0, 1.0);
}
