/*
 * Adds up the share of each segment that lies in the window, then divides the mean share by the
 * window width.
 */
#include "Estimator.h"

#include <cmath>

double SegmentFraction(double delta, double level, double a, double b)
{
    const double lo = level - delta / 2.0;
    const double up = level + delta / 2.0;
    if ((a > up && b > up) || (a < lo && b < lo))
        return 0.0;
    const bool aInside = a >= lo && a <= up;
    const bool bInside = b >= lo && b <= up;
    if (aInside && bInside)
        return 1.0;
    // Here a and b differ, since equal ends have already returned 0 or 1, so the divisions below
    // are by nonzero spans.
    if ((a <= lo && b >= up) || (a >= up && b <= lo))
        return delta / std::fabs(b - a);
    if (a <= lo && bInside)
        return 1.0 - (lo - a) / (b - a);
    if (a >= up && bInside)
        return 1.0 - (up - a) / (b - a);
    if (b >= up)
        return (up - a) / (b - a);
    // Left is a inside and b below: window -1 to 1, a = 0, b = -4 gives -1 / -4 = 0.25.
    return (lo - a) / (b - a);
}

double EstimatePdf(const double *x, double n, double delta, double level)
{
    // Written as negations so that NaN also gives 0.
    if (!(n >= 2.0) || !(delta > 0.0))
        return 0.0;
    double sum = 0.0;
    long long m = 0;
    long long checkpoint = 40000;
    double previous = 0.0;
    for (long long k = 1; static_cast<double>(k) < n; ++k) {
        sum += SegmentFraction(delta, level, x[k - 1], x[k]);
        ++m;
        if (m == checkpoint) {
            const double mean = sum / static_cast<double>(m);
            // A mean still at 0 must not divide, nor count as converged.
            if (mean > 0.0 && std::fabs(mean - previous) / mean < 0.01)
                break;
            checkpoint += 5000;
            previous = mean;
        }
    }
    return sum / static_cast<double>(m) / delta;
}

double EstimatePdfAtLevel(const double *x, double n, double interval, double level)
{
    return EstimatePdf(x, n, interval, level);
}
