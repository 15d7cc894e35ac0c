/*
 * Sets theoretical expectations beside the measured summaries of a series. For each summary the
 * bench theory is computed anew at that sample count, and BiasInStandardErrors relates the
 * measured means to it.
 */
#include "SeriesTheory.h"

#include "Theory.h"

#include <limits>

double BiasInStandardErrors(double mean, double expected, double standardError)
{
    const double difference = mean - expected;
    // With mean 5.2, expected 5.0 and error 0.1 the bias is 2. A zero error must not reach the
    // division: equal values would give NaN, so the cases below settle the sign or return 0.
    if (standardError > 0.0)
        return difference / standardError;
    if (difference == 0.0)
        return 0.0;
    return difference > 0.0 ? std::numeric_limits<double>::infinity()
                            : -std::numeric_limits<double>::infinity();
}

std::vector<TSeriesExpectation> SeriesExpectations(const TBench &bench,
                                                   const TSeriesRequest &request,
                                                   const std::vector<TSeriesSummary> &summaries)
{
    std::vector<TSeriesExpectation> rows;
    rows.reserve(summaries.size());
    for (const TSeriesSummary &s : summaries) {
        const TBenchTheory theory = ComputeBenchTheory(bench.Generators, request.Gain, s.Samples);
        TSeriesExpectation row;
        row.Samples = s.Samples;
        row.Rms = theory.RmsReading;
        row.Pdf = theory.ExpectedPdf(request.Level, request.Interval);
        row.RmsSd = theory.RmsReadingSd;
        row.PdfSd = theory.ExpectedPdfSd(request.Level, request.Interval);
        row.PdfSdIsEstimate = theory.ExpectedPdfSdIsEstimate();
        // The divisor is the measured error of the mean, not the theoretical RmsSd, which
        // describes a single reading.
        row.RmsBias = BiasInStandardErrors(s.Rms.Mean, row.Rms, s.Rms.Se);
        row.PdfBias = BiasInStandardErrors(s.Pdf.Mean, row.Pdf, s.Pdf.Se);
        rows.push_back(row);
    }
    return rows;
}
