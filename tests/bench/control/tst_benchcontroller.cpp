// The bench controller on its own: the order of its signals around a run (also one that throws),
// the readings' texts with the instruments' decimals, the record of each run, staleness, and
// whether the setup has changes not yet saved.
#include "TestRegistry.h"

#include "BenchController.h"
#include "Random31.h"
#include "SetupRun.h"

#include <QSignalSpy>
#include <QTest>

#include <new>

namespace {

// Instruments whose answers the tests set through public fields, so no dialogs are needed. One
// Decimals field serves both readings, which matters where a test reformats only one of them.
class TFakeInstruments : public TBenchInstruments
{
public:
    double GainValue = 1.0;
    int Decimals = 2;
    // Left empty, it means no seed was entered, and the controller's runs then continue the shared
    // random source.
    std::optional<std::uint32_t> SeedValue;
    bool ThrowOnGain = false;

    double Gain() const override
    {
        // The controller asks for the gain in the course of a run, so this makes RunBench fail
        // after it has announced its start.
        if (ThrowOnGain)
            throw std::bad_alloc();
        return GainValue;
    }
    double Level() const override { return 0.0; }
    double Interval() const override { return 0.1; }
    int RmsDecimals() const override { return Decimals; }
    int IpvDecimals() const override { return Decimals; }
    std::optional<std::uint32_t> Seed() const override { return SeedValue; }
};

} // namespace

// Each test makes its own controller, usually hands it the shared fake instruments, and then
// checks signals, texts and records. Tests that care about signals call record() after their
// preparation, so only what follows is listed.
class TestBenchController : public QObject
{
    Q_OBJECT

private:
    TFakeInstruments instruments;
    QStringList events;

    // Clears the list and connects each signal to a note of its name. It is meant to be called
    // once per controller: a second call would connect again and list each signal twice. The
    // connections end with the controller, which is local to its test and goes before this object.
    void record(TBenchController &c)
    {
        events.clear();
        // A function that makes slots: note("ended") returns a lambda that appends "ended".
        // Keeping the bare pointer is fine because the names are string literals, which live as
        // long as the program.
        const auto note = [this](const char *what) { return [this, what] { events << what; }; };
        connect(&c, &TBenchController::runStarting, this, note("starting"));
        connect(&c, &TBenchController::readingsChanged, this, note("readings"));
        connect(&c, &TBenchController::runCompleted, this, note("completed"));
        connect(&c, &TBenchController::runEnded, this, note("ended"));
        connect(&c, &TBenchController::resultsStale, this, note("stale"));
    }

    // One noise generator and 10000 samples give a run whose number of random draws is known;
    // continuedRunsRecordTheirDrawsBefore counts on both.
    static void gaussBench(TBenchController &c)
    {
        c.Bench().Generators[0].Kind = gkGaussNoise;
        c.Bench().Generators[0].Sigma = 1.0;
        c.Bench().RealizationLength = 10000;
    }

private slots:
    // Qt Test calls init() before each test function, so a seed, a number of decimals or a
    // throwing gain set by one test does not reach the next.
    void init() { instruments = TFakeInstruments(); }

    void startsAsTheWindowDoes()
    {
        TBenchController c;
        // The first texts are fixed ones with a single decimal, although the decimals reported
        // below are 2: no run has formatted a reading yet.
        QCOMPARE(c.RmsReadingText(), QStringLiteral("0,0"));
        QCOMPARE(c.IpvReadingText(), QStringLiteral("0,0"));
        QVERIFY(!c.IsStale());
        QVERIFY(!c.HasUnsavedChanges());
        QCOMPARE(c.RunCount(), 0);
        // Without instruments the dialogs' initial values stand.
        QCOMPARE(c.Gain(), 1.0);
        QCOMPARE(c.Interval(), 0.1);
        QCOMPARE(c.RmsDecimals(), 2);
        QVERIFY(!c.Seed());
    }

    void runSignalsItsReadingsInOrder()
    {
        TBenchController c;
        c.SetInstruments(&instruments);
        gaussBench(c);
        instruments.Decimals = 3;
        instruments.SeedValue = 11;
        record(c);
        c.RunBench();
        QCOMPARE(events, QStringList({"starting", "readings", "completed", "ended"}));
        QCOMPARE(c.RmsReadingText().count(QLatin1Char(',')), 1);
        QCOMPARE(c.RmsReadingText().section(QLatin1Char(','), 1).size(), 3);
        // Run number 1, started from seed 11 with no draws before it. The parentheses keep the
        // commas inside the braces from splitting the macro's arguments.
        QCOMPARE(c.LastRun(),
                 (TRunRecord {1, 11, 11, 0, c.Bench().RmsValue, c.Bench().PdfAtLevel}));
        QVERIFY(c.HasUnsavedChanges());

        // The same seed gives the same realization; a second run is the second record.
        const double first = c.Bench().RmsValue;
        c.RunBench();
        QCOMPARE(c.LastRun().Number, 2);
        QCOMPARE(c.Bench().RmsValue, first);
    }

