/*
 * Turns samples, settings and a theory into a plan that is ready to plot. Each planner first
 * settles the lag count or segment length, then computes estimate and theory with that same number
 * so that they share a grid. Normalizing or the change to decibels comes next, and the y limits
 * are taken last from the series as they will be shown.
 */
#include "SecondOrderPlans.h"

#include "Correlation.h"

#include <algorithm>
#include <cmath>

namespace {

// The smallest span the plot accepts for its limits.
constexpr double SmallestPad = 1e-6;

// Half the spread of both series on either side, so that the whole estimate and its theory
// stay reachable with room to move; a flat pair gets a twentieth of its level.
void setLimitsY(TSecondOrderPlan &plan)
{
    double low = 0.0, high = 0.0;
    bool first = true;
    for (const std::vector<double> *series : {&plan.Estimate, &plan.Theory}) {
        for (double v : *series) {
            // One NaN or infinity would otherwise spoil the limits for the whole plot.
            if (!std::isfinite(v))
                continue;
            low = first ? v : std::min(low, v);
            high = first ? v : std::max(high, v);
            first = false;
        }
    }
    // Series running from 2 to 6 get a pad of 2 and limits 0 and 8; a flat pair at 4 gets 0.05 · 4
    // = 0.2, so 3.8 and 4.2.
    double pad = std::max(0.5 * (high - low), 0.05 * std::max(std::fabs(low), std::fabs(high)));
    // Reached when all finite values are 0 or there are none; the limits become -1 and 1.
    if (pad == 0.0)
        pad = 1.0;
    pad = std::max(pad, SmallestPad);
    plan.LimitYmin = low - pad;
    plan.LimitYmax = high + pad;
}

} // namespace

TCorrelationSettings DefaultCorrelationSettings(double samplingPeriod)
{
    return {CorrelationDefaultLagPeriods * samplingPeriod, false};
}

int CorrelationLagCount(double maxLagMs, double samplingPeriod, int n)
{
    // The outer max keeps the upper bound at 1 or more even for n = 0 or 1, since std::clamp needs
    // its bounds in order.
    const int most = std::max(std::min(n / 2, n - 1), 1);
    // The negated comparison also catches a NaN period.
    if (!(samplingPeriod > 0.0) || !std::isfinite(maxLagMs))
        return most;
    // Rounded and clamped as a double, so a huge ratio is cut down before the conversion to int. A
    // lag of 1 ms at 0.005 ms gives 200 periods.
    const double periods = std::round(maxLagMs / samplingPeriod);
    return static_cast<int>(std::clamp(periods, 1.0, static_cast<double>(most)));
}

TSecondOrderPlan PlanCorrelation(const double *x, int n, double samplingPeriod,
                                 const TCorrelationSettings &settings,
                                 const TSecondOrderTheory &theory)
{
    TSecondOrderPlan plan;
    plan.MaxLag = CorrelationLagCount(settings.MaxLag, samplingPeriod, n);
    plan.Estimate = EstimateCorrelation(x, n, plan.MaxLag);
    plan.Theory = TheoreticalCorrelation(theory, plan.MaxLag, samplingPeriod);
    // Each series is divided by its own value at lag 0, so both start at 1 unless that value is
    // not positive.
    if (settings.Normalized) {
        plan.Estimate = NormalizeCorrelation(std::move(plan.Estimate));
        plan.Theory = NormalizeCorrelation(std::move(plan.Theory));
    }
    plan.Xmin = 0.0;
    plan.Xmax = plan.MaxLag * samplingPeriod;
    setLimitsY(plan);
    plan.NameY = settings.Normalized ? "ρ(τ)" : "R(τ),мВ²";
    plan.NameX = "τ,мс";
    plan.NameDiagram = "Корреляционная функция";
    return plan;
}

TSecondOrderPlan PlanSpectrum(const double *x, int n, double samplingPeriod,
                              const TSpectrumSettings &settings, const TSecondOrderTheory &theory)
{
    TSecondOrderPlan plan;
    // Gives 0 when no segment of two samples fits; estimate and theory then both come back empty.
    plan.SegmentLength = EffectiveSegmentLength(settings.SegmentLength, n);
    TWelchSpectrum welch = EstimateSpectrum(x, n, plan.SegmentLength, samplingPeriod);
    plan.Segments = welch.Segments;
    plan.Estimate = std::move(welch.Density);
    plan.Theory = TheoreticalSpectrum(theory, plan.SegmentLength, samplingPeriod);
    if (settings.Scale == ssDecibel) {
        plan.Estimate = ToDecibels(plan.Estimate);
        plan.Theory = ToDecibels(plan.Theory);
    }
    plan.Xmin = 0.0;
    // Half the sampling rate: 0.005 ms gives 100 kHz.
    plan.Xmax = samplingPeriod > 0.0 ? 0.5 / samplingPeriod : 0.0;
    setLimitsY(plan);
    plan.NameY = settings.Scale == ssDecibel ? "S(f),дБ" : "S(f),мВ²/кГц";
    plan.NameX = "f,кГц";
    plan.NameDiagram = "Спектральная плотность";
    return plan;
}
