// The window's setup commands: a bench set by hand, saved, reset and opened again shows the
// same dialogs, hints and readings; refused files leave the bench exactly as it was; the
// recent list, the task window, the caption, the results written, and the failed save.
#include "Mnemonics.h"
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "SetupTestSupport.h"

#include "CommandRegistry.h"
#include "DiagramIncreaseUnit.h"
#include "Messages.h"
#include "RecentSetups.h"
#include "SetupCommands.h"
#include "SetupDialogs.h"
#include "SetupFile.h"
#include "UnitSetupProperties.h"
#include "UnitTask.h"
#include "Views.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

using setuptest::ChooseSeed;
using setuptest::Snapshot;
using setuptest::Type;
using setuptest::WhenOpen;

namespace {

const QString ExamplesDir = QStringLiteral(SIGNALBENCH_EXAMPLES_DIR);
const QString Caption = QStringLiteral("Исследование случайных сигналов");

// Lists hidden entries and, through QDir::System, broken links and special files, so whatever a
// failed save might leave in the folder shows up in a comparison.
QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty result as an empty one. A check that the
// contents lack something therefore needs the save before it to have been verified.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The student sets a generator in its dialog: kind, typed numbers, the random phase box.
void setGenerator(TForm1 &form, int index, int kind, const QStringList &numbers, bool random)
{
    TFormGenerator *dialog = form.FormGenerators[index];
    WhenOpen(dialog, [=] {
        dialog->ComboBox1->setCurrentIndex(kind);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user. It is emitted by hand so that the dialog reacts as it would to the mouse.
        emit dialog->ComboBox1->activated(kind);
        TEditFloat *fields[]
            = {dialog->EditFloatA, dialog->EditFloatD, dialog->EditFloatFi, dialog->EditFloatFr};
        for (int i = 0; i < 4; ++i) {
            if (!numbers[i].isEmpty())
                Type(fields[i], numbers[i],
                     [=] { dialog->EditFloatAKeyDown(fields[i], KeyEnter); });
        }
        // A click flips the box, so it is made when the state differs from the wanted one and not
        // otherwise.
        if (dialog->CheckBox1->isChecked() != random)
            dialog->CheckBox1->click();
    });
    // The generators' pictures are numbered from 2: index 0, which is Г1, is picture 2, and index
    // 9 is picture 11. The hints use the same numbers, as Hint(2) for Г1 shows further down.
    form.GeneratorImageClick(index + 2);
}

// Every dialog of the bench set by hand, ending with a repeatable seed.
void setBenchByHand(TForm1 &form)
{
    setGenerator(form, 0, gkHarmonic, {"1.5", "", "-45", "2"}, false);
    setGenerator(form, 3, gkUniformNoise, {"", "0.25", "", ""}, false);
    // This generator is set twice, and the order matters: the random phase is ticked while it is
    // harmonic, then the kind changes to Gaussian noise. The file has to carry the phase box
    // although the final kind is a noise.
    setGenerator(form, 6, gkHarmonic, {"3", "", "", "0.5"}, true);
    setGenerator(form, 9, gkGaussNoise, {"", "1.1", "", ""}, false);
    setGenerator(form, 6, gkGaussNoise, {"", "", "", ""}, true); // the box stays checked

    TForms &forms = Forms();
    TFormAmplifier *amplifier = forms.FormAmplifier;
    WhenOpen(amplifier, [amplifier] {
        Type(amplifier->EditFloat1, "2.5", [amplifier] { amplifier->EditFloat1KeyDown(KeyEnter); });
    });
    form.Image12Click();
    TFormIPV *ipv = forms.FormIPV;
    WhenOpen(ipv, [ipv] {
        Type(ipv->EditFloatL, "0.5", [ipv] { ipv->EditFloatLKeyDown(KeyEnter); });
        Type(ipv->EditFloatI, "0.2", [ipv] { ipv->EditFloatIKeyDown(KeyEnter); });
    });
    form.Image13Click();
    // Index 3 gives three decimals on this indicator. savedBenchOpensAgainTheSame relies on it
    // when it counts the digits after the comma.
    WhenOpen(form.FormIndRMS, [&form] { form.FormIndRMS->ComboBox1->setCurrentIndex(3); });
    form.Image16Click();
    WhenOpen(form.FormIndIPV, [&form] { form.FormIndIPV->ComboBox1->setCurrentIndex(4); });
    form.Image15Click();
    TFormGist *gist = forms.FormGist;
    WhenOpen(gist, [gist] {
        gist->CheckBox1->click();
        Type(gist->EditFloat1, "0.05", [gist] { gist->EditFloat1KeyDown(KeyEnter); });
        gist->RadioButton1->click();
    });
    form.SpeedButton5Click();
    TFormTurn *turn = forms.FormTurn;
    WhenOpen(turn, [turn] {
        // As with the generators' kind, the index alone would not notify the dialog, so both lists
        // emit activated themselves.
        turn->ComboBoxT->setCurrentIndex(1);
        emit turn->ComboBoxT->activated(1);
        turn->ComboBoxN->setCurrentIndex(0);
        emit turn->ComboBoxN->activated(0);
    });
    form.N24Click();
    // A fixed seed makes two runs comparable number by number. With a seed from the clock the
    // readings after reopening could not be expected to match.
    ChooseSeed(form, 777);
}

} // namespace

