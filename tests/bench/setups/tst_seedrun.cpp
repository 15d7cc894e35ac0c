// Repeatable runs: the random source group of the model settings, every run of the window
// restarting from a chosen seed, and the window and the batch mode giving the same
// realization, readings and histogram, bit for bit, for one setup and seed.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "SetupTestSupport.h"

#include "BatchMode.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Random31.h"
#include "SetupCommands.h"
#include "SetupDialogs.h"
#include "SetupFile.h"
#include "Views.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QValidator>

#include <cstdlib>

using setuptest::ChooseSeed;
using setuptest::WhenOpen;

namespace {

// A setup with every kind, numbers finer than the fields show, and a law on the histogram.
TSetup mixedSetup()
{
    TSetup setup;
    setup.Generators[0] = {gkHarmonic, 1.23456789, 0.987654321, 33.3333333, false, 0};
    setup.Generators[2] = {gkHarmonic, 0.5, 2.5, 0, true, 0};
    // Its size is below the smallest normal double, about 2.2e-308.
    // windowAndBatchModeAgreeBitForBit() checks that applying the setup changes this amplitude,
    // and in the same way for the window and the model.
    setup.Generators[4] = {gkHarmonic, 1.23456789e-315, 1, 0, false, 0}; // a subnormal
    setup.Generators[5] = {gkUniformNoise, 0, 0, 0, false, 0.7777777};
    setup.Generators[9] = {gkGaussNoise, 0, 0, 0, true, 0.3};
    setup.Gain = 1.3333333;
    setup.Level = 0.1234567;
    setup.Interval = 0.0555555;
    setup.RmsDecimals = 4;
    setup.IpvDecimals = 3;
    setup.RealizationLength = 25000;
    setup.SamplingPeriod = 0.001;
    setup.Histogram = {0.0333333, false, hlNormal};
    // Above 2147483647, so the seed would come out wrong if any step on its way passed it through
    // a signed 32-bit integer.
    setup.Seed = 2718281828u;
    return setup;
}

// Just the first ValidLength() values belong to the run. What the buffer holds beyond them is left
// out, so it cannot make two equal runs look different.
std::vector<double> samples(const TBench &bench)
{
    return {bench.Realization.begin(), bench.Realization.begin() + bench.ValidLength()};
}

// Row 0 is the heading, so value k is found in row k + 1. Empty lines are skipped, which keeps the
// final line break from adding a row, and a file that does not open gives no rows, which the size
// checks of the caller catch.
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

} // namespace

// The locale and the view hook are set once for the whole class, while the windows are started
// anew for each test and data row, so a seed chosen in one test does not reach the next.
class TestSeedRun : public QObject
{
    Q_OBJECT

