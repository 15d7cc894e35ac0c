// The batch mode's lab report: the document of the window's "Отчёт о работе...", from the setup
// and the run. Without plot windows it holds the title and task, the bench table, the readings
// with their theory and the schematic.
#include "BatchExtensions.h"
#include "BatchMode.h"
#include "Reading.h"
#include "ReportDocument.h"
#include "TheoryReport.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <new>
#include <string_view>

namespace {

const QCommandLineOption ReportOption {
    QStringLiteral("report"),
    QStringLiteral("Записать отчёт о работе в PDF-файл (показания, установка, схема)."),
    QStringLiteral("OUT.pdf")};

TReportData batchReport(const TBatchContext &context)
{
    const TSetup &setup = context.Setup;
    TReportData d;
    d.Title = QString::fromStdString(setup.Title);
    d.Task = QString::fromStdString(setup.Task);
    d.When = QDateTime::currentDateTime();
    for (int i = 0; i < 10; ++i)
        if (setup.Generators[std::size_t(i)].Kind != gkOff)
            d.Generators << GeneratorDescriptionText(i, setup.Generators[std::size_t(i)]);
    d.Settings = {
        {QStringLiteral("Коэффициент усиления"), CommaNumber(context.Inputs.Gain)},
        {QStringLiteral("Уровень ИПВ, мВ"), CommaNumber(context.Inputs.Level)},
        {QStringLiteral("Интервал ИПВ, мВ"), CommaNumber(context.Inputs.Interval)},
        {QStringLiteral("Число отсчётов N"), QString::number(context.Bench.RealizationLength)},
        {QStringLiteral("Период дискретизации T, мс"),
         CommaNumber(context.Bench.Generators[0].SamplingPeriod)},
        {QStringLiteral("Начальное число датчика случайных чисел"), QString::number(context.Seed)},
    };
    d.Ran = true;
    const QString rms = QString::fromStdString(context.Readings.RmsReading);
    const QString ipv = QString::fromStdString(context.Readings.IpvReading);
    // The theory the batch prints beside the readings, with the indicators' decimals.
    const TTheoryReport theory = ComputeTheoryReport(
        context.Bench, context.Inputs.Gain, context.Inputs.Level, context.Inputs.Interval, nullptr);
    d.Readings
        = {{QStringLiteral("СКО, мВ"), rms,
            QString::fromStdString(
                FormatReading(context.Inputs.RmsDecimals, theory.Theory.RmsReading))},
           {QStringLiteral("ИПВ, 1/мВ"), ipv,
            QString::fromStdString(FormatReading(context.Inputs.IpvDecimals, theory.ExpectedPdf))}};
    d.SchematicRms = rms;
    d.SchematicIpv = ipv;
    d.PlotsCollected = false;
    return d;
}

} // namespace

bool BatchNeedsPainting(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--report" || arg.starts_with("--report="))
            return true;
    }
    return false;
}

TBatchExtension ReportExtension()
{
    TBatchExtension e;
    e.AddOptions = [](QCommandLineParser &parser) { parser.addOption(ReportOption); };
    e.Outputs = {&ReportOption};
    e.CheckOptions = [](const QCommandLineParser &parser) {
        if (parser.isSet(ReportOption) && parser.value(ReportOption).isEmpty())
            return QStringLiteral("--report — нужно имя PDF-файла");
        return QString();
    };
    e.Run = [](TBatchContext &context) {
        if (!context.Parser.isSet(ReportOption))
            return QString();
        const QString path = context.Parser.value(ReportOption);
        const QByteArray pdf = RenderLabReport(batchReport(context));
        // The document fails only when memory runs out.
        if (pdf.isEmpty())
            throw std::bad_alloc();
        return AddOutputFile(context, path, pdf);
    };
    return e;
}
