// The numbers of the correlation and spectral density views: the dialogs' settings, the
// estimate and its theory on one grid, the limits that keep both reachable, the axis names.
// The plot windows only load these; the batch mode writes the estimates.
#pragma once

#include "SecondOrderTheory.h"
#include "Spectrum.h"

#include <string>
#include <vector>

constexpr int CorrelationDefaultLagPeriods = 200;

struct TCorrelationSettings
{
    double MaxLag = CorrelationDefaultLagPeriods * 0.005; // ms
    bool Normalized = false; // the correlation coefficient R(τ)/R(0)

    bool operator==(const TCorrelationSettings &) const = default;
};

// The correlation dialog's settings at the start: 200 periods of the given sampling period, the
// estimate itself rather than its normalized form.
TCorrelationSettings DefaultCorrelationSettings(double samplingPeriod);

enum SPECTRUM_SCALE { ssLinear, ssDecibel };

struct TSpectrumSettings
{
    int SegmentLength = SpectrumDefaultSegment; // samples, a power of two
    SPECTRUM_SCALE Scale = ssLinear;

    bool operator==(const TSpectrumSettings &) const = default;
};

// The lags a maximum lag in ms stands for: the nearest whole number of periods, from 1 to
// n/2 (and below n).
int CorrelationLagCount(double maxLagMs, double samplingPeriod, int n);

// One view: series 0 is the estimate, series 1 the theory, both sampled at Count points from
// Xmin to Xmax, which are also the x limits and the opening x range.
struct TSecondOrderPlan
{
    std::vector<double> Estimate;
    std::vector<double> Theory;
    double Xmin = 0.0;
    double Xmax = 0.0;
    double LimitYmin = -1.0;
    double LimitYmax = 1.0;
    std::string NameY; // UTF-8
    std::string NameX;
    std::string NameDiagram;
    int MaxLag = 0; // correlation: lags 0 … MaxLag
    int SegmentLength = 0; // spectrum: the segment used and how many were averaged
    int Segments = 0;

    int Count() const { return static_cast<int>(Estimate.size()); }
    bool operator==(const TSecondOrderPlan &) const = default;
};

// R(τ) of the first n samples at τ = m·T ms, or its normalized form; the theory likewise,
// normalized by its own value at 0.
TSecondOrderPlan PlanCorrelation(const double *x, int n, double samplingPeriod,
                                 const TCorrelationSettings &settings,
                                 const TSecondOrderTheory &theory);

// S(f) from 0 to 1/(2T) kHz with the segment the realization allows, linear or in dB, and the
// mean the theory expects of it.
TSecondOrderPlan PlanSpectrum(const double *x, int n, double samplingPeriod,
                              const TSpectrumSettings &settings, const TSecondOrderTheory &theory);