// One window per test: init starts it on an empty folder with its own list of recent files,
// cleanup stops it. File dialogs are replaced for the whole class by a hook that answers with
// m_chosen and notes in m_dialogs what was proposed. Tests drive the bench through the form and
// its setup commands, then compare snapshots, captions, messages and files.
class TestSetupWindow : public QObject
{
    Q_OBJECT

    QLocale m_locale;
    // Set anew by init and restart. Pointers taken from the form before a restart must not be used
    // after it.
    TForm1 *form = nullptr;
    TSetupCommands *commands = nullptr;
    std::unique_ptr<QTemporaryDir> dir;
    TViewModalHook m_previousViewHook;
    TSetupDialogHook m_previousDialogHook;
    // Kept until changed, so two dialogs in a row get the same answer; init clears it between
    // tests.
    std::optional<QString> m_chosen; // what the next file dialog answers
    QStringList m_dialogs; // "open" or "save" and the name each dialog proposed

    // Closes the program's windows and starts them again within one test. The folder and the
    // recent list stay, so whatever the new window knows comes from files.
    void restart()
    {
        benchtest::StopWindows();
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        commands = SetupCommandsOf(*form);
    }

    QString file(const QString &name) const { return dir->filePath(name); }

private slots:
    void initTestCase()
    {
        // Read before the default is replaced, because afterwards the earlier locale could not be
        // found out. The default belongs to the whole process and would otherwise reach the tests
        // that run after this class.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // The view is handed to a function that does nothing, so no modal view waits for a user
        // during the tests.
        m_previousViewHook = SetViewModalHook([](TDiagramIncrease &) {});
        // The hook notes the direction and the proposed name, then returns the prepared answer. It
        // holds a pointer to this object, which is why cleanupTestCase has to put the previous
        // hook back before the object is gone.
        m_previousDialogHook = SetSetupDialogHook([this](QWidget *, bool save, const QString &n) {
            m_dialogs << (save ? QStringLiteral("save ") : QStringLiteral("open ")) + n;
            return m_chosen;
        });
    }

