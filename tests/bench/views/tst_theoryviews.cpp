// The theory in the window: the histogram window's two curve items (off at first, the default
// picture unchanged, curves following every rebuild), "Статистика..." after "Настройки..." with
// its table, and the theoretical value in the indicator dialogs' tool tips.
#include "Mnemonics.h"
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "TheoryViews.h"
#include "UnitInd.h"
#include "UnitStatistics.h"
#include "Views.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTimer>

namespace {

// A harmonic of amplitude 1 has a mean square of 1/2, so its RMS is √½ = 0.7071. The statistics
// and indicator tests below expect that number, and it holds as long as the other generators
// contribute nothing.
void oneHarmonic(TBench &bench)
{
    TGenerator &g = bench.Generators[0];
    g.Kind = gkHarmonic;
    g.Amplitude = 1.0;
    g.Frequency = 1.0;
}

// Adds noise in slot 3 to the harmonic in slot 0. The mean square of the sum is about 0.5 + 0.25 =
// 0.75.
void noiseAndHarmonic(TBench &bench)
{
    oneHarmonic(bench);
    TGenerator &noise = bench.Generators[3];
    noise.Kind = gkGaussNoise;
    noise.Sigma = 0.5;
}

// Auto is off, so the width is used as given and the bin width does not depend on the RMS of the
// run.
THistogramSettings settings(double width, HISTOGRAM_LAW law)
{
    THistogramSettings s;
    s.Auto = false;
    s.Width = width;
    s.Law = law;
    return s;
}

// Looks at top-level actions that own a submenu and compares titles without the mnemonic. Returns
// nullptr when nothing matches, so callers verify the result before they read the menu.
QMenu *menuTitled(QMenuBar *bar, const QString &title)
{
    for (QAction *action : bar->actions()) {
        if (action->menu() && WithoutMnemonic(action->text()) == title)
            return action->menu();
    }
    return nullptr;
}

// Separators become "-", so comparing the list checks the grouping of the items as well as their
// order.
QStringList texts(const QMenu *menu)
{
    QStringList list;
    for (const QAction *action : menu->actions())
        list << (action->isSeparator() ? QStringLiteral("-") : WithoutMnemonic(action->text()));
    return list;
}

} // namespace

class TestTheoryViews : public QObject
{
    Q_OBJECT

    TForm1 *form = nullptr;
    TViewModalHook previousHook;
    // Assigned in the statistics test alone, but cleanup passes it back after every test.
    TStatisticsHook previousStatisticsHook;
    int shown = 0;

    TDiagramIncrease &histogram() { return *form->DiagramHistogram; }
    TDiagram *plot() { return form->DiagramHistogram->Diagram1; }

private slots:
    void init()
    {
        // FormPaint has to come before any use of histogram() or plot(): the histogram window is
        // created there, and both helpers dereference the pointer.
        form = benchtest::StartWindows();
        form->FormPaint();
        shown = 0;
        // The hook takes the place of the modal loop, so BuildHistogram returns at once and the
        // test can inspect the plot it left behind.
        previousHook = SetViewModalHook([this](TDiagramIncrease &) { ++shown; });
    }

    void cleanup()
    {
        // Both hooks go back before the windows are stopped. The statistics hook refers to local
        // variables of a test that has already returned, so it must not stay installed.
        SetViewModalHook(previousHook);
        SetStatisticsHook(previousStatisticsHook);
        benchtest::StopWindows();
        form = nullptr;
    }

    void histogramMenuHasTheItemsOffAtFirst()
    {
        QMenu *diagram = menuTitled(histogram().MainMenu1, QStringLiteral("Диаграмма"));
        QVERIFY(diagram);
        QCOMPARE(texts(diagram),
                 (QStringList {QStringLiteral("Измерения"), QStringLiteral("Пределы"),
                               QStringLiteral("Исходные пределы"), QStringLiteral("Вписать"),
                               QStringLiteral("-"), QStringLiteral("Теоретическая плотность"),
                               QStringLiteral("Ожидаемая оценка"), QStringLiteral("-"),
                               QStringLiteral("Сохранить как рисунок"),
                               QStringLiteral("Копировать в буфер обмена")}));
        for (QAction *item : {DensityCurveItem(histogram()), ExpectedCurveItem(histogram())}) {
            QVERIFY(item->isCheckable());
            QVERIFY(!item->isChecked());
        }
        // The oscilloscope window has none.
        QVERIFY(!DensityCurveItem(*Forms().DiagramIncrease));
    }

