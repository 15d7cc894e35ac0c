// The batch mode's theory: "theory", "statistics" and "fit" read back bit for bit against the
// model's report on the same setup and seed, "fit" only with a law, the --theory CSV parsed
// back, and the README's examples of both.
#include "TestRegistry.h"

#include "BatchMode.h"
#include "SetupFile.h"
#include "TheoryReport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdlib>

namespace {

// Returns the parsed standard output and hands the exit status back through the parameter. The
// error text is dropped, so tests of failures can check the status only. Output that isn't a JSON
// object gives an empty one.
QJsonObject runBatch(const QStringList &arguments, int &status)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    status = RunBatchMode(QStringList {QStringLiteral("signalbench")} + arguments, outStream,
                          errStream);
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

QString example(const QString &name)
{
    return QStringLiteral(SIGNALBENCH_EXAMPLES_DIR) + QLatin1Char('/') + name;
}

// Plain split at commas, with no quoting. Empty lines are dropped, so the final newline adds no
// row; a file that can't be opened gives an empty list.
QList<QList<QByteArray>> readCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QList<QByteArray>> rows;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            rows.append(line.split(','));
    }
    return rows;
}

// Needs null-terminated text, which a QByteArray made by split() has.
double parse(const QByteArray &text)
{
    return std::strtod(text.constData(), nullptr);
}

} // namespace

