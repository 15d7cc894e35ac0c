// The run from the main window: the readings and their hints, status panel 1, the screen
// cursor, and the stale protocol that empties the readings after a change.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "ImageControl.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

#include <cmath>

// Drives the measuring run from the main window and checks that its results agree wherever they
// are shown. Each test starts with fresh windows from init, changes the bench's generators
// directly if it needs a signal, and then runs the bench by a call, the tool button or the menu.
// The numbers stay in the bench while labels, tooltips and hints hold their text, so the tests
// compare both sides.
class TestBenchRun : public QObject
{
    Q_OBJECT

private:
    TForm1 *form = nullptr;

    // A failed QCOMPARE returns only from this helper, so the calling test is marked as failed but
    // goes on. Empty arguments are allowed: the hints must then be their bare prefixes.
    void expectReadings(const QString &rms, const QString &ipv)
    {
        QCOMPARE(form->Label1->text(), rms);
        QCOMPARE(form->Label1->toolTip(), rms);
        QCOMPARE(form->Label2->text(), ipv);
        QCOMPARE(form->Label2->toolTip(), ipv);
        QCOMPARE(form->Hint(16), QStringLiteral("Индикатор СКО: ") + rms);
        QCOMPARE(form->Hint(15), QStringLiteral("Индикатор ИПВ: ") + ipv);
    }

private slots:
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

    void defaultsOfTheDialogValues()
    {
        QCOMPARE(form->Gain(), 1.0);
        QCOMPARE(form->Level(), 0.0);
        QCOMPARE(form->Interval(), 0.1);
        QCOMPARE(form->RmsDecimals(), 2);
        QCOMPARE(form->IpvDecimals(), 2);
    }

    // All generators off: a zero signal, wholly inside the window around level 0.
    void allOffBench()
    {
        form->SpeedButton3Click();
        // Every sample lies in the window of width 0.1, so the density is 1 / 0.1 = 10, shown with
        // two decimals.
        expectReadings(QStringLiteral("0,00"), QStringLiteral("10,00"));
        QCOMPARE(form->StatusText(1), QStringLiteral("Готово"));
        QVERIFY(!form->IsStale());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // The comparison of doubles is relative, so against 0.0 it passes only for an exact zero.
        QCOMPARE(form->Bench().RmsValue, 0.0);
        QCOMPARE(form->Bench().PdfAtLevel, 10.0);
    }

    void oneHarmonicGenerator()
    {
        TGenerator &g1 = form->Bench().Generators[0];
        g1.Kind = gkHarmonic;
        g1.Amplitude = 1.0;
        g1.Frequency = 1.0;
        g1.SamplingPeriod = 0.005;
        form->RunBench();
        // The accepted range is 0.70698 to 0.70708. The ideal 1/√2 = 0.70711 falls outside it, so
        // this pins the bench's own figure.
        QVERIFY(std::abs(form->Bench().RmsValue - 0.70703) < 5e-5);
        QCOMPARE(form->Label1->text(), QStringLiteral("0,71"));
        QCOMPARE(form->Hint(16), QStringLiteral("Индикатор СКО: 0,71"));
        // The expected text is formed from the bench's density, so this checks the display and not
        // the value.
        QCOMPARE(form->Label2->text(),
                 QString::fromStdString(FormatReading(2, form->Bench().PdfAtLevel)));
    }

    void commandsOfTheRun_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::newRow("tool button") << false;
        QTest::newRow("menu item") << true;
    }

    void commandsOfTheRun()
    {
        QFETCH(bool, menu);
        // Emptying the readings first proves that the values found below come from the command.
        form->MarkResultsStale();
        if (menu)
            form->MenuRun->trigger();
        else
            form->SpeedButton3->click();
        expectReadings(QStringLiteral("0,00"), QStringLiteral("10,00"));
        QCOMPARE(form->StatusText(1), QStringLiteral("Готово"));
    }

    void staleMarkingEmptiesTheReadings()
    {
        form->RunBench();
        const double rms = form->Bench().RmsValue;
        const double pdf = form->Bench().PdfAtLevel;
        form->MarkResultsStale();
        QCOMPARE(form->StatusText(1), QStringLiteral("Изменено"));
        QVERIFY(form->IsStale());
        expectReadings(QString(), QString());
        QCOMPARE(form->Hint(15), QStringLiteral("Индикатор ИПВ: "));
        QCOMPARE(form->Hint(16), QStringLiteral("Индикатор СКО: "));
        // Only what is shown is cleared.
        QCOMPARE(form->Bench().RmsValue, rms);
        QCOMPARE(form->Bench().PdfAtLevel, pdf);

        form->RunBench();
        QVERIFY(!form->IsStale());
        expectReadings(QStringLiteral("0,00"), QStringLiteral("10,00"));
    }

    // A second run of a harmonic without random phase gives the same readings.
    void repeatedRunOfAHarmonic()
    {
        TGenerator &g5 = form->Bench().Generators[4];
        g5.Kind = gkHarmonic;
        g5.Amplitude = 2.0;
        g5.Frequency = 0.5;
        form->RunBench();
        const QString first = form->Label1->text();
        form->RunBench();
        QCOMPARE(form->Label1->text(), first);
        // Amplitude 2 gives about 2/√2 = 1.414, shown as 1,41. A sum carried over from the first
        // run would change the second text.
        QCOMPARE(first, QStringLiteral("1,41"));
    }
};

SB_REGISTER_TEST(TestBenchRun);
#include "tst_benchrun.moc"
