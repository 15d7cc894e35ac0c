// The series of experiments from the window: the menu item, the dialog's fields and choices,
// the run behind the progress dialog (same table as the model, cancel, out of memory), the
// results window with its plots, and the CSV table with its failure handling.
#include "Mnemonics.h"
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "EditFloatUnit.h"
#include "Messages.h"
#include "Random31.h"
#include "SeriesCommand.h"
#include "SeriesResults.h"
#include "SeriesTable.h"
#include "UnitSeries.h"
#include "UnitTurn.h"
#include "Views.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <limits>
#include <new>

namespace {

// Sets just the first `generators` slots and leaves the others as they are. There is no bound
// check, so the count must fit the bench; the largest one passed here is 10.
void gaussBench(TBench &bench, int generators)
{
    for (int i = 0; i < generators; ++i) {
        bench.Generators[i].Kind = gkGaussNoise;
        bench.Generators[i].Sigma = 1.0;
    }
}

// Two lengths of 10 runs each make the 20 experiments that the tests count. The fixed start lets a
// test run the same request twice and compare the tables; the second length is what gives the
// scatter plots a curve.
TSeriesRequest smallRequest()
{
    TSeriesRequest r;
    r.Runs = 10;
    r.Lengths = {10000, 25000};
    r.Start = 77;
    return r;
}

// Closes whatever modal dialog of the given type comes up, as often as one does.
template<class TDialog> QTimer *closeEach(QObject *owner, int *count = nullptr)
{
    // The dialog is waited for by polling, because the code that opens it blocks the test in a
    // nested event loop, where timers still fire. The timer belongs to `owner` and goes on until
    // it is stopped or deleted; `count` is kept as a pointer, so the counter has to live as long
    // as the timer does.
    auto *timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, [count] {
        // A modal widget of another type gives a null cast and stays open, uncounted.
        auto *dialog = qobject_cast<TDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            if (count)
                ++*count;
            dialog->reject();
        }
    });
    timer->start(10);
    return timer;
}

} // namespace

// Qt Test runs each slot as a test, with init() and cleanup() around it, and once more for every
// row of a matching _data slot. Windows and hooks are therefore new for each row, and no test can
// build on the dialog state of another.
class TestSeries : public QObject
{
    Q_OBJECT

private:
    TForm1 *form = nullptr;
    // The hook that was in force before init(); cleanup() hands it back.
    TViewModalHook previousView;
    // Counts the calls of the view hook, that is, how often a plot asked for the modal view.
    int viewsShown = 0;

private slots:
    void init()
    {
        form = benchtest::StartWindows();
        form->FormPaint();
        viewsShown = 0;
        previousView = SetViewModalHook([this](TDiagramIncrease &) { ++viewsShown; });
    }

    void cleanup()
    {
        // The tests install hooks that capture their own local variables by reference. Taking the
        // hooks off here, also after a failed check, keeps the next test from calling into a stack
        // frame that is gone.
        SetViewModalHook(std::move(previousView));
        SetSeriesRunHook({});
        SetCsvSaveDialogHook({});
        benchtest::StopWindows();
        form = nullptr;
    }

    void menuItemFollowsTheStatistics()
    {
        QMenu *bench = nullptr;
        for (QAction *top : form->menuBar()->actions()) {
            if (WithoutMnemonic(top->text()) == QStringLiteral("Лабораторная установка"))
                bench = top->menu();
        }
        QVERIFY(bench);
        const QList<QAction *> items = bench->actions();
        // The settings item is the anchor, and the two items after it are checked by position. A
        // missing item gives -1, and the bound on settings + 2 keeps both lookups below inside the
        // list.
        const qsizetype settings = items.indexOf(form->N24);
        QVERIFY(settings >= 0 && settings + 2 < items.size());
        QCOMPARE(WithoutMnemonic(items[settings + 1]->text()), QStringLiteral("Статистика..."));
        QCOMPARE(WithoutMnemonic(items[settings + 2]->text()), QStringLiteral("Серия опытов..."));
        const qsizetype series = settings + 2;

        // The item opens the dialog; "Отмена" ends the command without a series.
        int runs = 0;
        // Stands in for the real run, so a series started in spite of the cancel would show as
        // runs == 1 without any computing.
        SetSeriesRunHook([&runs](const TBench &, const TSeriesRequest &, TSeriesControl *) {
            ++runs;
            return TSeriesResult();
        });
        TFormSeries &dialog = SeriesDialog(*form);
        // The click has to be queued before the item is triggered: the dialog holds up this
        // function, and the zero timer fires from the dialog's own event loop.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.Button2->click(); });
        items[series]->trigger();
        QVERIFY(!dialog.Accepted);
        QCOMPARE(runs, 0);
    }

