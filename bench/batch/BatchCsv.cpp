// The batch mode's CSV files: the realization (t_ms,x_mV) and the histogram of the setup's
// histogram settings (x_mV,w_per_mV,law_per_mV), from the same plan the histogram view draws.
#include "BatchExtensions.h"
#include "BatchMode.h"
#include "SetupFile.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <charconv>
#include <utility>

namespace {

const QCommandLineOption RealizationOption {
    QStringLiteral("realization"), QStringLiteral("Записать реализацию в CSV-файл (t_ms,x_mV)."),
    QStringLiteral("OUT.csv")};
const QCommandLineOption HistogramOption {
    QStringLiteral("histogram"),
    QStringLiteral("Записать гистограмму по настройкам файла в CSV-файл "
                   "(x_mV,w_per_mV,law_per_mV)."),
    QStringLiteral("OUT.csv")};

// Each time is k times the period rather than a running sum, so rounding errors do not build up:
// at 0.005 ms, row 200 lies at 1 ms. With no valid samples only the header line is returned.
QByteArray realizationCsv(const TBench &bench)
{
    const int n = bench.ValidLength();
    const double period = bench.Generators[0].SamplingPeriod;
    QByteArray csv("t_ms,x_mV\n");
    // Room for typical rows, to avoid repeated reallocation; it is not a limit on their length.
    csv.reserve(n * 48);
    for (int k = 0; k < n; ++k) {
        csv += CsvNumber(k * period);
        csv += ',';
        csv += CsvNumber(bench.Realization[static_cast<std::size_t>(k)]);
        csv += '\n';
    }
    return csv;
}

QByteArray histogramCsv(TBatchContext &context)
{
    TBench &bench = context.Bench;
    const THistogramPlan plan
        = PlanHistogram(bench.Realization.data(), bench.ValidLength(), bench.RmsValue,
                        context.Inputs.Histogram, bench.LawSigma);
    // Stored back into the shared bench, so whatever uses this context later sees the sigma the
    // plan settled on; this is why the context is not const.
    bench.LawSigma = plan.LawSigma;
    QByteArray csv("x_mV,w_per_mV,law_per_mV\n");
    // The levels of the estimates: Lo, Lo + h, … by repeated addition, as the bins take them.
    double level = plan.Grid.Lo;
    for (const double w : plan.Bins) {
        csv += CsvNumber(level);
        csv += ',';
        csv += CsvNumber(w);
        csv += ',';
        // For any other law the third field stays empty, but its comma is already written, so
        // every row keeps three columns.
        if (plan.Law == hlNormal)
            csv += CsvNumber(NormalLaw(level, plan.LawSigma));
        else if (plan.Law == hlUniform)
            csv += CsvNumber(UniformLaw(level, plan.LawSigma));
        csv += '\n';
        level += plan.Grid.BinWidth;
    }
    return csv;
}

} // namespace

// Seventeen significant digits let any finite double be read back exactly, so 0.1 appears as
// 0.10000000000000001. std::to_chars ignores the locale, so the decimal sign is a point and cannot
// clash with the comma between fields. The longest result is far below 64 characters, which is why
// the error code is not checked.
QByteArray CsvNumber(double value)
{
    char buffer[64];
    const auto written
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return QByteArray(buffer, static_cast<qsizetype>(written.ptr - buffer));
}

// Only queues the bytes under their path; nothing is written to disk here. The empty string
// returned is the same result Run gives when its option is absent.
QString AddOutputFile(TBatchContext &context, const QString &path, QByteArray bytes)
{
    context.Outputs.push_back({path, std::move(bytes)});
    return {};
}

TBatchExtension RealizationCsvExtension()
{
    TBatchExtension extension;
    extension.AddOptions = [](QCommandLineParser &parser) { parser.addOption(RealizationOption); };
    // Holds the address of the option, which therefore has to outlive the extension; the
    // namespace-scope constant does.
    extension.Outputs = {&RealizationOption};
    extension.Run = [](TBatchContext &context) {
        if (!context.Parser.isSet(RealizationOption))
            return QString();
        return AddOutputFile(context, context.Parser.value(RealizationOption),
                             realizationCsv(context.Bench));
    };
    return extension;
}

TBatchExtension HistogramCsvExtension()
{
    TBatchExtension extension;
    extension.AddOptions = [](QCommandLineParser &parser) { parser.addOption(HistogramOption); };
    extension.Outputs = {&HistogramOption};
    extension.Run = [](TBatchContext &context) {
        // Tested before the CSV is built, so without the option no histogram is planned and the
        // bench's LawSigma stays as it was.
        if (!context.Parser.isSet(HistogramOption))
            return QString();
        return AddOutputFile(context, context.Parser.value(HistogramOption), histogramCsv(context));
    };
    return extension;
}
