// The arithmetic of moving through a plot with the mouse: a visible range zoomed around a value
// or shifted by an amount, kept inside its limits the way the plot's range setter keeps it.
// Free of any toolkit; the plot applies the results through its own setters.
#pragma once

// A visible range or a pair of limits, lo < hi.
struct TRange
{
    double lo = 0.0;
    double hi = 0.0;

    double Span() const { return hi - lo; }
    bool operator==(const TRange &) const = default;
};

// Span factor of one wheel notch (120 eighths of a degree); forward divides the span by it.
constexpr double WheelZoomFactor = 1.25;
// Share of the span one notch of the scrolling wheel moves the range by.
constexpr double WheelScrollShare = 0.1;
constexpr double WheelNotch = 120.0;

// The range scaled by factor around anchor (factor < 1 narrows it), then cut to the limits.
// A result narrower than minSpan, or not made of numbers, leaves the range as it was.
TRange ZoomRange(const TRange &range, double anchor, double factor, const TRange &limits,
                 double minSpan);

// The range moved by d with its span kept, stopping where a bound meets its limit.
TRange ShiftRange(const TRange &range, double d, const TRange &limits);

// The span factor of a wheel turn of angle eighths of a degree (positive: forward, zoom in).
double WheelFactor(double angle);
