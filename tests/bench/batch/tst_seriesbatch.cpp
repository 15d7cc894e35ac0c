// The batch mode's series: the README's example, the table read back bit for bit against the
// model's series of the same setup and seed on any number of threads, the CSV file, and the
// usage faults of the options.
#include "TestRegistry.h"

#include "BatchMode.h"
#include "Series.h"
#include "SeriesTable.h"
#include "SeriesTheory.h"
#include "SetupFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <iterator>

namespace {

// Everything one batch run leaves behind. The status starts at -1, which marks a run that has not
// returned yet.
struct TBatchRun
{
    int status = -1;
    QString out;
    QString err;
    QJsonObject json;
};

// Runs the batch mode in the test process and parses its standard output as JSON. Output that is
// empty or not JSON gives an empty object, so the same helper serves the runs that are meant to
// fail.
TBatchRun runBatch(const QStringList &arguments)
{
    TBatchRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = RunBatchMode(QStringList {QStringLiteral("signalbench")} + arguments, out, err);
    run.json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    return run;
}

// The macro and "/gauss.sblab" are joined by the compiler as neighbouring literals, so the macro
// must expand to a string literal.
QString gaussExample()
{
    return QStringLiteral(SIGNALBENCH_EXAMPLES_DIR "/gauss.sblab");
}

// A file that cannot be opened reads as empty, and the caller's comparison then reports it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tests meet the batch mode from three sides: the command and output quoted in the README, a
// table recomputed with the model's own series functions, and command lines that must be refused.
// The successful runs check both the JSON on standard output and the CSV file.
class TestSeriesBatch : public QObject
{
    Q_OBJECT

private slots:
    // The example's JSON is what the command prints; its CSV lines open the file it writes.
    void readmeExample()
    {
        const QByteArray text = readAll(QStringLiteral(SIGNALBENCH_README));
        const qsizetype section = text.indexOf("## Series of experiments");
        QVERIFY(section >= 0);
        // The command is taken from the README itself, so the documented line is the one that
        // runs. The search begins at the section's heading, since other sections may show commands
        // of their own.
        const qsizetype command = text.indexOf("    signalbench --batch", section);
        const QByteArray line = text.mid(command, text.indexOf('\n', command) - command);
        // simplified() removes the indentation of the code block and squeezes repeated spaces. The
        // split is on bare spaces, so the documented command cannot hold a quoted argument with a
        // space in it.
        QStringList arguments = QString::fromUtf8(line).simplified().split(QLatin1Char(' '));
        // runBatch puts the program name in front again, so it has to be taken off here.
        QCOMPARE(arguments.takeFirst(), QStringLiteral("signalbench"));
        QTemporaryDir dir;
        // Only the paths are replaced: the setup by its real place, CSV names by the same names
        // inside the temporary directory. The README must call its file series.csv, because that
        // name is read back below.
        for (QString &argument : arguments) {
            if (argument == QLatin1String("examples/gauss.sblab"))
                argument = gaussExample();
            else if (argument.endsWith(QLatin1String(".csv")))
                argument = dir.filePath(argument);
        }
        const TBatchRun run = runBatch(arguments);
        QCOMPARE(run.status, int(beDone));

        // The opening fence "```json\n" is 8 characters long. The text up to the closing fence
        // keeps its final newline, so the printed JSON must match to the last byte.
        const qsizetype json = text.indexOf("```json\n", section) + 8;
        QCOMPARE(run.out.toUtf8(), text.mid(json, text.indexOf("```", json) - json));
        const qsizetype csv = text.indexOf("    index,samples", section);
        // The CSV example is an indented block, not a fenced one, and ends at the first blank
        // line.
        const qsizetype csvEnd = text.indexOf("\n\n", csv);
        // Takes off the four-space indentation and puts back the newline the slice left out. With
        // that newline the last line must match whole: without it a quoted "10,5" would also
        // accept "10,57" in the file.
        QByteArray example = text.mid(csv, csvEnd - csv).replace("    ", "") + '\n';
        QVERIFY(readAll(dir.filePath(QStringLiteral("series.csv"))).startsWith(example));
    }

    // The empty list leaves --threads out, which tests the default; the other rows force one
    // thread and an odd number that does not divide the 10 runs evenly.
    void tableOfTheModelOnAnyThreads_data()
    {
        QTest::addColumn<QStringList>("threads");
        QTest::newRow("every core") << QStringList();
        QTest::newRow("one thread") << QStringList {QStringLiteral("--threads"), "1"};
        QTest::newRow("three threads") << QStringList {QStringLiteral("--threads"), "3"};
    }

    // The expected table is computed once through RunSeries with no thread option, so the three
    // rows together require that the number of threads does not alter the results.
    void tableOfTheModelOnAnyThreads()
    {
        QFETCH(QStringList, threads);
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("all.csv"));
        const TBatchRun run
            = runBatch(QStringList {QStringLiteral("--batch"), gaussExample(), "--seed", "7",
                                    "--series", "10", "--all-n", "--series-csv", csv}
                       + threads);
        QCOMPARE(run.status, int(beDone));

