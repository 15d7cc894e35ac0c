#include "BatchMode.h"

#include "BatchExtensions.h"
#include "SetupFile.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTextStream>

#include <cstring>
#include <memory>

namespace {

const QString ProgramName = QStringLiteral("signalbench");

struct TCoreOptions
{
    QCommandLineOption Batch {QStringLiteral("batch"),
                              QStringLiteral("Выполнить установку из файла без окна и вывести "
                                             "показания в формате JSON."),
                              QStringLiteral("FILE.sblab")};
    QCommandLineOption Seed {QStringLiteral("seed"),
                             QStringLiteral("Начальное значение датчика случайных чисел "
                                            "(0 … 4294967295) вместо указанного в файле."),
                             QStringLiteral("S")};
    QCommandLineOption Skip {QStringLiteral("skip"),
                             QStringLiteral("Пропустить D чисел датчика после начального значения "
                                            "перед опытом (опыт, которому в окне предшествовали "
                                            "другие)."),
                             QStringLiteral("D")};
};

// A whole number 0 … MaxSeed written in decimal digits only.
std::optional<std::uint32_t> parseSeed(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (!ok || value > MaxSeed)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// A whole number 0 … 2^63 − 1 written in decimal digits only (JSON prints it exactly).
std::optional<std::uint64_t> parseSkip(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,19}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

int usage(QTextStream &err, const QCommandLineParser &parser, const QString &fault)
{
    err << ProgramName << ": " << fault << "\n\n" << parser.helpText();
    err.flush();
    return beUsage;
}

void addReadings(TBatchContext &context)
{
    const TRunReadings &r = context.Readings;
    QJsonObject &out = context.Output;
    out.insert(QStringLiteral("rms_mV"), r.RmsValue);
    out.insert(QStringLiteral("rms_reading"), QString::fromStdString(r.RmsReading));
    out.insert(QStringLiteral("ipv_per_mV"), r.PdfAtLevel);
    out.insert(QStringLiteral("ipv_reading"), QString::fromStdString(r.IpvReading));
    out.insert(QStringLiteral("samples"), context.Bench.RealizationLength);
    out.insert(QStringLiteral("period_ms"), context.Bench.Generators[0].SamplingPeriod);
    out.insert(QStringLiteral("seed"), static_cast<double>(context.Seed));
}

} // namespace

bool IsBatchInvocation(int argc, char **argv)
{
    static constexpr const char *switches[]
        = {"--batch", "--help", "--help-all", "-h", "-?", "--version", "-v"};
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strncmp(arg, "--batch=", 8) == 0)
            return true;
        for (const char *name : switches) {
            if (std::strcmp(arg, name) == 0)
                return true;
        }
    }
    return false;
}

int RunBatchMode(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Исследование случайных сигналов: пакетный режим."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const TCoreOptions core;
    parser.addOption(core.Batch);
    parser.addOption(core.Seed);
    parser.addOption(core.Skip);
    const std::vector<TBatchExtension> extensions = BatchExtensions();
    for (const TBatchExtension &extension : extensions) {
        if (extension.AddOptions)
            extension.AddOptions(parser);
    }

    if (!parser.parse(arguments))
        return usage(err, parser, parser.errorText());
    if (parser.isSet(help)) {
        out << parser.helpText();
        out.flush();
        return beDone;
    }
    if (parser.isSet(version)) {
        out << ProgramName << ' ' << QStringLiteral(SIGNALBENCH_VERSION) << '\n';
        out.flush();
        return beDone;
    }
    if (!parser.positionalArguments().isEmpty())
        return usage(err, parser,
                     QStringLiteral("лишние аргументы: ")
                         + parser.positionalArguments().join(QLatin1Char(' ')));
    if (!parser.isSet(core.Batch))
        return usage(err, parser, QStringLiteral("нужен параметр --batch FILE.sblab"));
    std::optional<std::uint32_t> seed;
    if (parser.isSet(core.Seed)) {
        seed = parseSeed(parser.value(core.Seed));
        if (!seed)
            return usage(err, parser,
                         QStringLiteral("--seed %1 — допустимо целое число от 0 до 4294967295")
                             .arg(parser.value(core.Seed)));
    }
    std::uint64_t skip = 0;
    if (parser.isSet(core.Skip)) {
        const std::optional<std::uint64_t> parsed = parseSkip(parser.value(core.Skip));
        if (!parsed)
            return usage(err, parser,
                         QStringLiteral("--skip %1 — допустимо целое число от 0 до "
                                        "9223372036854775807")
                             .arg(parser.value(core.Skip)));
        skip = *parsed;
    }
    for (const TBatchExtension &extension : extensions) {
        const QString fault = extension.CheckOptions ? extension.CheckOptions(parser) : QString();
        if (!fault.isEmpty())
            return usage(err, parser, fault);
    }

    const QString path = parser.value(core.Batch);
    const TSetupFileResult read = ReadSetupFile(path);
    if (!read.Setup) {
        err << SetupRefusedMessage(path, read.Fault) << '\n';
        err.flush();
        return beRefused;
    }

    auto bench = std::make_unique<TBench>();
    TBatchContext context(parser, *bench);
    context.SetupPath = path;
    context.Setup = *read.Setup;
    context.Seed = seed ? *seed : context.Setup.Seed ? *context.Setup.Seed : ClockSeed();
    context.Setup.Seed = context.Seed;
    context.Inputs = ApplySetup(context.Setup, *bench);
    context.Skip = skip;
    context.Readings = RunBenchOnce(*bench, context.Inputs, context.Seed, skip);
    addReadings(context);
    if (parser.isSet(core.Skip))
        context.Output.insert(QStringLiteral("skip"), static_cast<qint64>(skip));
    for (const TBatchExtension &extension : extensions) {
        const QString fault = extension.Run ? extension.Run(context) : QString();
        if (!fault.isEmpty()) {
            err << ProgramName << ": " << fault << '\n';
            err.flush();
            return beFailed;
        }
    }
    out << QJsonDocument(context.Output).toJson(QJsonDocument::Compact) << '\n';
    out.flush();
    return beDone;
}

int BatchMain(int argc, char **argv)
{
    // A report draws text and pictures, which needs the GUI's fonts and painting; the offscreen
    // platform keeps the batch free of any display.
    std::unique_ptr<QCoreApplication> app;
    if (BatchNeedsPainting(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = MakePaintingApplication(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(ProgramName);
    QCoreApplication::setApplicationVersion(QStringLiteral(SIGNALBENCH_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunBatchMode(QCoreApplication::arguments(), out, err);
}

QString ExactNumberText(double value)
{
    return QString::fromStdString(ShortestNumberText(value));
}
