// The correlation function and spectral density views: their dialogs' defaults, limits and
// messages, what the commands load into the plot windows, the theory item, the caption's tool
// tip, and the main window's menu items and tool buttons. The plot window's modal loop is
// replaced by a hook that records the window's state.
#include "Mnemonics.h"
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "EditFloatUnit.h"
#include "Messages.h"
#include "SecondOrderViews.h"
#include "UnitCorrelation.h"
#include "UnitSpectrum.h"
#include "Views.h"

#include <QAction>
#include <QCheckBox>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// Opens the correlation and spectrum views on the application's own bench and compares what
// reaches the diagram with the plan that was computed. A test prepares the bench, then calls
// ShowCorrelation or ShowSpectrum; where the plot window would wait for the student, the hook set
// in init() copies the state of that moment into shown and returns. The tests then read shown and
// the diagram, whose keeper 0 is the estimate and keeper 1 the theory. Dialog tests need no plot
// window: they put text into the field and call the handlers directly. The hook has to be in place
// before any view is shown.
struct TShown
{
    // Zero after a call means that the view never opened.
    int count = 0;
    TDiagramIncrease *window = nullptr;
    // Starts at the unwanted value, as do the two flags below that a test expects to be true, so a
    // hook that never ran can't look like a success.
    bool stale = true;
    bool cursorFree = false;
    bool theoryVisible = false;
};

// The new dialogs' corrections name the limit and the value set, units after a no-break space.
QString aboveMax(const QString &limit, const QString &set)
{
    return QStringLiteral("Допустимо не больше %1; установлено %2.").arg(limit, set);
}
QString belowMin(const QString &limit, const QString &set)
{
    return QStringLiteral("Допустимо не меньше %1; установлено %2.").arg(limit, set);
}
// The unit, where there is one, follows the upper limit and the value set but not the lower limit:
// "от 0,001 до 5 мс".
QString unreadable(const QString &low, const QString &high, const QString &set)
{
    return QStringLiteral("Нужно число от %1 до %2; установлено %3.").arg(low, high, set);
}
// Given when the typed number is within the limits but had to be moved to a power of two.
QString notAPower(const QString &set)
{
    return QStringLiteral("Длина сегмента — степень двойки; установлено %1.").arg(set);
}

// A sine of 1 mV and 1 kHz with Gaussian noise of 0.2 mV, whose variance in theory is 0.2 * 0.2 =
// 0.04 mV². The other generators are left as they are.
void harmonicAndNoise(TBench &bench)
{
    bench.Generators[0].Kind = gkHarmonic;
    bench.Generators[0].Amplitude = 1.0;
    bench.Generators[0].Frequency = 1.0;
    bench.Generators[1].Kind = gkGaussNoise;
    bench.Generators[1].Sigma = 0.2;
}

// Separators come back as "-", so a test can check where they stand; mnemonic marks are removed
// from the texts.
QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : WithoutMnemonic(action->text()));
    return texts;
}

} // namespace

class TestSecondOrderViews : public QObject
{
    Q_OBJECT

    TForm1 *form = nullptr;
    // Made by init() without a parent, so cleanup() has to delete it. The views opened from the
    // main window use their own windows instead.
    TDiagramIncrease *window = nullptr;
    TShown shown;
    TViewModalHook previousHook;
    QLocale locale;

