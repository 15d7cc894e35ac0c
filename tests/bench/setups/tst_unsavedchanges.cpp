// What counts as an unsaved change of the bench: anything a save would write differently from
// what was last opened or saved (or from the fresh start) — a dialog's value, the seed, the
// title or task, the readings of a run — and nothing else.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "SetupTestSupport.h"

#include "DiagramIncreaseUnit.h"
#include "Messages.h"
#include "RecentSetups.h"
#include "SetupCommands.h"
#include "SetupFile.h"
#include "Views.h"

#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using setuptest::ChooseSeed;
using setuptest::Type;
using setuptest::WhenOpen;

namespace {

const QString ExamplesDir = QStringLiteral(SIGNALBENCH_EXAMPLES_DIR);

// The step is queued before the click because Image12Click opens the amplifier dialog modally: the
// zero timer inside WhenOpen fires in that dialog's own event loop, types the gain, commits it
// through the Enter handler and presses Button1. Queued after the click, it would come too late.
void setGain(TForm1 &form, const QString &gain)
{
    TFormAmplifier *amplifier = Forms().FormAmplifier;
    WhenOpen(amplifier, [amplifier, gain] {
        Type(amplifier->EditFloat1, gain, [amplifier] { amplifier->EditFloat1KeyDown(KeyEnter); });
    });
    form.Image12Click();
}

// Whether the program was asked to end (an exit is pending); the request is taken so that later
// modal loops of the test run normally.
bool takeExitRequest()
{
    // The probe tells the two cases apart by its return code. With no exit pending the loop runs,
    // the timer fires and exec returns 1; with one pending, exec returns another code without
    // handling the timer.
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
    // A pending exit ends every loop at once, before it runs.
    const bool pending = probe.exec() != 1;
    if (pending) {
        // Running the application's own loop once and ending it at once clears the pending exit.
        // Otherwise the next modal dialog would return immediately and its queued step would not
        // run inside it.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    return pending;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each data row gets fresh windows and a fresh temporary folder from init. The tests drive the
// real handlers through queued dialog steps and then ask the controller whether the bench has
// unsaved changes. Hooks answer the questions and file dialogs that would otherwise wait for a
// user.
class TestUnsavedChanges : public QObject
{
    Q_OBJECT

    QLocale m_locale;
    // Obtained from StartWindows and valid only until StopWindows, so cleanup clears it.
    TForm1 *form = nullptr;
    // Holds the recent list and every setup a test writes; resetting it deletes the folder with
    // its contents.
    std::unique_ptr<QTemporaryDir> dir;
    TViewModalHook m_previousViewHook;

private slots:
    void initTestCase()
    {
        m_locale = QLocale();
        // The Russian locale makes the decimal sign a comma, so Type turns "0.5" into "0,5" before
        // the field reads it. The previous default is put back in cleanupTestCase.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        m_previousViewHook = SetViewModalHook([](TDiagramIncrease &) {});
    }

    void cleanupTestCase()
    {
        SetViewModalHook(m_previousViewHook);
        QLocale::setDefault(m_locale);
    }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // Set before the windows start, so that whatever they do with the recent list stays inside
        // this test's folder.
        SetRecentSetupsFile(dir->filePath(QStringLiteral("recent.ini")));
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
    }

    void cleanup()
    {
        // The windows go first, while the folder and the recent list's path are still in place;
        // the folder is removed last.
        benchtest::StopWindows();
        form = nullptr;
        SetRecentSetupsFile(QString());
        dir.reset();
    }

    void whatCountsAsAChange_data()
    {
        QTest::addColumn<QString>("from"); // "start", "opened" or "saved"
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("unsaved");
        // Three starting points times eleven actions give 33 rows, named like "opened: the gain".
        // The flag is the same for all three starts, except where the test body overrides it.
        for (const char *from : {"start", "opened", "saved"}) {
            const auto row = [from](const char *action, bool unsaved) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(from, action)))
                    << QString::fromLatin1(from) << QString::fromLatin1(action) << unsaved;
            };
            row("nothing", false);
            row("a run", true);
            row("the gain", true);
            row("the gain and back", false);
            row("the meter's level", true);
            row("an indicator's decimals", true);
            row("the histogram's settings", true);
            row("the histogram cancelled", false);
            row("a repeatable seed", true);
            // False holds for "start" and "saved"; the test body turns it to true for "opened",
            // where viewing runs the stale bench first.
            row("the oscilloscope viewed", false);
            row("the dialogs opened and left", false);
        }
    }

    void whatCountsAsAChange()
    {
        QFETCH(QString, from);
        QFETCH(QString, action);
        QFETCH(bool, unsaved);
        TSetupCommands *setups = SetupCommandsOf(*form);
        // Collects the messages raised during the row; the last check requires that there were
        // none.
        TMessageRecorder messages;
        if (from == QLatin1String("opened")) {
            QVERIFY(setups->OpenSetup(ExamplesDir + QStringLiteral("/two-generators-task.sblab")));
        } else if (from == QLatin1String("saved")) {
            // A bench whose every run reads anew.
            TFormGenerator *g1 = form->FormGenerators[0];
            // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so
            // the signal is emitted by hand to let the dialog react to the new kind.
            WhenOpen(g1, [g1] {
                g1->ComboBox1->setCurrentIndex(gkGaussNoise);
                emit g1->ComboBox1->activated(gkGaussNoise);
                Type(g1->EditFloatD, "1",
                     [g1] { g1->EditFloatAKeyDown(g1->EditFloatD, KeyEnter); });
            });
            // The argument is not the array index: 2 opens the dialog of FormGenerators[0].
            form->GeneratorImageClick(2);
            // Run before saving, so the file already holds readings. The row "a run" then has to
            // be noticed by new noise readings differing from the saved ones.
            form->RunBench();
            QVERIFY(setups->SaveSetup(dir->filePath(QStringLiteral("работа.sblab"))));
        }
        // Each starting point must count as unchanged before the action, so that a true result
        // afterwards can only come from the action.
        QVERIFY(!form->Controller().HasUnsavedChanges());

        TForms &forms = Forms();
        if (action == QLatin1String("a run")) {
            form->RunBench();
        } else if (action == QLatin1String("the gain")) {
            setGain(*form, QStringLiteral("2"));
        } else if (action == QLatin1String("the gain and back")) {
            // The text is read back in the locale's notation. Type replaces only dots, so a value
            // such as "1,5" is typed again unchanged.
            const QString gain = forms.FormAmplifier->EditFloat1->text();
            setGain(*form, QStringLiteral("2"));
            setGain(*form, gain);
        } else if (action == QLatin1String("the meter's level")) {
            TFormIPV *ipv = forms.FormIPV;
            WhenOpen(ipv, [ipv] {
                Type(ipv->EditFloatL, "0.5", [ipv] { ipv->EditFloatLKeyDown(KeyEnter); });
            });
            form->Image13Click();
            // A bench opened stale ran when the meter closed; the change is the level alone.
            if (from == QLatin1String("opened"))
                QVERIFY(form->RunCount() > 0);
        } else if (action == QLatin1String("an indicator's decimals")) {
            WhenOpen(form->FormIndRMS, [this] { form->FormIndRMS->ComboBox1->setCurrentIndex(4); });
            form->Image16Click();
        } else if (action == QLatin1String("the histogram's settings")) {
            // With a run in hand, so that the build runs nothing of its own.
            if (form->IsStale())
                form->RunBench();
            // Saving sets a new baseline after the run. Without it the readings alone would make
            // the bench unsaved, and the row would pass even if the histogram's settings were
            // ignored.
            setups->SaveSetup(dir->filePath(QStringLiteral("с прогоном.sblab")));
            QVERIFY(!form->Controller().HasUnsavedChanges());
            TFormGist *gist = forms.FormGist;
            WhenOpen(gist, [gist] { gist->RadioButton2->click(); });
            form->SpeedButton5Click();
        } else if (action == QLatin1String("the histogram cancelled")) {
            TFormGist *gist = forms.FormGist;
            // A plain timer instead of WhenOpen, which would finish with Button1 and accept the
            // settings. Here Button2 leaves the dialog after two controls were altered, and
            // neither may count.
            QTimer::singleShot(0, gist, [gist] {
                gist->RadioButton2->click();
                gist->CheckBox1->click();
                gist->Button2->click();
            });
            form->SpeedButton5Click();
        } else if (action == QLatin1String("a repeatable seed")) {
            ChooseSeed(*form, 4242);
        } else if (action == QLatin1String("the oscilloscope viewed")) {
            form->MenuOscilloscope->trigger();
            // Only a stale bench (an opened one) runs first.
            unsaved = from == QLatin1String("opened");
        } else if (action == QLatin1String("the dialogs opened and left")) {
            // The empty actions still end with Button1, so each dialog is accepted with nothing
            // altered. This catches a dialog that writes back a rounded or reformatted value on
            // closing.
            WhenOpen(forms.FormAmplifier, [] {});
            form->Image12Click();
            WhenOpen(forms.FormTurn, [] {});
            form->N24Click();
            WhenOpen(form->FormGenerators[0], [] {});
            form->GeneratorImageClick(2);
            WhenOpen(form->FormIndIPV, [] {});
            form->Image15Click();
        }
        QCOMPARE(form->Controller().HasUnsavedChanges(), unsaved);
        QVERIFY(messages.messages.isEmpty());
    }

    // Quitting, closing and replacing the setup ask first when the bench has changes: "Сохранить"
    // writes the open file and goes on, "Не сохранять" goes on, "Отмена" stays. An unchanged
    // bench goes on without a word.
    void leavingAsksFirst_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer"); // "unchanged" for a bench without changes
        // Six ways of leaving times four answers give 24 rows.
        for (const char *how :
             {"exit item", "Ctrl+Q", "tool button", "close box", "open", "recent"}) {
            for (const char *answer : {"unchanged", "save", "discard", "cancel"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(how, answer)))
                    << QString::fromUtf8(how) << QString::fromLatin1(answer);
        }
    }

    void leavingAsksFirst()
    {
        QFETCH(QString, how);
        QFETCH(QString, answer);
        TSetupCommands *setups = SetupCommandsOf(*form);
        const QString opened = dir->filePath(QStringLiteral("вариант.sblab"));
        const QString other = dir->filePath(QStringLiteral("другой.sblab"));
        // Copies are used because the "save" rows overwrite the open file, and the shared examples
        // must stay as they are.
        QVERIFY(QFile::copy(ExamplesDir + QStringLiteral("/two-generators-task.sblab"), opened));
        QVERIFY(QFile::copy(ExamplesDir + QStringLiteral("/gauss.sblab"), other));
        QVERIFY(setups->OpenSetup(opened));
        // Added after the first setup was opened, so it is the newest entry and RecentClick(0)
        // opens it.
        AddRecentSetup(other);
        setups->UpdateRecentItems();
        if (answer != QLatin1String("unchanged"))
            form->RunBench();
        const QByteArray before = contentsOf(opened);

        QStringList questions;
        // For "unchanged" the hook would fall through to Cancel, so an unexpected question shows
        // up both in the list and as a bench that stayed.
        const TSaveChangesHook previous
            = SetSaveChangesHook([&](QWidget *, const QString &question) {
                  questions << question;
                  return answer == QLatin1String("save")   ? TSaveChangesAnswer::Save
                      : answer == QLatin1String("discard") ? TSaveChangesAnswer::Discard
                                                           : TSaveChangesAnswer::Cancel;
              });
        // A save dialog gets no name: the bench already has a file, so saving must succeed without
        // asking for one. An open dialog is given the other setup.
        const TSetupDialogHook previousDialog
            = SetSetupDialogHook([&other](QWidget *, bool save, const QString &) {
                  return save ? std::optional<QString>() : std::optional<QString>(other);
              });
        // The key press for Ctrl+Q needs an active window, since Qt matches shortcuts against it,
        // and the close box row judges by visibility.
        form->show();
        QApplication::setActiveWindow(form);
        QVERIFY(QTest::qWaitForWindowActive(form));

        bool goneOn = false;
        if (how == QLatin1String("exit item")) {
            form->MenuExit->trigger();
            goneOn = takeExitRequest();
        } else if (how == QLatin1String("Ctrl+Q")) {
            QTest::keyClick(form, Qt::Key_Q, Qt::ControlModifier);
            goneOn = takeExitRequest();
        } else if (how == QLatin1String("tool button")) {
            form->SpeedButton4->click();
            goneOn = takeExitRequest();
        } else if (how == QLatin1String("close box")) {
            form->close();
            goneOn = !form->isVisible();
        } else if (how == QLatin1String("open")) {
            setups->OpenSetupClick();
            goneOn = form->Controller().SetupPath() == other;
        } else {
            setups->RecentClick(0);
            goneOn = form->Controller().SetupPath() == other;
        }
        // The hooks refer to local variables, and a failing QCOMPARE returns from the test at
        // once, so they are put back before the comparisons.
        SetSaveChangesHook(previous);
        SetSetupDialogHook(previousDialog);

        const bool asked = answer != QLatin1String("unchanged");
        QCOMPARE(questions,
                 asked ? QStringList {QStringLiteral("Сохранить изменения в установке "
                                                     "«вариант.sblab»?")}
                       : QStringList());
        QCOMPARE(goneOn, answer != QLatin1String("cancel"));
        const QByteArray after = contentsOf(opened);
        if (answer == QLatin1String("save")) {
            // The run's readings are what the save adds, so the file must differ and contain a
            // results key.
            QVERIFY(after != before);
            QVERIFY(after.contains("\"results\""));
        } else {
            QCOMPARE(after, before);
        }
        if (answer == QLatin1String("cancel"))
            QVERIFY(form->Controller().HasUnsavedChanges());
    }

    // A bench never saved: "Сохранить" asks for a name, proposing the default one; cancelling
    // that dialog keeps the program running.
    void savingANewBenchAsksForAName_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("named") << true;
        QTest::newRow("name dialog cancelled") << false;
    }

    void savingANewBenchAsksForAName()
    {
        QFETCH(bool, named);
        // The run gives the fresh bench something to save; an unchanged one would exit without a
        // question.
        form->RunBench();
        const QString path = dir->filePath(QStringLiteral("новая.sblab"));
        QStringList asked;
        const TSaveChangesHook previous
            = SetSaveChangesHook([&asked](QWidget *, const QString &question) {
                  asked << question;
                  return TSaveChangesAnswer::Save;
              });
        // Both hooks append to the same list, so the comparison below also checks the order: first
        // the question, then the save dialog with its proposed name.
        const TSetupDialogHook previousDialog
            = SetSetupDialogHook([&](QWidget *, bool save, const QString &name) {
                  asked << QStringLiteral("%1 %2").arg(save ? "save" : "open", name);
                  return named ? std::optional<QString>(path) : std::optional<QString>();
              });
        form->MenuExit->trigger();
        const bool exited = takeExitRequest();
        SetSaveChangesHook(previous);
        SetSetupDialogHook(previousDialog);
        QCOMPARE(asked,
                 (QStringList {QStringLiteral("Сохранить изменения в установке «Установка.sblab»?"),
                               QStringLiteral("save Установка.sblab")}));
        // With a name given, the program exits, the file exists and nothing is unsaved. With the
        // dialog cancelled, all three turn round: no exit, no file, changes kept.
        QCOMPARE(exited, named);
        QCOMPARE(QFile::exists(path), named);
        QCOMPARE(form->Controller().HasUnsavedChanges(), !named);
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output has to be included at the end,
// after the class is defined.
SB_REGISTER_TEST(TestUnsavedChanges);
#include "tst_unsavedchanges.moc"
