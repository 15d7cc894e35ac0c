// Histogram bins in one pass over the realization. Every bin's estimate is the same sum of
// segment fractions in the same order as one EstimatePdf call per bin, including each bin's
// own convergence stop, so the two agree bit for bit. A segment adds only to the bins it
// overlaps: the bins whose window lies strictly inside the segment's span all get the same
// fraction delta/|b - a| (one vectorisable add each); the few bins at its ends, where an
// edge may equal an end, take SegmentFraction itself. Skipped bins would have added ±0,
// which leaves a sum that starts at +0 unchanged.
#include "Views.h"

#include "Estimator.h"

#include <algorithm>
#include <cmath>

namespace {

// The window edges of the bins, as SegmentFraction computes them. Both arrays are
// non-decreasing because the levels are and rounding is monotonic.
struct TBinEdges
{
    std::vector<double> Level;
    std::vector<double> Lower;
    std::vector<double> Upper;
};

TBinEdges binEdges(double lo, double h, int binCount)
{
    TBinEdges edges;
    edges.Level.resize(binCount);
    edges.Lower.resize(binCount);
    edges.Upper.resize(binCount);
    double level = lo;
    for (int i = 0; i < binCount; ++i) {
        edges.Level[i] = level;
        edges.Lower[i] = level - h / 2.0;
        edges.Upper[i] = level + h / 2.0;
        level += h;
    }
    return edges;
}

// A fast locator on a non-decreasing array of roughly evenly spaced values: a guess from
// the spacing, then a walk to the exact boundary. Correct whatever the guess.
class TEdgeLocator
{
public:
    TEdgeLocator(const std::vector<double> &values, double first, double step)
        : m_values(values.data()), m_count(static_cast<int>(values.size())), m_first(first),
          m_inverseStep(1.0 / step)
    {
    }

    // The first index whose value is >= v (m_count if none).
    int firstNotBelow(double v) const
    {
        int i = guess(v);
        while (i > 0 && m_values[i - 1] >= v)
            --i;
        while (i < m_count && m_values[i] < v)
            ++i;
        return i;
    }

    // The first index whose value is > v (m_count if none).
    int firstAbove(double v) const
    {
        int i = guess(v);
        while (i > 0 && m_values[i - 1] > v)
            --i;
        while (i < m_count && m_values[i] <= v)
            ++i;
        return i;
    }

private:
    int guess(double v) const
    {
        const double g = (v - m_first) * m_inverseStep;
        if (!(g > 0.0))
            return 0;
        if (g >= m_count)
            return m_count;
        return static_cast<int>(g);
    }

    const double *m_values;
    int m_count;
    double m_first;
    double m_inverseStep;
};

} // namespace

std::vector<double> HistogramBinsPerBin(const double *x, int n, double lo, double h,
                                        int binCount)
{
    std::vector<double> bins(std::max(binCount, 0));
    double level = lo;
    for (double &bin : bins) {
        bin = EstimatePdf(x, n, h, level);
        level += h;
    }
    return bins;
}

std::vector<double> HistogramBins(const double *x, int n, double lo, double h, int binCount)
{
    if (binCount <= 0)
        return {};
    std::vector<double> bins(binCount, 0.0);
    if (n < 2 || !(h > 0.0))
        return bins;

    const TBinEdges edges = binEdges(lo, h, binCount);
    const TEdgeLocator lower(edges.Lower, edges.Lower[0], h);
    const TEdgeLocator upper(edges.Upper, edges.Upper[0], h);

    // Running sums of every bin; a bin that stops keeps adding here harmlessly, its value
    // is taken at the stop.
    std::vector<double> sums(binCount, 0.0);
    std::vector<double> previous(binCount, 0.0);
    std::vector<int> running(binCount);
    for (int i = 0; i < binCount; ++i)
        running[i] = i;
    double *const sum = sums.data();

    long long m = 0;
    long long checkpoint = 40000;
    for (int k = 1; k < n; ++k) {
        const double a = x[k - 1];
        const double b = x[k];
        const double spanLo = std::min(a, b);
        const double spanHi = std::max(a, b);
        // Bins with Upper < spanLo or Lower > spanHi give 0 (both ends on one side).
        const int first = upper.firstNotBelow(spanLo);
        const int last = lower.firstAbove(spanHi);
        // Bins with Lower > spanLo and Upper < spanHi are crossed whole.
        const int wholeBegin = lower.firstAbove(spanLo);
        const int wholeEnd = upper.firstNotBelow(spanHi);
        if (wholeBegin < wholeEnd) {
            for (int i = first; i < wholeBegin; ++i)
                sum[i] += SegmentFraction(h, edges.Level[i], a, b);
            const double whole = h / std::fabs(b - a);
            for (int i = wholeBegin; i < wholeEnd; ++i)
                sum[i] += whole;
            for (int i = wholeEnd; i < last; ++i)
                sum[i] += SegmentFraction(h, edges.Level[i], a, b);
        } else {
            for (int i = first; i < last; ++i)
                sum[i] += SegmentFraction(h, edges.Level[i], a, b);
        }
        ++m;
        if (m == checkpoint) {
            const double count = static_cast<double>(m);
            std::size_t kept = 0;
            for (const int i : running) {
                const double mean = sum[i] / count;
                if (mean > 0.0 && std::fabs(mean - previous[i]) / mean < 0.01) {
                    bins[i] = mean / h;
                } else {
                    previous[i] = mean;
                    running[kept++] = i;
                }
            }
            running.resize(kept);
            if (running.empty())
                return bins;
            checkpoint += 5000;
        }
    }
    const double count = static_cast<double>(m);
    for (const int i : running)
        bins[i] = sum[i] / count / h;
    return bins;
}