    // With both items off the plot is the one the histogram always drew: bars and law alone.
    void itemsOffLeaveThePictureAlone_data()
    {
        QTest::addColumn<int>("law");
        QTest::addColumn<int>("series");
        // The expected count is 1 for the bars alone and 2 when a law curve is added. Neither
        // theory curve may take a place in the list while its item is off.
        QTest::newRow("bars only") << int(hlHistogramOnly) << 1;
        QTest::newRow("with the normal law") << int(hlNormal) << 2;
    }

    void itemsOffLeaveThePictureAlone()
    {
        QFETCH(int, law);
        QFETCH(int, series);
        noiseAndHarmonic(form->Bench());
        BuildHistogram(form->Controller(), settings(0.1, HISTOGRAM_LAW(law)), histogram());
        QCOMPARE(shown, 1);
        QCOMPARE(int(plot()->GetKeeperListLength()), series);
        const TKeeper *bars = plot()->GetKeeper(0);
        // The vertical range must equal that of the bars even when the normal law is drawn, so the
        // law curve does not stretch the view.
        QCOMPARE(plot()->GetYmin(), bars->GetYmin());
        QCOMPARE(plot()->GetYmax(), bars->GetYmax());
    }

    void curvesFollowEveryRebuild()
    {
        noiseAndHarmonic(form->Bench());
        // Checked before the build, so this covers an item state picked up while the histogram is
        // loaded. The other item is checked later, with the window already filled.
        DensityCurveItem(histogram())->setChecked(true);
        BuildHistogram(form->Controller(), settings(0.1, hlHistogramOnly), histogram());
        // The law's place is kept (hidden, red), the curves come after it.
        QCOMPARE(int(plot()->GetKeeperListLength()), 4);
        const TKeeper *law = plot()->GetKeeper(1);
        QVERIFY(!law->GetShow());
        QCOMPARE(law->GetColor(), TColor(255));
        const TKeeper *density = plot()->GetKeeper(2);
        const TKeeper *expected = plot()->GetKeeper(3);
        QVERIFY(density->GetShow());
        // One checked item is enough to load both curves. The unchecked one is present but hidden,
        // and its samples are compared below as well.
        QVERIFY(!expected->GetShow());
        QCOMPARE(density->GetColor(), TColor(DensityCurveColor));
        QCOMPARE(expected->GetColor(), TColor(ExpectedCurveColor));
        const TKeeper *bars = plot()->GetKeeper(0);
        QCOMPARE(density->GetCount(), bars->GetCount());
        const TBenchTheory &theory = CurrentTheory(form->Controller());
        // The step of the bars serves twice: as the distance between the levels and as the window
        // width passed to ExpectedPdf. The plain density takes no width.
        const double h = bars->GetStep();
        // Sample i of a curve belongs to the level Xmin + i·h, the same x as bar i. The points
        // tried are the left end, one third and the middle of the grid.
        for (int i : {0, bars->GetCount() / 3, bars->GetCount() / 2}) {
            const double level = bars->GetXmin() + i * h;
            QVERIFY(qAbs(density->GetSample(i) - theory.SampleLaw.Density(level)) < 1e-9);
            QVERIFY(qAbs(expected->GetSample(i) - theory.ExpectedPdf(level, h)) < 1e-9);
        }
        // The view still follows the bars alone.
        QCOMPARE(plot()->GetYmin(), bars->GetYmin());
        QCOMPARE(plot()->GetYmax(), bars->GetYmax());

        // A check in the open window shows the curve at once.
        ExpectedCurveItem(histogram())->setChecked(true);
        QVERIFY(plot()->GetKeeper(3)->GetShow());

        // A rebuild with a law and another width reloads both; the law is series 1.
        BuildHistogram(form->Controller(), settings(0.05, hlNormal), histogram());
        QCOMPARE(int(plot()->GetKeeperListLength()), 4);
        QVERIFY(plot()->GetKeeper(1)->GetShow());
        // Halving the width changes the grid, so equal count and step show that the curves were
        // moved to the new bins and not left on the old ones.
        QCOMPARE(plot()->GetKeeper(2)->GetCount(), plot()->GetKeeper(0)->GetCount());
        QCOMPARE(plot()->GetKeeper(2)->GetStep(), plot()->GetKeeper(0)->GetStep());

        // Unchecking hides a curve but keeps its series, which is why places 2 and 3 can still be
        // read afterwards.
        DensityCurveItem(histogram())->setChecked(false);
        ExpectedCurveItem(histogram())->setChecked(false);
        QVERIFY(!plot()->GetKeeper(2)->GetShow());
        QVERIFY(!plot()->GetKeeper(3)->GetShow());
    }

