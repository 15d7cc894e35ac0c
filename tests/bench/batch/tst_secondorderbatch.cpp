// The batch mode's correlation and spectral density files: read back bit for bit against the
// plans of the same setup and seed, the README's example, and a file that cannot be written.
#include "TestRegistry.h"

#include "BatchMode.h"
#include "SecondOrderPlans.h"
#include "SetupFile.h"
#include "SetupRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdlib>
#include <memory>

namespace {

// SIGNALBENCH_EXAMPLES_DIR has to expand to a plain string literal, since QStringLiteral takes
// nothing else. It needs no trailing slash, because example() puts one in.
const QString ExamplesDir = QStringLiteral(SIGNALBENCH_EXAMPLES_DIR);

QString example(const char *name)
{
    return ExamplesDir + QLatin1Char('/') + QLatin1String(name);
}

// Drives RunBatchMode inside the test process, with strings in place of the console. Standard
// output is dropped, since these tests read the written files instead; the error text is handed
// back only to a caller that passes err.
int runBatch(const QStringList &arguments, QString *err = nullptr)
{
    QString out, errors;
    QTextStream outStream(&out);
    QTextStream errStream(&errors);
    // The program name takes the place argv[0] has on a real command line, so callers list only
    // the options.
    const int status = RunBatchMode(QStringList {QStringLiteral("signalbench")} + arguments,
                                    outStream, errStream);
    if (err)
        *err = errors;
    return status;
}

// A file that cannot be opened gives an empty list, which then fails the caller's comparison.
// Splitting "a\nb\n" gives "a", "b" and an empty piece; only that last piece is dropped, so a
// stray blank line at the end of a file still counts as a line.
QList<QByteArray> readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Keeps the bench together with the inputs that ApplySetup returned for it, because the theory
// curve needs the gain as well as the bench.
struct TModelRun
{
    TBench bench;
    TBenchInputs inputs;
};

// Runs the setup straight through the model, without the batch mode, to get the realization that
// the written files are compared with. The path must name a setup that reads correctly, as the
// result is dereferenced at once.
std::unique_ptr<TModelRun> modelRun(const QString &path, std::uint32_t seed)
{
    auto run = std::make_unique<TModelRun>();
    const TSetup setup = *ReadSetupFile(path).Setup;
    run->inputs = ApplySetup(setup, run->bench);
    RunBenchOnce(run->bench, run->inputs, seed);
    return run;
}

// Every line after the header is "argument,value" of the plan's grid and estimate.
void compareCurve(const QList<QByteArray> &lines, const QByteArray &header,
                  const TSecondOrderPlan &plan)
{
    // The size is checked before any line is indexed. A failing QCOMPARE returns from this helper
    // only: the failure is recorded, but the calling test goes on to its next statement.
    QCOMPARE(lines.size(), plan.Count() + 1);
    QCOMPARE(lines[0], header);
    // Count() points have Count() - 1 gaps between them: 5 points from 0 to 1 would lie 0.25
    // apart. The plan therefore needs at least two points.
    const double step = (plan.Xmax - plan.Xmin) / (plan.Count() - 1);
    for (int k = 0; k < plan.Count(); ++k) {
        const QList<QByteArray> row = lines[k + 1].split(',');
        QCOMPARE(row.size(), 2);
        // QCOMPARE gives doubles a relative tolerance of about 1e-12, but a zero matches only a
        // zero. The expected argument is computed as Xmin + k * step rather than by adding up
        // steps, so rounding does not pile up along the grid.
        QCOMPARE(std::strtod(row[0].constData(), nullptr), plan.Xmin + k * step);
        QCOMPARE(std::strtod(row[1].constData(), nullptr), plan.Estimate[std::size_t(k)]);
    }
}

} // namespace

