// The oscilloscope and histogram views: what they load into the plot windows, in which order
// the initial views are stored, the stale protocol, the law curve and the histogram dialog.
// The modal loop of the plot window is replaced by a hook that records the window's state.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "EditFloatUnit.h"
#include "Estimator.h"
#include "ImageControl.h"
#include "UnitGist.h"
#include "Views.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// What the window looked like when it would have been shown.
struct TShown
{
    // Zero after a command means that no window was shown, as the cancelled dialog test expects.
    int count = 0;
    TDiagramIncrease *window = nullptr;
    bool lineEnabled = false;
    bool baseVisible = false;
    // Starts as true, the failing value, so a hook that never ran cannot pass for a fresh bench.
    // The flags around it start as false for the same reason.
    bool stale = true;
    // True when no override cursor is set at the moment of showing, that is, a busy cursor has
    // been taken back before the window would open.
    bool cursorFree = false;
};

// The mean square is about 1 from the noise plus 2²/2 = 2 from the harmonic, so the RMS is near √3
// = 1.73. The stale test relies on it being above 1.
void noiseAndHarmonic(TBench &bench)
{
    TGenerator &noise = bench.Generators[0];
    noise.Kind = gkGaussNoise;
    noise.Sigma = 1.0;
    TGenerator &harmonic = bench.Generators[1];
    harmonic.Kind = gkHarmonic;
    harmonic.Amplitude = 2.0;
    harmonic.Frequency = 1.0;
}

} // namespace

class TestViews : public QObject
{
    Q_OBJECT

private:
    TForm1 *form = nullptr;
    // A plot window owned by the test, apart from the two windows of the application. A new one
    // for each test means that no series, limits or view are left over from the test before.
    TDiagramIncrease *window = nullptr;
    TShown shown;
    TViewModalHook previousHook;

    TBench &bench() { return form->Bench(); }
    TDiagram *plot() { return window->Diagram1; }

    // With automatic on, the width is a fraction of the RMS: 0.1 at an RMS of 1.73 gives bins of
    // about 0.173. With it off, the width is taken as it is.
    THistogramSettings settings(double width, bool automatic, HISTOGRAM_LAW law)
    {
        THistogramSettings s;
        s.Width = width;
        s.Auto = automatic;
        s.Law = law;
        return s;
    }

private slots:
    void init()
    {
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        window = new TDiagramIncrease;
        // One test object serves all the test functions, so the record must be reset by hand.
        shown = TShown();
        // The state is read at the moment the window would open, so the tests can tell what was
        // ready by then from what is changed after the command returns.
        previousHook = SetViewModalHook([this](TDiagramIncrease &w) {
            ++shown.count;
            shown.window = &w;
            shown.lineEnabled = w.Diagram1->GetLineEnabled();
            shown.baseVisible = w.Diagram1->GetKeeper(0)->GetShow();
            shown.stale = form->IsStale();
            shown.cursorFree = QApplication::overrideCursor() == nullptr;
        });
    }

    void cleanup()
    {
        // The hook writes into this object and reads form, so it is taken out before either window
        // goes. The plot window is deleted while the application's windows still exist.
        SetViewModalHook(previousHook);
        delete window;
        window = nullptr;
        benchtest::StopWindows();
        form = nullptr;
    }