    // Refers to the bench inside the form, so it may be used only between init() and cleanup().
    TBench &bench() { return form->Bench(); }

private slots:
    void initTestCase()
    {
        locale = QLocale();
        // The tests type and expect decimal commas, as in "7,5" and "0,005 мс", so the result must
        // not depend on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }
    // The default locale belongs to the whole process, so it is given back for whatever runs after
    // this class.
    void cleanupTestCase() { QLocale::setDefault(locale); }

    void init()
    {
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        window = new TDiagramIncrease;
        shown = TShown();
        // Stands in for the modal loop, which would otherwise wait for someone to close the
        // window. The values are taken here because they matter at the moment of showing: the
        // results must be fresh by then and the wait cursor gone.
        previousHook = SetViewModalHook([this](TDiagramIncrease &w) {
            ++shown.count;
            shown.window = &w;
            shown.stale = form->IsStale();
            // No override cursor is set. This also relies on the splash being closed by
            // StartWindows, which frees the cursor.
            shown.cursorFree = QApplication::overrideCursor() == nullptr;
            // The theory curve may be absent, so the pointer is checked before use.
            const TKeeper *theory = w.Diagram1->GetKeeper(1);
            shown.theoryVisible = theory && theory->GetShow();
        });
    }

    void cleanup()
    {
        // The hook writes into this object, so it is taken away before the windows it could be
        // called for are destroyed.
        SetViewModalHook(previousHook);
        delete window;
        window = nullptr;
        benchtest::StopWindows();
        form = nullptr;
    }

    void dialogsOpenAtTheirDefaults()
    {
        TFormCorrelation correlation;
        QCOMPARE(correlation.windowTitle(), QStringLiteral("Корреляционная функция"));
        QCOMPARE(correlation.EditFloat1->text(), QStringLiteral("1"));
        QCOMPARE(correlation.EditFloat1->GetMin(), 0.005);
        // A dialog that was given no realization assumes 50000 samples of 0.005 ms: 250 ms in all,
        // and half of that is the greatest lag.
        QCOMPARE(correlation.EditFloat1->GetMax(), 125.0);
        QCOMPARE(correlation.CheckBox1->text(), QStringLiteral("нормированная"));
        QVERIFY(!correlation.CheckBox1->isChecked());
        QCOMPARE(correlation.Settings(), DefaultCorrelationSettings(0.005));
        QCOMPARE(correlation.Button1->text(), QStringLiteral("Готово"));
        QCOMPARE(correlation.Button2->text(), QStringLiteral("Отмена"));

        TFormSpectrum spectrum;
        QCOMPARE(spectrum.windowTitle(), QStringLiteral("Спектральная плотность"));
        QCOMPARE(spectrum.EditFloat1->text(), QStringLiteral("4096"));
        // The limits are themselves powers of two, 2^8 and 2^14, so a value moved to a limit needs
        // no further rounding.
        QCOMPARE(spectrum.EditFloat1->GetMin(), 256.0);
        QCOMPARE(spectrum.EditFloat1->GetMax(), 16384.0);
        QCOMPARE(spectrum.RadioButton1->text(), QStringLiteral("линейная"));
        QCOMPARE(spectrum.RadioButton2->text(), QStringLiteral("дБ"));
        QVERIFY(spectrum.RadioButton1->isChecked());
        QCOMPARE(spectrum.Settings(), TSpectrumSettings());
        QCOMPARE(spectrum.Button1->text(), QStringLiteral("Готово"));
        QCOMPARE(spectrum.Button2->text(), QStringLiteral("Отмена"));
    }

    // The lag's limits follow N and T; the default follows T until the student changes it.
    void correlationLagLimits_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("period");
        QTest::addColumn<bool>("edit"); // false: left at the default
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("message");
        // The greatest lag is half the realization, 100000 * 0.01 / 2 = 500 ms, and the default is
        // 200 periods, 200 * 0.01 = 2 ms.
        QTest::newRow("default at 0.01 ms")
            << 100000 << 0.01 << false << QString() << 2.0 << 500.0 << QString();
        // The same rule with a shorter period: 10000 * 0.0005 / 2 = 2.5 ms at most, and 200 *
        // 0.0005 = 0.1 ms by default.
        QTest::newRow("default at 0.0005 ms")
            << 10000 << 0.0005 << false << QString() << 0.1 << 2.5 << QString();
        QTest::newRow("typed within")
            << 50000 << 0.005 << true << QStringLiteral("7,5") << 7.5 << 125.0 << QString();
        QTest::newRow("typed beyond half the realization")
            << 50000 << 0.005 << true << QStringLiteral("200") << 125.0 << 125.0
            << aboveMax(QStringLiteral("125\u00a0мс"), QStringLiteral("125\u00a0мс"));
        QTest::newRow("typed under one period")
            << 50000 << 0.005 << true << QStringLiteral("0,001") << 0.005 << 125.0
            << belowMin(QStringLiteral("0,005\u00a0мс"), QStringLiteral("0,005\u00a0мс"));
        // An empty field takes the middle of the limits: (0.001 + 5) / 2 = 2.5005 ms.
        QTest::newRow("typed nothing")
            << 10000 << 0.001 << true << QString() << (0.001 + 5.0) / 2 << 5.0
            << unreadable(QStringLiteral("0,001"), QStringLiteral("5\u00a0мс"),
                          QStringLiteral("2,5005\u00a0мс"));
    }