    void cleanupTestCase()
    {
        SetSetupDialogHook(m_previousDialogHook);
        SetViewModalHook(m_previousViewHook);
        QLocale::setDefault(m_locale);
    }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // Set before the windows start, so that the menu is built from the test's own empty list
        // and not from the list of whoever runs the tests.
        SetRecentSetupsFile(file(QStringLiteral("recent.ini")));
        m_chosen.reset();
        m_dialogs.clear();
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        commands = SetupCommandsOf(*form);
        // When a check in init fails, QTest does not run the test function, so the tests can use
        // the commands without checking them again.
        QVERIFY(commands);
    }

    void cleanup()
    {
        // The windows go first, while the folder still exists; dropping the QTemporaryDir at the
        // end deletes it with everything the test saved.
        benchtest::StopWindows();
        form = nullptr;
        SetRecentSetupsFile(QString());
        dir.reset();
    }

    // The state of a bench with no file opened: no task to show, no recent files and a caption
    // without a title.
    void menuItems()
    {
        QCOMPARE(commands->MenuOpenSetup->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(commands->MenuSaveSetup->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QVERIFY(!commands->MenuTask->isEnabled());
        for (QAction *item : commands->RecentItems)
            QVERIFY(!item->isVisible());
        QCOMPARE(form->windowTitle(), Caption);
    }

    void savedBenchOpensAgainTheSame()
    {
        setBenchByHand(*form);
        const QStringList byHand = Snapshot(*form);
        const QString path = file(QStringLiteral("работа.sblab"));
        m_chosen = path;
        // Saved before the run, so the file describes settings and seed alone. The readings after
        // reopening have to be computed again and cannot have been taken from the file.
        commands->SaveSetupClick();
        QCOMPARE(m_dialogs, QStringList {QStringLiteral("save Установка.sblab")});
        QVERIFY(QFileInfo::exists(path));
        form->RunBench();
        const QString rms = form->Label1->text();
        const QString ipv = form->Label2->text();
        // Copied by value, since restart replaces the form and the bench it holds.
        const std::vector<double> x(form->Bench().Realization.begin(),
                                    form->Bench().Realization.begin() + 10000);

        restart();
        m_chosen = path;
        commands->OpenSetupClick();
        // The window was started afresh, so equality here means the file carried all that the
        // snapshot shows.
        QCOMPARE(Snapshot(*form), byHand);
        // Both dialogs then propose the file in hand.
        commands->SaveSetupClick();
        commands->OpenSetupClick();
        QCOMPARE(m_dialogs,
                 (QStringList {QStringLiteral("save Установка.sblab"), QStringLiteral("open "),
                               QStringLiteral("save ") + path, QStringLiteral("open ") + path}));
        form->RunBench();
        QCOMPARE(form->Label1->text(), rms);
        QCOMPARE(form->Label2->text(), ipv);
        // The realization is compared value for value and exactly. Equal readings alone could hide
        // a different sequence behind rounding to a few digits.
        QVERIFY(std::equal(x.begin(), x.end(), form->Bench().Realization.begin()));
        // The part after the decimal comma has three digits, as chosen in the indicator's dialog
        // by setBenchByHand.
        QCOMPARE(form->Label1->text().section(QLatin1Char(','), 1).size(), 3);
    }

    void headerAloneGivesTheFreshBench()
    {
        // What a fresh start shows once its readings are stale; the ИПВ meter's hint is the
        // one its dialog composes (with units), as after opening and closing it by hand.
        WhenOpen(Forms().FormIPV, [] {});
        form->Image13Click();
        form->MarkResultsStale();
        const QStringList fresh = Snapshot(*form);

        const QString mixed = ExamplesDir + QStringLiteral("/two-generators-task.sblab");
        // Opens a different bench first and checks that it differs. Without this the header file
        // could leave everything untouched and the comparison with the fresh state would still
        // pass.
        QVERIFY(commands->OpenSetup(mixed));
        QVERIFY(Snapshot(*form) != fresh);
        const QString header = file(QStringLiteral("header.sblab"));
        QVERIFY(writeBytes(header, R"({"format": "signalbench-setup", "version": 1})"));
        QVERIFY(commands->OpenSetup(header));
        QCOMPARE(Snapshot(*form), fresh);
        QCOMPARE(form->windowTitle(), Caption);
    }

    void refusedFileLeavesTheBench_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fault");
        // The gain of 2 is valid and stands before the bad interval. A reader that applied fields
        // as it met them would already have changed the amplifier when it came to the fault.
        QTest::newRow("outside limits")
            << QByteArray(R"({"format": "signalbench-setup", "version": 1, "gain": 2,
                             "ipv": {"interval_mV": 0}})")
            << QStringLiteral("ipv.interval_mV: 0 — допустимо от 0.001 до 10000");
        // The second line is the nine characters of the key with its quotes, and the file ends
        // there; the fault names column 10, just after them.
        QTest::newRow("malformed") << QByteArray("{\"format\": \"signalbench-setup\",\n\"version\"")
                                   << QStringLiteral("строка 2, столбец 10: строка не закрыта");
        QTest::newRow("newer") << QByteArray(R"({"format": "signalbench-setup", "version": 3})")
                               << QStringLiteral("version: 3 — версия новее этой программы, "
                                                 "поддерживаются версии 1 и 2");
        QTest::newRow("nine generators")
            << QByteArray(R"({"format": "signalbench-setup", "version": 1,
                             "generators": [{}, {}, {}, {}, {}, {}, {}, {}, {}]})")
            << QStringLiteral("generators: генераторов 9 — нужно ровно 10, Г1 первым");
        // Empty bytes mark the row for which no file is written at all.
        QTest::newRow("missing") << QByteArray() << QStringLiteral("файл не найден");
    }

    void refusedFileLeavesTheBench()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fault);
        QVERIFY(commands->OpenSetup(ExamplesDir + QStringLiteral("/gauss.sblab")));
        // The bench is run first so that it has current readings. A refused file must leave these
        // alone as well, not mark them stale.
        form->RunBench();
        const QStringList before = Snapshot(*form);
        const QStringList recent = RecentSetups();
        const QString path = file(QStringLiteral("плохой.sblab"));
        if (!bytes.isEmpty())
            QVERIFY(writeBytes(path, bytes));

        TMessageRecorder recorder;
        m_chosen = path;
        commands->OpenSetupClick();
        QCOMPARE(recorder.messages, QStringList {SetupRefusedMessage(path, fault)});
        QVERIFY(recorder.messages.constFirst().contains(QDir::toNativeSeparators(path)));
        QCOMPARE(Snapshot(*form), before);
        // A refused file does not enter the recent list, nor does it change the order there.
        QCOMPARE(RecentSetups(), recent);
        QCOMPARE(form->windowTitle(), Caption + QStringLiteral(" — Гауссов шум, СКО 1 мВ"));
    }

    // The last column tells whether the task window is expected to open by itself.
    void examplesOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("task");
        QTest::newRow("off") << "off.sblab"
                             << "Все генераторы выключены" << false;
        QTest::newRow("harmonic") << "harmonic.sblab"
                                  << "Гармонический сигнал 1 мВ, 1 кГц" << false;
        QTest::newRow("uniform") << "uniform.sblab"
                                 << "Шум с равномерным распределением, СКО 1 мВ" << false;
        QTest::newRow("gauss") << "gauss.sblab"
                               << "Гауссов шум, СКО 1 мВ" << false;
        QTest::newRow("two generators") << "two-generators-task.sblab"
                                        << "Лабораторная работа 1, вариант 3" << true;
    }

    void examplesOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(bool, task);
        TMessageRecorder recorder;
        const QString path = ExamplesDir + QLatin1Char('/') + name;
        QVERIFY(commands->OpenSetup(path));
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(form->windowTitle(), Caption + QStringLiteral(" — ") + title);
        // Opening changes the settings without running the bench, so readings from before must not
        // pass as results of the new setup.
        QVERIFY(form->IsStale());
        // Available for all five examples, also those that open no task window.
        QVERIFY(commands->MenuTask->isEnabled());
        // The task is shown once, when the file is opened.
        QCOMPARE(commands->FormTask && commands->FormTask->isVisible(), task);
        // The file is read a second time, apart from the window, to have something independent to
        // compare with. CurrentSetup goes the other way, from the bench back to a setup, so a
        // value lost in the dialogs would differ.
        const TSetup setup = *ReadSetupFile(path).Setup;
        TSetup shown = commands->CurrentSetup();
        QCOMPARE(shown.Title, setup.Title);
        QVERIFY(shown == setup);
        if (task) {
            QCOMPARE(commands->FormTask->LabelTitle->text(), title);
            QCOMPARE(commands->FormTask->MemoTask->toPlainText().toStdString(), setup.Task);
            // Not modal, so the student can work on the bench with the task still in view.
            QVERIFY(!commands->FormTask->isModal());
            commands->FormTask->Button1->click();
            QVERIFY(!commands->FormTask->isVisible());
            commands->MenuTask->trigger();
            QVERIFY(commands->FormTask->isVisible());
        }
        // The list keeps absolute paths, so an entry still works when the program is later started
        // from another folder.
        QCOMPARE(RecentSetups(), QStringList {QFileInfo(path).absoluteFilePath()});
        QCOMPARE(WithoutMnemonic(commands->RecentItems[0]->text()),
                 QStringLiteral("1 ")
                     + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    }

    // The menu shows the path as it is; its "&" marks no letter.
    void recentSetupWithAnAmpersand()
    {
        const QString path = file(QStringLiteral("R&D.sblab"));
        QVERIFY(commands->SaveSetup(path));
        Forms().Form1->show();
        const QString text = commands->RecentItems[0]->text();
        QCOMPARE(WithoutMnemonic(text), QStringLiteral("1 ") + QDir::toNativeSeparators(path));
        // Left as it is, the "&" in R&D would be taken as a menu marker: it would vanish from the
        // text and make D the access key.
        QVERIFY(MnemonicOf(text) != QLatin1Char('d'));
        Forms().Form1->close();
    }

    void recentSetups()
    {
        QStringList names;
        for (int i = 1; i <= 6; ++i) {
            const QString path = file(QStringLiteral("v%1.sblab").arg(i));
            QVERIFY(commands->SaveSetup(path));
            // Prepended, so names runs from v6 down to v1, newest first like the list itself.
            // Index 0 is v6 and index 3 is v3.
            names.prepend(path);
        }
        // Six files were saved and five are kept: v1, the oldest, has dropped out.
        QCOMPARE(RecentSetups(), names.mid(0, 5));
        for (int i = 0; i < 5; ++i) {
            QVERIFY(commands->RecentItems[i]->isVisible());
            QCOMPARE(WithoutMnemonic(commands->RecentItems[i]->text()),
                     QStringLiteral("%1 ").arg(i + 1) + QDir::toNativeSeparators(names[i]));
        }
        // Opening one puts it first, once.
        commands->RecentItems[3]->trigger();
        QCOMPARE(RecentSetups().constFirst(), names[3]);
        QCOMPARE(RecentSetups().size(), 5);

        // The list outlives the window; a file gone meanwhile is dropped with a message.
        QVERIFY(QFile::remove(names[0]));
        restart();
        QCOMPARE(WithoutMnemonic(commands->RecentItems[1]->text()),
                 QStringLiteral("2 ") + QDir::toNativeSeparators(names[0]));
        TMessageRecorder recorder;
        commands->RecentItems[1]->trigger();
        QCOMPARE(recorder.messages,
                 QStringList {QStringLiteral("Файл установки не найден и убран из списка: ")
                              + QDir::toNativeSeparators(names[0])});
        QVERIFY(!RecentSetups().contains(names[0]));
        // Four entries remain, so the fifth item is hidden.
        QVERIFY(!commands->RecentItems[4]->isVisible());
    }

    void resultsAreWrittenWhenCurrent()
    {
        const QString path = file(QStringLiteral("r.sblab"));
        // At the start the indicators show no measurement yet.
        QVERIFY(commands->SaveSetup(path));
        QVERIFY(!contentsOf(path).contains("results"));

        QVERIFY(commands->OpenSetup(ExamplesDir + QStringLiteral("/harmonic.sblab")));
        form->RunBench();
        QVERIFY(commands->SaveSetup(path));
        const QJsonObject results = QJsonDocument::fromJson(contentsOf(path))
                                        .object()
                                        .value(QStringLiteral("results"))
                                        .toObject();
        // A sine of amplitude 1 mV has an RMS of 1/√2, about 0.7071, which the indicator shows as
        // 0,71 with two decimals. The next fields are compared with the bench itself, at full
        // precision.
        QCOMPARE(results.value(QStringLiteral("rms_reading")).toString(), QStringLiteral("0,71"));
        QCOMPARE(results.value(QStringLiteral("ipv_reading")).toString(), form->Label2->text());
        QCOMPARE(results.value(QStringLiteral("rms_mV")).toDouble(), form->Bench().RmsValue);
        QCOMPARE(results.value(QStringLiteral("ipv_per_mV")).toDouble(), form->Bench().PdfAtLevel);
        // The seed the run started from and the draws before it (none: the file's seed
        // restarts every run).
        QCOMPARE(results.value(QStringLiteral("start_seed")).toDouble(), 1.0);
        QCOMPARE(results.value(QStringLiteral("draws_before")).toDouble(), 0.0);
        QCOMPARE(QJsonDocument::fromJson(contentsOf(path))
                     .object()
                     .value(QStringLiteral("title"))
                     .toString(),
                 QStringLiteral("Гармонический сигнал 1 мВ, 1 кГц"));

        // Once the readings are stale they no longer belong to the settings being saved, so the
        // same path is written again without results.
        form->MarkResultsStale();
        QVERIFY(commands->SaveSetup(path));
        QVERIFY(!contentsOf(path).contains("results"));
    }

    // Seeded from the clock, every run goes on where the one before left the source: the
    // results name the seed and the draws made before the run they hold.
    void resultsNameTheDrawsBeforeTheRun()
    {
        const QString path = file(QStringLiteral("draws.sblab"));
        QVERIFY(commands->OpenSetup(ExamplesDir + QStringLiteral("/two-generators-task.sblab")));
        form->RunBench();
        // The second run is the one that matters: the first has moved the source on, so the count
        // of draws before it is above zero.
        form->RunBench();
        const TRunRecord &run = form->Controller().LastRun();
        QVERIFY(run.DrawsBefore > 0);
        QVERIFY(commands->SaveSetup(path));
        const QJsonObject results = QJsonDocument::fromJson(contentsOf(path))
                                        .object()
                                        .value(QStringLiteral("results"))
                                        .toObject();
        // Read as integers, because a conversion to double could round a large count and hide a
        // difference.
        QCOMPARE(results.value(QStringLiteral("start_seed")).toInteger(), qint64(run.StartSeed));
        QCOMPARE(results.value(QStringLiteral("draws_before")).toInteger(),
                 qint64(run.DrawsBefore));
    }

    void failedSaveLeavesNothingBehind()
    {
        TMessageRecorder recorder;
        const QString missing = file(QStringLiteral("нет/работа.sblab"));
        QVERIFY(!commands->SaveSetup(missing));
        QCOMPARE(recorder.errors.size(), 1);
        QVERIFY(recorder.errors.constFirst().startsWith(QStringLiteral("Не удаётся записать файл ")
                                                        + QDir::toNativeSeparators(missing)));
        // A path that was never written must not be offered in the menu.
        QVERIFY(RecentSetups().isEmpty());

        // The disk fills up halfway: the file that was there stays as it was, no temporary.
        const QString existing = file(QStringLiteral("old.sblab"));
        QVERIFY(writeBytes(existing, "old"));
        const QStringList before = folderEntries(dir->path());
        rlimit previous {};
        getrlimit(RLIMIT_FSIZE, &previous);
        // Passing the file size limit raises SIGXFSZ, which by default ends the process. Ignored,
        // it lets the write fail with an error the program can report. It is set before the limit
        // is lowered and put back after the limit is raised again.
        const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        // The soft limit alone is lowered; the hard one stays, so the process may raise it again
        // without special rights. 512 bytes is less than a saved setup needs, so the write breaks
        // off partway.
        limit.rlim_cur = 512;
        setrlimit(RLIMIT_FSIZE, &limit);
        // The outcome is kept and checked after the limit and the signal are restored. A check
        // that failed here would return at once and leave the rest of the test program under the
        // limit.
        const bool saved = commands->SaveSetup(existing);
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousSignal);
        QVERIFY(!saved);
        QCOMPARE(recorder.errors.size(), 2);
        QCOMPARE(contentsOf(existing), QByteArray("old"));
        QCOMPARE(folderEntries(dir->path()), before);
    }

    void fileNamedOnTheCommandLine()
    {
        restart();
        QSignalSpy caption(form, &QWidget::windowTitleChanged);
        OpenSetupAfterStartUp(*form, ExamplesDir + QStringLiteral("/harmonic.sblab"));
        // QSignalSpy::wait counts signals that arrive while it waits, so this also requires that
        // the file is opened later from the event loop and not inside the call above.
        QVERIFY(caption.wait());
        QCOMPARE(form->windowTitle(),
                 Caption + QStringLiteral(" — Гармонический сигнал 1 мВ, 1 кГц"));
        QCOMPARE(form->Hint(2),
                 QStringLiteral("Генератор Г1: гармонический сигнал: амплитуда "
                                "1мВ; частота 1кГц; начальная фаза 0градус(ов)"));
    }

    // A long title is wrapped over as many lines as it needs, all of them shown above the task.
    void taskWindowWrapsALongTitle_data()
    {
        QTest::addColumn<int>("words");
        QTest::newRow("one line") << 3;
        QTest::newRow("three lines") << 24;
        QTest::newRow("six lines") << 60;
    }

    void taskWindowWrapsALongTitle()
    {
        QFETCH(int, words);
        QStringList title;
        for (int i = 0; i < words; ++i)
            title << QStringLiteral("вариант%1").arg(i);
        // Built directly, without opening a file. Although the form is its parent, the window
        // lives on the stack and is destroyed first, which takes it off the parent's list.
        TFormTask task(form);
        task.SetTask(title.join(QLatin1Char(' ')), QStringLiteral("Измерьте СКО."));
        task.show();
        QLabel *label = task.LabelTitle;
        QVERIFY(label->wordWrap());
        // heightForWidth gives the height the wrapped text needs at the label's actual width. A
        // lower label would cut off the last lines.
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        QVERIFY(task.MemoTask->geometry().top() >= label->geometry().bottom());
        // The title must not grow at the expense of the task: the memo keeps at least 60 pixels,
        // and the button stays inside the window below it.
        QVERIFY(task.MemoTask->height() >= 60);
        QVERIFY(task.rect().contains(task.Button1->geometry()));
        QVERIFY(task.Button1->geometry().top() > task.MemoTask->geometry().bottom());
        task.close();
    }

    // "Файл" ▸ "Свойства установки...": always there; "ОК" gives the bench its title and task,
    // which the caption, "Задание..." and the window "Задание" follow and a save writes.
    void propertiesSetTitleAndTask()
    {
        QAction *item = form->Commands().Action(QStringLiteral("MenuProperties"));
        QVERIFY(item && item->isEnabled());
        QCOMPARE(WithoutMnemonic(item->text()), QStringLiteral("Свойства установки..."));
        QVERIFY(!commands->MenuTask->isEnabled());
        const QString title = QStringLiteral("Лабораторная работа 2, вариант 7");
        // The no-break space before the unit is part of the check. QPlainTextEdit::toPlainText
        // turns it into an ordinary space, so a task taken from the memo that way would not
        // compare equal below.
        const QString task
            = QStringLiteral("Установите на Г1 гауссов шум 1\u00a0мВ.\nИзмерьте СКО.");
        const auto fill = [&](const QString &t, const QString &k) {
            // Queued before the command is triggered, so that it runs from the dialog's own event
            // loop while trigger() has not yet returned. The texts are captured by value because
            // the timer runs the function later.
            QTimer::singleShot(0, form, [this, t, k] {
                TFormSetupProperties *dialog = commands->FormProperties;
                QVERIFY(dialog && dialog->isVisible());
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Свойства установки"));
                dialog->EditTitle->setText(t);
                dialog->MemoTask->setPlainText(k);
                dialog->Button1->click();
            });
            item->trigger();
        };
        // Spaces around the title are added on purpose: the caption and the stored title must come
        // without them.
        fill(QStringLiteral("  ") + title + QStringLiteral(" "), task);
        QCOMPARE(form->windowTitle(), Caption + QStringLiteral(" — ") + title);
        QCOMPARE(QString::fromStdString(commands->Title()), title);
        QCOMPARE(QString::fromStdString(commands->Task()), task);
        QVERIFY(commands->MenuTask->isEnabled());
        // A new title or task is work that would be lost on closing, so it counts as a change
        // although no dialog of the bench was touched.
        QVERIFY(form->Controller().HasUnsavedChanges());

        commands->TaskClick();
        QVERIFY(commands->FormTask->isVisible());
        // The task window is already open this time and must take over the new title without being
        // opened again.
        fill(title + QStringLiteral(" (исправлено)"), task);
        QCOMPARE(commands->FormTask->LabelTitle->text(), title + QStringLiteral(" (исправлено)"));

        const QString path = file(QStringLiteral("вариант7.sblab"));
        QVERIFY(commands->SaveSetup(path));
        // Read as plain JSON and not through the setup reader, so the check covers the field names
        // and texts as they stand in the file.
        const QJsonObject saved = QJsonDocument::fromJson(contentsOf(path)).object();
        QCOMPARE(saved.value(QStringLiteral("title")).toString(),
                 title + QStringLiteral(" (исправлено)"));
        QCOMPARE(saved.value(QStringLiteral("task")).toString(), task);

        // Both emptied: the caption is the program's, "Задание..." is off, the window closes.
        fill(QString(), QString());
        QCOMPARE(form->windowTitle(), Caption);
        QVERIFY(!commands->MenuTask->isEnabled());
        QVERIFY(!commands->FormTask->isVisible());
    }
};

SB_REGISTER_TEST(TestSetupWindow);
#include "tst_setupwindow.moc"
