/*
 * Runs the command-line side of making and checking a class's variants and turns each outcome into
 * an exit code. TeacherMain starts without a window and calls RunTeacherMode, which parses the
 * arguments, insists on exactly one of the two modes and hands over to runVariants or runCheck.
 * Both check their arguments before touching files, then read, compute and write in that order.
 * Results go to out, while faults and the check's summary go to err, so a table in out stays free
 * of messages. IsTeacherInvocation only looks at the raw arguments to tell whether this mode
 * applies.
 */
#include "TeacherBatch.h"

#include "BatchMode.h"
#include "ClassCheck.h"
#include "ClassVariants.h"
#include "SetupFile.h"
#include "SetupRun.h"
#include "TemplateFile.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

#include <cstring>
#include <memory>
#include <new>

namespace {

const QString ProgramName = QStringLiteral("signalbench");

// Each option is defined once here and shared by the parser and the functions that query it. An
// option with a value name takes a value; Check has none, so the files after it are positional
// arguments.
struct TTeacherOptions
{
    QCommandLineOption Variants {QStringLiteral("variants"),
                                 QStringLiteral("Составить варианты задания по шаблону."),
                                 QStringLiteral("TEMPLATE.sblab")};
    QCommandLineOption Count {QStringLiteral("count"),
                              QStringLiteral("Число вариантов (1 … 999)."), QStringLiteral("K")};
    QCommandLineOption Out {QStringLiteral("out"),
                            QStringLiteral("Папка для вариантов и ключа key.csv."),
                            QStringLiteral("FOLDER")};
    QCommandLineOption Seed {QStringLiteral("seed"),
                             QStringLiteral("Начальное значение выбора вариантов "
                                            "(0 … 4294967295)."),
                             QStringLiteral("S")};
    QCommandLineOption Check {QStringLiteral("check"),
                              QStringLiteral("Проверить сданные установки (файлы и папки)."),
                              QString()};
    QCommandLineOption Key {QStringLiteral("key"), QStringLiteral("Ключ вариантов key.csv."),
                            QStringLiteral("key.csv")};
    QCommandLineOption Csv {QStringLiteral("csv"), QStringLiteral("Записать таблицу в CSV-файл."),
                            QStringLiteral("OUT.csv")};
    QCommandLineOption Report {QStringLiteral("report"),
                               QStringLiteral("Записать сводку по группе в PDF-файл."),
                               QStringLiteral("OUT.pdf")};
};

// Prints the fault and the help, and returns the code so that a caller can leave with one return
// statement.
int usage(QTextStream &err, const QCommandLineParser &parser, const QString &fault)
{
    err << ProgramName << ": " << fault << "\n\n" << parser.helpText();
    err.flush();
    return teUsage;
}

int writeFailed(QTextStream &err, const TFileWriteResult &written)
{
    err << ProgramName << ": " << QStringLiteral("не удаётся записать файл ")
        << QDir::toNativeSeparators(written.Name)
        << (written.Reason.isEmpty() ? QString() : QStringLiteral(": ") + written.Reason) << '\n';
    err.flush();
    return teFailed;
}

// The pattern is needed beside the conversion, which would also take a sign, as in +5. Ten digits
// are enough for 4294967295, and the largest ten-digit number still fits 64 bits, so the
// comparison with max is exact: 1000 against a max of 999 gives nullopt, 007 gives 7.
std::optional<std::uint32_t> wholeNumber(const QString &text, std::uint32_t max)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (!digits.match(text).hasMatch() || !ok || value > max)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

int runVariants(const QCommandLineParser &parser, const TTeacherOptions &o, QTextStream &out,
                QTextStream &err)
{
    if (!parser.positionalArguments().isEmpty())
        return usage(err, parser, QStringLiteral("лишние аргументы: ")
                                      + parser.positionalArguments().join(QLatin1Char(' ')));
    if (!parser.isSet(o.Count) || !parser.isSet(o.Out))
        return usage(err, parser, QStringLiteral("нужны параметры --count K и --out FOLDER"));
    const std::optional<std::uint32_t> count = wholeNumber(parser.value(o.Count), 999);
    if (!count || *count < 1)
        return usage(err, parser, QStringLiteral("--count %1 — допустимо целое число от 1 до 999")
                                      .arg(parser.value(o.Count)));
    if (parser.value(o.Out).isEmpty())
        return usage(err, parser, QStringLiteral("--out: нужно имя папки"));
    // The clock's value serves only when --seed is not given. The seed used is printed at the end
    // either way, so it can be passed back with --seed.
    std::uint32_t seed = ClockSeed();
    if (parser.isSet(o.Seed)) {
        const std::optional<std::uint32_t> given = wholeNumber(parser.value(o.Seed), MaxSeed);
        if (!given)
            return usage(err, parser,
                         QStringLiteral("--seed %1 — допустимо целое число от 0 до 4294967295")
                             .arg(parser.value(o.Seed)));
        seed = *given;
    }
    const QString path = parser.value(o.Variants);
    const TSetupTemplateResult read = ReadSetupTemplate(path);
    if (!read.Setup) {
        err << SetupRefusedMessage(path, read.Fault) << '\n';
        err.flush();
        return teUnreadable;
    }
    if (read.Vary.empty()) {
        err << ProgramName << ": " << QDir::toNativeSeparators(path)
            << QStringLiteral(": в шаблоне нет раздела vary — нечего менять от варианта к "
                              "варианту")
            << '\n';
        err.flush();
        return teUsage;
    }
    const TClassVariants variants
        = ComputeClassVariants(*read.Setup, read.Vary, static_cast<int>(*count), seed);
    // No cancel flag is passed above, so a fault here comes from MakeVariants and not from an
    // interruption.
    if (!variants.Fault.isEmpty()) {
        err << ProgramName << ": " << variants.Fault << '\n';
        err.flush();
        return teUsage;
    }
    if (const QString fault = WriteClassVariants(parser.value(o.Out), variants);
        !fault.isEmpty()) {
        err << ProgramName << ": " << fault << '\n';
        err.flush();
        return teFailed;
    }
    out << QStringLiteral("Вариантов: %1, начальное значение %2; ключ: %3\n")
               .arg(*count)
               .arg(seed)
               .arg(QDir::toNativeSeparators(QDir(parser.value(o.Out)).filePath(
                   QStringLiteral("key.csv"))));
    out.flush();
    return teDone;
}

int runCheck(const QCommandLineParser &parser, const TTeacherOptions &o, QTextStream &out,
             QTextStream &err)
{
    const QStringList named = parser.positionalArguments();
    if (named.isEmpty())
        return usage(err, parser, QStringLiteral("нужны файлы или папки сданных работ"));
    // An option given with an empty value, as in --csv=, is refused before work starts; otherwise
    // the check would run to its end and only then have nowhere to write.
    for (const QCommandLineOption *option : {&o.Key, &o.Csv, &o.Report})
        if (parser.isSet(*option) && parser.value(*option).isEmpty())
            return usage(err, parser,
                         QStringLiteral("--%1: нужно имя файла").arg(option->names().first()));
    std::optional<TClassKey> key;
    if (parser.isSet(o.Key)) {
        // A faulty key stops the whole check, whereas a faulty work file only gets a row with its
        // fault.
        key = ReadClassKey(parser.value(o.Key));
        if (!key->Fault.isEmpty()) {
            err << ProgramName << ": " << key->Fault << '\n';
            err.flush();
            return teUnreadable;
        }
    }
    // Both calls take a pointer into the optional, null without --key, so key has to stay alive
    // and unchanged until CheckClassWork returns.
    const QStringList files = ClassCheckFiles(named, key ? &*key : nullptr);
    const std::vector<TClassCheckRow> rows = CheckClassWork(files, key ? &*key : nullptr);
    const QByteArray csv = ClassCheckCsv(rows);
    if (parser.isSet(o.Csv)) {
        if (const TFileWriteResult written = WriteFileAtomically(parser.value(o.Csv), csv);
            !written)
            return writeFailed(err, written);
    } else {
        out << QString::fromUtf8(csv);
    }
    if (parser.isSet(o.Report)) {
        const QByteArray pdf = ClassCheckPdf(rows, key ? parser.value(o.Key) : QString());
        // ClassCheckPdf reports failure as an empty array; the exception carries it to
        // TeacherMain, which prints the memory message and returns teFailed. A CSV file written
        // above stays in place.
        if (pdf.isEmpty())
            throw std::bad_alloc();
        if (const TFileWriteResult written = WriteFileAtomically(parser.value(o.Report), pdf);
            !written)
            return writeFailed(err, written);
    }
    err << ClassCheckSummary(rows) << '\n';
    err.flush();
    if (parser.isSet(o.Csv))
        out.flush();
    // An unreadable file changes only the exit code: the table, the report and the summary have
    // been produced by now and include its row.
    for (const TClassCheckRow &row : rows)
        if (!row.Fault.isEmpty())
            return teUnreadable;
    return teDone;
}

} // namespace

