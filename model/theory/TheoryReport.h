// Measurement beside theory for the realization of the last run: what the statistics window
// shows and the batch mode prints, from one computation.
#pragma once

#include "GoodnessOfFit.h"
#include "SampleStatistics.h"
#include "Theory.h"

class TBench;

struct TTheoryReport
{
    TBenchTheory Theory;
    TSampleStatistics Statistics; // of the realization's valid samples
    double Level = 0.0; // the ИПВ meter's level and window, mV
    double Interval = 0.0;
    double ExpectedPdf = 0.0; // the expected ИПВ reading there, 1/mV
    // With a histogram that drew a law on this realization.
    bool HasFit = false;
    TChiSquareFit ChiSquare;
    TKolmogorovFit Kolmogorov; // the samples against Theory.SampleLaw

    bool operator==(const TTheoryReport &) const = default;
};

// histogram: the plan of a histogram built on the bench's realization, or nullptr; it gives
// a fit only when it drew a law.
TTheoryReport ComputeTheoryReport(const TBench &bench, double gain, double level, double interval,
                                  const THistogramPlan *histogram);
