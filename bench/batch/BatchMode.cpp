/*
 * Runs a setup file on the bench from the command line and prints the readings as one compact JSON
 * object. BatchMain passes RunBatchMode to RunWithoutWindow, which first sets up the message
 * handler, the application object and the two streams. RunBatchMode then works in a fixed order:
 * options, setup file, a probe of the output files, the run, the extensions' steps, the files, the
 * JSON. The extensions share one TBatchContext, where they find the readings and leave fields,
 * files and notices. Queued files are written after every step has succeeded, and the JSON is
 * printed after the files.
 */
#include "BatchMode.h"

#include "BatchExtensions.h"
#include "SetupFile.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString ProgramName = QStringLiteral("signalbench");

// IsBatchInvocation and RunBatchMode both build this set, so an option recognised before the start
// is also one the parser knows later. The parser is queried with these same objects, and
// outputUsageFault keeps the address of Batch while it compares names.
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
    // The pattern comes before the conversion because toULongLong alone would also take a sign, as
    // in "+5".
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // Ten digits can still be too many: 9999999999 passes the pattern and is turned down here, so
    // the narrowing cast below loses nothing.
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
    // The signed conversion sets the upper limit: 9223372036854775807 passes, while
    // 9223372036854775808 also has 19 digits but clears ok. The result therefore fits the signed
    // 64-bit number that goes into the JSON.
    if (!ok || value < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

// Returns the exit status, so a caller can report the fault and leave in one statement.
int usage(QTextStream &err, const QCommandLineParser &parser, const QString &fault)
{
    err << ProgramName << ": " << fault << "\n\n" << parser.helpText();
    err.flush();
    return beUsage;
}

// The order of the calls is the order of the options in the help text: the core ones first, then
// the extensions' own.
void addOptions(QCommandLineParser &parser, const TCoreOptions &core,
                const std::vector<TBatchExtension> &extensions)
{
    parser.addOption(core.Batch);
    parser.addOption(core.Seed);
    parser.addOption(core.Skip);
    for (const TBatchExtension &extension : extensions) {
        // An extension may leave this function empty, and calling an empty std::function would
        // throw.
        if (extension.AddOptions)
            extension.AddOptions(parser);
    }
}

// An option given more than once: the last would win without a word.
QString repeatedOption(const QCommandLineParser &parser)
{
    const QStringList names = parser.optionNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The parser lists a name once for each time it was given: "--seed 1 --seed 2" yields two
        // entries "seed", and the search from index 1 finds the second. The search starts past i,
        // so a hit is at least 1 and a miss is -1.
        if (names.indexOf(names[i], i + 1) > 0)
            return names[i];
    }
    return {};
}

// The file a name stands for, to tell two names of one file: its device and node when it
// exists (a symbolic or hard link, "./a" and "a" are one file), else the canonical folder and
// the name.
struct TFileIdentity
{
    // Exists tells which of the other fields count: Device and Node for a file that exists, Path
    // for one that does not. The unused ones keep their defaults.
    bool Exists = false;
    dev_t Device = 0;
    ino_t Node = 0;
    QString Path;

    bool operator==(const TFileIdentity &other) const
    {
        // A file that exists and a name that does not exist yet cannot be the same file, so the
        // two kinds are not compared further.
        if (Exists != other.Exists)
            return false;
        return Exists ? Device == other.Device && Node == other.Node : Path == other.Path;
    }
};

TFileIdentity identityOf(const QString &name)
{
    TFileIdentity identity;
    struct stat st
    {
    };
    // stat follows symbolic links, so a link gets the identity of its target, and hard links share
    // one device and node.
    if (::stat(QFile::encodeName(name).constData(), &st) == 0) {
        identity.Exists = true;
        identity.Device = st.st_dev;
        identity.Node = st.st_ino;
        return identity;
    }
    QFileInfo info(name);
    // A link to a missing target fails stat, so it is followed by name here and compares equal to
    // its target's own name. The limit of 40 steps ends a loop such as a pointing to b and b back
    // to a.
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    // canonicalFilePath is empty when the folder does not exist; the cleaned absolute path then
    // stands in. In an existing folder /tmp/w, the new names "out.csv" and "./out.csv" both become
    // /tmp/w/out.csv.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    identity.Path = (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder)
        + QLatin1Char('/') + info.fileName();
    return identity;
}

