/*
 * Computes new visible ranges without storing any; a request that cannot be met returns the old
 * range.
 */
#include "Navigation.h"

#include <cmath>

TRange ZoomRange(const TRange &range, double anchor, double factor, const TRange &limits,
                 double minSpan)
{
    if (!std::isfinite(anchor) || !(factor > 0.0) || !std::isfinite(factor))
        return range;
    // The anchor keeps its relative place: 0 to 10 zoomed by 0.5 around 2 becomes 1 to 6.
    TRange r {anchor - (anchor - range.lo) * factor, anchor + (range.hi - anchor) * factor};
    if (!std::isfinite(r.lo) || !std::isfinite(r.hi) || !(r.Span() >= minSpan))
        return range;
    if (r.lo < limits.lo)
        r.lo = limits.lo;
    if (r.hi > limits.hi)
        r.hi = limits.hi;
    // Cutting to the limits may have shortened the range, hence a second test.
    return r.Span() >= minSpan ? r : range;
}

TRange ShiftRange(const TRange &range, double d, const TRange &limits)
{
    if (!std::isfinite(d))
        return range;
    if (range.lo + d < limits.lo)
        d = limits.lo - range.lo;
    if (range.hi + d > limits.hi)
        d = limits.hi - range.hi;
    // A range wider than its limits cannot move at all.
    if (range.lo + d < limits.lo)
        return range;
    return {range.lo + d, range.hi + d};
}

double WheelFactor(double angle)
{
    // One forward notch, angle 120, gives 1 / 1.25 = 0.8.
    return std::pow(WheelZoomFactor, -angle / WheelNotch);
}
