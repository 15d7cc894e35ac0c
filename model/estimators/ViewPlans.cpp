#include "ViewPlans.h"

#include "Estimator.h"

#include <algorithm>
#include <cmath>

TOscilloscopePlan PlanOscilloscope(int realizationLength, double samplingPeriod)
{
    TOscilloscopePlan plan;
    plan.Count = realizationLength;
    plan.Xmin = 0.0;
    plan.Xmax = (realizationLength - 1) * samplingPeriod;
    plan.RangeXmin = 0.0;
    plan.RangeXmax = 1000.0 * samplingPeriod;
    return plan;
}

THistogramGrid PlanHistogramGrid(double rmsValue, const THistogramSettings &settings)
{
    THistogramGrid grid;
    double h = settings.Width;
    double r0 = 5.0 * rmsValue;
    if (settings.Auto)
        h = 0.1 * rmsValue;
    // Automatic width on an all-zero realization: still give the plot a range. A width or a
    // range that is not a positive finite number (the dialog never passes one) is met the same
    // way, so no conversion below sees a NaN or an infinity.
    bool ratioFixed = settings.Auto;
    if (h == 0.0 || !(h > 0.0) || !std::isfinite(h) || !(r0 >= 0.0) || !std::isfinite(r0)) {
        h = 0.1;
        r0 = 1.0;
        ratioFixed = false;
    }
    grid.HalfRange = r0;
    grid.EstimateWidth = h;
    // With the automatic width R0 / h is 5 / 0.1 whatever the RMS value; dividing the rounded
    // products would give 49.999… for many of them and drop the outer bins.
    // Far beyond any real bench (k stays under a million there); bounded so R stays finite.
    const double k = ratioFixed ? double(HistogramAutoK) : std::min(std::trunc(r0 / h), 1e15);
    grid.K = static_cast<long long>(k);
    grid.R = (k + 0.5) * h;
    grid.Lo = -grid.R;
    if (2.0 * k + 2.0 > HistogramMaxBins) {
        grid.BinCount = HistogramMaxBins;
        h = (grid.R - grid.Lo) / (HistogramMaxBins - 1);
    } else {
        grid.BinCount = static_cast<int>(2 * grid.K + 2);
    }
    grid.BinWidth = h;
    return grid;
}

THistogramPlan PlanHistogram(const double *x, int n, double rmsValue,
                             const THistogramSettings &settings, double lawSigma)
{
    THistogramPlan plan;
    plan.Grid = PlanHistogramGrid(rmsValue, settings);
    plan.LawSigma = lawSigma;
    if (settings.Law != hlHistogramOnly) {
        plan.P0 = EstimatePdf(x, n, plan.Grid.EstimateWidth, 0.0);
        // With no estimate at 0 there is no σ to fit: bars alone, the old σ stays.
        if (plan.P0 > 0.0) {
            plan.Law = settings.Law;
            plan.LawSigma = settings.Law == hlUniform ? 1.0 / (plan.P0 * std::sqrt(12.0))
                                                      : 1.0 / (plan.P0 * std::sqrt(6.28));
        }
    }
    plan.Bins = HistogramBins(x, n, plan.Grid.Lo, plan.Grid.BinWidth, plan.Grid.BinCount);
    plan.LimitXmin = -1.5 * plan.Grid.R;
    plan.LimitXmax = 1.5 * plan.Grid.R;
    return plan;
}

double NormalLaw(double x, double sigma)
{
    if (sigma == 0.0)
        return 0.0;
    return std::exp(-(x * x) / (2.0 * (sigma * sigma))) / (std::sqrt(6.283185307179586) * sigma);
}

double UniformLaw(double x, double sigma)
{
    if (sigma == 0.0)
        return 0.0;
    const double w = 2.0 * std::sqrt(3.0) * sigma;
    return std::fabs(x) <= w / 2.0 ? 1.0 / w : 0.0;
}