// "OUT.csv" → "CSV-файла": what a missing name should have been.
QString fileKindOf(const QCommandLineOption &option)
{
    // The kind is read from the value name shown in the help: "OUT.pdf" gives "PDF-файла", and a
    // value name without a suffix gives plain "файла".
    const QString suffix = QFileInfo(option.valueName()).suffix().toUpper();
    return suffix.isEmpty() ? QStringLiteral("файла") : suffix + QStringLiteral("-файла");
}

// The output options given, in the order of the extensions.
std::vector<const QCommandLineOption *> givenOutputs(const QCommandLineParser &parser,
                                                     const std::vector<TBatchExtension> &extensions)
{
    // Holds pointers to the options, not copies, so the option objects must outlive the returned
    // list.
    std::vector<const QCommandLineOption *> given;
    for (const TBatchExtension &extension : extensions) {
        for (const QCommandLineOption *option : extension.Outputs) {
            if (parser.isSet(*option))
                given.push_back(option);
        }
    }
    return given;
}

// Gives the option as the user would type it, for instance "--report a.pdf", so that a clash
// message can name both sides.
QString shownOption(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    return QStringLiteral("--") + option.names().constFirst() + QLatin1Char(' ')
        + parser.value(option);
}

// An output without a name, or on the file of the setup or of another output: found before
// anything runs, since writing it would destroy that file.
QString outputUsageFault(const QCommandLineParser &parser, const QCommandLineOption &batch,
                         const std::vector<const QCommandLineOption *> &outputs)
{
    // The setup file goes in first, so an output that names it is caught by the same comparison as
    // two outputs on one file.
    std::vector<std::pair<const QCommandLineOption *, TFileIdentity>> seen {
        {&batch, identityOf(parser.value(batch))}};
    for (const QCommandLineOption *option : outputs) {
        const QString name = parser.value(*option);
        // Catches an empty name for extensions that have no CheckOptions of their own, such as the
        // correlation file.
        if (name.isEmpty())
            return QStringLiteral("--%1 — нужно имя %2")
                .arg(option->names().constFirst(), fileKindOf(*option));
        const TFileIdentity identity = identityOf(name);
        for (const auto &[other, otherIdentity] : seen) {
            if (otherIdentity == identity)
                return QStringLiteral("%1 — тот же файл, что и %2")
                    .arg(shownOption(parser, *option), shownOption(parser, *other));
        }
        // Added only after it has passed, so each output is compared with the setup and with the
        // outputs before it; every pair is thus checked once.
        seen.emplace_back(option, identity);
    }
    return {};
}

QString writeFault(const TFileWriteResult &result)
{
    QString text
        = QStringLiteral("не удаётся записать файл ") + QDir::toNativeSeparators(result.Name);
    if (!result.Reason.isEmpty())
        text += QStringLiteral(": ") + result.Reason;
    return text;
}

// Like usage() but without the help text, for faults that a different command line syntax would
// not cure.
int failed(QTextStream &err, const QString &fault)
{
    err << ProgramName << ": " << fault << '\n';
    err.flush();
    return beFailed;
}

// Qt's warnings are English remarks about the system (a runtime folder, fonts) that the
// batch's user cannot act on: left out. A fatal one (no painting platform can start, which
// short memory causes) ends the batch as a failure with its exit status, not with an abort.
void batchMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug, info and warning messages match neither branch and are dropped.
    if (type == QtCriticalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    } else if (type == QtFatalMsg) {
        std::fprintf(stderr, "signalbench: работа прервана (возможно, недостаточно памяти): %s\n",
                     message.toLocal8Bit().constData());
        // _Exit runs no destructors or exit handlers and need not flush streams, so the line is
        // flushed by hand. Returning from here instead would let Qt abort the process after a
        // fatal message.
        std::fflush(stderr);
        std::_Exit(beFailed);
    }
}

