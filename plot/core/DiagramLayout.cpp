/*
 * Computes a plot's geometry and axis marks from its ranges and font metrics. The layout comes
 * first, because the size of its data area and the estimated label size limit how many intervals
 * each axis may have. Each axis then gets a step, a first tick and, when labels fit, a precision
 * that tells neighbouring labels apart. Tick values are built by repeated addition, so comparisons
 * near zero and at the upper end use a tolerance tied to the span.
 */
#include "DiagramLayout.h"

#include <charconv>
#include <cmath>

namespace {

// The truncated decimal logarithm, 0 for a value without one.
int truncLog10(double m)
{
    // Truncation is toward zero on both sides of 1: 250 gives 2 and 0.05 gives -1.
    if (!(m > 0.0) || !std::isfinite(m))
        return 0;
    return int(std::trunc(std::log10(m)));
}

int truncToInt(double v)
{
    // Written as a negated comparison so that NaN enters this branch too and becomes 0. The bounds
    // keep the conversion within int, where an out-of-range double would be undefined behaviour.
    if (!(v > -1e9))
        return v != v ? 0 : -1000000000;
    if (v > 1e9)
        return 1000000000;
    return int(v);
}

// Also true when label is merely the beginning of previous: 1 after 10 coincides, 10 after 1 does
// not.
bool labelsCoincide(const std::string &label, const std::string &previous)
{
    return label.size() <= previous.size() && previous.compare(0, label.size(), label) == 0;
}

} // namespace

TDiagramLayout ComputeLayout(const TLayoutInput &in, int hT, int nameXWidth, int z)
{
    TDiagramLayout l;
    l.hT = hT;
    l.half = hT / 2;
    l.availW = in.width - nameXWidth;
    l.availH = in.height - l.half;
    l.z = z;
    const double mX = std::max(std::fabs(in.xmin), std::fabs(in.xmax));
    l.nX = truncLog10(mX) + in.precisionX + 3;
    const double mY = std::max(std::fabs(in.ymin), std::fabs(in.ymax));
    l.nY = std::abs(truncLog10(mY)) + in.precisionY + 3;
    l.wX = z * l.nX;
    l.wY = z * l.nY;
    // L switches all label space on or off at once: labels need room for more than four label
    // widths across and four text heights down. With width 600, height 400, hT 16, nameXWidth 10,
    // z 7, ranges of -1 to 1 and precision 1, wX and wY are 28 and L is 1. The net then starts at
    // 35, 17 and measures 540 x 360; the data area starts at 42, 33 and measures 526 x 328.
    const int L = (4 * l.wX < l.availW && 4 * hT < l.availH) ? 1 : 0;
    l.labelsShown = L;
    l.xb_net = (l.wY + 5) * L + 2;
    l.yb_net = truncToInt(0.5 * hT * L + l.half + 1);
    l.w_net = truncToInt(l.availW - l.xb_net - 0.5 * l.wX * L - 1);
    l.h_net = l.half + l.availH - l.yb_net - (hT + 5) * L - 2;
    l.x0_out = l.xb_net + z * L;
    l.y0_out = l.yb_net + hT * L;
    l.w_out = l.w_net - 2 * z * L;
    l.h_out = l.h_net - 2 * hT * L;
    return l;
}

TDiagramLayout ComputeLayout(const TLayoutInput &in, const TTextMeasure &measure)
{
    // The larger of the two fonts sets the line height; on a tie dfName is used.
    const TDiagramFontRole title =
        measure.PointSize(dfNameY) > measure.PointSize(dfName) ? dfNameY : dfName;
    return ComputeLayout(in, measure.TextHeight(title, "0"), measure.TextWidth(dfNameX, in.nameX),
                         measure.TextWidth(dfNet, "0"));
}

// Span must be positive. The exponent is truncated toward zero, so a span below 1 scales to
// between 0.1 and 1 and needs the multipliers under 0.1. For span 2 and limit 10, 0.05 gives 40
// intervals, 0.1 gives 20 and 0.2 gives 10, so the step is 0.2.
double TickStep(double span, double limit)
{
    const double k = std::trunc(std::log10(span));
    for (const double m : StepMultipliers) {
        const double intervals = std::pow(10.0, -k) * span / m;
        if (limit >= intervals)
            return std::pow(10.0, k) * m;
    }
    return std::pow(10.0, k) * StepMultipliers[8];
}

double FirstTick(double min, double step, double eps)
{
    const double q = std::trunc(min / step);
    if (min <= 0.0) {
        // The multiple one step lower is tried first, because the quotient may fall just short of
        // a whole number. For min -0.3 and step 0.1 it truncates to -2, yet -3 steps lie within
        // eps of min and are kept. For min -1 and step 0.5 the trial -1.5 is too low, so -1 is
        // taken.
        double t = (q - 1.0) * step;
        if (min - eps > t)
            t = q * step;
        return t;
    }
    return (q + 1.0) * step;
}

double FirstMinorTickX(double min, double step)
{
    const double q = std::trunc(5.0 * min / step);
    return min <= 0.0 ? (q - 1.0) * 0.2 * step : (q + 1.0) * 0.2 * step;
}

// Differs from the horizontal rule when min is not positive: for min -1 and step 0.5 this gives
// -1, the other -1.1.
double FirstMinorTickY(double min, double step)
{
    const double q = std::trunc(5.0 * min / step);
    return min <= 0.0 ? q * 0.2 * step : (q + 1.0) * 0.2 * step;
}