// The expected values come from the model's own functions, called with the setup and seed of the
// batch run, so nothing here depends on numbers typed into the test.
class TestBatchTheory : public QObject
{
    Q_OBJECT

private slots:
    // fit says whether the output must have a "fit" object; the two setups without a law must not
    // have one.
    void matchesTheModel_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fit");
        QTest::newRow("harmonic, no law") << QStringLiteral("harmonic.sblab") << false;
        QTest::newRow("Gaussian, normal law") << QStringLiteral("gauss.sblab") << true;
        QTest::newRow("uniform, uniform law") << QStringLiteral("uniform.sblab") << true;
        QTest::newRow("all off") << QStringLiteral("off.sblab") << false;
    }

    void matchesTheModel()
    {
        QFETCH(QString, file);
        QFETCH(bool, fit);
        QTemporaryDir dir;
        const QString csvPath = dir.filePath(QStringLiteral("theory.csv"));
        int status = -1;
        const QJsonObject json
            = runBatch({QStringLiteral("--batch"), example(file), QStringLiteral("--seed"),
                        QStringLiteral("7"), QStringLiteral("--theory"), csvPath},
                       status);
        QCOMPARE(status, int(beDone));

        // Each step needs the one before: ApplySetup configures the bench, the run fills the
        // realization and measures RmsValue and LawSigma, the plan builds the bins from them, and
        // the report uses both bench and plan.
        TBench bench;
        const TSetup setup = *ReadSetupFile(example(file)).Setup;
        const TBenchInputs inputs = ApplySetup(setup, bench);
        // The readings returned are not needed, since the plan and the report read the bench
        // itself.
        RunBenchOnce(bench, inputs, 7);
        const THistogramPlan plan = PlanHistogram(bench.Realization.data(), bench.ValidLength(),
                                                  bench.RmsValue, inputs.Histogram, bench.LawSigma);
        const TTheoryReport report
            = ComputeTheoryReport(bench, inputs.Gain, inputs.Level, inputs.Interval, &plan);

        const QJsonObject theory = json.value(QStringLiteral("theory")).toObject();
        QCOMPARE(theory.value("mean_mV").toDouble(), report.Theory.Moments.Mean);
        QCOMPARE(theory.value("sd_mV").toDouble(), report.Theory.Moments.Sd);
        QCOMPARE(theory.value("rms_reading_mV").toDouble(), report.Theory.RmsReading);
        // This value is a member of the report and not of its Theory part, unlike the other five.
        QCOMPARE(theory.value("ipv_per_mV").toDouble(), report.ExpectedPdf);
        QCOMPARE(theory.value("skewness").toDouble(), report.Theory.Moments.Skewness);
        QCOMPARE(theory.value("excess_kurtosis").toDouble(), report.Theory.Moments.ExcessKurtosis);
        const QJsonObject statistics = json.value(QStringLiteral("statistics")).toObject();
        QCOMPARE(statistics.value("mean_mV").toDouble(), report.Statistics.Mean);
        QCOMPARE(statistics.value("sd_mV").toDouble(), report.Statistics.Sd);
        QCOMPARE(statistics.value("min_mV").toDouble(), report.Statistics.Min);
        QCOMPARE(statistics.value("max_mV").toDouble(), report.Statistics.Max);
        QCOMPARE(statistics.value("skewness").toDouble(), report.Statistics.Skewness);
        QCOMPARE(statistics.value("excess_kurtosis").toDouble(), report.Statistics.ExcessKurtosis);

        // Checked in both directions: a missing "fit" fails with a law, and a surplus one fails
        // without.
        QCOMPARE(json.contains(QStringLiteral("fit")), fit);
        if (fit) {
            const QJsonObject f = json.value(QStringLiteral("fit")).toObject();
            // Inside this branch there is a law, so whatever isn't normal is uniform.
            QCOMPARE(f.value("law").toString(),
                     plan.Law == hlNormal ? QStringLiteral("normal") : QStringLiteral("uniform"));
            QCOMPARE(f.value("chi2").toDouble(), report.ChiSquare.Chi2);
            QCOMPARE(f.value("dof").toInt(), report.ChiSquare.Dof);
            QCOMPARE(f.value("p").toDouble(), report.ChiSquare.P);
            QCOMPARE(f.value("ks_distance").toDouble(), report.Kolmogorov.Distance);
            QCOMPARE(f.value("ks_p").toDouble(), report.Kolmogorov.P);
            // A chi-square distribution needs at least one degree of freedom, so with fewer the p
            // compared above would have no meaning.
            QVERIFY(report.ChiSquare.Dof >= 1);
        }

        const QList<QList<QByteArray>> rows = readCsv(csvPath);
        QCOMPARE(rows.size(), plan.Grid.BinCount + 1);
        // The extra parentheses keep the preprocessor from taking the commas in the braces as
        // separate macro arguments.
        QCOMPARE(rows[0], (QList<QByteArray> {"x_mV", "density_per_mV", "expected_ipv_per_mV"}));
        // The levels are summed up bin by bin from Lo, and rows[0] is the header, so row 1 belongs
        // to Lo and row i to Lo plus i - 1 widths.
        double level = plan.Grid.Lo;
        for (int i = 1; i < rows.size(); ++i) {
            QCOMPARE(rows[i].size(), 3);
            QCOMPARE(parse(rows[i][0]), level);
            QCOMPARE(parse(rows[i][1]), report.Theory.SampleLaw.Density(level));
            // Takes the bin width as well as the level, while the density in the column before
            // depends on the level alone.
            QCOMPARE(parse(rows[i][2]), report.Theory.ExpectedPdf(level, plan.Grid.BinWidth));
            level += plan.Grid.BinWidth;
        }
    }

    // The README's --theory example is the first line the harmonic example writes.
    void readmeExample()
    {
        QFile readme(QStringLiteral(SIGNALBENCH_README));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QByteArray text = readme.readAll();
        const QByteArray header = "x_mV,density_per_mV,expected_ipv_per_mV\n";
        // The README indents the block by six spaces, so at is where the indent starts and not the
        // header text.
        const qsizetype at = text.indexOf("      " + header);
        QVERIFY(at >= 0);
        // Skips the indent, the header with its newline and the indent of the next line: 6 + 40 +
        // 6, so the data line starts 52 bytes after at.
        const qsizetype lineStart = at + 6 + header.size() + 6;
        // The line is taken without its newline, as readCsv gives it.
        const QByteArray line = text.mid(lineStart, text.indexOf('\n', lineStart) - lineStart);

        QTemporaryDir dir;
        const QString csvPath = dir.filePath(QStringLiteral("theory.csv"));
        int status = -1;
        runBatch({QStringLiteral("--batch"), example(QStringLiteral("harmonic.sblab")),
                  QStringLiteral("--theory"), csvPath},
                 status);
        QCOMPARE(status, int(beDone));
        // The fields are compared as text, so the README must have the same digits as the file.
        // value(1) gives an empty row if the file has no data line, where [1] would assert.
        QCOMPARE(readCsv(csvPath).value(1), line.split(','));
    }

    void unwritableFile()
    {
        QTemporaryDir dir;
        int status = -1;
        // The folder "нет" does not exist in the fresh temporary directory, so the CSV file can't
        // be created and the run must end with beFailed.
        runBatch({QStringLiteral("--batch"), example(QStringLiteral("gauss.sblab")),
                  QStringLiteral("--theory"), dir.filePath(QStringLiteral("нет/t.csv"))},
                 status);
        QCOMPARE(status, int(beFailed));
    }
};

SB_REGISTER_TEST(TestBatchTheory);
#include "tst_batchtheory.moc"
