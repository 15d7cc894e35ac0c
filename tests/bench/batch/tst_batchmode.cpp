// The batch mode: its exit statuses and messages, the JSON of the readings read back bit for
// bit against the model's run of the same setup and seed, the seed in force, and the
// realization and histogram CSV files parsed back.
#include "TestRegistry.h"

#include "BatchExtensions.h"
#include "BatchMode.h"
#include "Random31.h"
#include "SetupFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdlib>

namespace {

// SIGNALBENCH_EXAMPLES_DIR has to be a string literal defined by the build, because QStringLiteral
// accepts nothing else.
const QString ExamplesDir = QStringLiteral(SIGNALBENCH_EXAMPLES_DIR);

// What one batch call left behind. json stays empty when out is not a JSON object, as after --help
// or an error, so tests of failing runs look at status, out and err instead.
struct TBatchRun
{
    int status = -1;
    QString out;
    QString err;
    QJsonObject json;
};

// Runs the batch mode inside the test process, with strings in place of the standard streams. A
// QTextStream over a QString appends to it directly, so run.out is complete for the JSON parse
// while the streams still exist.
TBatchRun runBatch(const QStringList &arguments)
{
    TBatchRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    // The first element stands where argv[0] would be; the caller's arguments follow it.
    run.status = RunBatchMode(QStringList {QStringLiteral("signalbench")} + arguments, out, err);
    run.json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    return run;
}

QString example(const char *name)
{
    return ExamplesDir + QLatin1Char('/') + QLatin1String(name);
}

// strtod stops at the first character it can't use and gives 0 for empty text, so an empty CSV
// field has to be tested with isEmpty(), not through this function.
double parseDouble(const QByteArray &text)
{
    return std::strtod(text.constData(), nullptr);
}

// Splits at commas without any quoting rules. A file that can't be opened gives no rows, which
// then fails the callers' row count checks.
QList<QList<QByteArray>> readCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QList<QByteArray>> rows;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // A file ending in a newline splits into one extra empty piece: "a\nb\n" gives "a", "b"
        // and "". Dropping it keeps the row count at the header plus the data.
        if (!line.isEmpty())
            rows.append(line.split(','));
    }
    return rows;
}

// The model's own run of a setup file with a seed: what the batch mode must print.
struct TModelRun
{
    TSetup setup;
    TBench bench;
    TBenchInputs inputs;
    TRunReadings readings;
};

// The path must name a setup that reads without fault, since Setup is dereferenced unchecked. The
// order matters: ApplySetup configures the bench and returns the inputs that RunBenchOnce then
// needs. The seed used is the argument, not the one in the setup. The caller owns the result and
// may run its bench further, as skipContinuesTheSequence does.
std::unique_ptr<TModelRun> modelRun(const QString &path, std::uint32_t seed)
{
    auto run = std::make_unique<TModelRun>();
    run->setup = *ReadSetupFile(path).Setup;
    run->inputs = ApplySetup(run->setup, run->bench);
    run->readings = RunBenchOnce(run->bench, run->inputs, seed);
    return run;
}

} // namespace