// A runtime folder of the batch's own when the environment gives none that is usable (one of
// this user's, closed to others), so the painting platform has what it asks for.
std::unique_ptr<QTemporaryDir> privateRuntimeFolder()
{
    const QByteArray given = qgetenv("XDG_RUNTIME_DIR");
    struct stat st
    {
    };
    // The given folder is kept only if it exists, is a directory, belongs to the effective user
    // and has exactly mode 0700; a folder with 0755 is replaced.
    if (!given.isEmpty() && ::stat(given.constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::geteuid() && (st.st_mode & 0777) == 0700)
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>();
    // Null means that the environment was left as it was, either because its folder is usable or
    // because no temporary one could be made. The caller goes on in both cases.
    if (!folder->isValid())
        return nullptr;
    QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    // The folder is removed when this object is destroyed, so the caller must hold it for as long
    // as the application lives.
    return folder;
}

void loadRussianTranslations(QCoreApplication &app)
{
    // The application is the parent and deletes the translator at its end, since installing it
    // does not pass ownership. When the texts cannot be loaded the translator is deleted at once
    // and the batch goes on without them.
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// Runs before the extensions' steps, so they find these fields in the object; inserting an
// existing key there would replace its value.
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
    // A JSON number here is a double, which holds each 32-bit seed exactly.
    out.insert(QStringLiteral("seed"), static_cast<double>(context.Seed));
}

} // namespace

// Works on the raw arguments, because the choice between window and batch comes before any
// application object exists.
bool IsBatchInvocation(int argc, char **argv)
{
    static constexpr const char *switches[] = {"-h", "-?", "-v"};
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const TCoreOptions core;
    addOptions(parser, core, BatchExtensions());
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        for (const char *name : switches) {
            if (std::strcmp(arg, name) == 0)
                return true;
        }
        // Plain words and a bare "--" do not name an option, so they do not select the batch mode.
        if (std::strncmp(arg, "--", 2) != 0 || arg[2] == '\0')
            continue;
        // A long option of the batch mode, with or without its value.
        const QString name = QString::fromLocal8Bit(arg + 2).section(QLatin1Char('='), 0, 0);
        // The name is parsed alone, so "--seed=5" is tried as "--seed". The parser then reports a
        // missing value, which is why the test is the list of unknown names and not the result of
        // parse().
        parser.parse({QStringLiteral("signalbench"), QStringLiteral("--") + name});
        if (!parser.unknownOptionNames().contains(name))
            return true;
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
    const std::vector<TBatchExtension> extensions = BatchExtensions();
    addOptions(parser, core, extensions);

    // parse() only reports a fault, where process() would end the program itself; the status and
    // the stream stay in this function's hands.
    if (!parser.parse(arguments))
        return usage(err, parser, parser.errorText());
    // Help and version are answered before the checks below, so they work without --batch or
    // beside a bad --seed value.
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
    if (const QString repeated = repeatedOption(parser); !repeated.isEmpty())
        return usage(err, parser,
                     QStringLiteral("параметр --%1 указан больше одного раза").arg(repeated));
    if (!parser.isSet(core.Batch))
        return usage(err, parser, QStringLiteral("нужен параметр --batch FILE.sblab"));
    if (parser.value(core.Batch).isEmpty())
        return usage(err, parser, QStringLiteral("--batch — нужно имя файла установки"));
    // Stays empty when the option is absent, which keeps a given seed of 0 apart from no seed at
    // all.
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
    // The first fault ends the checks, and an extension without a check is passed over.
    for (const TBatchExtension &extension : extensions) {
        const QString fault = extension.CheckOptions ? extension.CheckOptions(parser) : QString();
        if (!fault.isEmpty())
            return usage(err, parser, fault);
    }
    const std::vector<const QCommandLineOption *> outputs = givenOutputs(parser, extensions);
    if (const QString fault = outputUsageFault(parser, core.Batch, outputs); !fault.isEmpty())
        return usage(err, parser, fault);

    const QString path = parser.value(core.Batch);
    const TSetupFileResult read = ReadSetupFile(path);
    if (!read.Setup) {
        err << SetupRefusedMessage(path, read.Fault) << '\n';
        err.flush();
        return beRefused;
    }
    // An output that cannot be written is found before the run, not after it.
    for (const QCommandLineOption *option : outputs) {
        if (const TFileWriteResult check = CheckFileWritable(parser.value(*option)); !check)
            return failed(err, writeFault(check));
    }

    try {
        // The context keeps a reference to the bench, so the bench is declared first and destroyed
        // last.
        auto bench = std::make_unique<TBench>();
        TBatchContext context(parser, *bench);
        context.SetupPath = path;
        context.Setup = *read.Setup;
        // The command line wins over the file, and the clock serves when neither gives a seed.
        // With --seed 7 and 3 in the file the run uses 7; without the option it uses 3.
        context.Seed = seed ? *seed : context.Setup.Seed ? *context.Setup.Seed : ClockSeed();
        // Written back so that a step reading the setup sees the seed of this run, even one taken
        // from the clock.
        context.Setup.Seed = context.Seed;
        // The setup must be applied before the run: this call prepares the bench and returns the
        // inputs that RunBenchOnce needs.
        context.Inputs = ApplySetup(context.Setup, *bench);
        context.Skip = skip;
        context.Readings = RunBenchOnce(*bench, context.Inputs, context.Seed, skip);
        addReadings(context);
        // The field appears only when the option was given, even as 0. The cast is exact because
        // parseSkip stops at 2^63 − 1.
        if (parser.isSet(core.Skip))
            context.Output.insert(QStringLiteral("skip"), static_cast<qint64>(skip));
        // The steps run in list order on one context, so a later one sees what earlier ones added.
        // The first fault ends the batch before any queued file is written.
        for (const TBatchExtension &extension : extensions) {
            const QString fault = extension.Run ? extension.Run(context) : QString();
            if (!fault.isEmpty())
                return failed(err, fault);
        }
        // Every file at once, at the end: a batch that fails anywhere changes no file.
        if (const TFileWriteResult written = WriteFilesTogether(context.Outputs); !written)
            return failed(err, writeFault(written));
        // Notices come after the files are written, so a failed batch prints its fault alone.
        for (const QString &notice : std::as_const(context.Notices))
            err << ProgramName << ": " << notice << '\n';
        err.flush();
        // Printed last, so a failure reported above leaves standard output without a JSON object.
        out << QJsonDocument(context.Output).toJson(QJsonDocument::Compact) << '\n';
        out.flush();
    } catch (const std::bad_alloc &) {
        // Covers the run and the steps, including the exception that the report throws for an
        // empty document. Other exceptions pass on to RunWithoutWindow.
        return failed(err, QStringLiteral("Недостаточно памяти."));
    }
    return beDone;
}

