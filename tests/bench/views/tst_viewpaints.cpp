// How often the plot windows paint a command's picture: loaded while hidden, a window paints
// once, at the size it is shown at, and that picture is the one a window painting at every
// redraw ends with.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Random31.h"
#include "Views.h"

#include <QImage>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

enum TCommand { cmOscilloscope, cmHistogram };

// The plot as the shown window had it once its layout was done.
struct TSeen
{
    long long paints = 0;
    long long redraws = 0;
    QImage picture;
    QSize size;
};

// Shows the window modally and closes it from inside its loop after looking at the plot.
void showAndLook(TDiagramIncrease &w, TSeen &seen)
{
    auto look = [&w, &seen] {
        TDiagram *d = w.Diagram1;
        seen.picture = d->GetPicture().copy();
        seen.paints = d->GetPaintCount();
        seen.redraws = d->GetRedrawCount();
        seen.size = d->size();
        w.SpeedButtonCloseClick();
    };
    if (w.FirstShow)
        QObject::connect(&w, &TDiagramIncrease::FirstShowLaidOut, &w, look,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    else
        QTimer::singleShot(0, &w, look);
    w.ShowModal();
}

} // namespace

class TestViewPaints : public QObject
{
    Q_OBJECT

private:
    TForm1 *form = nullptr;
    TViewModalHook previousHook;

    // Ten generators at N = 100000, so the histogram of 0.03 mV is capped at 10000 bins.
    void loadBench()
    {
        TBench &bench = form->Bench();
        bench.RealizationLength = 100000;
        for (int i = 0; i < 10; ++i) {
            bench.Generators[i].Kind = i == 0 ? gkHarmonic : gkGaussNoise;
            bench.Generators[i].Amplitude = 60.0;
            bench.Generators[i].Sigma = 30.0;
        }
        form->RunBench();
    }

    void command(TCommand which, TDiagramIncrease &w)
    {
        if (which == cmOscilloscope) {
            ShowOscilloscope(form->Controller(), w);
            return;
        }
        THistogramSettings settings;
        settings.Auto = false;
        settings.Width = 0.03;
        settings.Law = hlNormal;
        BuildHistogram(form->Controller(), settings, w);
    }

private slots:
    void init()
    {
        form = benchtest::StartWindows();
        form->FormPaint();
        loadBench();
    }

    void cleanup()
    {
        SetViewModalHook(previousHook);
        benchtest::StopWindows();
        form = nullptr;
    }

    void oneShownPaint_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<bool>("stale");
        QTest::newRow("capped histogram, first time") << int(cmHistogram) << false << false;
        QTest::newRow("capped histogram, stale") << int(cmHistogram) << false << true;
        QTest::newRow("capped histogram, shown before") << int(cmHistogram) << true << false;
        QTest::newRow("oscilloscope, first time") << int(cmOscilloscope) << false << false;
        QTest::newRow("oscilloscope, stale, shown before") << int(cmOscilloscope) << true << true;
    }

    void oneShownPaint()
    {
        QFETCH(int, which);
        QFETCH(bool, shownBefore);
        QFETCH(bool, stale);
        TSeen seen;
        previousHook = SetViewModalHook([&seen](TDiagramIncrease &w) { showAndLook(w, seen); });

        // The same command on a window that paints at every redraw gives the reference; both
        // start from the same realization and run the same again when stale.
        TSeen reference;
        for (const bool deferred : {true, false}) {
            auto w = std::make_unique<TDiagramIncrease>();
            w->Diagram1->SetDeferHiddenPainting(deferred);
            SeedRandom31(20261222);
            form->MarkResultsStale();
            if (shownBefore)
                command(TCommand(which), *w);
            if (stale)
                form->MarkResultsStale();
            const long long paints = w->Diagram1->GetPaintCount();
            command(TCommand(which), *w);
            seen.paints -= paints;
            if (deferred) {
                QCOMPARE(seen.paints, 1LL);
                QCOMPARE(seen.picture.size(), seen.size);
                reference = seen;
            } else {
                QVERIFY(seen.paints > 1);
                QCOMPARE(seen.redraws, reference.redraws);
                QCOMPARE(seen.size, reference.size);
                QVERIFY(seen.picture == reference.picture);
            }
        }
        // The plot was shown at the size of the maximized window, not at its design size.
        QVERIFY(reference.size != QSize(788, 501));
    }
};

SB_REGISTER_TEST(TestViewPaints);
#include "tst_viewpaints.moc"