    void oscilloscopeOpensOnTheFirstThousandPeriods_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("period");
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("opening");
        // The limit is the time of the last sample, (N - 1)·T = 99999·0.01 = 999.99. The opening
        // view ends at 1000·T = 10.
        QTest::newRow("N 100000, T 0.01") << 100000 << 0.01 << 999.99 << 10.0;
        QTest::newRow("N 50000, T 0.005") << 50000 << 0.005 << 249.995 << 5.0;
        // The shortest case: the limit is 9999·0.0005 = 4.9995 and the view ends at 1000·0.0005 =
        // 0.5, about a tenth of the realization.
        QTest::newRow("N 10000, T 0.0005") << 10000 << 0.0005 << 4.9995 << 0.5;
    }

    void oscilloscopeOpensOnTheFirstThousandPeriods()
    {
        QFETCH(int, n);
        QFETCH(double, period);
        QFETCH(double, limit);
        QFETCH(double, opening);
        noiseAndHarmonic(bench());
        bench().RealizationLength = n;
        bench().SetSamplingPeriod(period);
        form->RunBench();

        ShowOscilloscope(form->Controller(), *window);
        TDiagram *d = plot();
        QCOMPARE(shown.count, 1);
        QVERIFY(shown.lineEnabled);
        QVERIFY(shown.baseVisible);
        QCOMPARE(d->GetLimitXmin(), 0.0);
        QCOMPARE(d->GetLimitXmax(), (n - 1) * period);
        // Compared with the number in the table as well, so the formula in the line above is
        // itself checked against a value worked out by hand.
        QVERIFY(std::abs(d->GetLimitXmax() - limit) < 1e-9);
        QCOMPARE(d->GetLimitYmin(), -1000.0);
        QCOMPARE(d->GetLimitYmax(), 1000.0);
        QCOMPARE(d->GetXmin(), 0.0);
        QVERIFY(std::abs(d->GetXmax() - opening) < 1e-12);
        QCOMPARE(d->GetNameY(), QStringLiteral("x(t),мВ"));
        QCOMPARE(d->GetNameX(), QStringLiteral("t,мс"));
        QCOMPARE(d->GetNameDiagram(), QStringLiteral("Осциллограф"));

        TKeeper *trace = d->GetKeeper(0);
        QCOMPARE(trace->GetCount(), n);
        QCOMPARE(trace->GetType(), kpAnalog);
        QCOMPARE(trace->GetColor(), clBlack);
        // The first two samples, the middle and the last one catch a shifted or shortened copy
        // without comparing all n values.
        for (int k : {0, 1, n / 2, n - 1})
            QCOMPARE(trace->GetSample(k), bench().Realization[k]);
        // Reading the trace at x = T must give sample 1, which ties the x scale of the series to
        // the sampling period.
        QCOMPARE(trace->GetAnalogValue(period), bench().Realization[1]);
        // The fit: the y range is the value range of the whole realization.
        QCOMPARE(d->GetYmin(), trace->GetYmin());
        QCOMPARE(d->GetYmax(), trace->GetYmax());
        // The initial view is the fitted one.
        QCOMPARE(window->InitialXmin, d->GetXmin());
        QCOMPARE(window->InitialXmax, d->GetXmax());
        QCOMPARE(window->InitialYmin, d->GetYmin());
        QCOMPARE(window->InitialYmax, d->GetYmax());
    }

    void oscilloscopeKeepsTheTraceColour()
    {
        form->RunBench();
        // The window has series 0 from the start, so the colour can be set before anything is
        // loaded. Loading replaces the samples and must leave the colour alone.
        plot()->GetKeeper(0)->SetColor(clRed);
        ShowOscilloscope(form->Controller(), *window);
        QCOMPARE(plot()->GetKeeper(0)->GetColor(), clRed);
    }

    void staleBenchRunsBeforeShowing_data()
    {
        QTest::addColumn<bool>("histogram");
        QTest::newRow("oscilloscope") << false;
        QTest::newRow("histogram") << true;
    }

    void staleBenchRunsBeforeShowing()
    {
        QFETCH(bool, histogram);
        noiseAndHarmonic(bench());
        form->MarkResultsStale();
        QVERIFY(form->IsStale());
        // The RMS is still 0 because the bench has not run in this test. A value above 1 after the
        // command therefore comes from the run that the command started.
        QCOMPARE(bench().RmsValue, 0.0);
        if (histogram)
            BuildHistogram(form->Controller(), settings(0.1, true, hlNormal), *window);
        else
            ShowOscilloscope(form->Controller(), *window);
        QCOMPARE(shown.count, 1);
        QVERIFY(!shown.stale);
        QVERIFY(bench().RmsValue > 1.0);
        QCOMPARE(form->StatusText(1), QStringLiteral("Готово"));
        // The limits of a histogram are 1.5 times the range of its bars, so dividing the limit by
        // 1.5 gives the right end of the bars. The oscilloscope is checked by a sample of the new
        // realization.
        if (histogram)
            QVERIFY(std::abs(plot()->GetKeeper(0)->GetXmax() - plot()->GetLimitXmax() / 1.5)
                    < 1e-9);
        else
            QCOMPARE(plot()->GetKeeper(0)->GetSample(7), bench().Realization[7]);
    }

    void freshResultsAreNotRunAgain()
    {
        form->RunBench();
        // The value serves as a marker: as long as it is there, neither command has run the bench.
        bench().Realization[3] = 42.0; // a run would overwrite it
        ShowOscilloscope(form->Controller(), *window);
        QCOMPARE(bench().Realization[3], 42.0);
        BuildHistogram(form->Controller(), settings(0.1, true, hlHistogramOnly), *window);
        QCOMPARE(bench().Realization[3], 42.0);
        QCOMPARE(shown.count, 2);
    }

    void histogramGrids_data()
    {
        QTest::addColumn<double>("rms");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("bins");
        QTest::addColumn<double>("r");
        // r is the position of the outermost bar. 34 bars make 33 steps of 0.3, a span of 9.9
        // around zero, so r = 4.95.
        QTest::newRow("RMS 1, width 0.3") << 1.0 << 0.3 << false << 34 << 4.95;
        // With an RMS of 0 an automatic width would be 0. The grid then keeps 0.1 as the bin
        // width: 21 steps span 2.1, so r = 1.05.
        QTest::newRow("all off with Авто") << 0.0 << 0.1 << true << 22 << 1.05;
        // At a step of 0.03 the span of 999.99 would take 33333 steps. The count is held at 10000
        // bars, and the bars get wider so that the range is still covered.
        QTest::newRow("RMS 100, width 0.03: the cap") << 100.0 << 0.03 << false << 10000 << 499.995;
    }

    void histogramGrids()
    {
        QFETCH(double, rms);
        QFETCH(double, width);
        QFETCH(bool, automatic);
        QFETCH(int, bins);
        QFETCH(double, r);
        form->RunBench(); // all generators off: a zero realization
        // The RMS is written over after the run, so the grid follows the table and not the data.
        // The results still count as fresh, so the build does not run the bench and put the
        // measured value back.
        bench().RmsValue = rms;
        BuildHistogram(form->Controller(), settings(width, automatic, hlHistogramOnly), *window);
        QCOMPARE(shown.count, 1);
        QVERIFY(shown.lineEnabled);
        QVERIFY(shown.baseVisible);
        QVERIFY(shown.cursorFree);

        TDiagram *d = plot();
        TKeeper *bars = d->GetKeeper(0);
        QCOMPARE(bars->GetCount(), bins);
        QCOMPARE(bars->GetType(), kpHistogram);
        QCOMPARE(bars->GetColor(), TColor(0xFF0000));
        QVERIFY(std::abs(bars->GetXmin() + r) < 1e-9);
        QVERIFY(std::abs(bars->GetXmax() - r) < 1e-9);
        // The limits leave half of r free on either side of the bars: for r = 4.95 they lie at
        // ±7.425.
        QVERIFY(std::abs(d->GetLimitXmin() + 1.5 * r) < 1e-9);
        QVERIFY(std::abs(d->GetLimitXmax() - 1.5 * r) < 1e-9);
        QCOMPARE(d->GetLimitYmin(), -1.0);
        QCOMPARE(d->GetLimitYmax(), 10000.0);
        QCOMPARE(d->GetXmin(), bars->GetXmin());
        QCOMPARE(d->GetXmax(), bars->GetXmax());
        QCOMPARE(d->GetNameY(), QStringLiteral("w(x),1/мВ"));
        QCOMPARE(d->GetNameX(), QStringLiteral("x,мВ"));
        QCOMPARE(d->GetNameDiagram(), QStringLiteral("Гистограмма"));
        QCOMPARE(d->GetKeeperListLength(), 1);

        // The bars are the model's single-pass bins, read from the view's own buffer.
        const THistogramGrid grid
            = PlanHistogramGrid(rms, settings(width, automatic, hlHistogramOnly));
        // The reference is computed with the bin count from the table, so a wrong count in the
        // plan cannot hide behind matching bars.
        const std::vector<double> expected = HistogramBins(
            bench().Realization.data(), bench().ValidLength(), grid.Lo, grid.BinWidth, bins);
        for (int i = 0; i < bins; ++i) {
            QCOMPARE(bars->GetSample(i), expected[i]);
            QCOMPARE(HistogramBinBuffer()[i], expected[i]);
        }
        // 10000 bars have 9999 steps between them, so the step is 999.99/9999, about 0.100009, and
        // not the 0.03 that was asked for.
        if (bins == 10000)
            QVERIFY(std::abs(bars->GetStep() - 999.99 / 9999) < 1e-12);
        // All samples are zero, and zero is the border between bar 10 at -0.05 and bar 11 at 0.05.
        // Either may hold the samples, so those two are left out and the others must be empty.
        if (bins == 22) {
            for (int i = 0; i < bins; ++i)
                if (i != 10 && i != 11)
                    QCOMPARE(bars->GetSample(i), 0.0);
        }
    }

    void histogramInitialViewIsStoredBeforeTheRange()
    {
        noiseAndHarmonic(bench());
        form->RunBench();
        TDiagram *d = plot();
        // An uneven view that no build would choose, so that finding it in the initial values
        // shows where they came from.
        d->SetRangeX(-3.0, 2.0);
        d->SetRangeY(0.0, 0.5);
        BuildHistogram(form->Controller(), settings(0.1, true, hlHistogramOnly), *window);
        // The old view, pulled inside the new limits (which hold it here), not the new range.
        QCOMPARE(window->InitialXmin, -3.0);
        QCOMPARE(window->InitialXmax, 2.0);
        QCOMPARE(window->InitialYmin, 0.0);
        QCOMPARE(window->InitialYmax, 0.5);
        // The build did move the view afterwards, so the equalities above are not the result of a
        // range that never changed.
        QVERIFY(d->GetXmin() != -3.0);

        // A view beyond the new limits is pulled inside them before it is stored.
        d->SetLimitX(-100000.0, 100000.0);
        d->SetRangeX(-90000.0, 90000.0);
        BuildHistogram(form->Controller(), settings(0.1, true, hlHistogramOnly), *window);
        QCOMPARE(window->InitialXmin, d->GetLimitXmin());
        QCOMPARE(window->InitialXmax, d->GetLimitXmax());
    }

    void normalLawCurve()
    {
        noiseAndHarmonic(bench());
        form->RunBench();
        BuildHistogram(form->Controller(), settings(0.1, true, hlNormal), *window);
        // The automatic width worked out by hand. The estimate must use the same window as the
        // build, or p0 and the sigma derived from it would differ.
        const double h = 0.1 * bench().RmsValue;
        const double p0 = EstimatePdf(bench().Realization.data(), bench().ValidLength(), h, 0.0);
        QVERIFY(p0 > 0.0);
        // Sigma is chosen so that the curve meets the estimate at zero: 1/(sigma·√(2π)) = p0. For
        // p0 = 0.25 this gives about 1.596. The constant is 6.28 as in the build; a more exact 2π
        // shifts the result by about 0.025 %, which is more than QCOMPARE accepts.
        QCOMPARE(bench().LawSigma, 1.0 / (p0 * std::sqrt(6.28)));

        TDiagram *d = plot();
        QCOMPARE(d->GetKeeperListLength(), 2);
        TKeeper *law = d->GetKeeper(1);
        QVERIFY(law->GetShow());
        QCOMPARE(law->GetColor(), TColor(255));
        QCOMPARE(law->GetType(), kpAnalog);
        // The curve is a function evaluated on demand, not a stored array, so its 100 points are
        // independent of the number of bars.
        QCOMPARE(law->GetSource(), ksFunction);
        QCOMPARE(law->GetCount(), 100);
        QCOMPARE(law->GetXmin(), d->GetKeeper(0)->GetXmin());
        QCOMPARE(law->GetXmax(), d->GetKeeper(0)->GetXmax());
        QCOMPARE(law->GetAnalogValue(0.5), NormalLaw(0.5, bench().LawSigma));
        // The y range follows the bars alone.
        QCOMPARE(d->GetYmax(), d->GetKeeper(0)->GetYmax());
        QCOMPARE(d->GetYmin(), d->GetKeeper(0)->GetYmin());
    }

    void uniformLawHasHeightP0AndHalfWidthOneOverTwoP0()
    {
        noiseAndHarmonic(bench());
        form->RunBench();
        BuildHistogram(form->Controller(), settings(0.2, false, hlUniform), *window);
        // Automatic width is off here, so the estimate takes 0.2 directly and not 0.2 times the
        // RMS.
        const double p0 = EstimatePdf(bench().Realization.data(), bench().ValidLength(), 0.2, 0.0);
        QCOMPARE(bench().LawSigma, 1.0 / (p0 * std::sqrt(12.0)));
        TKeeper *law = plot()->GetKeeper(1);
        // A uniform law of height p0 has unit area when its full width is 1/p0. With sigma =
        // 1/(p0·√12), √3·sigma is the same half width: for p0 = 0.25 both give 2.
        const double half = 1.0 / (2.0 * p0);
        QVERIFY(std::abs(std::sqrt(3.0) * bench().LawSigma - half) < 1e-12);
        QVERIFY(std::abs(law->GetAnalogValue(0.0) - p0) < 1e-12);
        // The curve is probed one percent inside and one percent outside the edge, so the test
        // does not depend on which side the edge itself belongs to.
        QVERIFY(std::abs(law->GetAnalogValue(half * 0.99) - p0) < 1e-12);
        QCOMPARE(law->GetAnalogValue(half * 1.01), 0.0);
        QCOMPARE(law->GetAnalogValue(-half * 1.01), 0.0);
    }

    void histogramOnlyAfterALawHidesTheCurve()
    {
        noiseAndHarmonic(bench());
        form->RunBench();
        BuildHistogram(form->Controller(), settings(0.1, true, hlNormal), *window);
        const double sigma = bench().LawSigma;
        TKeeper *law = plot()->GetKeeper(1);
        // A colour that a newly created curve would not have, so a replaced series would be
        // noticed below.
        law->SetColor(TColor(0x008000));

        BuildHistogram(form->Controller(), settings(0.1, true, hlHistogramOnly), *window);
        QCOMPARE(plot()->GetKeeperListLength(), 2);
        // The pointer taken before the build must still be the second series, so a hidden curve is
        // kept and not deleted.
        QCOMPARE(plot()->GetKeeper(1), law);
        QVERIFY(!law->GetShow());
        // A build without a law leaves the last fitted sigma as it was.
        QCOMPARE(bench().LawSigma, sigma);

        // The curve is reloaded, not created again, and keeps the colour it has.
        BuildHistogram(form->Controller(), settings(0.2, false, hlUniform), *window);
        QCOMPARE(plot()->GetKeeperListLength(), 2);
        QVERIFY(law->GetShow());
        QCOMPARE(law->GetColor(), TColor(0x008000));
        QVERIFY(bench().LawSigma != sigma);
    }

    void lawWithoutEstimateAtZeroGivesBarsAlone()
    {
        // The run comes first so that the results count as fresh. Otherwise the build would run
        // the bench and overwrite the samples written by hand.
        form->RunBench();
        // A signal that never comes near 0.
        for (int k = 0; k < bench().ValidLength(); ++k)
            bench().Realization[k] = 5.0 + 0.5 * std::sin(0.01 * k);
        // The RMS is set to match the samples of 4.5 to 5.5. Left at 0, the grid would end near
        // ±1.05 as in the "all off" case above, and every bar would be empty.
        bench().RmsValue = 5.0;
        bench().LawSigma = 3.0;
        BuildHistogram(form->Controller(), settings(0.1, true, hlNormal), *window);
        QCOMPARE(shown.count, 1);
        QCOMPARE(plot()->GetKeeperListLength(), 1);
        // The estimate at zero is 0 and sigma is found by dividing by it, so no fit is made and
        // the marker value 3.0 must survive.
        QCOMPARE(bench().LawSigma, 3.0);
        QVERIFY(plot()->GetKeeper(0)->GetYmax() > 0.0);

        // With a curve from an earlier build, the curve is hidden.
        noiseAndHarmonic(bench());
        // The run replaces the samples written by hand and gives a usable fit, so the window now
        // has a law curve that the next build has to hide.
        form->RunBench();
        BuildHistogram(form->Controller(), settings(0.1, true, hlNormal), *window);
        const double sigma = bench().LawSigma;
        for (int k = 0; k < bench().ValidLength(); ++k)
            bench().Realization[k] = -7.0;
        // Every sample is -7 and the automatic width is 0.7, so the window around zero is empty
        // again. The sigma of the earlier fit must remain.
        bench().RmsValue = 7.0;
        BuildHistogram(form->Controller(), settings(0.1, true, hlUniform), *window);
        QVERIFY(!plot()->GetKeeper(1)->GetShow());
        QCOMPARE(bench().LawSigma, sigma);
    }

    void dialogSettingsReachTheBuild()
    {
        noiseAndHarmonic(bench());
        form->RunBench();
        TFormGist *gist = Forms().FormGist;
        QVERIFY(gist);
        // The dialog blocks BuildHistogram until it is closed, so the clicks are queued beforehand
        // and run inside its loop. The first click turns the automatic width off, which relies on
        // the box being checked when the dialog opens.
        QTimer::singleShot(0, gist, [gist] {
            gist->CheckBox1->click(); // "Авто" off: the field's width is used
            gist->EditFloat1->SetVal(0.5);
            gist->RadioButton2->setChecked(true);
            gist->Button1->click();
        });
        BuildHistogram(form->Controller(), *gist, *window);
        QCOMPARE(shown.count, 1);
        // The controls keep their values after the dialog closes, so the settings can be read
        // again and used to plan the grid that the build should have made.
        const THistogramSettings s = GistSettings(*gist);
        QVERIFY(!s.Auto);
        QCOMPARE(s.Width, 0.5);
        QCOMPARE(s.Law, hlUniform);
        QCOMPARE(plot()->GetKeeper(0)->GetCount(), PlanHistogramGrid(bench().RmsValue, s).BinCount);
        QVERIFY(plot()->GetKeeper(1)->GetShow());
    }

    void cancelledDialogChangesNothing()
    {
        noiseAndHarmonic(bench());
        form->RunBench();
        // A marker for the fitted sigma, together with the stale mark, shows whether a cancelled
        // dialog still started a run or a fit.
        bench().LawSigma = 2.5;
        form->MarkResultsStale();
        TFormGist *gist = Forms().FormGist;
        QTimer::singleShot(0, gist, [gist] {
            gist->RadioButton1->setChecked(true);
            gist->Button2->click();
        });
        const long long redraws = plot()->GetRedrawCount();
        BuildHistogram(form->Controller(), *gist, *window);
        QCOMPARE(shown.count, 0);
        // The dialog comes before the stale check: when it is cancelled the bench does not run, so
        // the results stay stale.
        QVERIFY(form->IsStale());
        QCOMPARE(bench().LawSigma, 2.5);
        QCOMPARE(plot()->GetRedrawCount(), redraws);
        // The caption a plot has before anything is loaded. With the unchanged redraw count it
        // shows that the plot was not touched.
        QCOMPARE(plot()->GetNameDiagram(), QStringLiteral("График"));
    }
};

