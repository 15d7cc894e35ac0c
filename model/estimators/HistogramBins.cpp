// Histogram bins in one pass over the realization. Every bin's estimate is the same sum of
// segment fractions in the same order as one EstimatePdf call per bin, including each bin's
// own convergence stop, so the two agree bit for bit. A segment adds only to the bins it
// overlaps: the bins whose window lies strictly inside the segment's span all get the same
// fraction delta/|b - a| (one vectorisable add each); the few bins at its ends, where an
// edge may equal an end, take SegmentFraction itself. Skipped bins would have added ±0,
// which leaves a sum that starts at +0 unchanged. Converged bins leave the pass. Every bin's
// sum depends on its own window alone, so ranges of bins run apart on the thread pool.
#include "ViewPlans.h"

#include "Estimator.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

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
    TEdgeLocator(const double *values, int count, double step)
        : m_values(values), m_count(count), m_first(values[0]), m_inverseStep(1.0 / step)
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

// The grid's bins [begin, end) into bins[0 … end - begin); the indices below count from begin.
void binRange(const double *x, int n, double h, const TBinEdges &edges, int begin, int end,
              double *bins)
{
    const int binCount = end - begin;
    const TEdgeLocator lower(edges.Lower.data() + begin, binCount, h);
    const TEdgeLocator upper(edges.Upper.data() + begin, binCount, h);
    // A segment wholly below or above the range gives none of its bins anything; a NaN span
    // fails both tests and takes the full path, as it would over the whole grid.
    const double lowest = edges.Lower[begin];
    const double highest = edges.Upper[end - 1];

    // The bins still summing, packed in index order so that the bins a segment crosses whole
    // stay one contiguous run once the converged ones have dropped out. rank[i] is the packed
    // position of the first running bin with index >= i.
    std::vector<int> index(binCount);
    std::vector<double> level(edges.Level.begin() + begin, edges.Level.begin() + end);
    std::vector<double> sums(binCount, 0.0);
    std::vector<double> previous(binCount, 0.0);
    std::vector<int> rank(binCount + 1);
    for (int i = 0; i < binCount; ++i) {
        index[i] = i;
        rank[i] = i;
    }
    rank[binCount] = binCount;
    int running = binCount;

    long long m = 0;
    long long checkpoint = 40000;
    for (int k = 1; k < n; ++k) {
        const double a = x[k - 1];
        const double b = x[k];
        const double spanLo = std::min(a, b);
        const double spanHi = std::max(a, b);
        if (!(spanHi < lowest || spanLo > highest)) {
            // Bins with Upper < spanLo or Lower > spanHi give 0 (both ends on one side); bins
            // with Lower > spanLo and Upper < spanHi are crossed whole.
            const int first = rank[upper.firstNotBelow(spanLo)];
            const int last = rank[lower.firstAbove(spanHi)];
            const int wholeBegin = rank[lower.firstAbove(spanLo)];
            const int wholeEnd = rank[upper.firstNotBelow(spanHi)];
            double *const sum = sums.data();
            const double *const levels = level.data();
            if (wholeBegin < wholeEnd) {
                for (int c = first; c < wholeBegin; ++c)
                    sum[c] += SegmentFraction(h, levels[c], a, b);
                const double whole = h / std::fabs(b - a);
                for (int c = wholeBegin; c < wholeEnd; ++c)
                    sum[c] += whole;
                for (int c = wholeEnd; c < last; ++c)
                    sum[c] += SegmentFraction(h, levels[c], a, b);
            } else {
                for (int c = first; c < last; ++c)
                    sum[c] += SegmentFraction(h, levels[c], a, b);
            }
        }
        ++m;
        if (m == checkpoint) {
            const double count = static_cast<double>(m);
            int kept = 0;
            for (int c = 0; c < running; ++c) {
                const double mean = sums[c] / count;
                if (mean > 0.0 && std::fabs(mean - previous[c]) / mean < 0.01) {
                    bins[index[c]] = mean / h;
                } else {
                    index[kept] = index[c];
                    level[kept] = level[c];
                    sums[kept] = sums[c];
                    previous[kept] = mean;
                    ++kept;
                }
            }
            if (kept == 0)
                return;
            if (kept < running) {
                running = kept;
                int c = 0;
                for (int i = 0; i < binCount; ++i) {
                    rank[i] = c;
                    if (c < running && index[c] == i)
                        ++c;
                }
                rank[binCount] = c;
            }
            checkpoint += 5000;
        }
    }
    const double count = static_cast<double>(m);
    for (int c = 0; c < running; ++c)
        bins[index[c]] = sums[c] / count / h;
}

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

std::vector<double> HistogramBinsInRanges(const double *x, int n, double lo, double h,
                                          int binCount, int rangeBins)
{
    if (binCount <= 0)
        return {};
    std::vector<double> bins(binCount, 0.0);
    if (n < 2 || !(h > 0.0))
        return bins;
    const TBinEdges edges = binEdges(lo, h, binCount);
    const int grain = std::max(rangeBins, 1);
    if (grain >= binCount) {
        binRange(x, n, h, edges, 0, binCount, bins.data());
        return bins;
    }
    // Each range writes only its own bins, and no bin's value depends on where a range ends.
    tbb::parallel_for(tbb::blocked_range<int>(0, binCount, grain),
                      [&](const tbb::blocked_range<int> &range) {
                          binRange(x, n, h, edges, range.begin(), range.end(),
                                   bins.data() + range.begin());
                      },
                      tbb::simple_partitioner());
    return bins;
}

std::vector<double> HistogramBins(const double *x, int n, double lo, double h, int binCount)
{
    // Every range reads all segments, so there are no more ranges than the pool has threads
    // to run them, and a short pass stays in one piece.
    const long long work = static_cast<long long>(std::max(n, 0)) * std::max(binCount, 0);
    if (work < 20'000'000)
        return HistogramBinsInRanges(x, n, lo, h, binCount, binCount);
    const int ranges = std::max(2 * tbb::this_task_arena::max_concurrency(), 1);
    const int rangeBins = std::max(HistogramRangeBins, (binCount + ranges - 1) / ranges);
    return HistogramBinsInRanges(x, n, lo, h, binCount, rangeBins);
}
