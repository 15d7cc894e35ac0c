// The batch mode's lab report: the setup's title and task, the generators, the results table
// with the readings and theory the run prints, the schematic and the figures drawn offscreen
// from the run, read back with poppler's pdftotext; a report that cannot be written.
#include "TestRegistry.h"

#include "BatchMode.h"
#include "Reading.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

// The text is appended to the caller's strings, so each call here starts with fresh, empty ones.
int runBatch(const QStringList &arguments, QString &out, QString &err)
{
    QTextStream o(&out);
    QTextStream e(&err);
    return RunBatchMode(QStringList {QStringLiteral("signalbench")} + arguments, o, e);
}

QString example(const char *name)
{
    return QStringLiteral(SIGNALBENCH_EXAMPLES_DIR) + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

// The two tests that read a PDF back need pdftotext and are skipped without it. The one for an
// unwritable report runs everywhere.
class BatchReportTest : public QObject
{
    Q_OBJECT

private slots:
    void reportOfASetup()
    {
        // findExecutable searches PATH and returns an empty string if the tool isn't there.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("poppler-utils are not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QString out, err;
        // The seed is fixed at 5 so that the report can be searched for it, both in its own line
        // and in the command that repeats the run.
        QCOMPARE(runBatch({QStringLiteral("--batch"), example("two-generators-task.sblab"),
                           QStringLiteral("--seed"), QStringLiteral("5"),
                           QStringLiteral("--report"), pdf},
                          out, err),
                 int(beDone));
        const QJsonObject json = QJsonDocument::fromJson(out.toUtf8()).object();
        QProcess p;
        // -layout keeps the cells of a table row on one line, which the checks of neighbouring
        // values below depend on. The final "-" sends the text to standard output.
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // False after a minute, and also when the process could not start.
        QVERIFY(p.waitForFinished(60000));
        // Every run of blanks, line ends and page breaks becomes one space, so a phrase is found
        // even where the page wraps it or columns are padded: "N      100000" becomes "N 100000".
        // No-break spaces are not in the set and would stay.
        const QString text = QString::fromUtf8(p.readAllStandardOutput())
                                 .replace(QRegularExpression(QStringLiteral("[ \\t\\r\\n\\f]+")),
                                          QStringLiteral(" "));
        // The readings are taken as the texts the JSON has, so the report must show the same
        // digits and not a rounding of its own.
        const QString rms = json.value(QStringLiteral("rms_reading")).toString();
        const QString ipv = json.value(QStringLiteral("ipv_reading")).toString();
        // Numbers appear with a decimal comma, as in 0,005. Entries that would go on with a
        // measured value, such as the bin width or σ, stop just before it. The command names
        // --skip 0 although the run was started without --skip.
        for (const QString &expected :
             {QStringLiteral("Лабораторная работа 1, вариант 3"),
              QStringLiteral("Задание"),
              QStringLiteral("Измерьте СКО суммы"),
              QStringLiteral("Генератор Г1: гармонический сигнал, амплитуда 1 мВ, частота 1 кГц, "
                             "случайная начальная фаза"),
              QStringLiteral("Генератор Г2: гауссов шум, среднеквадратическое отклонение 0,5 мВ"),
              QStringLiteral("Число отсчётов N 100000"),
              QStringLiteral("Начальное число датчика случайных чисел 5"),
              QStringLiteral("Чисел датчика до этого запуска 0"),
              QStringLiteral("signalbench --batch two-generators-task.sblab --seed 5 --skip 0"),
              QStringLiteral("Рисунок 1 — Схема установки"),
              QStringLiteral("Рисунок 2 — Осциллограмма реализации: N = 100000, T = 0,005 мс"),
              QStringLiteral("Рисунок 3 — Гистограмма, ширина интервала"),
              QStringLiteral("нормальный закон, σ = "),
              QStringLiteral("Рисунок 4 — Корреляционная функция, смещённая оценка"),
              QStringLiteral("Рисунок 5 — Спектральная плотность мощности, оценка Уэлча"),
              QStringLiteral("оценка"),
              QStringLiteral("теория"),
              QStringLiteral("Критерий χ² гистограммы к нормальному закону"),
              QStringLiteral("Критерий Колмогорова–Смирнова"),
              QStringLiteral("Выводы")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        // The figures are numbered without gaps up to 5, so a sixth one would be found here.
        QVERIFY(!text.contains(QStringLiteral("Рисунок 6")));
        // The theory beside the readings is the one the batch prints.
        const QJsonObject theory = json.value(QStringLiteral("theory")).toObject();
        // The JSON holds the theory as plain numbers, so they are put through FormatReading to get
        // the text the table should show.
        const QString rmsTheory = QString::fromStdString(
            FormatReading(2, theory.value(QStringLiteral("rms_reading_mV")).toDouble()));
        const QString ipvTheory = QString::fromStdString(
            FormatReading(2, theory.value(QStringLiteral("ipv_per_mV")).toDouble()));
        // Missing keys would read as 0 and be formatted like real values, so an absent theory
        // object must fail here.
        QVERIFY(!theory.isEmpty());
        // Label, reading and theory must follow each other in one row. The closing space makes the
        // last number end there: without it, "0,5" would also match the start of "0,57".
        QVERIFY2(text.contains(QStringLiteral("Показание СКО, мВ ") + rms + QLatin1Char(' ')
                               + rmsTheory + QLatin1Char(' ')),
                 qPrintable(text));
        QVERIFY(text.contains(ipv + QLatin1Char(' ') + ipvTheory + QLatin1Char(' ')));
        // The fit the JSON has.
        const QJsonObject fit = json.value(QStringLiteral("fit")).toObject();
        // The degrees of freedom depend on the run, so the number is taken from the JSON and not
        // written into the test.
        QVERIFY(text.contains(QStringLiteral("при %1 степенях свободы")
                                  .arg(fit.value(QStringLiteral("dof")).toInt())));
    }

    // The seed and draws of the report repeat the run: with --skip the report names them.
    void reportOfASkippedRun()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("poppler-utils are not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QString out, err;
        QCOMPARE(
            runBatch({QStringLiteral("--batch"), example("gauss.sblab"), QStringLiteral("--skip"),
                      QStringLiteral("123456"), QStringLiteral("--report"), pdf},
                     out, err),
            int(beDone));
        QProcess p;
        // There is no -layout and no joining of blanks here, so the command below has to come out
        // of the PDF on one line.
        p.start(pdftotext, {pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // No --seed was passed, so the 3 is the setup's own seed. The command gives the file name
        // without its folder, although the run got the full path.
        QVERIFY2(text.contains(QStringLiteral("signalbench --batch gauss.sblab --seed 3 --skip "
                                              "123456")),
                 qPrintable(text));
    }

    void reportThatCannotBeWritten()
    {
        QTemporaryDir dir;
        // Only the name is made; the folder itself is never created.
        const QString folder = dir.filePath(QStringLiteral("missing"));
        QString out, err;
        QCOMPARE(runBatch({QStringLiteral("--batch"), example("gauss.sblab"),
                           QStringLiteral("--report"), folder + QStringLiteral("/r.pdf")},
                          out, err),
                 int(beFailed));
        // A report that fails also holds back the JSON.
        QVERIFY(out.isEmpty());
        QVERIFY(err.contains(folder));
        // The batch mode must not create the missing folder in order to write the report.
        QVERIFY(!QFileInfo::exists(folder));
    }
};

SB_REGISTER_TEST(BatchReportTest);

#include "tst_batchreport.moc"
