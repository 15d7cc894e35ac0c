// The batch mode's theory: "theory" (the expected values for the file's level and window),
// "statistics" of the realization and, when the file's histogram draws a law, "fit"; with
// --theory OUT.csv the law's density and the expected ИПВ curve on the histogram's grid.
#include "BatchExtensions.h"
#include "BatchMode.h"
#include "TheoryCurves.h"
#include "TheoryReport.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {

// At namespace scope because the extension keeps its address in Outputs after TheoryExtension has
// returned.
const QCommandLineOption TheoryOption {
    QStringLiteral("theory"),
    QStringLiteral("Записать плотность закона и ожидаемую оценку ИПВ на сетке гистограммы "
                   "в CSV-файл (x_mV,density_per_mV,expected_ipv_per_mV)."),
    QStringLiteral("OUT.csv")};

// NaN and infinities have no form in JSON and become null, so a key stays present even when its
// value is undefined.
QJsonValue number(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QJsonObject theoryJson(const TTheoryReport &report)
{
    const TBenchTheory &theory = report.Theory;
    return {
        {QStringLiteral("mean_mV"), number(theory.Moments.Mean)},
        {QStringLiteral("sd_mV"), number(theory.Moments.Sd)},
        {QStringLiteral("rms_reading_mV"), number(theory.RmsReading)},
        {QStringLiteral("ipv_per_mV"), number(report.ExpectedPdf)},
        {QStringLiteral("skewness"), number(theory.Moments.Skewness)},
        {QStringLiteral("excess_kurtosis"), number(theory.Moments.ExcessKurtosis)},
    };
}

QJsonObject statisticsJson(const TSampleStatistics &s)
{
    return {
        {QStringLiteral("mean_mV"), number(s.Mean)},
        {QStringLiteral("sd_mV"), number(s.Sd)},
        {QStringLiteral("min_mV"), number(s.Min)},
        {QStringLiteral("max_mV"), number(s.Max)},
        {QStringLiteral("skewness"), number(s.Skewness)},
        {QStringLiteral("excess_kurtosis"), number(s.ExcessKurtosis)},
    };
}

// Called when the report has a fit; the caller tests HasFit first. A law other than hlNormal is
// written as uniform.
QJsonObject fitJson(const TTheoryReport &report)
{
    const TChiSquareFit &chi = report.ChiSquare;
    // A p value needs at least one degree of freedom: with Dof 0 it is null, while chi2 and dof
    // are still written.
    return {
        {QStringLiteral("law"),
         chi.Law == hlNormal ? QStringLiteral("normal") : QStringLiteral("uniform")},
        {QStringLiteral("chi2"), number(chi.Chi2)},
        {QStringLiteral("dof"), chi.Dof},
        {QStringLiteral("p"), chi.Dof >= 1 ? number(chi.P) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("ks_distance"), number(report.Kolmogorov.Distance)},
        {QStringLiteral("ks_p"), number(report.Kolmogorov.P)},
    };
}

// At the histogram's levels Lo, Lo + h, … by repeated addition, as its bins take them.
QByteArray theoryCsv(const TTheoryReport &report, const THistogramPlan &plan)
{
    QByteArray csv("x_mV,density_per_mV,expected_ipv_per_mV\n");
    // The levels come from the plan's grid, so the plan must be that of the histogram the rows are
    // to be compared with.
    const TTheoryCurves curves
        = TheoryCurves(report.Theory, plan.Grid.Lo, plan.Grid.BinWidth, plan.Grid.BinCount);
    // Levels sets the number of rows; Density and Expected are read at the same index and must be
    // at least as long.
    for (std::size_t i = 0; i < curves.Levels.size(); ++i) {
        csv += CsvNumber(curves.Levels[i]);
        csv += ',';
        csv += CsvNumber(curves.Density[i]);
        csv += ',';
        csv += CsvNumber(curves.Expected[i]);
        csv += '\n';
    }
    return csv;
}

} // namespace

// Unlike the CSV file, the JSON part needs no option: theory and statistics are added at each run,
// and fit when the report has one.
TBatchExtension TheoryExtension()
{
    TBatchExtension extension;
    extension.AddOptions = [](QCommandLineParser &parser) { parser.addOption(TheoryOption); };
    extension.Outputs = {&TheoryOption};
    extension.Run = [](TBatchContext &context) {
        const TBench &bench = context.Bench;
        const TBenchInputs &inputs = context.Inputs;
        // The histogram of the file's settings on this realization, as the view would build it.
        const THistogramPlan plan = PlanHistogram(bench.Realization.data(), bench.ValidLength(),
                                                  bench.RmsValue, inputs.Histogram, bench.LawSigma);
        // The same plan feeds the report and, below, the CSV grid, so the curves are taken on the
        // grid of this histogram. It is passed by address and lives until the lambda returns.
        const TTheoryReport report
            = ComputeTheoryReport(bench, inputs.Gain, inputs.Level, inputs.Interval, &plan);
        context.Output.insert(QStringLiteral("theory"), theoryJson(report));
        context.Output.insert(QStringLiteral("statistics"), statisticsJson(report.Statistics));
        if (report.HasFit)
            context.Output.insert(QStringLiteral("fit"), fitJson(report));
        // An explicit QString, since the lambda's return type is deduced and a bare {} would give
        // it nothing to deduce from.
        if (!context.Parser.isSet(TheoryOption))
            return QString();
        return AddOutputFile(context, context.Parser.value(TheoryOption), theoryCsv(report, plan));
    };
    return extension;
}
