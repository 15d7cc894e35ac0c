// The theory beside a series of experiments: per sample count the expected СКО and ИПВ readings
// of the bench as configured, and how far the series' means lie from them in standard errors.
#pragma once

#include "Series.h"

#include <vector>

struct TSeriesExpectation
{
    int Samples = 0;
    double Rms = 0.0; // the expected СКО reading, mV
    double Pdf = 0.0; // the expected ИПВ reading, 1/mV
    // The standard deviation of one reading from run to run; the ИПВ one is an estimate from
    // runs when PdfSdIsEstimate (see TBenchTheory::ExpectedPdfSd).
    double RmsSd = 0.0;
    double PdfSd = 0.0;
    bool PdfSdIsEstimate = false;
    // (mean − expected) / the series' own standard error of the mean; not finite when the readings
    // do not scatter (the error is 0) and the mean differs, 0 when it does not differ.
    double RmsBias = 0.0;
    double PdfBias = 0.0;
};

// The bias of a mean in standard errors.
double BiasInStandardErrors(double mean, double expected, double standardError);

// One row per summary, in its order, for bench's generators with the request's gain, level
// and window.
std::vector<TSeriesExpectation> SeriesExpectations(const TBench &bench,
                                                   const TSeriesRequest &request,
                                                   const std::vector<TSeriesSummary> &summaries);