        TSetup setup = *ReadSetupFile(gaussExample()).Setup;
        TBench bench;
        const TBenchInputs inputs = ApplySetup(setup, bench);
        // The request repeats the command line by hand: 10 runs for --series, the full
        // SeriesLengths for --all-n, and 7 for --seed. The gain, level and interval come from the
        // setup, as the command overrides none of them.
        TSeriesRequest request;
        request.Runs = 10;
        request.Lengths.assign(std::begin(SeriesLengths), std::end(SeriesLengths));
        request.Start = 7;
        request.Gain = inputs.Gain;
        request.Level = inputs.Level;
        request.Interval = inputs.Interval;
        const TSeriesResult expected = RunSeries(bench, request);
        const std::vector<TSeriesExpectation> theory
            = SeriesExpectations(bench, request, expected.Summaries);

        const QJsonArray rows = run.json.value(QStringLiteral("series")).toArray();
        // One row per series length. The fixed 5 comes before the loop, which uses the row's index
        // for the summaries and the expectations too, so all three must be in the same order.
        QCOMPARE(rows.size(), 5);
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows[i].toObject();
            const TSeriesSummary &s = expected.Summaries[static_cast<std::size_t>(i)];
            QCOMPARE(row.value(QStringLiteral("samples")).toInt(), s.Samples);
            QCOMPARE(row.value(QStringLiteral("runs")).toInt(), 10);
            // A missing key reads as 0.0, so a renamed column fails wherever the model's value is
            // not zero.
            QCOMPARE(row.value(QStringLiteral("rms_mean_mV")).toDouble(), s.Rms.Mean);
            QCOMPARE(row.value(QStringLiteral("rms_sd_mV")).toDouble(), s.Rms.Sd);
            QCOMPARE(row.value(QStringLiteral("rms_se_mV")).toDouble(), s.Rms.Se);
            QCOMPARE(row.value(QStringLiteral("ipv_mean_per_mV")).toDouble(), s.Pdf.Mean);
            QCOMPARE(row.value(QStringLiteral("ipv_sd_per_mV")).toDouble(), s.Pdf.Sd);
            QCOMPARE(row.value(QStringLiteral("ipv_se_per_mV")).toDouble(), s.Pdf.Se);
            const TSeriesExpectation &e = theory[static_cast<std::size_t>(i)];
            QCOMPARE(row.value(QStringLiteral("rms_expected_mV")).toDouble(), e.Rms);
            QCOMPARE(row.value(QStringLiteral("rms_bias_se")).toDouble(), e.RmsBias);
            QCOMPARE(row.value(QStringLiteral("ipv_expected_per_mV")).toDouble(), e.Pdf);
            QCOMPARE(row.value(QStringLiteral("ipv_bias_se")).toDouble(), e.PdfBias);
        }
        QCOMPARE(run.json.value(QStringLiteral("seed")).toInt(), 7);
        // Compared as text, so the separators, the column order and the number of digits count,
        // not just the values.
        QCOMPARE(readAll(csv).toStdString(), SeriesCsvText(expected));
    }

    // The numbers lie just outside the accepted range of 10 to 10000. "1e3" would be 1000, well
    // inside it, and is refused for its form: only plain integers are taken. The last two rows
    // give options that mean nothing without --series.
    void usageFaults_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("fault");
        QTest::newRow("too few runs")
            << QStringList {"--series", "9"} << "--series 9 — допустимо целое число от 10 до 10000";
        QTest::newRow("too many runs") << QStringList {"--series", "10001"}
                                       << "--series 10001 — допустимо целое число от 10 до 10000";
        QTest::newRow("not a number") << QStringList {"--series", "1e3"}
                                      << "--series 1e3 — допустимо целое число от 10 до 10000";
        QTest::newRow("no threads") << QStringList {"--series", "10", "--threads", "0"}
                                    << "--threads 0 — допустимо целое число от 1 до 1024";
        QTest::newRow("all N alone")
            << QStringList {"--all-n"} << "--all-n действует только вместе с --series";
        QTest::newRow("CSV alone") << QStringList {"--series-csv", "x.csv"}
                                   << "--series-csv действует только вместе с --series";
    }

    void usageFaults()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, fault);
        const TBatchRun run
            = runBatch(QStringList {QStringLiteral("--batch"), gaussExample()} + options);
        QCOMPARE(run.status, int(beUsage));
        QVERIFY(run.out.isEmpty());
        // Only the start of the message is fixed, so text may follow the fault. The second
        // argument prints the real message when the check fails.
        QVERIFY2(run.err.startsWith(QStringLiteral("signalbench: ") + fault), qPrintable(run.err));
    }

    void unwritableCsv()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("missing/series.csv"));
        const TBatchRun run = runBatch(
            {QStringLiteral("--batch"), gaussExample(), "--series", "10", "--series-csv", csv});
        QCOMPARE(run.status, int(beFailed));
        // With the CSV file impossible to write, no JSON may appear on standard output either, so
        // a script cannot take the failed run for a finished one.
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(csv));
    }
};

SB_REGISTER_TEST(TestSeriesBatch);
#include "tst_seriesbatch.moc"
