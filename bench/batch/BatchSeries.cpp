// The batch mode's series of experiments: --series M [--all-n] [--threads K] [--series-csv
// OUT.csv] runs M experiments per sample count from the run's seed, adds the table to the JSON
// ("series", with the theory's expected readings and the bias of the means in standard errors)
// and writes every experiment as CSV; the same RunSeries the window calls.
#include "BatchExtensions.h"
#include "BatchMode.h"
#include "Series.h"
#include "SeriesTable.h"
#include "SeriesTheory.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

#include <oneapi/tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace {

// Bounds the number --threads accepts; requestOf then lowers an accepted number to what the pool
// allows, so 1024 may be asked for on a machine that runs fewer.
constexpr int MaxThreads = 1024;

// The options live at namespace scope because SeriesExtension hands out the address of
// SeriesCsvOption, which must stay valid after that function returns.
const QCommandLineOption SeriesOption {
    QStringLiteral("series"),
    QStringLiteral("Серия из M опытов (10 … 10000) с начальным значением --seed; таблица "
                   "серии в JSON."),
    QStringLiteral("M")};
const QCommandLineOption AllLengthsOption {QStringLiteral("all-n"),
                                           QStringLiteral("Серия при всех N: 10000 … 100000.")};
const QCommandLineOption ThreadsOption {
    QStringLiteral("threads"),
    QStringLiteral("Число потоков серии (1 … 1024; по умолчанию все ядра)."), QStringLiteral("K")};
const QCommandLineOption SeriesCsvOption {
    QStringLiteral("series-csv"),
    QStringLiteral("Записать опыты серии в CSV-файл "
                   "(index,samples,start,stream,rms_mV,ipv_per_mV)."),
    QStringLiteral("OUT.csv")};

// Takes text of one to six digits whose value lies in min … max, both ends included, and gives
// nothing otherwise. Signs, fractions and empty text fail the pattern; leading zeros pass, so 0010
// reads as 10.
std::optional<int> wholeNumber(const QString &text, int min, int max)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // Six digits reach 999999 at most, so the conversion cannot overflow an int.
    const int value = text.toInt();
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

// Gives the text of the first error found, or an empty string when the options agree. requestOf
// relies on this check: it parses the same texts with the same bounds and takes the results
// without testing them.
QString checkOptions(const QCommandLineParser &parser)
{
    if (!parser.isSet(SeriesOption)) {
        // The other options mean nothing without a series, so the first of them that is set, in
        // the order listed, is named in the error instead of being ignored.
        for (const QCommandLineOption *option :
             {&AllLengthsOption, &ThreadsOption, &SeriesCsvOption}) {
            if (parser.isSet(*option))
                return QStringLiteral("--%1 действует только вместе с --series")
                    .arg(option->names().constFirst());
        }
        return {};
    }
    if (!wholeNumber(parser.value(SeriesOption), SeriesMinRuns, SeriesMaxRuns))
        return QStringLiteral("--series %1 — допустимо целое число от %2 до %3")
            .arg(parser.value(SeriesOption))
            .arg(SeriesMinRuns)
            .arg(SeriesMaxRuns);
    if (parser.isSet(ThreadsOption) && !wholeNumber(parser.value(ThreadsOption), 1, MaxThreads))
        return QStringLiteral("--threads %1 — допустимо целое число от 1 до %2")
            .arg(parser.value(ThreadsOption))
            .arg(MaxThreads);
    return {};
}

// The threads the pool may run at once: every core, or fewer where the program keeps the pool
// within a limit of its address space.
int availableThreads()
{
    // At least 1, so that a request does not carry a thread count of zero.
    return std::max(
        1, int(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism)));
}

