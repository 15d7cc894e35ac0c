// What the lab report says of a run, the same in the window and in the batch mode: the results
// table (each reading beside its theory, the difference, the expected scatter of the reading
// and whether the reading lies within two of them), the moments of the samples, the goodness
// of fit, the generators in the report's words, and the numbers as the report writes them.
#pragma once

#include "ReportDocument.h"

#include <QString>

class TBenchTheory;
struct TGeneratorSetup;
struct TSeriesSpread;
struct TTheoryReport;

// The two readings of a run as the indicators showed them, with their exact values.
struct TReportMeasurement
{
    double RmsValue = 0.0; // mV
    QString RmsShown;
    int RmsDecimals = 2;
    double PdfValue = 0.0; // 1/mV
    QString PdfShown;
    int IpvDecimals = 2;
    int Samples = 0; // N
};

// The standard deviation of the ИПВ reading from one run to the next, by the theory (exact for
// a deterministic bench and for random constants, otherwise estimated from seeded runs of the
// bench itself). This is the one place the report takes it from.
double IpvReadingSd(const TBenchTheory &theory, double level, double window);

// The rows of the results table: the СКО and the ИПВ reading. Their expected scatter is the
// theory's, or, given one, that of a series of experiments on the same set-up.
std::vector<TReportResultRow> ReportResultRows(const TReportMeasurement &measured,
                                               const TTheoryReport &theory,
                                               const TSeriesSpread *series = nullptr);
// The line under the table that says where the expected scatter comes from.
QString ReportScatterNote(const TSeriesSpread *series);
// The moments and extremes of the samples beside the theory's.
std::vector<TReportResultRow> ReportMomentRows(const TTheoryReport &theory);
// The χ² and Kolmogorov–Smirnov lines of a histogram with a law on this realization; one line
// saying there is none otherwise.
QStringList ReportFitLines(const TTheoryReport &theory);

// A number of the report: `digits` significant digits, a decimal comma, a minus sign.
QString ReportNumber(double v, int digits = 4);

// The generator index 0 … 9 in the report's words: "Генератор Г1: гармонический сигнал,
// амплитуда 1 мВ, частота 1 кГц, случайная начальная фаза" (units after a no-break space).
QString GeneratorReportText(int index, const TGeneratorSetup &generator);