std::string FormatTickValue(double v, int precision)
{
    // The largest double in fixed form has 309 digits before the point, so sign, point and 7
    // decimals still fit.
    char buffer[400];
    const auto r = precision >= 0 && precision <= 7
                       ? std::to_chars(buffer, buffer + sizeof buffer, v,
                                       std::chars_format::fixed, precision)
                       : std::to_chars(buffer, buffer + sizeof buffer, v,
                                       std::chars_format::scientific, 6);
    if (r.ec != std::errc())
        return std::string();
    return std::string(buffer, r.ptr);
}

std::string LabelText(double v, int precision, double eps)
{
    // Repeated addition can leave a tiny remainder where zero is meant; this keeps it from showing
    // as -0.0 or in exponent form.
    if (std::fabs(v) > eps)
        return FormatTickValue(v, precision);
    return precision == 0 ? "0" : "0.0";
}

// Each clash raises the precision and restarts from the first tick. With first 0, step 0.05 and
// precision 1, the labels 0.0, 0.1, 0.1 clash, and precision 2 gives 0.0, 0.05, 0.10. Reaching 8
// ends the search, and labels then use exponent form.
int RefinePrecision(double first, double step, double max, double eps, int precision)
{
    bool coincided = true;
    while (coincided && precision <= 7) {
        coincided = false;
        std::string previous; // no label is empty, so the first one never coincides
        double v = first;
        for (int count = 0; count < MaxGridValues; ++count) {
            const std::string label = LabelText(v, precision, eps);
            if (count > 0 && labelsCoincide(label, previous)) {
                ++precision;
                coincided = true;
                break;
            }
            previous = label;
            const double next = v + step;
            // The negated test also stops on NaN, and next == v stops when the step is too small
            // to change v.
            if (!(next <= max + eps) || next == v)
                break;
            v = next;
        }
    }
    return precision;
}

TAxisPlan PlanAxis(TAxisKind kind, double min, double max, double limit, int precision,
                   bool labelsShown)
{
    TAxisPlan plan;
    plan.step = TickStep(max - min, limit);
    plan.eps = 0.001 * (max - min);
    const double first = FirstTick(min, plan.step, plan.eps);
    plan.precision = precision;
    if (labelsShown && precision <= 7)
        plan.precision = RefinePrecision(first, plan.step, max, plan.eps, precision);

    // Steps through the same sums as RefinePrecision, so the labels compared there are the ones
    // stored here. The first tick is stored before any test against max, so ticks is never empty.
    double v = first;
    for (int count = 0; count < MaxGridValues; ++count) {
        plan.ticks.push_back(v);
        const bool dotted =
            kind == akHorizontal ? std::fabs(v) > plan.eps : std::fabs(v) >= plan.eps;
        plan.solid.push_back(!dotted);
        if (labelsShown)
            plan.labels.push_back(LabelText(v, plan.precision, plan.eps));
        const double next = v + plan.step;
        if (!(next <= max + plan.eps) || next == v)
            break;
        v = next;
    }
    if (!labelsShown)
        return plan;
    // Five minor steps make one major step. Unlike the major ticks, these stop at max without the
    // tolerance.
    const double minorStep = 0.2 * plan.step;
    double u = kind == akHorizontal ? FirstMinorTickX(min, plan.step)
                                    : FirstMinorTickY(min, plan.step);
    for (int count = 0; count < MaxGridValues; ++count) {
        plan.minorTicks.push_back(u);
        const double next = u + minorStep;
        if (!(next <= max) || next == u)
            break;
        u = next;
    }
    return plan;
}

TDiagramPlan PlanDiagram(const TLayoutInput &in, const TTextMeasure &measure)
{
    TDiagramPlan plan;
    plan.layout = ComputeLayout(in, measure);
    const TDiagramLayout &l = plan.layout;
    const bool labels = l.labelsShown != 0;
    // Each label is allowed 1.2 times its estimated width, or 1.3 times the text height
    // vertically. A data area 526 wide with wX 28 takes about 15.7 intervals, so a span of 2 gets
    // step 0.2 with 10 intervals.
    plan.x = PlanAxis(akHorizontal, in.xmin, in.xmax, l.w_out / (1.2 * l.wX), in.precisionX,
                      labels);
    plan.y = PlanAxis(akVertical, in.ymin, in.ymax, l.h_out / (1.3 * l.hT), in.precisionY,
                      labels);
    return plan;
}

// Bounds are exclusive: a span of 0.5 gives 2, exactly 1 gives 1 and exactly 10 gives 0.
int PrecisionForSpan(double s)
{
    if (s < 0.00001)
        return 7;
    if (s < 0.0001)
        return 6;
    if (s < 0.001)
        return 5;
    if (s < 0.01)
        return 4;
    if (s < 0.1)
        return 3;
    if (s < 1)
        return 2;
    if (s < 10)
        return 1;
    return 0;
}

// Inside the listed bands the span alone decides, so 500 steps by 10 whatever the precision. Small
// spans move by one unit of the last decimal: span 2 at precision 1 gives 0.1.
double AutoStep(double s, int p)
{
    if (s > 100 && s < 1000)
        return 10;
    if (s > 1000 && s < 10000)
        return 100;
    if (s > 10000 && s < 100000)
        return 1000;
    if (s > 100000 && s < 1000000)
        return 10000;
    return 1.0 / std::pow(10.0, p);
}