int RunWithoutWindow(int argc, char **argv, bool painting,
                     const std::function<int(const QStringList &, QTextStream &, QTextStream &)>
                         &command)
{
    try {
        // Installed before the application is built, so that messages from the platform's start go
        // through it too.
        qInstallMessageHandler(batchMessages);
        // Text and pictures drawn need the GUI's fonts and painting; the offscreen platform
        // keeps the command free of any display.
        std::unique_ptr<QTemporaryDir> runtimeFolder;
        // Declared after the runtime folder and so destroyed before it: the folder stays until the
        // application is gone.
        std::unique_ptr<QCoreApplication> app;
        if (painting) {
            // The platform and the runtime folder must be in the environment before the
            // application is built, since its constructor starts the platform.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            runtimeFolder = privateRuntimeFolder();
            app = MakePaintingApplication(argc, argv);
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        QCoreApplication::setApplicationName(ProgramName);
        QCoreApplication::setApplicationVersion(QStringLiteral(SIGNALBENCH_VERSION));
        loadRussianTranslations(*app);
        QTextStream out(stdout);
        QTextStream err(stderr);
        // arguments() begins with the program name, which QCommandLineParser::parse expects and
        // skips.
        return command(QCoreApplication::arguments(), out, err);
    } catch (const std::bad_alloc &) {
        // Written with C calls from a plain literal, so reporting short memory does not need a
        // QString or a stream.
        std::fputs("signalbench: Недостаточно памяти.\n", stderr);
    } catch (const std::exception &) {
        std::fputs("signalbench: Непредвиденная ошибка.\n", stderr);
    }
    return beFailed;
}

int BatchMain(int argc, char **argv)
{
    return RunWithoutWindow(argc, argv, BatchNeedsPainting(argc, argv), &RunBatchMode);
}

QString ExactNumberText(double value)
{
    return QString::fromStdString(ShortestNumberText(value));
}
