/*
 * Gathers measurement and theory for one realization: the theory comes first because both
 * ExpectedPdf and the Kolmogorov fit read it back from the report.
 */
#include "TheoryReport.h"

#include "Bench.h"

TTheoryReport ComputeTheoryReport(const TBench &bench, double gain, double level, double interval,
                                  const THistogramPlan *histogram)
{
    TTheoryReport report;
    const int n = bench.ValidLength();
    report.Theory = ComputeBenchTheory(bench.Generators, gain, n);
    report.Statistics = ComputeSampleStatistics(bench.Realization.data(), n);
    report.Level = level;
    report.Interval = interval;
    report.ExpectedPdf = report.Theory.ExpectedPdf(level, interval);
    // Without a plan, or with one whose Law is hlHistogramOnly, HasFit and both fits keep their
    // defaults.
    if (histogram && histogram->Law != hlHistogramOnly) {
        report.HasFit = true;
        report.ChiSquare = HistogramChiSquare(*histogram, bench.Realization.data(), n);
        report.Kolmogorov = KolmogorovSmirnov(bench.Realization.data(), n, report.Theory.SampleLaw);
    }
    return report;
}