// The two windows and the commands of the main window that show them.
class TestViewCommands : public QObject
{
    Q_OBJECT

private:
    TForm1 *form = nullptr;
    // Windows in the order they were shown. Comparing the whole list with one pointer checks which
    // window it was and that it was shown once.
    QList<TDiagramIncrease *> shown;
    TViewModalHook previousHook;

private slots:
    void init()
    {
        // FormPaint is left to the tests, because windowsAndCaptions has to see the state before
        // it.
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        shown.clear();
        previousHook = SetViewModalHook([this](TDiagramIncrease &w) { shown << &w; });
    }

    void cleanup()
    {
        SetViewModalHook(previousHook);
        benchtest::StopWindows();
        form = nullptr;
    }

    void windowsAndCaptions()
    {
        TDiagramIncrease *oscilloscope = Forms().DiagramIncrease;
        QVERIFY(oscilloscope);
        // The histogram window does not exist until the first FormPaint, while the oscilloscope
        // window is there from the start. Code that runs earlier must expect a null pointer here.
        QVERIFY(!form->DiagramHistogram);
        form->FormPaint();
        QCOMPARE(oscilloscope->windowTitle(), QStringLiteral("Осциллограф"));
        QVERIFY(form->DiagramHistogram);
        QVERIFY(form->DiagramHistogram != oscilloscope);
        QCOMPARE(form->DiagramHistogram->windowTitle(), QStringLiteral("Гистограмма"));
        QVERIFY(!form->DiagramHistogram->isVisible());
    }

