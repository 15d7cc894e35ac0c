// Windows beside the bench: with "Окна графиков: независимые" the views open their plot windows
// without blocking the bench, several at once, each marked "— устарело" when the bench moves on
// and refreshed by F5 or "Обновить"; the main window's F5, F6, F7, Ctrl+O, Ctrl+S and Ctrl+Q
// work from every window that is not modal, where the window's own key on the same combination
// wins; the desktop's log-out asks first.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "SetupTestSupport.h"

#include "BmpFile.h"
#include "CommandRegistry.h"
#include "DesktopConventions.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Messages.h"
#include "RecentSetups.h"
#include "SecondOrderViews.h"
#include "SeriesCommand.h"
#include "SeriesResults.h"
#include "SetupCommands.h"
#include "UnitCorrelation.h"
#include "UnitSetupProperties.h"
#include "UnitTask.h"
#include "UnitTurn.h"
#include "Views.h"

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using setuptest::Type;
using setuptest::WhenOpen;

namespace {

// Tells whether a quit was requested and clears the request, so that event loops started later run
// normally. Returns true after "Выход" has gone through, false when nothing asked to quit.
bool takeExitRequest()
{
    // After QCoreApplication::exit(), a newly started event loop returns at once with a code other
    // than 1. The timer supplies the 1, so a result of 1 means the loop ran undisturbed and no
    // exit was waiting.
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
    const bool pending = probe.exec() != 1;
    if (pending) {
        // Running the application loop once and leaving it with 0 resets Qt's quit flag. Without
        // this, the nested loops of later rows, including modal dialogs, would return immediately.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    return pending;
}

// Brings the window to the front and waits until it is active, because shortcuts are matched
// against the active window. A QVERIFY that fails here marks the test failed but returns from this
// helper alone, so the caller goes on.
void activate(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace

// Every test function, and every data row, gets newly started windows and its own temporary
// directory from init(), and cleanup() takes them down. The view hook is installed once for the
// whole class and counts plot windows that would have been shown modally, so a count of 0 shows
// that the views opened beside the bench.
class TestWindowsBeside : public QObject
{
    Q_OBJECT

    QLocale m_locale;
    // Valid between init() and cleanup(). A test that restarts the windows itself must assign the
    // new form here, as the old pointer no longer counts.
    TForm1 *form = nullptr;
    std::unique_ptr<QTemporaryDir> dir;
    // The hook that was in place before this class, kept so that cleanupTestCase() can put it back
    // for other tests in the program.
    TViewModalHook m_previousViewHook;
    int m_modalShown = 0;

    // Sets a generator to Gaussian noise through its dialog. The bench then counts as changed, and
    // successive runs give different samples, which the staleness checks need.
    void gaussBench()
    {
        // The dialog's answers are arranged before the click that opens it. setCurrentIndex() does
        // not emit activated(), which Qt keeps for user choices, so the signal is emitted by hand.
        TFormGenerator *g1 = form->FormGenerators[0];
        WhenOpen(g1, [g1] {
            g1->ComboBox1->setCurrentIndex(gkGaussNoise);
            emit g1->ComboBox1->activated(gkGaussNoise);
            Type(g1->EditFloatD, "1", [g1] { g1->EditFloatAKeyDown(g1->EditFloatD, KeyEnter); });
        });
        form->GeneratorImageClick(2);
    }

    // Gives the task window a title and task and shows it, as a teacher's setup does.
    TFormTask *showTask()
    {
        // The timer is queued before PropertiesClick(), so it fires in the event loop that runs
        // while the properties window is open. It captures a local by reference and must therefore
        // have run before this function returns.
        TSetupCommands *setups = SetupCommandsOf(*form);
        TFormSetupProperties *properties = nullptr;
        QTimer::singleShot(0, form, [setups, &properties] {
            properties = setups->FormProperties;
            properties->EditTitle->setText(QStringLiteral("Вариант 3"));
            properties->MemoTask->setPlainText(QStringLiteral("Измерьте СКО."));
            properties->Button1->click();
        });
        setups->PropertiesClick();
        setups->TaskClick();
        return setups->FormTask;
    }

private slots:
    void initTestCase()
    {
        // The default locale is process-wide, so the old one is saved here and restored in
        // cleanupTestCase().
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        m_previousViewHook = SetViewModalHook([this](TDiagramIncrease &) { ++m_modalShown; });
    }

    void cleanupTestCase()
    {
        SetViewModalHook(m_previousViewHook);
        QLocale::setDefault(m_locale);
    }

    void init()
    {
        // The list of recent setups is redirected into the temporary directory before the windows
        // start, so the test does not touch the user's own list.
        dir = std::make_unique<QTemporaryDir>();
        SetRecentSetupsFile(dir->filePath(QStringLiteral("recent.ini")));
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        m_modalShown = 0;
    }

    void cleanup()
    {
        // The plot window mode outlives the form, so it is set back to modal here. The recent list
        // is then moved off the temporary directory before that directory is deleted.
        SetPlotWindowsIndependent(false);
        benchtest::StopWindows();
        form = nullptr;
        SetRecentSetupsFile(QString());
        dir.reset();
    }

    // Modal at a fresh start; the choice in the model settings is remembered once changed.
    void plotWindowsSetting()
    {
        // Removing the stored key and restarting imitates a first start, since the fixture's
        // windows were started before the key was gone.
        QSettings settings(QStringLiteral("signalbench"), QStringLiteral("signalbench"));
        settings.remove(QString::fromLatin1(PlotWindowsKey));
        benchtest::StopWindows();
        form = benchtest::StartWindows();
        form->FormPaint();
        TFormTurn *turn = Forms().FormTurn;
        QVERIFY(turn->RadioButtonModal->isChecked());
        QVERIFY(!PlotWindowsIndependent());
        // An empty action passes through the settings window without changing anything. The key
        // must still be absent afterwards: the default is not written merely because the window
        // was opened.
        WhenOpen(turn, [] {});
        form->N24Click();
        settings.sync();
        QVERIFY(!settings.contains(QString::fromLatin1(PlotWindowsKey)));

        WhenOpen(turn, [turn] { turn->RadioButtonIndependent->click(); });
        form->N24Click();
        QVERIFY(PlotWindowsIndependent());
        // Not a change of the bench: the readings stay.
        QVERIFY(!form->IsStale());
        // sync() brings this QSettings object up to date with the stored file before the value is
        // read.
        settings.sync();
        QCOMPARE(settings.value(QString::fromLatin1(PlotWindowsKey)).toString(),
                 QStringLiteral("independent"));

        // A second restart shows that the choice is read back from the settings and not just kept
        // in the old window.
        benchtest::StopWindows();
        form = benchtest::StartWindows();
        form->FormPaint();
        QVERIFY(Forms().FormTurn->RadioButtonIndependent->isChecked());
    }

    // Several views open at once beside the bench; the bench goes on with them open.
    void viewsOpenBesideTheBench()
    {
        SetPlotWindowsIndependent(true);
        gaussBench();
        form->RunBench();
        // The histogram and the correlation each ask for parameters in a dialog first, so an empty
        // action is arranged before each trigger. The oscilloscope opens directly.
        TCommandRegistry &commands = form->Commands();
        form->MenuOscilloscope->trigger();
        TDiagramIncrease *oscilloscope = Forms().DiagramIncrease;
        TFormGist *gist = Forms().FormGist;
        WhenOpen(gist, [] {});
        form->MenuHistogram->trigger();
        TDiagramIncrease *histogram = form->DiagramHistogram;
        TFormCorrelation *correlation = SecondOrderViews(*form)->FormCorrelation();
        WhenOpen(correlation, [] {});
        commands.Action(QStringLiteral("MenuCorrelation"))->trigger();
        TDiagramIncrease *correlogram = SecondOrderViews(*form)->DiagramCorrelation();
        QCOMPARE(m_modalShown, 0);
        for (TDiagramIncrease *window : {oscilloscope, histogram, correlogram}) {
            QVERIFY(window->isVisible());
            QVERIFY(!window->isModal());
            QVERIFY(!window->IsStale());
            QCOMPARE(window->windowTitle().contains(QStringLiteral("устарело")), false);
        }
        // Each window's commands work on that window.
        QWidget *asked = nullptr;
        // The hook records which widget asked for a file name and returns no name, so nothing is
        // written. The owner may be a child widget, hence the comparison through window().
        const TSaveDialogHook previousSave
            = SetSaveDialogHook([&asked](QWidget *owner, const QString &) {
                  asked = owner;
                  return std::optional<QString>();
              });
        for (TDiagramIncrease *window : {histogram, oscilloscope, correlogram}) {
            asked = nullptr;
            window->MenuBmp->trigger();
            QVERIFY(asked);
            QCOMPARE(asked->window(), window);
        }
        SetSaveDialogHook(previousSave);
        // Toggling the feeler in the oscilloscope must leave the histogram alone. The check relies
        // on both windows starting in the same state: if both are false, the oscilloscope becomes
        // true and the histogram stays false.
        const bool measuring = histogram->Diagram1->GetShowFeeler();
        oscilloscope->MenuMeasure->trigger();
        QCOMPARE(histogram->Diagram1->GetShowFeeler(), measuring);
        QCOMPARE(oscilloscope->Diagram1->GetShowFeeler(), !measuring);

        const int run = form->RunCount();

        // A new run leaves all three behind; the oscilloscope keeps its own samples.
        const double first = oscilloscope->Diagram1->GetKeeper(0)->GetSample(0);
        // The first sample was noted just before this run. Afterwards the oscilloscope must still
        // hold that value while the bench's realization starts with another, which proves the
        // window keeps a copy of its samples and does not look into the bench.
        form->RunBench();
        QCOMPARE(form->RunCount(), run + 1);
        for (TDiagramIncrease *window : {oscilloscope, histogram, correlogram}) {
            QVERIFY(window->IsStale());
            QVERIFY(window->windowTitle().endsWith(QStringLiteral(" — устарело")));
            QVERIFY(!window->Panel2->isEnabled());
        }
        QCOMPARE(oscilloscope->Diagram1->GetKeeper(0)->GetSample(0), first);
        QVERIFY(form->Bench().Realization[0] != first);

        // F5 in the histogram window: redrawn from the run in hand, the others stay marked.
        activate(histogram);
        // The spy lives to the end of the test, so its counts add up: 0 after F5 on an unchanged
        // bench, then 1 after the refresh that follows the amplifier change.
        QSignalSpy runs(&form->Controller(), &TBenchController::runCompleted);
        QTest::keyClick(histogram, Qt::Key_F5);
        QCOMPARE(runs.count(), 0);
        QVERIFY(!histogram->IsStale());
        QCOMPARE(histogram->windowTitle(), QStringLiteral("Гистограмма"));
        QVERIFY(oscilloscope->IsStale());

        // A changed bench: "Обновить" runs it first, then draws.
        WhenOpen(Forms().FormAmplifier, [] {
            TFormAmplifier *a = Forms().FormAmplifier;
            Type(a->EditFloat1, "2", [a] { a->EditFloat1KeyDown(KeyEnter); });
        });
        form->Image12Click();
        // The histogram was fresh a moment ago and is stale again from the parameter change alone,
        // before any new run.
        QVERIFY(histogram->IsStale());
        // Refreshing one window runs the bench for all but redraws just that window, so the other
        // two stay marked.
        oscilloscope->MenuRefresh->trigger();
        QCOMPARE(runs.count(), 1);
        QVERIFY(!oscilloscope->IsStale());
        QCOMPARE(oscilloscope->Diagram1->GetKeeper(0)->GetSample(0), form->Bench().Realization[0]);
        QVERIFY(histogram->IsStale());
        QVERIFY(correlogram->IsStale());
        for (TDiagramIncrease *window : {oscilloscope, histogram, correlogram})
            window->close();
    }

    // Real key events in the windows that are not modal: the main window's commands, except
    // where the window's own command has the key.
    void keysInWindowsBeside_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("command"); // the main window's item, or the window's own
        // Modifiers and keys travel as int because the test data columns are declared so; they are
        // cast back to Qt types when the key is sent.
        const int ctrl = int(Qt::ControlModifier);
        const struct
        {
            const char *name;
            int key;
            int modifiers;
            const char *task;
            const char *plot;
        } keys[] = {
            {"F5", Qt::Key_F5, 0, "MenuRun", "own MenuRefresh"},
            {"F6", Qt::Key_F6, 0, "MenuHistogram", "MenuHistogram"},
            {"F7", Qt::Key_F7, 0, "MenuOscilloscope", "MenuOscilloscope"},
            {"Ctrl+O", Qt::Key_O, ctrl, "MenuOpenSetup", "MenuOpenSetup"},
            {"Ctrl+S", Qt::Key_S, ctrl, "MenuSaveSetup", "own MenuBmp"},
            {"Ctrl+Q", Qt::Key_Q, ctrl, "MenuExit", "MenuExit"},
        };
        // Six keys times four kinds of window give 24 rows. For Ctrl+S the task and series rows
        // expect MenuSaveSetup, the plot row expects "own MenuBmp", and the modal row has no
        // command because nothing from the main window may fire.
        for (const auto &k : keys) {
            QTest::newRow(qPrintable(QStringLiteral("task window, %1").arg(k.name)))
                << "task" << k.key << k.modifiers << QString::fromLatin1(k.task);
            QTest::newRow(qPrintable(QStringLiteral("series results, %1").arg(k.name)))
                << "series" << k.key << k.modifiers << QString::fromLatin1(k.task);
            QTest::newRow(qPrintable(QStringLiteral("plot window, %1").arg(k.name)))
                << "plot" << k.key << k.modifiers << QString::fromLatin1(k.plot);
            QTest::newRow(qPrintable(QStringLiteral("modal plot window, %1").arg(k.name)))
                << "modal plot" << k.key << k.modifiers << QString();
        }
    }

    void keysInWindowsBeside()
    {
        QFETCH(QString, window);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, command);
        int bitmapAsked = 0;
        // Both file dialogs are replaced by hooks that note the request and return no name, so a
        // key press neither blocks the test nor reads or writes a file.
        const TSaveDialogHook previousBitmap
            = SetSaveDialogHook([&bitmapAsked](QWidget *, const QString &) {
                  ++bitmapAsked;
                  return std::optional<QString>();
              });
        QStringList setupAsked;
        const TSetupDialogHook previousSetup
            = SetSetupDialogHook([&setupAsked](QWidget *, bool save, const QString &) {
                  setupAsked << (save ? QStringLiteral("save") : QStringLiteral("open"));
                  return std::optional<QString>();
              });
        // A command that opens a modal dialog finds it answered.
        const auto closeDialogs = [] {
            // Must be called before the key is sent: a modal dialog blocks inside its own event
            // loop, and the queued timer fires there and rejects it. Plot windows are dialogs too
            // and are spared, since in the modal rows the plot window is the one under test.
            QTimer::singleShot(0, qApp, [] {
                if (QWidget *modal = QApplication::activeModalWidget())
                    if (auto *dialog = qobject_cast<QDialog *>(modal);
                        dialog && !qobject_cast<TDiagramIncrease *>(dialog))
                        dialog->reject();
            });
        };

        // The hash finds spies by name while the vector owns them. They are held through
        // unique_ptr so that the raw pointers in the hash stay valid as the vector grows.
        QHash<QString, QSignalSpy *> spies;
        std::vector<std::unique_ptr<QSignalSpy>> owned;
        for (const QString &name : SharedCommandNames()) {
            owned.push_back(
                std::make_unique<QSignalSpy>(form->Commands().Action(name), &QAction::triggered));
            spies[name] = owned.back().get();
        }
        // QHash has no fixed order, which does no harm here because the result is compared with
        // lists of at most one name. A second command fired by the same key makes the comparison
        // fail.
        const auto fired = [&] {
            QStringList names;
            for (auto it = spies.cbegin(); it != spies.cend(); ++it)
                if (it.value()->count() > 0)
                    names << it.key();
            return names;
        };

        QWidget *target = nullptr;
        TDiagramIncrease *plot = Forms().DiagramIncrease;
        int refreshed = 0;
        if (window == QLatin1String("task")) {
            target = showTask();
        } else if (window == QLatin1String("series")) {
            // Its plot window inside it has keys of its own, which are not the results'.
            SetPlotWindowsIndependent(true);
            TFormSeriesResults &results = SeriesResultsWindow(*form);
            ShowSeriesResults(results);
            QVERIFY(results.isVisible() && !results.isModal());
            target = &results;
        } else {
            SetPlotWindowsIndependent(window == QLatin1String("plot"));
            // The counting hook is removed so that a modal plot window really opens and blocks, as
            // it does in the program.
            SetViewModalHook({});
            if (window == QLatin1String("plot")) {
                form->MenuOscilloscope->trigger();
                target = plot;
                connect(plot->MenuRefresh, &QAction::triggered, plot,
                        [&refreshed] { ++refreshed; });
            }
            // Opening the window went through MenuOscilloscope, which is itself among the watched
            // commands. Without clearing, the F5 row would report it as fired by the key.
            for (auto &spy : owned)
                spy->clear();
        }

        QSignalSpy bmp(plot->MenuBmp, &QAction::triggered);
        QStringList firedInModal;
        bool exitPending = false;
        if (window == QLatin1String("modal plot")) {
            // The bench waits for a modal window: none of its commands runs from there.
            bool active = false;
            // Queued before the trigger, because a modal window does not let trigger() return
            // until it closes. The lambda does all the work from inside that wait.
            QTimer::singleShot(0, plot, [&] {
                for (auto &spy : owned)
                    spy->clear();
                QApplication::setActiveWindow(plot);
                active = QTest::qWaitForWindowActive(plot);
                closeDialogs();
                QTest::keyClick(plot, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
                // Taken while the window is still open, so that the trigger which opened it is not
                // mistaken for one caused by the key.
                firedInModal = fired();
                // Closes the window to end the modal wait; otherwise the trigger below would never
                // return.
                plot->SpeedButtonCloseClick();
            });
            form->MenuOscilloscope->trigger();
            // Also fails if the lambda never ran, in which case an empty list of fired commands
            // would prove nothing.
            QVERIFY(active);
            QCOMPARE(firedInModal, QStringList());
            QCOMPARE(refreshed, 0);
        } else {
            activate(target);
            closeDialogs();
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // Called for every key, not just Ctrl+Q: it reports whether a quit is waiting and
            // gives the queued dialog closer a chance to run when no dialog opened.
            exitPending = takeExitRequest();
            if (command.startsWith(QLatin1String("own "))) {
                // When the window has its own action on the key, no main window command may fire
                // as well. On Ctrl+S in a plot window, the bitmap dialog is asked for once and
                // MenuSaveSetup stays silent.
                QVERIFY2(fired().isEmpty(), qPrintable(fired().join(QLatin1Char(' '))));
                if (command.endsWith(QLatin1String("MenuBmp")))
                    QCOMPARE(bitmapAsked, 1);
                else
                    QCOMPARE(refreshed, 1);
            } else {
                // Exactly one command, and the expected one. A quit may be waiting after MenuExit
                // and after no other.
                QCOMPARE(fired(), QStringList {command});
                QCOMPARE(exitPending, command == QLatin1String("MenuExit"));
                if (command == QLatin1String("MenuSaveSetup"))
                    QCOMPARE(setupAsked, QStringList {"save"});
                if (command == QLatin1String("MenuOpenSetup"))
                    QCOMPARE(setupAsked, QStringList {"open"});
                // Counterpart of the Ctrl+S rule: from the task and series windows the key saves
                // the setup and must not reach the plot window's bitmap command.
                QCOMPARE(bmp.count(), 0);
            }
        }
        SetSaveDialogHook(previousBitmap);
        SetSetupDialogHook(previousSetup);
        // Puts the counting hook back, since it is installed once for the class and was removed
        // above for the plot rows.
        SetViewModalHook([this](TDiagramIncrease &) { ++m_modalShown; });
        if (plot->isVisible())
            plot->close();
    }

    // The log-out asks like "Выход" when it may; "Отмена" cancels it, and after an answer
    // the quitting that follows does not ask again.
    void sessionEnd_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("mayAsk");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<int>("questions");
        const int save = int(TSaveChangesAnswer::Save);
        const int discard = int(TSaveChangesAnswer::Discard);
        const int cancel = int(TSaveChangesAnswer::Cancel);
        // The answer matters only where a question is expected. "Unchanged" and "no asking" carry
        // Cancel on purpose: if the question were asked after all, the session would be stopped
        // and the row would fail.
        QTest::newRow("unchanged") << false << true << cancel << true << 0;
        QTest::newRow("changed, saved") << true << true << save << true << 1;
        QTest::newRow("changed, let go") << true << true << discard << true << 1;
        QTest::newRow("changed, stays") << true << true << cancel << false << 1;
        QTest::newRow("changed, no asking") << true << false << cancel << true << 0;
    }

    void sessionEnd()
    {
        QFETCH(bool, changed);
        QFETCH(bool, mayAsk);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        QFETCH(int, questions);
        const QString path = dir->filePath(QStringLiteral("сеанс.sblab"));
        // Saving first gives the setup a file and a state to be compared with, so the unchanged
        // row has nothing to ask about and the answer Save has a path to write to.
        QVERIFY(SetupCommandsOf(*form)->SaveSetup(path));
        if (changed) {
            gaussBench();
            form->RunBench();
        }
        int asked = 0;
        // Stands in for the question box: counts how often it would appear and gives the row's
        // answer.
        const TSaveChangesHook previous = SetSaveChangesHook([&](QWidget *, const QString &) {
            ++asked;
            return TSaveChangesAnswer(answer);
        });
        QCOMPARE(AnswerSessionEnd(*form, mayAsk), goesOn);
        QCOMPARE(asked, questions);
        // Follows the log-out with the ordinary exit. In the row "changed, saved" the count is 1
        // after the log-out and must still be 1 after MenuExit. Rows that were stopped, or that
        // could not ask, have no answer to carry over.
        if (goesOn && mayAsk) {
            form->MenuExit->trigger();
            // Proves that the exit went through and also withdraws it, so that the rows after this
            // one still have working event loops.
            QVERIFY(takeExitRequest());
            QCOMPARE(asked, questions);
        }
        SetSaveChangesHook(previous);
    }
};

SB_REGISTER_TEST(TestWindowsBeside);
#include "tst_windowsbeside.moc"
