// The batch mode's correlation (tau_ms,R_mV2) and spectral density (f_kHz,S_mV2_per_kHz) CSV
// files: the plans the views draw, at the settings their dialogs open with.
#include "BatchExtensions.h"
#include "BatchMode.h"

#include "SecondOrderPlans.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

// Both options sit at file scope because the extensions store their addresses in Outputs, which
// are used long after the functions below have returned.
const QCommandLineOption CorrelationOption {
    QStringLiteral("correlation"),
    QStringLiteral("Записать корреляционную функцию (сдвиги до 200 периодов дискретизации) в "
                   "CSV-файл (tau_ms,R_mV2)."),
    QStringLiteral("OUT.csv")};
const QCommandLineOption SpectrumOption {
    QStringLiteral("spectrum"),
    QStringLiteral("Записать спектральную плотность (сегменты по 4096 отсчётов) в CSV-файл "
                   "(f_kHz,S_mV2_per_kHz)."),
    QStringLiteral("OUT.csv")};

// One line per point of the grid: argument, value.
QByteArray curveCsv(const char *header, const TSecondOrderPlan &plan)
{
    QByteArray csv(header);
    const int count = plan.Count();
    // The grid includes both ends, so count points span count − 1 steps: 201 points from 0 to 200
    // give a step of 1. A single point gets step 0 instead of a division by zero, and an empty
    // plan yields the header alone.
    const double step = count > 1 ? (plan.Xmax - plan.Xmin) / (count - 1) : 0.0;
    for (int k = 0; k < count; ++k) {
        // Each argument is computed from k and not by repeated adding, so rounding errors do not
        // build up along the file.
        csv += CsvNumber(plan.Xmin + k * step);
        csv += ',';
        csv += CsvNumber(plan.Estimate[static_cast<std::size_t>(k)]);
        csv += '\n';
    }
    return csv;
}

// The same generator's period that the JSON prints as "period_ms".
double periodOf(const TBench &bench)
{
    return bench.Generators[0].SamplingPeriod;
}

} // namespace

// Sets no CheckOptions; RunBatchMode passes over the empty function, and outputUsageFault catches
// an empty file name.
TBatchExtension CorrelationCsvExtension()
{
    TBatchExtension extension;
    extension.AddOptions = [](QCommandLineParser &parser) { parser.addOption(CorrelationOption); };
    extension.Outputs = {&CorrelationOption};
    extension.Run = [](TBatchContext &context) {
        if (!context.Parser.isSet(CorrelationOption))
            return QString();
        const TBench &bench = context.Bench;
        // A local plan is enough here, unlike in the report, because curveCsv turns the numbers
        // into bytes before the lambda returns.
        const TSecondOrderPlan plan
            = PlanCorrelation(bench.Realization.data(), bench.ValidLength(), periodOf(bench),
                              DefaultCorrelationSettings(periodOf(bench)),
                              BenchSecondOrderTheory(bench, context.Inputs.Gain));
        return AddOutputFile(context, context.Parser.value(CorrelationOption),
                             curveCsv("tau_ms,R_mV2\n", plan));
    };
    return extension;
}

TBatchExtension SpectrumCsvExtension()
{
    TBatchExtension extension;
    extension.AddOptions = [](QCommandLineParser &parser) { parser.addOption(SpectrumOption); };
    extension.Outputs = {&SpectrumOption};
    extension.Run = [](TBatchContext &context) {
        if (!context.Parser.isSet(SpectrumOption))
            return QString();
        const TBench &bench = context.Bench;
        // The empty braces select default spectrum settings, while the correlation's defaults are
        // derived from the sampling period.
        const TSecondOrderPlan plan
            = PlanSpectrum(bench.Realization.data(), bench.ValidLength(), periodOf(bench), {},
                           BenchSecondOrderTheory(bench, context.Inputs.Gain));
        return AddOutputFile(context, context.Parser.value(SpectrumOption),
                             curveCsv("f_kHz,S_mV2_per_kHz\n", plan));
    };
    return extension;
}
