// The batch mode's lab report: the setup's title and task, the generators, the readings the run
// prints and the schematic, read back with poppler's pdftotext; a report that cannot be written.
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

class BatchReportTest : public QObject
{
    Q_OBJECT

private slots:
    void reportOfASetup()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("poppler-utils are not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QString out, err;
        QCOMPARE(runBatch({QStringLiteral("--batch"), example("two-generators-task.sblab"),
                           QStringLiteral("--seed"), QStringLiteral("5"),
                           QStringLiteral("--report"), pdf},
                          out, err),
                 int(beDone));
        const QJsonObject json = QJsonDocument::fromJson(out.toUtf8()).object();
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString text
            = QString::fromUtf8(p.readAllStandardOutput())
                  .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        for (const QString &expected :
             {QStringLiteral("Лабораторная работа 1, вариант 3"), QStringLiteral("Задание"),
              QStringLiteral("Измерьте СКО суммы"),
              QStringLiteral("Генератор Г1: гармонический сигнал: амплитуда 1мВ; частота 1кГц; "
                             "cлучайная начальная фаза"),
              QStringLiteral("Генератор Г2: гауссов шум: среднеквадратическое отклонение: 0,5мВ"),
              QStringLiteral("Число отсчётов N 100000"),
              QStringLiteral("Начальное число датчика случайных чисел 5"),
              QStringLiteral("СКО, мВ ") + json.value(QStringLiteral("rms_reading")).toString(),
              QStringLiteral("ИПВ, 1/мВ ") + json.value(QStringLiteral("ipv_reading")).toString(),
              QStringLiteral("Схема установки")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        QVERIFY(!text.contains(QStringLiteral("Графики")));
        // The theory beside the readings is the one the batch prints.
        const QJsonObject theory = json.value(QStringLiteral("theory")).toObject();
        const QString rmsTheory = QString::fromStdString(
            FormatReading(2, theory.value(QStringLiteral("rms_reading_mV")).toDouble()));
        const QString ipvTheory = QString::fromStdString(
            FormatReading(2, theory.value(QStringLiteral("ipv_per_mV")).toDouble()));
        QVERIFY(!theory.isEmpty());
        QVERIFY2(text.contains(json.value(QStringLiteral("rms_reading")).toString()
                               + QStringLiteral(" (теория: ") + rmsTheory + QLatin1Char(')')),
                 qPrintable(text));
        QVERIFY(text.contains(json.value(QStringLiteral("ipv_reading")).toString()
                              + QStringLiteral(" (теория: ") + ipvTheory + QLatin1Char(')')));
    }

    void reportThatCannotBeWritten()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("missing"));
        QString out, err;
        QCOMPARE(runBatch({QStringLiteral("--batch"), example("gauss.sblab"),
                           QStringLiteral("--report"), folder + QStringLiteral("/r.pdf")},
                          out, err),
                 int(beFailed));
        QVERIFY(out.isEmpty());
        QVERIFY(err.contains(folder));
        QVERIFY(!QFileInfo::exists(folder));
    }
};

SB_REGISTER_TEST(BatchReportTest);

#include "tst_batchreport.moc"