    // Runs that continue the source record where each began: starting from the start seed and
    // skipping the draws before gives the same run again.
    void continuedRunsRecordTheirDrawsBefore()
    {
        TBenchController c;
        c.SetInstruments(&instruments);
        gaussBench(c);
        // SeedValue is empty in this test, so the controller does not seed for itself; the shared
        // source is put at a known start here instead.
        SeedRandom31(4242);
        c.RunBench();
        const TRunRecord first = c.LastRun();
        QCOMPARE(first.StartSeed, std::uint64_t(4242));
        QCOMPARE(first.DrawsBefore, std::uint64_t(0));
        // A second noise generator doubles the draws of the later runs, so the count has to follow
        // what each run really used, not a fixed number per run.
        c.Bench().Generators[1].Kind = gkUniformNoise;
        c.Bench().Generators[1].Sigma = 2.0;
        c.RunBench();
        c.RunBench();
        const TRunRecord third = c.LastRun();
        QCOMPARE(third.StartSeed, std::uint64_t(4242));
        // 10000 samples of 50 draws, then twice 10000 × 100.
        QCOMPARE(third.DrawsBefore, std::uint64_t(10000 * 50 + 10000 * 100));

        // A fresh bench with just the generators and the length copied over: nothing left in the
        // controller's bench by earlier runs can help the result along.
        TBench again;
        again.Generators = c.Bench().Generators;
        again.RealizationLength = 10000;
        TBenchInputs inputs;
        inputs.RmsDecimals = inputs.IpvDecimals = instruments.Decimals;
        // The record keeps the start seed in 64 bits while the run takes 32; 4242 fits, so the
        // cast loses nothing.
        const TRunReadings readings
            = RunBenchOnce(again, inputs, std::uint32_t(third.StartSeed), third.DrawsBefore);
        QCOMPARE(readings.RmsValue, third.RmsValue);
        QCOMPARE(readings.PdfAtLevel, third.PdfAtLevel);
    }

    void runThatThrowsStillEnds()
    {
        TBenchController c;
        c.SetInstruments(&instruments);
        // Marked before record() connects, so the "stale" signal of this line is not in the list
        // compared below.
        c.MarkResultsStale();
        record(c);
        instruments.ThrowOnGain = true;
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, c.RunBench());
        // A throwing run skips "readings" and "completed" but still sends "ended", so a listener
        // that locked something at the start can release it. The old results stay stale and the
        // run is not counted.
        QCOMPARE(events, QStringList({"starting", "ended"}));
        QVERIFY(c.IsStale());
        QCOMPARE(c.RunCount(), 0);
    }

    void staleReadingsKeepNoTextAndIgnoreNewDecimals()
    {
        TBenchController c;
        c.SetInstruments(&instruments);
        gaussBench(c);
        c.RunBench();
        // The run itself leaves unsaved changes. Clearing them here means the check below can owe
        // them only to MarkResultsStale.
        c.MarkSetupSaved();
        record(c);
        c.MarkResultsStale();
        QVERIFY(c.IsStale());
        QVERIFY(c.HasUnsavedChanges());
        QVERIFY(c.RmsReadingText().isEmpty() && c.IpvReadingText().isEmpty());
        instruments.Decimals = 4;
        c.ReformatRmsReading();
        c.ReformatIpvReading();
        // Neither reformatting call sends a signal or brings back a text: stale readings stay
        // blank until the next run.
        QCOMPARE(events, QStringList({"stale"}));
        QVERIFY(c.RmsReadingText().isEmpty());
    }

    // New decimals rewrite one reading and leave the other as it was shown.
    void reformatTouchesOneReading()
    {
        TBenchController c;
        c.SetInstruments(&instruments);
        gaussBench(c);
        c.RunBench();
        const QString ipv = c.IpvReadingText();
        instruments.Decimals = 5;
        c.ReformatRmsReading();
        QCOMPARE(c.RmsReadingText().section(QLatin1Char(','), 1).size(), 5);
        // The fake now reports 5 decimals for this reading too, so its text would have changed if
        // reformatting had touched both.
        QCOMPARE(c.IpvReadingText(), ipv);
    }

    void setupTextsAndSavedState()
    {
        TBenchController c;
        QSignalSpy changed(&c, &TBenchController::setupChanged);
        c.SetSetupTexts("Вариант 3", "Измерьте СКО.");
        c.SetSetupPath(QStringLiteral("/tmp/v3.sblab"));
        // Title and task text set together count as one change, and the path as the second.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(c.SetupTitle(), std::string("Вариант 3"));
        QCOMPARE(c.SetupPath(), QStringLiteral("/tmp/v3.sblab"));
        c.MarkResultsStale();
        QVERIFY(c.HasUnsavedChanges());
        c.MarkSetupSaved();
        QVERIFY(!c.HasUnsavedChanges());
    }
};

SB_REGISTER_TEST(TestBenchController);
#include "tst_benchcontroller.moc"