    QLocale m_locale;
    TForm1 *form = nullptr;
    TViewModalHook m_previousHook;

private slots:
    void initTestCase()
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // Does nothing, so showing the oscilloscope returns to the test instead of waiting for a
        // user.
        m_previousHook = SetViewModalHook([](TDiagramIncrease &) {});
    }

    void cleanupTestCase()
    {
        SetViewModalHook(m_previousHook);
        QLocale::setDefault(m_locale);
    }

    void init()
    {
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
    }

    void cleanup()
    {
        benchtest::StopWindows();
        form = nullptr;
    }

    void seedField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("zero") << "0" << int(QValidator::Acceptable);
        QTest::newRow("largest") << "4294967295" << int(QValidator::Acceptable);
        // The range is that of an unsigned 32-bit number: 4294967295 is 2^32 - 1, and one more is
        // refused while typing.
        QTest::newRow("one above") << "4294967296" << int(QValidator::Invalid);
        // The value is just 1, but the longest valid seed has ten digits, so the length is limited
        // as well.
        QTest::newRow("eleven digits") << "00000000001" << int(QValidator::Invalid);
        QTest::newRow("letter") << "12a" << int(QValidator::Invalid);
        QTest::newRow("minus") << "-1" << int(QValidator::Invalid);
        // Intermediate, not Invalid, or the user could not clear the field to type another seed.
        QTest::newRow("empty") << "" << int(QValidator::Intermediate);
    }

    void seedField()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        const QValidator *validator = Forms().FormTurn->EditSeed->validator();
        QVERIFY(validator);
        int position = 0;
        QCOMPARE(int(validator->validate(text, position)), state);
    }

    void seedChoiceInTheSettings()
    {
        TFormTurn *turn = Forms().FormTurn;
        QVERIFY(turn->RadioButtonClock->isChecked());
        QVERIFY(!turn->EditSeed->isEnabled());
        QVERIFY(!turn->Seed);

        // Fresh readings first; otherwise IsStale() below would not show that choosing the seed
        // made them out of date.
        form->RunBench();
        ChooseSeed(*form, 12345);
        QCOMPARE(turn->Seed, std::optional<std::uint32_t>(12345u));
        QVERIFY(turn->EditSeed->isEnabled());
        QVERIFY(form->IsStale());

        // Untouched, nothing changes; the readings stay.
        form->RunBench();
        // The action is set up before the click, because N24Click() does not return until the
        // settings dialog is closed.
        WhenOpen(turn, [] {});
        form->N24Click();
        QVERIFY(!turn->Modified);
        QVERIFY(!form->IsStale());

        // A field left empty keeps the seed it showed.
        WhenOpen(turn, [turn] {
            turn->EditSeed->clear();
            // clear() does not send textEdited, which Qt keeps for changes by the user, so the
            // signal is sent by hand to imitate typing.
            emit turn->EditSeed->textEdited(QString());
        });
        form->N24Click();
        QCOMPARE(turn->Seed, std::optional<std::uint32_t>(12345u));
        QCOMPARE(turn->EditSeed->text(), QStringLiteral("12345"));

        // -1 means the clock: the stored seed is emptied and its field disabled. That is a change
        // too, so the readings become stale again.
        ChooseSeed(*form, -1);
        QVERIFY(!turn->Seed);
        QVERIFY(!turn->EditSeed->isEnabled());
        QVERIFY(form->IsStale());
    }

    void everyRunRestartsFromTheSeed()
    {
        TSetup setup;
        // A single noise source and no harmonic, so the realization depends on the random numbers
        // alone.
        setup.Generators[0] = {gkGaussNoise, 0, 0, 0, true, 1};
        setup.RealizationLength = 10000;
        ApplySetupToDialogs(form->Controller(), setup);

        ChooseSeed(*form, 9);
        form->SpeedButton3Click();
        const std::vector<double> first = samples(form->Bench());
        const QString reading = form->Label1->text();
        // Moves the shared engine on by one number. Without a restart from the seed, the second
        // run would begin at another place and differ.
        Random31();
        form->SpeedButton3Click();
        QCOMPARE(samples(form->Bench()), first);
        QCOMPARE(form->Label1->text(), reading);

        // The oscilloscope's run of stale readings starts from the seed too.
        ChooseSeed(*form, 9);
        QVERIFY(form->IsStale());
        ShowOscilloscope(form->Controller(), *Forms().DiagramIncrease);
        QCOMPARE(samples(form->Bench()), first);

        // Another seed must give other samples, or the equalities above would prove nothing.
        ChooseSeed(*form, 10);
        form->RunBench();
        QVERIFY(samples(form->Bench()) != first);

        // From the clock, runs go on through the sequence and differ.
        ChooseSeed(*form, -1);
        form->RunBench();
        const std::vector<double> clockRun = samples(form->Bench());
        form->RunBench();
        QVERIFY(samples(form->Bench()) != clockRun);
    }

    void windowAndBatchModeAgreeBitForBit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mixed.sblab"));
        QVERIFY(WriteSetupFile(path, mixedSetup()));

        QVERIFY(SetupCommandsOf(*form)->OpenSetup(path));
        TBench model;
        ApplySetup(*ReadSetupFile(path).Setup, model);
        // Both ways of applying the file must arrive at one amplitude, even though it is no longer
        // the number in the file. If only one of them altered it, the window and the batch mode
        // would compute from different setups.
        QCOMPARE(form->Bench().Generators[4].Amplitude, model.Generators[4].Amplitude);
        QVERIFY(model.Generators[4].Amplitude != 1.23456789e-315);
        form->RunBench();
        const std::vector<double> window = samples(form->Bench());
        TDiagramIncrease histogramWindow;
        BuildHistogram(form->Controller(), GistSettings(*Forms().FormGist), histogramWindow);
        // The buffer is a bare pointer shared between histograms, so the length comes from the
        // keeper. The bars are copied at once, and building another histogram cannot change the
        // expected values.
        const std::vector<double> bars(HistogramBinBuffer(),
                                       HistogramBinBuffer()
                                           + histogramWindow.Diagram1->GetKeeper(0)->GetCount());

        const QString realization = dir.filePath(QStringLiteral("x.csv"));
        const QString histogram = dir.filePath(QStringLiteral("w.csv"));
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // The arguments are laid out as on a command line, program name first. The batch mode
        // reads the setup from the file itself and shares no bench with the window through this
        // call.
        QCOMPARE(RunBatchMode({QStringLiteral("signalbench"), QStringLiteral("--batch"), path,
                               QStringLiteral("--realization"), realization,
                               QStringLiteral("--histogram"), histogram},
                              outStream, errStream),
                 int(beDone));
        const QJsonObject json = QJsonDocument::fromJson(out.toUtf8()).object();
        QCOMPARE(json.value(QStringLiteral("rms_mV")).toDouble(), form->Bench().RmsValue);
        QCOMPARE(json.value(QStringLiteral("ipv_per_mV")).toDouble(), form->Bench().PdfAtLevel);
        QCOMPARE(json.value(QStringLiteral("rms_reading")).toString(), form->Label1->text());
        QCOMPARE(json.value(QStringLiteral("ipv_reading")).toString(), form->Label2->text());
        // A JSON number is read as a double, which holds any 32-bit seed exactly.
        QCOMPARE(json.value(QStringLiteral("seed")).toDouble(), 2718281828.0);

        const QList<QList<QByteArray>> x = readCsv(realization);
        QCOMPARE(x.size(), int(window.size()) + 1);
        for (std::size_t k = 0; k < window.size(); ++k)
            QCOMPARE(std::strtod(x[int(k) + 1][1].constData(), nullptr), window[k]);
        const QList<QList<QByteArray>> w = readCsv(histogram);
        QCOMPARE(w.size(), int(bars.size()) + 1);
        for (std::size_t i = 0; i < bars.size(); ++i)
            QCOMPARE(std::strtod(w[int(i) + 1][1].constData(), nullptr), bars[i]);
        // The third column of the first bar is filled because the setup puts the normal law on the
        // histogram.
        QVERIFY(!w[1][2].isEmpty());
    }
};

SB_REGISTER_TEST(TestSeedRun);
#include "tst_seedrun.moc"