    void oscilloscopeCommands_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("picture Image14") << false;
        QTest::newRow("menu item") << true;
    }

    void oscilloscopeCommands()
    {
        // Both routes to the command, the picture and the menu item, must end in the same window
        // with the same caption.
        QFETCH(bool, fromMenu);
        form->FormPaint();
        if (fromMenu)
            form->MenuOscilloscope->trigger();
        else
            emit form->Image(14)->clicked();
        QCOMPARE(shown, QList<TDiagramIncrease *>({Forms().DiagramIncrease}));
        QCOMPARE(Forms().DiagramIncrease->Diagram1->GetNameDiagram(),
                 QStringLiteral("Осциллограф"));
    }

    void histogramCommands_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("tool button") << false;
        QTest::newRow("menu item") << true;
    }

    void histogramCommands()
    {
        QFETCH(bool, fromMenu);
        form->FormPaint();
        TFormGist *gist = Forms().FormGist;
        // Set from inside the dialog's loop, which proves that the dialog really opened. The
        // reference stays valid because the command does not return before the dialog is closed.
        bool dialogShown = false;
        QTimer::singleShot(0, gist, [gist, &dialogShown] {
            dialogShown = gist->isVisible();
            gist->Button1->click();
        });
        if (fromMenu)
            form->MenuHistogram->trigger();
        else
            form->SpeedButton5->click();
        QVERIFY(dialogShown);
        QCOMPARE(shown, QList<TDiagramIncrease *>({form->DiagramHistogram}));
        // The series type shows that the plot was loaded as a histogram, which the recorded window
        // alone would not prove.
        QCOMPARE(form->DiagramHistogram->Diagram1->GetKeeper(0)->GetType(), kpHistogram);
    }
};

SB_REGISTER_TEST(TestViews);
SB_REGISTER_TEST(TestViewCommands);

#include "tst_views.moc"