// Qt Test calls a slot named X_data before X and runs X once for each row it added. A failed
// QCOMPARE or QVERIFY leaves the slot at once, so later checks may rely on the earlier ones.
class TestBatchMode : public QObject
{
    Q_OBJECT

private slots:
    // One known batch option is enough to select the batch mode, even without --batch or after a
    // file name. A plain file, a Qt option, "--" and an unknown option leave the window. An
    // unknown option beside --batch is a different case: usageErrors expects it to be reported.
    void batchInvocation_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("batch");
        QTest::newRow("window") << QStringList {} << false;
        // The Cyrillic name also takes a non-ASCII argument through the UTF-8 conversion in the
        // test below.
        QTest::newRow("setup file") << QStringList {"вариант.sblab"} << false;
        QTest::newRow("qt option") << QStringList {"-platform", "offscreen"} << false;
        QTest::newRow("batch") << QStringList {"--batch", "a.sblab"} << true;
        QTest::newRow("batch with value") << QStringList {"--batch=a.sblab"} << true;
        QTest::newRow("help") << QStringList {"--help"} << true;
        QTest::newRow("short help") << QStringList {"-h"} << true;
        QTest::newRow("version") << QStringList {"-v"} << true;
        QTest::newRow("batch option alone") << QStringList {"--seed", "1"} << true;
        QTest::newRow("batch option with its value") << QStringList {"--series=10"} << true;
        // The batch option comes second here, so looking at the first argument alone would not
        // find it.
        QTest::newRow("output option after a file")
            << QStringList {"a.sblab", "--report", "r.pdf"} << true;
        QTest::newRow("help of every option") << QStringList {"--help-all"} << true;
        QTest::newRow("option the batch does not know") << QStringList {"--colour"} << false;
        QTest::newRow("lone dashes") << QStringList {"--"} << false;
    }

    void batchInvocation()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, batch);
        // bytes owns the text that argv points into, so it must outlive the call and stay
        // unchanged once the pointers are taken. That is why the two are filled in separate loops.
        std::vector<QByteArray> bytes {"signalbench"};
        for (const QString &argument : arguments)
            bytes.push_back(argument.toUtf8());
        std::vector<char *> argv;
        // The loop variable has to be a reference: data() of a copy would point into a buffer that
        // is gone after the iteration.
        for (QByteArray &b : bytes)
            argv.push_back(b.data());
        // The count includes the program name, so the "window" row passes 1, not 0.
        QCOMPARE(IsBatchInvocation(int(argv.size()), argv.data()), batch);
    }

    void helpAndVersion()
    {
        const TBatchRun help = runBatch({QStringLiteral("--help")});
        // The enumerator is cast because QCOMPARE wants both sides of one type and status is an
        // int.
        QCOMPARE(help.status, int(beDone));
        // The option is also the failure message, so a failure names the one the help lacks.
        for (const char *option : {"--batch", "--seed", "--realization", "--histogram"})
            QVERIFY2(help.out.contains(QLatin1String(option)), option);
        const TBatchRun version = runBatch({QStringLiteral("--version")});
        QCOMPARE(version.status, int(beDone));
        // The version macro must be a string literal too: it is joined to its neighbours at
        // compile time.
        QCOMPARE(version.out, QStringLiteral("signalbench " SIGNALBENCH_VERSION_TEXT "\n"));
    }

    // Each fault is the start of the expected message. The numeric rows sit just past the limits:
    // 4294967296 is one more than the largest seed, 9223372036854775808 one more than the largest
    // skip, and -1 one below the smallest.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fault");
        const QString file = example("harmonic.sblab");
        // --seed alone selects the batch mode in batchInvocation, so the missing file has to be
        // reported here.
        QTest::newRow("no file") << QStringList {QStringLiteral("--seed"), QStringLiteral("1")}
                                 << QStringLiteral("нужен параметр --batch FILE.sblab");
        // The value is given with "=", but the message repeats it after a space: --seed=x1 is
        // reported as "--seed x1".
        QTest::newRow("seed not a number")
            << QStringList {QStringLiteral("--batch"), file, QStringLiteral("--seed=x1")}
            << QStringLiteral("--seed x1 — допустимо целое число от 0 до 4294967295");
        QTest::newRow("seed too large")
            << QStringList {QStringLiteral("--batch"), file, QStringLiteral("--seed=4294967296")}
            << QStringLiteral("--seed 4294967296 — допустимо целое число от 0 до 4294967295");
        QTest::newRow("skip not a number")
            << QStringList {QStringLiteral("--batch"), file, QStringLiteral("--skip=-1")}
            << QStringLiteral("--skip -1 — допустимо целое число от 0 до 9223372036854775807");
        QTest::newRow("skip too large")
            << QStringList {QStringLiteral("--batch"), file,
                            QStringLiteral("--skip=9223372036854775808")}
            << QStringLiteral("--skip 9223372036854775808 — допустимо целое число от 0 до "
                              "9223372036854775807");
        QTest::newRow("unknown option")
            << QStringList {QStringLiteral("--batch"), file, QStringLiteral("--colour")}
            << QStringLiteral("Unknown option 'colour'.");
        QTest::newRow("extra argument")
            << QStringList {QStringLiteral("--batch"), file, QStringLiteral("more.sblab")}
            << QStringLiteral("лишние аргументы: more.sblab");
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fault);
        const TBatchRun run = runBatch(arguments);
        QCOMPARE(run.status, int(beUsage));
        QVERIFY(run.out.isEmpty());
        // Only the start is compared, because more text follows the fault.
        QVERIFY2(run.err.startsWith(QStringLiteral("signalbench: ") + fault), qPrintable(run.err));
        // No row passes --realization or has it in its fault, so finding it shows that the list of
        // options was printed as well.
        QVERIFY(run.err.contains(QStringLiteral("--realization")));
    }

    void refusedFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.sblab"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text is well-formed JSON with one value out of range, so the refusal comes from the
        // check of gain (11 against 0 to 10) and not from the parser.
        file.write(R"({"format": "signalbench-setup", "version": 1, "gain": 11})");
        // Closing flushes QFile's buffer. Without it the batch mode could read an empty file and
        // refuse it for another reason.
        file.close();
        const TBatchRun run = runBatch({QStringLiteral("--batch"), path});
        QCOMPARE(run.status, int(beRefused));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err,
                 SetupRefusedMessage(path, QStringLiteral("gain: 11 — допустимо от 0 до 10"))
                     + QLatin1Char('\n'));
    }

    // Every example runs twice. A seed of -1 with an empty seedOption means that --seed is not
    // passed; otherwise the two columns hold the same number as text and as an int.
    void examplesPrintTheModelsReadings_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("seedOption");
        QTest::addColumn<int>("seed");
        for (const char *name : {"off.sblab", "harmonic.sblab", "uniform.sblab", "gauss.sblab",
                                 "two-generators-task.sblab"}) {
            QTest::addRow("%s, its own seed", name) << example(name) << QString() << -1;
            QTest::addRow("%s, --seed", name)
                << example(name) << QStringLiteral("424242") << 424242;
        }
    }

    void examplesPrintTheModelsReadings()
    {
        QFETCH(QString, path);
        QFETCH(QString, seedOption);
        QFETCH(int, seed);
        QStringList arguments {QStringLiteral("--batch"), path};
        if (!seedOption.isEmpty())
            arguments << QStringLiteral("--seed") << seedOption;
        const TBatchRun run = runBatch(arguments);
        QCOMPARE(run.status, int(beDone));
        QVERIFY(run.err.isEmpty());
        QVERIFY(run.out.endsWith(QLatin1Char('\n')));

        const TSetup setup = *ReadSetupFile(path).Setup;
        // A 32-bit seed fits a double without loss, so the cast back to std::uint32_t below gives
        // the same seed.
        const double printedSeed = run.json.value(QStringLiteral("seed")).toDouble();
        // The order of the cases is the order of precedence: --seed wins over the seed in the
        // file. With --seed 424242 the output must say 424242 whatever the setup holds.
        if (seed >= 0)
            QCOMPARE(printedSeed, double(seed));
        else if (setup.Seed)
            QCOMPARE(printedSeed, double(*setup.Seed));
        // Without a seed anywhere the clock gave one, and it repeats the run.
        const auto expected = modelRun(path, static_cast<std::uint32_t>(printedSeed));
        const TRunReadings &r = expected->readings;
        QCOMPARE(run.json.value(QStringLiteral("rms_mV")).toDouble(), r.RmsValue);
        QCOMPARE(run.json.value(QStringLiteral("ipv_per_mV")).toDouble(), r.PdfAtLevel);
        // The model's reading texts are compared as std::string, so the JSON text is converted.
        QCOMPARE(run.json.value(QStringLiteral("rms_reading")).toString().toStdString(),
                 r.RmsReading);
        QCOMPARE(run.json.value(QStringLiteral("ipv_reading")).toString().toStdString(),
                 r.IpvReading);
        QCOMPARE(run.json.value(QStringLiteral("samples")).toInt(), setup.RealizationLength);
        QCOMPARE(run.json.value(QStringLiteral("period_ms")).toDouble(), setup.SamplingPeriod);
        // The readings of the run, beside what the theory extension adds.
        QJsonObject core = run.json;
        // Removing a key that isn't there does nothing, so setups without "fit" need no case of
        // their own.
        for (const char *added : {"theory", "statistics", "fit"})
            core.remove(QLatin1String(added));
        // The seven keys are those read above: seed, rms_mV, ipv_per_mV, rms_reading, ipv_reading,
        // samples and period_ms. A new top-level key fails this check until it is added to the
        // list or to the count.
        QCOMPARE(core.size(), 7);
    }

    void clockSeedIsPrintedAndRepeats()
    {
        const QString path = example("two-generators-task.sblab");
        // The test needs a setup without a seed; with one, the clock would not be used at all.
        QVERIFY(!ReadSetupFile(path).Setup->Seed);
        const TBatchRun first = runBatch({QStringLiteral("--batch"), path});
        QCOMPARE(first.status, int(beDone));
        // toInteger keeps all digits. QString::number of a double writes six significant ones by
        // default, so 1712345678 would become 1.71235e+09.
        const QString seed = QString::number(first.json.value(QStringLiteral("seed")).toInteger());
        const TBatchRun again
            = runBatch({QStringLiteral("--batch"), path, QStringLiteral("--seed"), seed});
        // The whole text is compared, printed seed included.
        QCOMPARE(again.out, first.out);
        // The next seed must change the reading. Otherwise the equal outputs above could just mean
        // that the seed has no effect.
        const TBatchRun other = runBatch({QStringLiteral("--batch"), path, QStringLiteral("--seed"),
                                          QString::number(seed.toLongLong() + 1)});
        QVERIFY(other.json.value(QStringLiteral("rms_mV"))
                != first.json.value(QStringLiteral("rms_mV")));
    }

    // --skip D gives the run the window makes after earlier runs of the seed drew D numbers.
    void skipContinuesTheSequence()
    {
        const QString path = example("two-generators-task.sblab");
        std::unique_ptr<TModelRun> model = modelRun(path, 7);
        // The count must be read before the next run, which draws further numbers without a new
        // seed.
        const std::uint64_t drawn = Random31DrawsSinceSeed();
        // With no draws, the skip below would be 0 and the test would show nothing.
        QVERIFY(drawn > 0);
        // Every run of this bench draws as many numbers; the third run is the one to repeat.
        RunBenchOnce(model->bench, model->inputs, std::nullopt);
        // std::nullopt in place of a seed continues the sequence. If a run draws D numbers, the
        // first run takes 1 to D, the second D + 1 to 2D and this one starts at 2D + 1, hence
        // --skip 2D below.
        model->readings = RunBenchOnce(model->bench, model->inputs, std::nullopt);
        const TBatchRun run
            = runBatch({QStringLiteral("--batch"), path, QStringLiteral("--seed"),
                        QStringLiteral("7"), QStringLiteral("--skip"),
                        QString::number(2 * drawn)});
        QCOMPARE(run.status, int(beDone));
        QCOMPARE(run.json.value(QStringLiteral("rms_mV")).toDouble(), model->readings.RmsValue);
        QCOMPARE(run.json.value(QStringLiteral("ipv_per_mV")).toDouble(),
                 model->readings.PdfAtLevel);
        QCOMPARE(run.json.value(QStringLiteral("skip")).toInteger(), qint64(2 * drawn));
        // Without --skip the output keeps its keys.
        const TBatchRun plain = runBatch(
            {QStringLiteral("--batch"), path, QStringLiteral("--seed"), QStringLiteral("7")});
        QVERIFY(!plain.json.contains(QStringLiteral("skip")));
    }

    // law says whether the law column of the histogram file is to hold numbers.
    void csvFilesParseBack_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("law");
        QTest::newRow("histogram only") << example("harmonic.sblab") << false;
        QTest::newRow("normal law, fixed width") << example("two-generators-task.sblab") << true;
        QTest::newRow("uniform law") << example("uniform.sblab") << true;
    }

    void csvFilesParseBack()
    {
        QFETCH(QString, path);
        QFETCH(bool, law);
        QTemporaryDir dir;
        const QString realization = dir.filePath(QStringLiteral("x.csv"));
        const QString histogram = dir.filePath(QStringLiteral("w.csv"));
        const TBatchRun run = runBatch({QStringLiteral("--batch"), path, QStringLiteral("--seed"),
                                        QStringLiteral("99"), QStringLiteral("--realization"),
                                        realization, QStringLiteral("--histogram"), histogram});
        QCOMPARE(run.status, int(beDone));
        // The same setup and seed 99 give the arrays that both files are checked against.
        const auto expected = modelRun(path, 99);
        const TBench &bench = expected->bench;

        const QList<QList<QByteArray>> x = readCsv(realization);
        // One row more than the samples, for the header; this is also why sample k is in row k +
        // 1.
        QCOMPARE(x.size(), bench.RealizationLength + 1);
        QCOMPARE(x[0], QList<QByteArray>({"t_ms", "x_mV"}));
        const double period = bench.Generators[0].SamplingPeriod;
        for (int k = 0; k < bench.RealizationLength; ++k) {
            const QList<QByteArray> &row = x[k + 1];
            QCOMPARE(row.size(), 2);
            // Times are the product k * period, not a running sum, so rounding errors don't build
            // up along the file.
            QCOMPARE(parseDouble(row[0]), k * period);
            QCOMPARE(parseDouble(row[1]), bench.Realization[k]);
        }

        // The histogram covers ValidLength() samples, while the realization file above has
        // RealizationLength of them.
        const THistogramPlan plan = PlanHistogram(bench.Realization.data(), bench.ValidLength(),
                                                  bench.RmsValue, expected->inputs.Histogram, 0.0);
        const QList<QList<QByteArray>> w = readCsv(histogram);
        QCOMPARE(w.size(), plan.Grid.BinCount + 1);
        QCOMPARE(w[0], QList<QByteArray>({"x_mV", "w_per_mV", "law_per_mV"}));
        // Checks the row's law flag against the plan, so that an edited example can't silently
        // move the test to the other branch below.
        QCOMPARE(plan.Law != hlHistogramOnly, law);
        // Unlike the times above, the levels are a running sum of BinWidth. Lo + i * BinWidth can
        // differ from it in the last bits.
        double level = plan.Grid.Lo;
        for (int i = 0; i < plan.Grid.BinCount; ++i) {
            const QList<QByteArray> &row = w[i + 1];
            QCOMPARE(row.size(), 3);
            QCOMPARE(parseDouble(row[0]), level);
            QCOMPARE(parseDouble(row[1]), plan.Bins[i]);
            // Without a law the column stays but is empty: a line ending in a comma still splits
            // into three fields. parseDouble would read the empty field as 0.
            if (!law)
                QVERIFY(row[2].isEmpty());
            else if (plan.Law == hlNormal)
                QCOMPARE(parseDouble(row[2]), NormalLaw(level, plan.LawSigma));
            else
                QCOMPARE(parseDouble(row[2]), UniformLaw(level, plan.LawSigma));
            level += plan.Grid.BinWidth;
        }
    }

    void outputThatCannotBeWrittenFails()
    {
        QTemporaryDir dir;
        // The folder "нет" is never created, so the file can't be opened for writing.
        const QString target = dir.filePath(QStringLiteral("нет/x.csv"));
        const TBatchRun run = runBatch({QStringLiteral("--batch"), example("harmonic.sblab"),
                                        QStringLiteral("--realization"), target});
        QCOMPARE(run.status, int(beFailed));
        // The readings are held back too: a failed output file means no JSON.
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err,
                 QStringLiteral("signalbench: не удаётся записать файл ")
                     + QDir::toNativeSeparators(target) + QStringLiteral(": папка ")
                     + QDir::toNativeSeparators(QFileInfo(target).absolutePath())
                     + QStringLiteral(" не существует\n"));
        // Neither the missing folder nor a partial file may be left behind.
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // The README's setup example opens and its results are what the batch mode measures on
    // it; its batch example is the output for the harmonic example.
    void readmeExamples()
    {
        QFile readme(QStringLiteral(SIGNALBENCH_README));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QByteArray text = readme.readAll();
        // Returns the text of the first json block after the heading. The 8 is the length of the
        // opening fence with its newline. The newline before the closing fence stays in the block,
        // so it can equal program output that ends in one. A missing heading gives -1, which makes
        // the second search start at the last character, find nothing and return an empty array.
        const auto block = [&text](const QByteArray &heading) {
            const qsizetype at = text.indexOf("```json\n", text.indexOf(heading));
            const qsizetype end = text.indexOf("```", at + 8);
            return at < 0 || end < 0 ? QByteArray() : text.mid(at + 8, end - at - 8);
        };
        const QByteArray setupExample = block("## Lab setups");
        const TSetupFileResult parsed = ParseSetupJson(setupExample);
        QVERIFY2(parsed.Setup, qPrintable(parsed.Fault));
        // The results in the example can be repeated only if it names its seed.
        QVERIFY(parsed.Setup->Seed);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("readme.sblab"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(setupExample);
        file.close();
        const TBatchRun run = runBatch({QStringLiteral("--batch"), path});
        QCOMPARE(run.status, int(beDone));
        // The setup example carries its own results, and these are compared with a fresh run of
        // the same text.
        const QJsonObject results
            = QJsonDocument::fromJson(setupExample).object().value("results").toObject();
        for (const char *key : {"rms_mV", "rms_reading", "ipv_per_mV", "ipv_reading"})
            QCOMPARE(run.json.value(QLatin1String(key)), results.value(QLatin1String(key)));

        const TBatchRun harmonic = runBatch({QStringLiteral("--batch"), example("harmonic.sblab")});
        // Compares the text itself, so key order, spacing and digits in the README must follow the
        // output. This works only while the harmonic example has a fixed seed.
        QCOMPARE(harmonic.out.toUtf8(), block("## Batch mode"));
    }

    // Takes each value through the three ways a number is written: JSON, CSV and ExactNumberText.
    // The thirds have no finite decimal form, 5e-324 is the smallest positive double, and six
    // significant digits would turn 123456789.125 into 1.23457e+08.
    void exactNumbers()
    {
        for (const double v : {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-7, 123456789.125, 5e-324}) {
            QJsonObject object {{QStringLiteral("v"), v}};
            const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
            QCOMPARE(QJsonDocument::fromJson(json).object().value(QStringLiteral("v")).toDouble(),
                     v);
            QCOMPARE(parseDouble(CsvNumber(v)), v);
            QCOMPARE(ExactNumberText(v).toDouble(), v);
        }
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so moc's output has to be included after
// it, as below.
SB_REGISTER_TEST(TestBatchMode);
#include "tst_batchmode.moc"