    void correlationLagLimits()
    {
        QFETCH(int, n);
        QFETCH(double, period);
        QFETCH(bool, edit);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(double, max);
        QFETCH(QString, message);
        TMessageRecorder recorder;
        TFormCorrelation dialog;
        // The limits must be set before the text is typed, since the Enter handler corrects the
        // value against them.
        dialog.SetRealization(n, period);
        if (edit) {
            dialog.EditFloat1->setText(typed);
            dialog.EditFloat1KeyDown(KeyEnter);
        }
        QCOMPARE(dialog.EditFloat1->GetMin(), period);
        QCOMPARE(dialog.EditFloat1->GetMax(), max);
        // A small tolerance, because the values come from products and halves of decimal fractions
        // that binary numbers can't hold exactly.
        QVERIFY(std::abs(dialog.EditFloat1->GetVal() - value) < 1e-12);
        // A row without a message requires that nothing at all was reported, and a row with one
        // that it came exactly once.
        QCOMPARE(recorder.messages, message.isEmpty() ? QStringList() : QStringList {message});
    }

    void correlationLagKeptOnceChanged()
    {
        TFormCorrelation dialog;
        dialog.EditFloat1->setText(QStringLiteral("3"));
        // Leaving the field takes the typed 3 as the student's own choice; from here on it no
        // longer follows the period.
        dialog.EditFloat1Exit();
        dialog.SetRealization(100000, 0.01);
        // The default for a period of 0.01 ms would be 2, so 3 shows that the typed lag was kept;
        // the new limit of 500 ms leaves it alone.
        QCOMPARE(dialog.EditFloat1->GetVal(), 3.0);
        // Half of 10000 periods of 0.0005 ms is 2.5 ms: the lag drops to it without a message.
        TMessageRecorder recorder;
        // Here the limit changed and not the student's entry, which is why the value is corrected
        // silently.
        dialog.SetRealization(10000, 0.0005);
        QCOMPARE(dialog.EditFloat1->GetVal(), 2.5);
        QVERIFY(recorder.messages.isEmpty());
    }

