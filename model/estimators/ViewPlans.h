// The numbers of the oscilloscope and histogram views: limits and opening ranges, the
// histogram's bin grid, bin values and fitted law. The plot windows only load these.
#pragma once

#include <vector>

// The oscilloscope: samples k at k·T ms, limits and the range the view opens on.
struct TOscilloscopePlan
{
    int Count = 0;              // samples loaded, N
    double Xmin = 0.0;          // limits, ms
    double Xmax = 0.0;          // (N - 1)·T
    double Ymin = -1000.0;      // limits, mV
    double Ymax = 1000.0;
    double RangeXmin = 0.0;     // opening view, ms
    double RangeXmax = 0.0;     // 1000·T

    bool operator==(const TOscilloscopePlan &) const = default;
};

TOscilloscopePlan PlanOscilloscope(int realizationLength, double samplingPeriod);

// The histogram dialog's law choice.
enum HISTOGRAM_LAW { hlHistogramOnly, hlNormal, hlUniform };

struct THistogramSettings
{
    double Width = 0.1;         // manual bin width, mV
    bool Auto = true;           // width = 0.1 × RmsValue
    HISTOGRAM_LAW Law = hlHistogramOnly;

    bool operator==(const THistogramSettings &) const = default;
};

constexpr int HistogramMaxBins = 10000;
constexpr int HistogramLawPoints = 100;
// k of the automatic width: R0 / h = (5 × RMS) / (0.1 × RMS).
constexpr int HistogramAutoK = 50;

// The bin grid: bins centred at Lo, Lo + h, …, R (levels accumulated by repeated addition).
struct THistogramGrid
{
    double HalfRange = 0.0;     // R0 = 5 × RmsValue (1.0 in the zero-width case)
    double EstimateWidth = 0.0; // h before the cap: the window of the estimate at 0
    long long K = 0;            // whole part of R0 / h
    double R = 0.0;             // (K + 0.5) × h before the cap
    double Lo = 0.0;            // -R
    int BinCount = 0;           // 2K + 2, at most HistogramMaxBins
    double BinWidth = 0.0;      // h, or (R - Lo) / 9999 when capped

    bool operator==(const THistogramGrid &) const = default;
};

THistogramGrid PlanHistogramGrid(double rmsValue, const THistogramSettings &settings);

// Bin values in one pass over the segments: bit-identical to HistogramBinsPerBin. A long
// pass over many bins is split into ranges of HistogramRangeBins bins on the thread pool.
std::vector<double> HistogramBins(const double *x, int n, double lo, double h, int binCount);
constexpr int HistogramRangeBins = 256;
// The same in ranges of rangeBins bins (one range when rangeBins >= binCount).
std::vector<double> HistogramBinsInRanges(const double *x, int n, double lo, double h,
                                          int binCount, int rangeBins);
// The reference: one EstimatePdf per bin, levels lo, lo + h, … by repeated addition.
std::vector<double> HistogramBinsPerBin(const double *x, int n, double lo, double h,
                                        int binCount);

struct THistogramPlan
{
    THistogramGrid Grid;
    std::vector<double> Bins;   // Grid.BinCount values, 1/mV, from Grid.Lo to Grid.R
    double P0 = 0.0;            // the estimate at 0 with window Grid.EstimateWidth
    HISTOGRAM_LAW Law = hlHistogramOnly; // the curve to draw; none when P0 is 0
    double LawSigma = 0.0;      // the new LawSigma (the old one when no law was fitted)
    double LimitXmin = 0.0;     // -1.5·R
    double LimitXmax = 0.0;     // 1.5·R
    double LimitYmin = -1.0;
    double LimitYmax = 10000.0;

    bool operator==(const THistogramPlan &) const = default;
};

// The whole histogram for the first n samples of x. P0 is computed only when a law is
// requested; a law on a realization with P0 = 0 gives bars alone and keeps lawSigma.
THistogramPlan PlanHistogram(const double *x, int n, double rmsValue,
                             const THistogramSettings &settings, double lawSigma);

// The laws overlaid on a histogram, centred at 0; both are 0 when sigma is 0.
double NormalLaw(double x, double sigma);
double UniformLaw(double x, double sigma);