// Each test lets the batch mode write into its own temporary directory and then judges what is
// there. The expected values come from a second run of the model, from the README's text, or from
// the exact error message.
class TestSecondOrderBatch : public QObject
{
    Q_OBJECT

private slots:
    // All three setups expect the same number of lags; "all off" adds the case of a bench whose
    // setup is named for having nothing switched on.
    void filesParseBack_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("lags");
        QTest::newRow("harmonic") << example("harmonic.sblab") << 200;
        QTest::newRow("two generators") << example("two-generators-task.sblab") << 200;
        QTest::newRow("all off") << example("off.sblab") << 200;
    }

    void filesParseBack()
    {
        QFETCH(QString, path);
        QFETCH(int, lags);
        QTemporaryDir dir;
        const QString correlation = dir.filePath(QStringLiteral("r.csv"));
        const QString spectrum = dir.filePath(QStringLiteral("s.csv"));
        // Both files are asked for in one run, so they describe the same realization. The seed 7
        // must stay equal to the one given to modelRun below, or the curves would come from
        // different noise.
        QCOMPARE(runBatch({QStringLiteral("--batch"), path, QStringLiteral("--seed"),
                           QStringLiteral("7"), QStringLiteral("--correlation"), correlation,
                           QStringLiteral("--spectrum"), spectrum}),
                 int(beDone));

        const auto expected = modelRun(path, 7);
        const TBench &bench = expected->bench;
        const double period = bench.Generators[0].SamplingPeriod;
        const TSecondOrderTheory theory = BenchSecondOrderTheory(bench, expected->inputs.Gain);
        // The plan is built from the valid part of the realization only, with the first
        // generator's sampling period standing for the whole bench.
        const TSecondOrderPlan r
            = PlanCorrelation(bench.Realization.data(), bench.ValidLength(), period,
                              DefaultCorrelationSettings(period), theory);
        // Comparing the file with the plan would not notice a changed default, since both would
        // move together. The fixed lag count here and the segment length below pin the defaults
        // themselves.
        QCOMPARE(r.MaxLag, lags);
        compareCurve(readLines(correlation), "tau_ms,R_mV2", r);
        const TSecondOrderPlan s
            = PlanSpectrum(bench.Realization.data(), bench.ValidLength(), period, {}, theory);
        QCOMPARE(s.SegmentLength, 4096);
        // The last frequency is half the sampling rate. With the period in ms the result is in
        // kHz: a period of 0.1 would give 5.
        QCOMPARE(s.Xmax, 0.5 / period);
        compareCurve(readLines(spectrum), "f_kHz,S_mV2_per_kHz", s);
    }

    // The README's blocks after "--correlation": the first lines of each file, and the
    // spectrum's line at its peak, for the harmonic example.
    void readmeExample()
    {
        QFile readme(QStringLiteral(SIGNALBENCH_README));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QByteArray text = readme.readAll();
        // The search for blocks starts at this list item, so CSV blocks earlier in the README are
        // passed over.
        qsizetype at = text.indexOf("- `--correlation` writes");
        QVERIFY(at >= 0);
        QList<QList<QByteArray>> blocks;
        for (int i = 0; i < 2; ++i) {
            at = text.indexOf("```csv\n", at);
            QVERIFY(at >= 0);
            // The opening fence "```csv\n" is 7 characters long, hence at + 7 for the start of the
            // content and end - at - 7 for its length.
            const qsizetype end = text.indexOf("```", at + 7);
            QList<QByteArray> lines = text.mid(at + 7, end - at - 7).split('\n');
            lines.removeAll(QByteArray());
            blocks.append(lines);
            // Steps over the 3 characters of the closing fence, so the next round finds the second
            // block.
            at = end + 3;
        }

        QTemporaryDir dir;
        const QString correlation = dir.filePath(QStringLiteral("r.csv"));
        const QString spectrum = dir.filePath(QStringLiteral("s.csv"));
        // No seed is given, so the README's lines must come out the same without one.
        QCOMPARE(runBatch({QStringLiteral("--batch"), example("harmonic.sblab"),
                           QStringLiteral("--correlation"), correlation,
                           QStringLiteral("--spectrum"), spectrum}),
                 int(beDone));
        const QList<QByteArray> r = readLines(correlation);
        // mid() stops at the end of the list, so a file with too few lines gives a shorter list
        // and fails the comparison instead of reading past the end.
        QCOMPARE(r.mid(0, blocks[0].size()), blocks[0]);
        const QList<QByteArray> s = readLines(spectrum);
        // The README's second block holds the header and the first row, followed by the row at the
        // peak; the last is compared separately below.
        QCOMPARE(s.mid(0, 2), blocks[1].mid(0, 2));
        QList<QByteArray> peak;
        // Starts below zero so that a first density of 0 already counts as a peak. The strict
        // comparison below keeps the earliest row when two are equally high.
        double highest = -1.0;
        for (qsizetype k = 1; k < s.size(); ++k) {
            const double value = std::strtod(s[k].split(',')[1].constData(), nullptr);
            if (value > highest) {
                highest = value;
                peak = {s[k]};
            }
        }
        // A list of one row is compared with all that follows the block's second line, so the
        // README must show exactly one peak row there.
        QCOMPARE(peak, blocks[1].mid(2));
    }

    void fileThatCannotBeWrittenFails_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("correlation") << QStringLiteral("--correlation");
        QTest::newRow("spectrum") << QStringLiteral("--spectrum");
    }

    void fileThatCannotBeWrittenFails()
    {
        QFETCH(QString, option);
        QTemporaryDir dir;
        // The subfolder is never created, so opening the target fails whatever rights the test
        // runs with.
        const QString target = dir.filePath(QStringLiteral("нет/r.csv"));
        QString err;
        QCOMPARE(
            runBatch({QStringLiteral("--batch"), example("gauss.sblab"), option, target}, &err),
            int(beFailed));
        // The whole message is compared, with both paths in the platform's own separators, so a
        // change of wording or of the order of its parts fails here.
        QCOMPARE(err,
                 QStringLiteral("signalbench: не удаётся записать файл ")
                     + QDir::toNativeSeparators(target) + QStringLiteral(": папка ")
                     + QDir::toNativeSeparators(QFileInfo(target).absolutePath())
                     + QStringLiteral(" не существует\n"));
        // The failed run must leave nothing behind: neither the missing folder nor a partial file.
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

// The test class is defined in a .cpp file, so the moc output has to be included after it for its
// meta-object to be compiled.
SB_REGISTER_TEST(TestSecondOrderBatch);
#include "tst_secondorderbatch.moc"