    void dialogDefaults()
    {
        TFormSeries &dialog = SeriesDialog(*form);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Серия опытов"));
        QCOMPARE(dialog.Runs(), 100);
        QCOMPARE(dialog.EditFloatM->text(), QStringLiteral("100"));
        QVERIFY(!dialog.AllLengths());
        QCOMPARE(dialog.RadioButtonCurrentN->text(), QStringLiteral("текущее N"));
        QCOMPARE(dialog.RadioButtonAllN->text(), QStringLiteral("все N: 10000 … 100000"));
        QVERIFY(dialog.StartFromClock());
        QCOMPARE(dialog.RadioButtonClock->text(), QStringLiteral("от часов"));
        QVERIFY(!dialog.EditFloatStart->isEnabled());
        QCOMPARE(dialog.Button1->text(), QStringLiteral("Пуск"));
        QCOMPARE(dialog.Button2->text(), QStringLiteral("Отмена"));
        // Same address, same dialog: for one form the object is reused, so a test can set fields
        // through this reference and the command will see them.
        QCOMPARE(&SeriesDialog(*form), &dialog);
    }

    // The bench's repeatable seed is the start the dialog opens with.
    void repeatableSeedIsTheDefaultStart()
    {
        TFormSeries &dialog = SeriesDialog(*form);
        Forms().FormTurn->Seed = 4242u;
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.Button2->click(); });
        // The dialog is cancelled, yet its fields keep what they were given on opening, and the
        // checks below read them from there.
        RunSeriesCommand(form->Controller(), *form);
        QVERIFY(!dialog.StartFromClock());
        QCOMPARE(dialog.StartValue(), std::uint64_t(4242));
        // The 1 is the value for a start from the clock. Getting 4242 back shows that the seed
        // took precedence over it.
        QCOMPARE(SeriesRequestFor(form->Controller(), dialog, 1).Start, std::uint64_t(4242));
    }

    void runsField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("message");
        QTest::newRow("within the limits") << "250" << 250 << QString();
        QTest::newRow("below the minimum")
            << "5" << 10 << QStringLiteral("Допустимо не меньше 10; установлено 10.");
        QTest::newRow("above the maximum")
            << "20000" << 10000 << QStringLiteral("Допустимо не больше 10000; установлено 10000.");
        // The comma is the decimal sign of the Russian locale that runsField() sets. 12.6 is
        // within 10 to 10000, so it becomes 13 with no message.
        QTest::newRow("fraction rounded") << "12,6" << 13 << QString();
    }

    void runsField()
    {
        QFETCH(QString, typed);
        QFETCH(int, runs);
        QFETCH(QString, message);
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        TFormSeries &dialog = SeriesDialog(*form);
        TMessageRecorder recorder;
        dialog.EditFloatM->setText(typed);
        dialog.EditFloatMExit();
        // Put back before the checks, since a failing QCOMPARE returns at once and would leave the
        // Russian locale to the tests that follow.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(dialog.Runs(), runs);
        // The number used and the number shown must both be the corrected one: for "5" the dialog
        // returns 10, the field reads 10 and exactly one message is recorded.
        QCOMPARE(dialog.EditFloatM->GetVal(), double(runs));
        QCOMPARE(recorder.messages, message.isEmpty() ? QStringList() : QStringList {message});
    }

    void requestOfTheChoices_data()
    {
        QTest::addColumn<bool>("allLengths");
        QTest::addColumn<bool>("fromClock");
        // The two rows are opposites, so each choice is seen in both positions without testing all
        // four combinations.
        QTest::newRow("current N, clock") << false << true;
        QTest::newRow("all N, number") << true << false;
    }

    void requestOfTheChoices()
    {
        QFETCH(bool, allLengths);
        QFETCH(bool, fromClock);
        TFormSeries &dialog = SeriesDialog(*form);
        form->Bench().RealizationLength = 75000;
        dialog.RadioButtonAllN->setChecked(allLengths);
        dialog.RadioButtonCurrentN->setChecked(!allLengths);
        // The number needs more than 32 bits (the limit is about 4.29e9), so a cut on the way
        // through the field would show, and it is below 2^53, so a double holds it exactly. It is
        // set in the clock row too, where the disabled field must still keep it.
        dialog.SetStart(fromClock, 123456789012345);
        QCOMPARE(dialog.EditFloatStart->isEnabled(), !fromClock);
        dialog.EditFloatStartExit();
        QCOMPARE(dialog.StartValue(), std::uint64_t(123456789012345));

        // 555 plays the clock reading. It may reach the request in the clock row alone; with a
        // chosen number it has to be ignored.
        const TSeriesRequest r = SeriesRequestFor(form->Controller(), dialog, 555);
        QCOMPARE(r.Runs, 100);
        QCOMPARE(r.Start, fromClock ? std::uint64_t(555) : std::uint64_t(123456789012345));
        QCOMPARE(r.Lengths,
                 allLengths ? std::vector<int>({10000, 25000, 50000, 75000, 100000})
                            : std::vector<int> {75000});
        QCOMPARE(r.Gain, form->Gain());
        QCOMPARE(r.Level, form->Level());
        QCOMPARE(r.Interval, form->Interval());
        QCOMPARE(r.Threads, 0);
    }

    // Off the GUI thread, the same table as the model's; the bench and its engine untouched.
    void progressRunGivesTheModelsTable()
    {
        gaussBench(form->Bench(), 2);
        // A run first, so that there are readings and a realization which the series could
        // disturb. They are copied below together with the state of the shared random engine.
        form->RunBench();
        const QString rms = form->Label1->text();
        const QString ipv = form->Label2->text();
        const std::vector<double> realization = form->Bench().Realization;
        const pcg32 engine = Random31Engine;

        const TSeriesRequest r = smallRequest();
        const std::optional<TSeriesOutcome> outcome = RunSeriesWithProgress(form, form->Bench(), r);
        QVERIFY(outcome);
        const TSeriesResult *result = &outcome->Result;
        QVERIFY(!result->Cancelled);
        QCOMPARE(outcome->Expectations.size(), result->Summaries.size());
        // Index 1 is the length 25000. The expectations made along with the run must equal those
        // computed directly from the same bench, request and summaries.
        QCOMPARE(outcome->Expectations[1].Pdf,
                 SeriesExpectations(form->Bench(), r, result->Summaries)[1].Pdf);
        QCOMPARE(result->Experiments.size(), std::size_t(20));
        // The reference is a direct call on the test's own thread. Equality holds only if the
        // table does not depend on which thread did the work or in what order the experiments
        // ended.
        QVERIFY(*result == RunSeries(form->Bench(), r));
        QVERIFY(Random31Engine == engine);
        QCOMPARE(form->Label1->text(), rms);
        QCOMPARE(form->Label2->text(), ipv);
        QVERIFY(form->Bench().Realization == realization);
        // A dialog left behind as a child of the form would also be found by a later findChild()
        // for the progress dialog.
        QVERIFY(!form->findChild<QProgressDialog *>());
    }

    // "Отмена" in the progress dialog: the experiments finished so far, as a consistent table.
    void cancelKeepsTheFinishedExperiments()
    {
        // Ten noise generators and the largest number of runs make the series long enough for the
        // cancel to arrive while it is still going.
        gaussBench(form->Bench(), 10);
        TSeriesRequest r;
        r.Runs = SeriesMaxRuns;
        r.Lengths = {25000};
        r.Start = 9;
        r.Threads = 2;
        QTimer watch;
        // RunSeriesWithProgress() blocks this function, so the click comes from a timer served by
        // the event loop inside it. Waiting for a value of 2 is what makes the check for at least
        // two finished experiments hold.
        connect(&watch, &QTimer::timeout, this, [this] {
            auto *progress = form->findChild<QProgressDialog *>(QStringLiteral("SeriesProgress"));
            if (progress && progress->isVisible() && progress->value() >= 2) {
                if (auto *button = progress->findChild<QPushButton *>())
                    button->click();
            }
        });
        watch.start(5);
        const std::optional<TSeriesOutcome> outcome = RunSeriesWithProgress(form, form->Bench(), r);
        watch.stop();
        QVERIFY(outcome);
        const TSeriesResult *result = &outcome->Result;
        QVERIFY(result->Cancelled);
        QVERIFY(result->Experiments.size() >= 2);
        // Summarizing the kept experiments again must give the same summaries, so none of them
        // counts an experiment that was dropped.
        QVERIFY(result->Summaries == SummarizeSeries(result->Experiments));
        // Each kept experiment is repeated alone, by its own Index and not by its place in the
        // list, and must come out equal: its result depends on the request and the index, not on
        // what ran before. The copy keeps the replays away from the form's bench.
        TBench single = form->Bench();
        for (const TExperiment &e : result->Experiments)
            QVERIFY(RunExperiment(single, r, 0, e.Index) == e);

        TFormSeriesResults &window = SeriesResultsWindow(*form);
        window.SetResult(*result, r);
        QVERIFY(window.Label1->text().endsWith(QStringLiteral(" Серия прервана.")));
        QCOMPARE(window.TableSummary->rowCount(), 1);
        // The count column gives the experiments actually kept, not the number requested.
        QCOMPARE(window.TableSummary->item(0, 1)->text(),
                 QString::number(result->Experiments.size()));
    }

    // The whole command; a series that cannot allocate shows the message and changes nothing.
    void commandAndOutOfMemory()
    {
        TFormSeries &dialog = SeriesDialog(*form);
        // Runs inside the open dialog. The exit handlers are called by hand because setText() does
        // not move the focus, and the number is chosen first because its field is disabled while
        // the clock is selected.
        auto accept = [&dialog] {
            dialog.RadioButtonNumber->setChecked(true);
            dialog.EditFloatStart->setText(QStringLiteral("31"));
            dialog.EditFloatStartExit();
            dialog.EditFloatM->setText(QStringLiteral("10"));
            dialog.EditFloatMExit();
            dialog.Button1->click();
        };
        int resultsShown = 0;
        // The command opens the results window modally and returns after it closes, so something
        // has to close it. The same counter tells how often the window came up.
        QTimer *closer = closeEach<TFormSeriesResults>(this, &resultsShown);
        QTimer::singleShot(0, &dialog, accept);
        RunSeriesCommand(form->Controller(), *form);
        QCOMPARE(resultsShown, 1);
        TFormSeriesResults &window = SeriesResultsWindow(*form);
        // A copy, so that the window's content can be compared with it after the failed series.
        const TSeriesResult shown = window.Result();
        QCOMPARE(shown.Experiments.size(), std::size_t(10));
        QCOMPARE(window.Request().Start, std::uint64_t(31));
        // The series' spread is the bench's now, for a report of the next run.
        const TSeriesSpread *spread = form->Controller().SeriesSpreadNow();
        QVERIFY(spread);
        QCOMPARE(spread->RmsSd, shown.Summaries.front().Rms.Sd);
        QCOMPARE(spread->Runs, 10);

        // Throwing from the hook puts the allocation failure exactly where the series would run,
        // with no need to use up real memory.
        SetSeriesRunHook([](const TBench &, const TSeriesRequest &,
                            TSeriesControl *) -> TSeriesResult { throw std::bad_alloc(); });
        TMessageRecorder recorder;
        QTimer::singleShot(0, &dialog, accept);
        RunSeriesCommand(form->Controller(), *form);
        delete closer;
        QCOMPARE(recorder.messages, QStringList {QStringLiteral("Недостаточно памяти.")});
        // Still 1: the failed command did not open the window again, and the result held there is
        // the earlier one.
        QCOMPARE(resultsShown, 1);
        QVERIFY(window.Result() == shown);
    }

    void resultsTableAndPlots()
    {
        gaussBench(form->Bench(), 1);
        TSeriesRequest r = smallRequest();
        const TSeriesResult result = RunSeries(form->Bench(), r);
        TFormSeriesResults &window = SeriesResultsWindow(*form);
        window.SetResult(result, r);
        QCOMPARE(window.windowTitle(), QStringLiteral("Серия опытов"));
        QCOMPARE(window.Label1->text(),
                 QStringLiteral("Начальное значение 77. Выполнено опытов: 20 из 20."));
        QCOMPARE(window.TableSummary->rowCount(), 2);
        // Row 1 of the table, the length 25000. The cells are compared with the texts made from
        // its numbers, so the formatting rule stays in SeriesCellText().
        const TSeriesSummary &second = result.Summaries[1];
        QCOMPARE(window.TableSummary->item(1, 0)->text(), QStringLiteral("25000"));
        QCOMPARE(window.TableSummary->item(1, 1)->text(), QStringLiteral("10"));
        QCOMPARE(window.TableSummary->item(1, 2)->text(), SeriesCellText(second.Rms.Mean));
        QCOMPARE(window.TableSummary->item(1, 9)->text(), SeriesCellText(second.Pdf.Se));
        // Without the theory its columns stay empty; with it, the expected value and the bias.
        QVERIFY(window.TableSummary->item(1, 5)->text().isEmpty());
        const std::vector<TSeriesExpectation> theory
            = SeriesExpectations(form->Bench(), r, result.Summaries);
        window.SetResult(result, r, theory);
        QCOMPARE(window.TableSummary->item(1, 5)->text(), SeriesCellText(theory[1].Rms));
        QCOMPARE(window.TableSummary->item(1, 6)->text(), SeriesBiasText(theory[1].RmsBias));
        QCOMPARE(window.TableSummary->item(1, 10)->text(), SeriesCellText(theory[1].Pdf));
        QCOMPARE(window.TableSummary->item(1, 11)->text(), SeriesBiasText(theory[1].PdfBias));
        QVERIFY(window.ButtonRmsScatter->isEnabled());

        // The selected row decides which length the histogram is drawn for.
        window.TableSummary->selectRow(1);
        QCOMPARE(window.SelectedSamples(), 25000);
        window.ButtonPdfHistogram->click();
        QCOMPARE(viewsShown, 1);
        TDiagram *d = window.DiagramSeries->Diagram1;
        TKeeper *bars = d->GetKeeper(0);
        QCOMPARE(bars->GetType(), kpHistogram);
        // The bars are a density, so height times width must add up to 1. With 10 experiments and
        // bars of width h, a bar holding 3 of them is 3/(10h) high and adds 0.3.
        double area = 0.0;
        for (int i = 0; i < bars->GetCount(); ++i)
            area += bars->GetSample(i) * bars->GetStep();
        QVERIFY(std::abs(area - 1.0) < 1e-12);
        // The second keeper marks the mean of the experiments, hence its position at
        // second.Pdf.Mean.
        TKeeper *mean = d->GetKeeper(1);
        QVERIFY(mean && mean->GetShow());
        QCOMPARE(mean->GetXmin(), second.Pdf.Mean);
        QCOMPARE(d->GetNameX(), QStringLiteral("ИПВ,1/мВ"));

        window.ButtonRmsScatter->click();
        QCOMPARE(viewsShown, 2);
        // Both plots share one diagram: keeper 0 now has to be a function instead of bars, and the
        // mean mark in keeper 1 must be hidden.
        TKeeper *line = d->GetKeeper(0);
        QCOMPARE(line->GetSource(), ksFunction);
        // The horizontal axis is in thousands of samples, so 25 stands for 25000, and the curve is
        // Sd times the root of N. A spread of 0.01 at N = 10000 gives 0.01 * 100 = 1; where the
        // spread falls as 1/sqrt(N) the curve stays level.
        QCOMPARE(line->GetAnalogValue(25.0), second.Rms.Sd * std::sqrt(25000.0));
        QVERIFY(!d->GetKeeper(1)->GetShow());

        // One sample count: no curve to draw.
        r.Lengths = {10000};
        window.SetResult(RunSeries(form->Bench(), r), r);
        QVERIFY(!window.ButtonRmsScatter->isEnabled());
        QVERIFY(!window.ButtonPdfScatter->isEnabled());
        // A histogram needs the experiments of a single length, so it remains available.
        QVERIFY(window.ButtonRmsHistogram->isEnabled());
    }

    void savingTheTable_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("written");
        QTest::newRow("new file") << "series.csv" << true;
        // The folder is deliberately not created, which makes the write fail.
        QTest::newRow("missing folder") << "missing/series.csv" << false;
    }

    void savingTheTable()
    {
        QFETCH(QString, target);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString name = dir.filePath(target);
        QStringList initialNames;
        // Answers in place of the save dialog and notes the name offered. The one-element list
        // checked below also proves that the user is asked exactly once.
        SetCsvSaveDialogHook([&](QWidget *, const QString &initial) -> std::optional<QString> {
            initialNames << initial;
            return name;
        });
        gaussBench(form->Bench(), 1);
        const TSeriesRequest r = smallRequest();
        const TSeriesResult result = RunSeries(form->Bench(), r);
        TFormSeriesResults &window = SeriesResultsWindow(*form);
        window.SetResult(result, r);
        TMessageRecorder recorder;
        window.ButtonSave->click();
        QCOMPARE(initialNames, QStringList {QStringLiteral("Серия опытов.csv")});
        QCOMPARE(QFile::exists(name), written);
        if (written) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The file is opened without text translation, so the line ends are compared as they
            // were written.
            QCOMPARE(file.readAll().toStdString(), SeriesCsvText(result));
            QVERIFY(recorder.messages.isEmpty());
        } else {
            QCOMPARE(recorder.errors, QStringList {BmpWriteFailedMessage(name)});
            // A failed save leaves nothing behind: no partial file, and the missing folder is not
            // created either.
            QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        }
    }

    void biasText_data()
    {
        QTest::addColumn<double>("bias");
        QTest::addColumn<QString>("text");
        QTest::newRow("positive") << 0.4912 << QStringLiteral("0,49");
        QTest::newRow("negative") << -2.0 << QStringLiteral("-2,00");
        // A bias measured in units of a zero scatter has no finite value. Infinity and NaN both
        // come out as a dash, so no "inf" or "nan" reaches the table.
        QTest::newRow("no scatter, other mean")
            << std::numeric_limits<double>::infinity() << QStringLiteral("—");
        QTest::newRow("not a number")
            << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("—");
    }

    void biasText()
    {
        QFETCH(double, bias);
        QFETCH(QString, text);
        QCOMPARE(SeriesBiasText(bias), text);
    }

    void progressText_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<long long>("elapsed");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 0 << 100 << 0LL << QStringLiteral("Опыт 1 из 100");
        // The estimate is the mean time so far times what is left: 5000 ms for 25 experiments is
        // 200 ms each, and 75 more take 15 s. With none done there is nothing to measure by, so
        // the first row has no second line.
        QTest::newRow("under way")
            << 25 << 100 << 5000LL << QStringLiteral("Опыт 26 из 100\nОсталось около 15 с");
        // 100 ms for the one experiment left is shown as 1 s, not 0.
        QTest::newRow("last second")
            << 99 << 100 << 9900LL << QStringLiteral("Опыт 100 из 100\nОсталось около 1 с");
        // The number shown is done + 1 but stops at the total, so the end does not read 101 of
        // 100.
        QTest::newRow("done") << 100 << 100 << 9000LL << QStringLiteral("Опыт 100 из 100");
    }

    void progressText()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(long long, elapsed);
        QFETCH(QString, text);
        QCOMPARE(SeriesProgressText(done, total, elapsed), text);
    }
};

SB_REGISTER_TEST(TestSeries);
#include "tst_series.moc"