    void spectrumSegmentLength_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("a power of two") << "1024" << 1024 << QStringList();
        // 5000 / 4096 is about 1.22 and 8192 / 5000 about 1.64, so the lower power is nearer.
        QTest::newRow("between, nearer the lower")
            << "5000" << 4096 << QStringList {notAPower("4096")};
        // Nearness goes by ratio, not by difference. 6000 is 1904 away from 4096 and 2192 from
        // 8192, yet 6000 / 4096 is about 1.46 and 8192 / 6000 about 1.37, so it goes up. The
        // turning point is 4096 * √2, about 5793.
        QTest::newRow("between, nearer the upper")
            << "6000" << 8192 << QStringList {notAPower("8192")};
        QTest::newRow("a fraction") << "512,5" << 512 << QStringList {notAPower("512")};
        // A number outside the limits gets the message about the limit alone, with none about
        // powers of two.
        QTest::newRow("under the least") << "100" << 256 << QStringList {belowMin("256", "256")};
        QTest::newRow("over the most")
            << "99999" << 16384 << QStringList {aboveMax("16384", "16384")};
        // The middle of the limits is (256 + 16384) / 2 = 8320, which then goes to the nearest
        // power, 8192. Still only one message is given.
        QTest::newRow("nothing") << "" << 8192 << QStringList {unreadable("256", "16384", "8192")};
    }

    void spectrumSegmentLength()
    {
        QFETCH(QString, typed);
        QFETCH(int, length);
        QFETCH(QStringList, messages);
        TMessageRecorder recorder;
        TFormSpectrum dialog;
        dialog.EditFloat1->setText(typed);
        dialog.EditFloat1KeyDown(KeyEnter);
        // The number, the shown text and the settings handed to the view must agree after the
        // correction.
        QCOMPARE(dialog.EditFloat1->GetVal(), double(length));
        QCOMPARE(dialog.EditFloat1->text(), QString::number(length));
        QCOMPARE(dialog.Settings().SegmentLength, length);
        QCOMPARE(recorder.messages, messages);
    }

    // "Готово" builds the view; "Отмена" and the close box change nothing, not even a stale
    // realization.
    void dialogAnswers_data()
    {
        QTest::addColumn<bool>("spectrum");
        QTest::addColumn<int>("answer"); // 0 "Готово", 1 "Отмена", 2 close box
        // Both views with all three answers make six rows.
        for (bool spectrum : {false, true}) {
            const char *view = spectrum ? "spectrum" : "correlation";
            QTest::addRow("%s, Готово", view) << spectrum << 0;
            QTest::addRow("%s, Отмена", view) << spectrum << 1;
            QTest::addRow("%s, close box", view) << spectrum << 2;
        }
    }

    void dialogAnswers()
    {
        QFETCH(bool, spectrum);
        QFETCH(int, answer);
        harmonicAndNoise(bench());
        // Stale results force a run before a view can be drawn, so the flag tells afterwards
        // whether the command went ahead or left the bench alone.
        form->MarkResultsStale();
        TFormCorrelation correlationDialog;
        TFormSpectrum spectrumDialog;
        // Both dialogs exist in every row; this pointer picks the one in use, for the timer and
        // for the close box.
        TBenchDialog *dialog = spectrum ? static_cast<TBenchDialog *>(&spectrumDialog)
                                        : static_cast<TBenchDialog *>(&correlationDialog);
        // Queued before the view is asked for, because the call below doesn't return until the
        // dialog is answered; the dialog's event loop runs this.
        QTimer::singleShot(0, dialog, [&] {
            if (answer == 0)
                spectrum ? spectrumDialog.Button1Click() : correlationDialog.Button1Click();
            else if (answer == 1)
                spectrum ? spectrumDialog.Button2Click() : correlationDialog.Button2Click();
            else
                dialog->close();
        });
        if (spectrum)
            ShowSpectrum(form->Controller(), spectrumDialog, *window);
        else
            ShowCorrelation(form->Controller(), correlationDialog, *window);
        QCOMPARE(shown.count, answer == 0 ? 1 : 0);
        // Only "Готово" leads to a run, and so clears the flag.
        QCOMPARE(form->IsStale(), answer != 0);
        if (answer == 0) {
            QVERIFY(!shown.stale);
            QVERIFY(shown.cursorFree);
        }
    }

    void correlationView_data()
    {
        QTest::addColumn<bool>("normalized");
        QTest::addColumn<QString>("nameY");
        QTest::newRow("estimate") << false << QStringLiteral("R(τ),мВ²");
        QTest::newRow("normalized") << true << QStringLiteral("ρ(τ)");
    }

    void correlationView()
    {
        QFETCH(bool, normalized);
        QFETCH(QString, nameY);
        harmonicAndNoise(bench());
        // Run explicitly, since the overload taking settings is given no dialog and the test
        // compares with a finished realization.
        form->RunBench();
        ShowCorrelation(form->Controller(), TCorrelationSettings {2.0, normalized}, *window);
        QCOMPARE(shown.count, 1);
        const TSecondOrderPlan *plan = LoadedPlan(*window);
        QVERIFY(plan);
        // 2 ms at 0.005 ms per sample is 400 lags.
        QCOMPARE(plan->MaxLag, 400);
        TDiagram *d = window->Diagram1;
        QCOMPARE(d->GetNameY(), nameY);
        QCOMPARE(d->GetNameX(), QStringLiteral("τ,мс"));
        QCOMPARE(d->GetNameDiagram(), QStringLiteral("Корреляционная функция"));
        const TKeeper *estimate = d->GetKeeper(0);
        // One more than the greatest lag, because lag 0 counts as well.
        QCOMPARE(estimate->GetCount(), 401);
        QCOMPARE(estimate->GetSample(0), plan->Estimate[0]);
        QCOMPARE(estimate->GetSample(400), plan->Estimate[400]);
        QVERIFY(std::abs(estimate->GetSample(200) - plan->Estimate[200]) < 1e-15);
        QCOMPARE(estimate->GetXmax(), 2.0);
        // The first view shows the whole estimate, and it is what "Исходные пределы" restores.
        QCOMPARE(d->GetLimitXmin(), 0.0);
        QCOMPARE(d->GetLimitXmax(), 2.0);
        QCOMPARE(d->GetXmin(), 0.0);
        QCOMPARE(d->GetXmax(), 2.0);
        QCOMPARE(d->GetYmin(), estimate->GetYmin());
        QCOMPARE(d->GetYmax(), estimate->GetYmax());
        // The view starts at the estimate's own range, but the limits leave room above and below
        // for zooming out.
        QVERIFY(d->GetLimitYmin() < d->GetYmin() && d->GetLimitYmax() > d->GetYmax());
        QCOMPARE(window->InitialXmax, 2.0);
        QCOMPARE(window->InitialYmax, d->GetYmax());
        // The theory is there but off at first; its item shows it at once.
        const TKeeper *theory = d->GetKeeper(1);
        QVERIFY(theory);
        QCOMPARE(theory->GetCount(), 401);
        QCOMPARE(theory->GetSample(0), plan->Theory[0]);
        QVERIFY(!shown.theoryVisible);
        QAction *item = TheoryItem(*window);
        QCOMPARE(item->text(), QStringLiteral("Теоретическая кривая"));
        // The item mirrors the curve: unchecked while the theory is hidden.
        QVERIFY(item->isCheckable() && !item->isChecked());
        item->trigger();
        QVERIFY(theory->GetShow());
        // Showing the view again on the same window must keep the student's choice, so the hook
        // now finds the theory switched on.
        ShowCorrelation(form->Controller(), TCorrelationSettings {2.0, normalized}, *window);
        QVERIFY(shown.theoryVisible);
        item->trigger();
        QVERIFY(!theory->GetShow());

        const QString tip = CaptionTip(*window);
        QVERIFY(tip.startsWith(QStringLiteral("Смещённая оценка")));
        QVERIFY(tip.contains(QStringLiteral("среднее значение не вычитается")));
        // The formula of the division by R(0) belongs in the tip only when the estimate is
        // normalized.
        QCOMPARE(tip.contains(QStringLiteral("R(τ)/R(0)")), normalized);
        QVERIFY(tip.contains(QStringLiteral("Дисперсия шума: по теории ")));
        // A unit stays on the line of its number.
        QCOMPARE(tip.count(QStringLiteral("\u00a0мВ²")), 2);
        QVERIFY(!tip.contains(QStringLiteral(" мВ²")));
    }

    void spectrumView_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("nameY");
        QTest::newRow("linear") << int(ssLinear) << QStringLiteral("S(f),мВ²/кГц");
        QTest::newRow("dB") << int(ssDecibel) << QStringLiteral("S(f),дБ");
    }

    void spectrumView()
    {
        QFETCH(int, scale);
        QFETCH(QString, nameY);
        harmonicAndNoise(bench());
        // Has to be set before the run: the length of the realization limits the segment.
        bench().RealizationLength = 10000;
        form->RunBench();
        // 16384 does not fit 10000 samples: the longest power of two that does is used.
        ShowSpectrum(form->Controller(), TSpectrumSettings {16384, SPECTRUM_SCALE(scale)}, *window);
        QCOMPARE(shown.count, 1);
        const TSecondOrderPlan *plan = LoadedPlan(*window);
        // 8192 fits in 10000 samples and 16384 doesn't; a length that can't be met is reduced, not
        // refused.
        QCOMPARE(plan->SegmentLength, 8192);
        TDiagram *d = window->Diagram1;
        QCOMPARE(d->GetNameY(), nameY);
        QCOMPARE(d->GetNameX(), QStringLiteral("f,кГц"));
        QCOMPARE(d->GetNameDiagram(), QStringLiteral("Спектральная плотность"));
        // A segment of 8192 real samples gives 8192 / 2 + 1 = 4097 frequencies, with zero and the
        // highest one both included.
        QCOMPARE(d->GetKeeper(0)->GetCount(), 4097);
        QCOMPARE(d->GetKeeper(0)->GetSample(100), plan->Estimate[100]);
        // Half the sampling rate: 1 / (2 * 0.005 ms) = 100 kHz.
        QCOMPARE(d->GetLimitXmax(), 100.0);
        QCOMPARE(d->GetXmax(), 100.0);
        QCOMPARE(d->GetKeeper(1)->GetSample(100), plan->Theory[100]);
        // The tip must name the length really used, not the 16384 that was asked for.
        QVERIFY(CaptionTip(*window).contains(QStringLiteral("по 8192\u00a0отсчётов")));
    }

    // All generators off: the estimate is flat, so the view opens on the plan's limits rather
    // than keeping a range the fit cannot give.
    void silentBenchOpensOnItsLimits_data()
    {
        QTest::addColumn<bool>("spectrum");
        QTest::newRow("correlation") << false;
        QTest::newRow("spectrum, dB") << true;
    }

    void silentBenchOpensOnItsLimits()
    {
        QFETCH(bool, spectrum);
        // No generator is set up beforehand, so the realization is silence.
        form->RunBench();
        if (spectrum)
            ShowSpectrum(form->Controller(), TSpectrumSettings {4096, ssDecibel}, *window);
        else
            ShowCorrelation(form->Controller(), DefaultCorrelationSettings(0.005), *window);
        QCOMPARE(shown.count, 1);
        const TSecondOrderPlan *plan = LoadedPlan(*window);
        TDiagram *d = window->Diagram1;
        QCOMPARE(d->GetYmin(), plan->LimitYmin);
        QCOMPARE(d->GetYmax(), plan->LimitYmax);
        // The flat line must lie strictly inside the picture, not on its edge, and the range must
        // not have zero height.
        QVERIFY(d->GetYmin() < plan->Estimate[0] && plan->Estimate[0] < d->GetYmax());
        // Restoring the initial limits has to lead back to this same range.
        QCOMPARE(window->InitialYmin, plan->LimitYmin);
    }

    void mainWindowItemsAndButtons()
    {
        TSecondOrderViews *views = SecondOrderViews(*form);
        QVERIFY(views);
        QCOMPARE(WithoutMnemonic(views->MenuCorrelation->text()),
                 QStringLiteral("Корреляционная функция..."));
        QCOMPARE(WithoutMnemonic(views->MenuSpectrum->text()),
                 QStringLiteral("Спектральная плотность..."));
        QCOMPARE(views->SpeedButtonCorrelation->toolTip(),
                 QStringLiteral("Корреляционная функция"));
        QCOMPARE(views->SpeedButtonSpectrum->toolTip(), QStringLiteral("Спектральная плотность"));
        // An icon that failed to load would give an empty image here.
        for (const QToolButton *button :
             {views->SpeedButtonCorrelation, views->SpeedButtonSpectrum})
            QVERIFY(!button->icon().pixmap(16, 16).toImage().isNull());

        // Pairs the action that opens a dialog with the one that accepts it, and the title the
        // plot window must then have.
        struct TTrigger
        {
            std::function<void()> trigger;
            std::function<void()> accept;
            QString caption;
        };
        // One view is opened from the menu and the other by its tool button, so both ways in are
        // used.
        const TTrigger triggers[] = {
            {[views] { views->MenuCorrelation->trigger(); },
             [views] { views->FormCorrelation()->Button1Click(); },
             QStringLiteral("Корреляционная функция")},
            {[views] { views->SpeedButtonSpectrum->click(); },
             [views] { views->FormSpectrum()->Button1Click(); },
             QStringLiteral("Спектральная плотность")},
        };
        for (const TTrigger &t : triggers) {
            // Cleared for each pass, so that a count of 1 belongs to this view alone.
            shown = TShown();
            // Must be queued first: the trigger blocks in the dialog until this accepts it. The
            // dialog is looked up only when the timer fires.
            QTimer::singleShot(0, form, t.accept);
            t.trigger();
            QCOMPARE(shown.count, 1);
            QCOMPARE(shown.window->windowTitle(), t.caption);
            // The window shown is a child of the main form, unlike the fixture's own, which has no
            // parent.
            QCOMPARE(shown.window->parentWidget(), form);
            // The theory item sits in the window's "Диаграмма" menu, after a separator.
            QMenu *menu = nullptr;
            // An action knows the objects it was added to; the menu is the one of them that is a
            // QMenu.
            for (QObject *object : TheoryItem(*shown.window)->associatedObjects()) {
                if (auto *holder = qobject_cast<QMenu *>(object))
                    menu = holder;
            }
            QVERIFY(menu);
            QCOMPARE(WithoutMnemonic(menu->title()), QStringLiteral("Диаграмма"));
            const QStringList items = menuTexts(menu);
            // Only the end of the menu is compared, so items added above the separator don't
            // disturb the test.
            QCOMPARE(items.mid(items.size() - 2),
                     (QStringList {QStringLiteral("-"), QStringLiteral("Теоретическая кривая")}));
        }
        // One window per view, kept from one showing to the next.
        QCOMPARE(views->DiagramCorrelation(), views->DiagramCorrelation());
        // Each view has a window of its own, so opening one doesn't replace the curves of the
        // other.
        QVERIFY(views->DiagramCorrelation() != views->DiagramSpectrum());
    }
};

SB_REGISTER_TEST(TestSecondOrderViews);
#include "tst_secondorderviews.moc"
