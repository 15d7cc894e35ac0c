/*
 * The first pass gathers extremes and sum; the second sums powers of the deviations from the
 * finished mean.
 */
#include "SampleStatistics.h"

#include <algorithm>
#include <cmath>

TSampleStatistics ComputeSampleStatistics(const double *x, int n)
{
    TSampleStatistics s;
    // The zeroed result goes back without x being read, so x[0] below exists.
    if (n <= 0)
        return s;
    s.Count = n;
    double sum = 0.0;
    s.Min = s.Max = x[0];
    for (int i = 0; i < n; ++i) {
        sum += x[i];
        s.Min = std::min(s.Min, x[i]);
        s.Max = std::max(s.Max, x[i]);
    }
    s.Mean = sum / n;
    // Equal samples: the rounding of the mean must not pass for a spread.
    if (s.Min == s.Max) {
        s.Mean = s.Min;
        return s;
    }
    double m2 = 0.0;
    double m3 = 0.0;
    double m4 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = x[i] - s.Mean;
        const double d2 = d * d;
        m2 += d2;
        m3 += d2 * d;
        m4 += d2 * d2;
    }
    // Must run before m2 is divided by n. A lone NaN sample gets past the equality test and is
    // stopped here.
    if (n > 1)
        s.Sd = std::sqrt(m2 / (n - 1));
    m2 /= n;
    m3 /= n;
    m4 /= n;
    // Squares of tiny deviations can underflow to 0 though the extremes differ.
    if (m2 > 0.0) {
        s.Skewness = m3 / (m2 * std::sqrt(m2));
        s.ExcessKurtosis = m4 / (m2 * m2) - 3.0;
    }
    return s;
}