bool IsTeacherInvocation(int argc, char **argv)
{
    // Starts at 1 to pass over the program's name. 11 is the length of --variants=, so
    // --variants=T.sblab matches while --variantsX does not.
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "--check") == 0 || std::strcmp(arg, "--variants") == 0
            || std::strncmp(arg, "--variants=", 11) == 0)
            return true;
    }
    return false;
}

int RunTeacherMode(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Исследование случайных сигналов: варианты задания и проверка работ."));
    parser.addHelpOption();
    const TTeacherOptions o;
    for (const QCommandLineOption *option :
         {&o.Variants, &o.Count, &o.Out, &o.Seed, &o.Check, &o.Key, &o.Csv, &o.Report})
        parser.addOption(*option);
    parser.addPositionalArgument(QStringLiteral("FILES"),
                                 QStringLiteral("Сданные установки или папки с ними (--check)."),
                                 QStringLiteral("[FILES…]"));
    // parse only reports an error, where process would print it and end the program itself, so the
    // exit code stays in the hands of this function.
    if (!parser.parse(arguments))
        return usage(err, parser, parser.errorText());
    const bool variants = parser.isSet(o.Variants);
    const bool check = parser.isSet(o.Check);
    // Equal flags mean both modes or neither.
    if (variants == check)
        return usage(err, parser, QStringLiteral("нужен один из параметров --variants и --check"));
    if (variants) {
        // Options of the other mode are refused rather than ignored, so a mistaken --csv with
        // --variants doesn't pass unnoticed.
        for (const QCommandLineOption *option : {&o.Key, &o.Csv, &o.Report})
            if (parser.isSet(*option))
                return usage(err, parser, QStringLiteral("--%1 — только с --check")
                                              .arg(option->names().first()));
        return runVariants(parser, o, out, err);
    }
    for (const QCommandLineOption *option : {&o.Count, &o.Out, &o.Seed})
        if (parser.isSet(*option))
            return usage(err, parser,
                         QStringLiteral("--%1 — только с --variants").arg(option->names().first()));
    return runCheck(parser, o, out, err);
}

int TeacherMain(int argc, char **argv)
{
    // The class summary draws a page, which needs the GUI's fonts.
    bool report = false;
    // RunWithoutWindow needs the flag before the arguments are parsed, so both spellings, --report
    // FILE and --report=FILE, are looked for by hand.
    for (int i = 1; i < argc; ++i)
        report = report || std::strcmp(argv[i], "--report") == 0
            || std::strncmp(argv[i], "--report=", 9) == 0;
    return RunWithoutWindow(argc, argv, report, [](const QStringList &arguments, QTextStream &out,
                                                  QTextStream &err) {
        try {
            return RunTeacherMode(arguments, out, err);
        } catch (const std::bad_alloc &) {
            err << ProgramName << QStringLiteral(": Недостаточно памяти.") << '\n';
            err.flush();
            return int(teFailed);
        }
    });
}