    void statisticsItemFollowsTheSettings()
    {
        QMenu *bench = menuTitled(form->menuBar(), QStringLiteral("Лабораторная установка"));
        QVERIFY(bench);
        const QStringList items = texts(bench);
        const qsizetype at = items.indexOf(QStringLiteral("Настройки..."));
        // indexOf gives -1 for a missing item, and at + 1 would then point at the first entry. The
        // value() call below returns an empty string past the end, so a missing neighbour fails
        // the comparison without an index error.
        QVERIFY(at >= 0);
        QCOMPARE(items.value(at + 1), QStringLiteral("Статистика..."));
    }

    void statisticsRunsAStaleBenchAndShowsTheTable()
    {
        oneHarmonic(form->Bench());
        form->MarkResultsStale();
        QStringList measured;
        QStringList theory;
        int rows = 0;
        // Stands in for showing the window and copies the table: column 1 is measured, column 2
        // theoretical. The row count is replaced on each call while the lists keep growing, so
        // value(i) below always refers to the first call.
        previousStatisticsHook = SetStatisticsHook([&](TFormStatistics &window) {
            rows = window.Table->rowCount();
            for (int i = 0; i < rows; ++i) {
                measured << window.Table->item(i, 1)->text();
                theory << window.Table->item(i, 2)->text();
            }
        });
        QAction *item = form->findChild<QAction *>(QStringLiteral("MenuStatistics"));
        QVERIFY(item);
        item->trigger();
        // The command has to run the stale bench itself before it fills the table, since the test
        // did not call RunBench.
        QVERIFY(!form->IsStale());
        QCOMPARE(rows, 9);
        QCOMPARE(measured.value(0), QStringLiteral("50000"));
        // Mean 0, СКО of the samples √½, the СКО reading √½·√(49999/50000), kurtosis -1.5.
        QCOMPARE(theory.value(1), QStringLiteral("0"));
        QCOMPARE(theory.value(2), QStringLiteral("0,707107"));
        // The factor √(49999/50000) lowers 0.707107 to about 0.707100, so in six digits this row
        // differs from the one above. For a pure harmonic the measured reading agrees with the
        // theory to all the digits shown.
        QCOMPARE(theory.value(3), TFormStatistics::NumberText(form->Bench().RmsValue));
        QCOMPARE(measured.value(3), TFormStatistics::NumberText(form->Bench().RmsValue));
        // For a harmonic the mean of the fourth power is 3/8 and the squared variance is 1/4.
        // Their ratio is 1.5, and subtracting the 3 of the normal law gives -1.5.
        QCOMPARE(theory.value(8), QStringLiteral("-1,5"));

        // A histogram with a law on this realization adds the fit; a run that repeats the
        // same samples keeps it, one that changes them drops it.
        BuildHistogram(form->Controller(), settings(0.1, hlUniform), histogram());
        item->trigger();
        // The fit adds four rows to the nine that are there without it.
        QCOMPARE(rows, 13);
        form->RunBench();
        item->trigger();
        QCOMPARE(rows, 13);
        // Noise in a slot that was off so far changes the samples, so the stored fit no longer
        // belongs to the realization and its four rows must disappear.
        form->Bench().Generators[3].Kind = gkGaussNoise;
        form->Bench().Generators[3].Sigma = 0.1;
        form->RunBench();
        item->trigger();
        QCOMPARE(rows, 9);
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The rows pin down the format: six significant digits, a decimal comma, no trailing
        // zeros, and an exponent for very small values.
        QTest::newRow("fraction") << 0.70703448 << QStringLiteral("0,707034");
        QTest::newRow("whole") << 50000.0 << QStringLiteral("50000");
        QTest::newRow("small") << 1.5e-7 << QStringLiteral("1,5e-07");
        QTest::newRow("negative") << -1.25 << QStringLiteral("-1,25");
    }

    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(TFormStatistics::NumberText(value), text);
    }

    void indicatorsShowTheTheory()
    {
        oneHarmonic(form->Bench());
        form->RunBench();
        // The timer is armed before the click because the click does not return until the dialog
        // closes. It fires inside the dialog's own loop and rejects it.
        QTimer::singleShot(0, form->FormIndRMS, [this] { form->FormIndRMS->reject(); });
        form->Image16Click();
        QCOMPARE(form->FormIndRMS->Edit1->toolTip(), QStringLiteral("теория: 0,71"));
        QTimer::singleShot(0, form->FormIndIPV, [this] {
            // Five decimals chosen in the open dialog.
            form->FormIndIPV->ComboBox1->setCurrentIndex(5);
            form->FormIndIPV->reject();
        });
        form->Image15Click();
        QCOMPARE(form->FormIndIPV->Edit1->toolTip(), QStringLiteral("теория: 0,31848"));
    }
};

SB_REGISTER_TEST(TestTheoryViews);
#include "tst_theoryviews.moc"