// Turns the checked options and the run's own state into a request. checkOptions must have passed
// first: the optionals are dereferenced here without a test, which is undefined for an empty one.
TSeriesRequest requestOf(TBatchContext &context)
{
    const QCommandLineParser &parser = context.Parser;
    TSeriesRequest request;
    request.Runs = *wholeNumber(parser.value(SeriesOption), SeriesMinRuns, SeriesMaxRuns);
    // Without --all-n the series has a single length, that of the bench's realization.
    if (parser.isSet(AllLengthsOption))
        request.Lengths.assign(std::begin(SeriesLengths), std::end(SeriesLengths));
    else
        request.Lengths = {context.Bench.RealizationLength};
    request.Start = context.Seed;
    request.Threads = availableThreads();
    if (parser.isSet(ThreadsOption)) {
        const int asked = *wholeNumber(parser.value(ThreadsOption), 1, MaxThreads);
        const int available = availableThreads();
        // Asking for more threads than the pool allows is no error: with 16 asked and 8 available
        // the series gets 8, and the notice names both numbers.
        request.Threads = std::min(asked, available);
        if (asked > available)
            context.Notices << QStringLiteral("--threads %1 — больше максимально допустимого "
                                              "числа потоков (%2); серия выполнена с "
                                              "--threads %2")
                                   .arg(asked)
                                   .arg(available);
    }
    request.Gain = context.Inputs.Gain;
    request.Level = context.Inputs.Level;
    request.Interval = context.Inputs.Interval;
    return request;
}

// JSON has no infinity or NaN, so a value that is not finite is written as null.
QJsonValue number(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

// One row per summary, in the order of the summaries. expectations is read at the same index, so
// it must hold an entry for each summary in that order.
QJsonArray seriesJson(const TSeriesResult &result,
                      const std::vector<TSeriesExpectation> &expectations)
{
    QJsonArray rows;
    for (std::size_t at = 0; at < result.Summaries.size(); ++at) {
        const TSeriesSummary &s = result.Summaries[at];
        const TSeriesExpectation &e = expectations[at];
        rows.append(QJsonObject {
            {QStringLiteral("samples"), s.Samples},
            {QStringLiteral("runs"), s.Runs},
            {QStringLiteral("rms_mean_mV"), s.Rms.Mean},
            {QStringLiteral("rms_sd_mV"), s.Rms.Sd},
            {QStringLiteral("rms_se_mV"), s.Rms.Se},
            {QStringLiteral("rms_expected_mV"), number(e.Rms)},
            {QStringLiteral("rms_bias_se"), number(e.RmsBias)},
            {QStringLiteral("ipv_mean_per_mV"), s.Pdf.Mean},
            {QStringLiteral("ipv_sd_per_mV"), s.Pdf.Sd},
            {QStringLiteral("ipv_se_per_mV"), s.Pdf.Se},
            {QStringLiteral("ipv_expected_per_mV"), number(e.Pdf)},
            {QStringLiteral("ipv_bias_se"), number(e.PdfBias)},
        });
    }
    return rows;
}

// Does nothing without --series. The one request serves both the runs and the theory, so the
// expected values are worked out for the same gain, level and interval the experiments were given.
QString run(TBatchContext &context)
{
    if (!context.Parser.isSet(SeriesOption))
        return {};
    const TSeriesRequest request = requestOf(context);
    // Running out of memory ends the whole batch (BatchMode.cpp), like any other step.
    const TSeriesResult result = RunSeries(context.Bench, request);
    const std::vector<TSeriesExpectation> expectations
        = SeriesExpectations(context.Bench, request, result.Summaries);
    context.Output.insert(QStringLiteral("series"), seriesJson(result, expectations));
    if (!context.Parser.isSet(SeriesCsvOption))
        return {};
    // The CSV is built from the same result as the table, and what AddOutputFile returns becomes
    // the answer of this step.
    return AddOutputFile(context, context.Parser.value(SeriesCsvOption),
                         QByteArray::fromStdString(SeriesCsvText(result)));
}

} // namespace

TBatchExtension SeriesExtension()
{
    TBatchExtension extension;
    extension.AddOptions = [](QCommandLineParser &parser) {
        parser.addOption(SeriesOption);
        parser.addOption(AllLengthsOption);
        parser.addOption(ThreadsOption);
        parser.addOption(SeriesCsvOption);
    };
    extension.CheckOptions = checkOptions;
    extension.Outputs = {&SeriesCsvOption};
    extension.Run = run;
    return extension;
}
