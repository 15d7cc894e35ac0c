// What the windows do when saving, the clipboard or a command fails: one message that names
// the problem, nothing half-written on disk (no temporary file either), an existing file of
// that name untouched, the pictures and the screen as they were, and the next command works.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "BenchApplication.h"
#include "BmpFile.h"
#include "Clipboard.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "ImageControl.h"
#include "Messages.h"
#include "UnitGist.h"
#include "Views.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Drives the real windows through a save, a copy or a modal command while one thing is made to
// fail, then repeats the command with the fault gone. TFaultyTarget arranges a write failure
// between begin() and end(); TSaveAnswer and TClipboardAnswer install hooks in place of the save
// dialog and the clipboard and put the previous hook back when they die. Exceptions travel through
// deliverCommand, which returns false when one reached it. The test object shares the form, a
// temporary folder, the list of shown windows and the onShow callback, and init() and cleanup()
// rebuild and drop them around each data row.
const QString PictureName = QStringLiteral("Рисунок.bmp");
const QString ClipboardRefused = QStringLiteral("Не удаётся поместить рисунок в буфер обмена.");

// The ways a write can fail, each arranged for real on this system.
enum TFault {
    fkMissingFolder,
    fkReadOnlyFileSystem, // creating a file fails there even for the superuser
    fkNoWritePermission, // a 0555 folder; the superuser is made an ordinary user for the save
    // Opening /dev/full succeeds and writing to it reports a full disk, so the failure comes after
    // the open.
    fkFullDevice, // the name is a link to /dev/full
    fkFileSizeLimit, // the disk fills up halfway through the file (RLIMIT_FSIZE)
};

// Hidden brings in dot files and System brings in device files and links to them, so neither a
// hidden temporary file nor the link to /dev/full escapes the listing. Sorting by name lets two
// listings be compared directly.
QStringList entriesOf(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList(
        {pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Name);
}

// Tries a real creation, because permission bits say nothing about what the superuser may do or
// whether the file system takes new files. The probe is removed again, so a listing made
// afterwards does not contain it.
bool canCreateFileIn(const QString &folder)
{
    QFile probe(folder + QStringLiteral("/failure-path-probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

// A target name whose write fails in the given way while the fault is active, and what the
// folder around it holds, to see that the failed save leaves nothing there.
class TFaultyTarget
{
public:
    // Each case sets name first, since writeExisting() writes to it, and calls watch() only once
    // the folder has its final content, because watch() takes the "before" listing. A non-empty
    // skipReason means the fault could not be arranged here and the caller must skip the row.
    TFaultyTarget(TFault fault, const QTemporaryDir &dir)
        : m_fault(fault)
    {
        const QString root = dir.path();
        switch (fault) {
        case fkMissingFolder:
            name = root + QStringLiteral("/missing/") + PictureName;
            // The temporary folder is new for each row, so "before" is empty here, and a save that
            // created the "missing" folder would show up as a difference.
            watch(root, QStringLiteral("*"));
            break;
        case fkReadOnlyFileSystem:
            for (const char *candidate : {"/sys", "/proc/sys", "/proc"}) {
                const QString folder = QString::fromLatin1(candidate);
                // The first candidate that is a folder and refuses the probe is taken; the break
                // leaves only this loop, not the switch.
                if (QFileInfo(folder).isDir() && !canCreateFileIn(folder)) {
                    name = folder + QLatin1Char('/') + PictureName;
                    // Only names beginning with the picture's name are watched: entries under
                    // /proc come and go with running processes, and a full listing could change
                    // without any save.
                    watch(folder, PictureName + QLatin1Char('*'));
                    break;
                }
            }
            if (name.isEmpty())
                skipReason = QStringLiteral("no read-only file system found");
            else if (QFileInfo::exists(name))
                skipReason = name + QStringLiteral(" exists");
            break;
        case fkNoWritePermission: {
            const QString locked = root + QStringLiteral("/locked");
            QDir().mkdir(locked);
            name = locked + QLatin1Char('/') + PictureName;
            // The earlier picture has to be written while the folder still accepts files.
            writeExisting();
            m_lockedFolder = locked;
            // Traversable for the ordinary user the superuser becomes, but not writable.
            QFile::setPermissions(root,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                      | QFile::ReadOther | QFile::ExeOther);
            QFile::setPermissions(
                locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
            watch(locked, QStringLiteral("*"));
            // A trial run of the fault: begin() may fail to change the user, or the folder may
            // still accept files, and then the save would succeed and the row would report a false
            // failure. end() restores the user before the test starts.
            begin();
            const bool ordinaryUser = geteuid() != 0;
            const bool binds = !canCreateFileIn(locked);
            end();
            if (!ordinaryUser)
                skipReason = QStringLiteral("cannot act as an ordinary user");
            else if (!binds)
                skipReason = QStringLiteral("permissions do not bind");
            break;
        }
        case fkFullDevice:
            name = root + QLatin1Char('/') + PictureName;
            if (!QFile::link(QStringLiteral("/dev/full"), name))
                skipReason = QStringLiteral("no /dev/full");
            // The listing is taken after the link is made, so "before" holds the link itself and
            // its disappearance would be noticed.
            watch(root, QStringLiteral("*"));
            break;
        case fkFileSizeLimit:
            name = root + QLatin1Char('/') + PictureName;
            writeExisting();
            watch(root, QStringLiteral("*"));
            break;
        }
    }

    // Ending the fault here covers a test that returns early. The owner gets write permission back
    // because QTemporaryDir, deleted later in cleanup(), must be able to remove the file inside
    // the locked folder.
    ~TFaultyTarget()
    {
        end();
        if (!m_lockedFolder.isEmpty())
            QFile::setPermissions(m_lockedFolder,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    TFaultyTarget(const TFaultyTarget &) = delete;
    TFaultyTarget &operator=(const TFaultyTarget &) = delete;

    // The user and the file size limit belong to the whole process, not to one file, so keep only
    // the failing command between begin() and end(). The faults that lie in the target name itself
    // need nothing here.
    void begin()
    {
        // A second begin() must not run: it would store the already lowered limit as the previous
        // one, and end() could no longer restore the original.
        if (m_active)
            return;
        m_active = true;
        if (m_fault == fkNoWritePermission && getuid() == 0) {
            // Only the effective user changes; the real one stays the superuser, so end() can
            // go back.
            m_droppedPrivileges = seteuid(NobodyUid) == 0;
        } else if (m_fault == fkFileSizeLimit) {
            getrlimit(RLIMIT_FSIZE, &m_previousLimit);
            // By default SIGXFSZ kills the process when a write passes the limit; ignored, it lets
            // the write return an error that the program can report. It is set before the limit is
            // lowered.
            m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = m_previousLimit;
            // Only the soft limit is lowered. The hard limit stays, so an ordinary user may raise
            // the soft one again in end().
            limit.rlim_cur = FileSizeLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
    }

    // Does nothing unless a fault is active, so the explicit call in a test and the later one from
    // the destructor do not clash.
    void end()
    {
        if (!m_active)
            return;
        m_active = false;
        if (m_droppedPrivileges) {
            [[maybe_unused]] const int back = seteuid(0);
            m_droppedPrivileges = false;
        } else if (m_fault == fkFileSizeLimit) {
            // The limit goes back before the signal handler, the reverse of begin(), so no moment
            // is left with a low limit and a deadly signal.
            setrlimit(RLIMIT_FSIZE, &m_previousLimit);
            std::signal(SIGXFSZ, m_previousSignal);
        }
    }

    QStringList leftInFolder() const { return entriesOf(m_folder, m_pattern); }
    // Tells the untouched link from a regular file that has taken its place, which would also
    // exist under this name.
    bool isFullDeviceLink() const
    {
        const QFileInfo info(name);
        return info.isSymLink() && info.symLinkTarget() == QStringLiteral("/dev/full");
    }

    static constexpr uid_t NobodyUid = 65534;
    static constexpr rlim_t FileSizeLimit = 16384; // less than any picture of the bench

    QString name;
    QString skipReason;
    // Set only when the earlier picture was written in full; empty means that no earlier content
    // has to be compared.
    std::optional<QByteArray> existing; // the file of that name before the save
    QStringList before; // what the watched folder held before the save

private:
    void watch(const QString &folder, const QString &pattern)
    {
        m_folder = folder;
        m_pattern = pattern;
        before = leftInFolder();
    }

    void writeExisting()
    {
        // The bytes are far below FileSizeLimit, and only their survival matters: they need not
        // form a readable picture.
        QFile file(name);
        const QByteArray bytes("BM an earlier picture, to be kept");
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            existing = bytes;
    }

    TFault m_fault;
    QString m_folder;
    QString m_pattern;
    // Filled only for fkNoWritePermission; it tells the destructor which folder to unlock.
    QString m_lockedFolder;
    bool m_active = false;
    bool m_droppedPrivileges = false;
    // This and m_previousSignal hold meaningful values only between begin() and end() of
    // fkFileSizeLimit.
    rlimit m_previousLimit {};
    void (*m_previousSignal)(int) = SIG_DFL;
};

// A file that cannot be opened reads as empty, so a comparison with the earlier picture fails
// instead of passing unnoticed.
QByteArray contentsOf(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the save dialog with a name while it lives.
class TSaveAnswer
{
public:
    // The hook captures this to count the calls, so the object must neither be copied nor be
    // outlived by its hook. Answers nest: the one made last has to die first, or the wrong hook is
    // put back.
    explicit TSaveAnswer(const QString &answer)
    {
        m_previous = SetSaveDialogHook([this, answer](QWidget *, const QString &) {
            ++asked;
            return std::optional<QString>(answer);
        });
    }
    ~TSaveAnswer() { SetSaveDialogHook(std::move(m_previous)); }
    TSaveAnswer(const TSaveAnswer &) = delete;
    TSaveAnswer &operator=(const TSaveAnswer &) = delete;

    int asked = 0;

private:
    TSaveDialogHook m_previous;
};

// Stands in for the clipboard while it lives: takes or refuses every picture, recording it.
class TClipboardAnswer
{
public:
    TClipboardAnswer()
    {
        m_previous = SetClipboardHook([this](const QImage &image) {
            // Recorded before the answer is given, so refused pictures count too: one refusal
            // followed by one success leaves two entries.
            offered << image;
            return accept;
        });
    }
    ~TClipboardAnswer() { SetClipboardHook(std::move(m_previous)); }
    TClipboardAnswer(const TClipboardAnswer &) = delete;
    TClipboardAnswer &operator=(const TClipboardAnswer &) = delete;

    // The hook reads this at each call, so a test can switch from refusing to accepting without
    // installing another hook.
    bool accept = false;
    QList<QImage> offered;

private:
    TClipboardHook m_previous;
};

// An object whose handling of one event runs a command of the windows.
class TCommandTarget : public QObject
{
public:
    // Lies above QEvent::User, the range Qt leaves to applications, so it cannot be mistaken for
    // one of Qt's built-in event types.
    static constexpr QEvent::Type CommandEvent = QEvent::Type(QEvent::User + 81);

    explicit TCommandTarget(std::function<void()> command)
        : m_command(std::move(command))
    {
    }

    bool event(QEvent *event) override
    {
        if (event->type() != CommandEvent)
            return QObject::event(event);
        m_command();
        return true;
    }

private:
    std::function<void()> m_command;
};

// Delivers an event that runs command the way the application object delivers every event:
// QApplication::notify under TBenchApplication::Guarded. False when the command threw.
bool deliverCommand(const std::function<void()> &command)
{
    // Target and event can live on the stack because notify() delivers synchronously and returns
    // only after the command has finished or thrown.
    TCommandTarget target(command);
    QEvent event(TCommandTarget::CommandEvent);
    // The qualified name calls QApplication's own notify() and bypasses any override in the
    // application class, so an exception meets the Guarded call made here first.
    return TBenchApplication::Guarded([&] { return qApp->QApplication::notify(&target, &event); });
}

} // namespace

// Data rows do not share windows or files, since init() and cleanup() run around each of them.
// Modal plot windows are not really opened: the hook set in init() notes them in "shown" and then
// calls onShow if a test has set it.
class TestFailurePaths : public QObject
{
    Q_OBJECT

private:
    TForm1 *form = nullptr;
    QTemporaryDir *dir = nullptr;
    TViewModalHook previousModalHook;
    QList<TDiagramIncrease *> shown;
    std::function<void()> onShow; // runs when a plot window would be shown modally

    TDiagramIncrease *oscilloscope() const { return Forms().DiagramIncrease; }

    // The oscilloscope window loaded from a run, as the student sees it before saving.
    void showOscilloscope()
    {
        emit form->Image(14)->clicked();
        QCOMPARE(shown, QList<TDiagramIncrease *>({oscilloscope()}));
        // Emptied so that a later comparison of "shown" sees only the windows shown after this
        // point.
        shown.clear();
    }

    // A failed check returns from this helper only, not from the test that called it, so callers
    // must ask QTest::currentTestFailed() afterwards.
    void verifyFailedSave(const TFaultyTarget &target, const TMessageRecorder &recorder)
    {
        QCOMPARE(recorder.errors, QStringList {BmpWriteFailedMessage(target.name)});
        // Counts messages of every kind, so a further notice that is not an error would also fail
        // the test.
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(recorder.errors.constFirst().contains(QDir::toNativeSeparators(target.name)));
        QCOMPARE(target.leftInFolder(), target.before);
        // Three outcomes are accepted: the earlier file with the same bytes, the link still
        // pointing to /dev/full, or no file at all. If a save replaced the link with a regular
        // file, the last branch would catch it.
        if (target.existing)
            QCOMPARE(contentsOf(target.name), *target.existing);
        else if (target.isFullDeviceLink())
            QVERIFY(QFileInfo(target.name).exists());
        else
            QVERIFY(!QFileInfo::exists(target.name));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    static void verifyWritten(const QString &name, QSize size)
    {
        const QImage written(name, "BMP");
        QCOMPARE(written.size(), size);
        // A 24-bit BMP has 54 bytes of headers and rows padded to a multiple of four bytes. For 10
        // by 5 pixels a row takes 30 bytes, (30 + 3) / 4 * 4 = 32, and the file 54 + 5 * 32 = 214.
        // A truncated file would not match.
        QCOMPARE(QFileInfo(name).size(), 54 + size.height() * ((size.width() * 3 + 3) / 4 * 4));
    }

private slots:
    void init()
    {
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        // The first paint creates the generator and indicator dialogs and the histogram window, so
        // it has to come before tests that use form->DiagramHistogram.
        form->FormPaint();
        dir = new QTemporaryDir;
        QVERIFY(dir->isValid());
        shown.clear();
        onShow = nullptr;
        // The window is noted before onShow runs, so it is listed even when onShow throws.
        previousModalHook = SetViewModalHook([this](TDiagramIncrease &window) {
            shown << &window;
            if (onShow)
                onShow();
        });
        TBench &bench = form->Bench();
        bench.Generators[0].Kind = gkGaussNoise;
        bench.Generators[0].Sigma = 40.0;
        bench.Generators[1].Kind = gkHarmonic;
        bench.Generators[1].Amplitude = 30.0;
        bench.Generators[1].Frequency = 2.0;
        // Gives the tests a finished run to start from; they later expect the status text and the
        // results it leaves.
        form->RunBench();
    }

    void cleanup()
    {
        SetViewModalHook(std::move(previousModalHook));
        // onShow may still hold references to local variables of the test that has just ended.
        onShow = nullptr;
        delete dir;
        dir = nullptr;
        benchtest::StopWindows();
        form = nullptr;
    }

    void schematicSaveFails_data()
    {
        // The enum travels as an int and is cast back to TFault in the test.
        QTest::addColumn<int>("fault");
        QTest::newRow("folder that does not exist") << int(fkMissingFolder);
        QTest::newRow("folder on a read-only file system") << int(fkReadOnlyFileSystem);
        QTest::newRow("folder without write permission, file kept") << int(fkNoWritePermission);
        QTest::newRow("full device") << int(fkFullDevice);
        QTest::newRow("disk full halfway, file kept") << int(fkFileSizeLimit);
    }

    void schematicSaveFails()
    {
        QFETCH(int, fault);
        TFaultyTarget target(TFault(fault), *dir);
        if (!target.skipReason.isEmpty())
            QSKIP(qPrintable(target.skipReason));
        const QImage picture = form->Image(1)->Picture();
        const QString rms = form->Label1->text();
        {
            TSaveAnswer answer(target.name);
            TMessageRecorder recorder;
            // The dialog answer and the recorder are already in place, so the fault covers the
            // command and nothing else.
            target.begin();
            form->SpeedButton1Click();
            target.end();
            // Shows that the command got as far as asking for a name; without this, a command that
            // did nothing could look like a clean failure on disk.
            QCOMPARE(answer.asked, 1);
            verifyFailedSave(target, recorder);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(form->Image(1)->Picture(), picture);
        QCOMPARE(form->Label1->text(), rms);
        QCOMPARE(form->StatusText(1), QStringLiteral("Готово"));

        // The program goes on: the next save, to a good place, writes the whole picture.
        const QString good = dir->filePath(QStringLiteral("Схема.bmp"));
        // The first answer and recorder died with the inner block, so these hooks do not overlap
        // theirs. The failing save used the button handler and this one uses the menu item, so
        // both routes are exercised.
        TSaveAnswer answer(good);
        TMessageRecorder recorder;
        form->MenuSave->trigger();
        QVERIFY(recorder.messages.isEmpty());
        verifyWritten(good, picture.size());
    }

    void plotSaveFails_data() { schematicSaveFails_data(); }

    void plotSaveFails()
    {
        QFETCH(int, fault);
        TFaultyTarget target(TFault(fault), *dir);
        if (!target.skipReason.isEmpty())
            QSKIP(qPrintable(target.skipReason));
        showOscilloscope();
        TDiagramIncrease *window = oscilloscope();
        TDiagram *d = window->Diagram1;
        const QImage screen = d->GetPicture();
        // The size limit causes a failure only if the file outgrows it. A plot of 100 by 50 pixels
        // needs 15000 bytes, fits under 16384 and would be saved without an error.
        QVERIFY(qint64(screen.width()) * screen.height() * 3 > qint64(target.FileSizeLimit));
        {
            TSaveAnswer answer(target.name);
            TMessageRecorder recorder;
            target.begin();
            window->SpeedButtonBmpClick();
            target.end();
            QCOMPARE(answer.asked, 1);
            verifyFailedSave(target, recorder);
            if (QTest::currentTestFailed())
                return;
        }
        // Back in screen colours, exactly as before the save.
        QVERIFY(!d->GetPrintMode());
        QCOMPARE(d->GetPicture(), screen);

        const QString good = dir->filePath(QStringLiteral("Осциллограмма.bmp"));
        TSaveAnswer answer(good);
        TMessageRecorder recorder;
        window->MenuBmp->trigger();
        QVERIFY(recorder.messages.isEmpty());
        verifyWritten(good, screen.size());
        QCOMPARE(d->GetPicture(), screen);
    }

    void clipboardRefuses_data()
    {
        QTest::addColumn<bool>("plot");
        QTest::addColumn<bool>("menu");
        QTest::newRow("schematic, tool button") << false << false;
        QTest::newRow("schematic, menu item") << false << true;
        QTest::newRow("oscilloscope, tool button") << true << false;
        QTest::newRow("oscilloscope, menu item") << true << true;
    }

    void clipboardRefuses()
    {
        QFETCH(bool, plot);
        QFETCH(bool, menu);
        if (plot)
            showOscilloscope();
        // Fetches the picture anew at each call, so the state after a command can be compared with
        // the copy kept in "before".
        const auto current = [&] {
            return plot ? oscilloscope()->Diagram1->GetPicture() : form->Image(1)->Picture();
        };
        const auto copy = [&] {
            if (plot && menu)
                oscilloscope()->MenuCopy->trigger();
            else if (plot)
                oscilloscope()->SpeedButtonCopyClick();
            else if (menu)
                form->MenuCopy->trigger();
            else
                form->SpeedButton2Click();
        };
        const QImage before = current();
        TClipboardAnswer clipboard;
        {
            TMessageRecorder recorder;
            copy();
            QCOMPARE(clipboard.offered.size(), 1);
            QCOMPARE(recorder.errors, QStringList {ClipboardRefused});
            QCOMPARE(recorder.messages.size(), 1);
        }
        QCOMPARE(current(), before);
        if (plot)
            QVERIFY(!oscilloscope()->Diagram1->GetPrintMode());

        // Once the clipboard takes pictures again, the same command puts the picture there.
        clipboard.accept = true;
        TMessageRecorder recorder;
        copy();
        QVERIFY(recorder.messages.isEmpty());
        // The refused picture is still in the list, so the accepted one is the second entry.
        QCOMPARE(clipboard.offered.size(), 2);
        QCOMPARE(clipboard.offered.at(1).size(), before.size());
        QCOMPARE(current(), before);
    }

    void exceptionInCommand_data()
    {
        QTest::addColumn<bool>("histogram");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("oscilloscope, std::runtime_error")
            << false << 0 << QStringLiteral("Окно не открылось");
        QTest::newRow("oscilloscope, std::bad_alloc")
            << false << 1 << QStringLiteral("Недостаточно памяти.");
        QTest::newRow("histogram, std::runtime_error")
            << true << 0 << QStringLiteral("Окно не открылось");
        QTest::newRow("histogram, not a std::exception")
            << true << 2 << QStringLiteral("Непредвиденная ошибка.");
    }

    // The command runs on stale results, so it first runs the bench under the hour-glass;
    // then showing its window throws.
    void exceptionInCommand()
    {
        QFETCH(bool, histogram);
        QFETCH(int, kind);
        QFETCH(QString, text);
        TDiagramIncrease *window = histogram ? form->DiagramHistogram : oscilloscope();
        TFormGist *gist = Forms().FormGist;
        const auto command = [&] {
            if (histogram) {
                // SpeedButton5Click() stays inside the dialog's modal loop until the dialog
                // closes, so the click on its button has to be queued beforehand and is delivered
                // by that loop.
                QTimer::singleShot(0, gist, [gist] { gist->Button1->click(); });
                form->SpeedButton5Click();
            } else {
                form->Image14Click();
            }
        };
        form->MarkResultsStale();
        bool thrown = false;
        // Throws on the first showing only; the second delivery of the same command finds "thrown"
        // set and passes through normally.
        onShow = [&thrown, kind] {
            if (thrown)
                return;
            thrown = true;
            if (kind == 0)
                throw std::runtime_error("Окно не открылось");
            if (kind == 1)
                throw std::bad_alloc();
            // An int does not derive from std::exception, so it carries no text and must end in
            // the general message of the last data row.
            throw 7;
        };
        {
            TMessageRecorder recorder;
            // False means the exception came all the way out of the command to the delivery made
            // here.
            QVERIFY(!deliverCommand(command));
            QVERIFY(thrown);
            QCOMPARE(recorder.errors, QStringList {text});
            QCOMPARE(recorder.messages.size(), 1);
        }
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(!gist->isVisible());
        // The window was noted before the throw, which shows that the command reached its last
        // step and did not fail earlier.
        QCOMPARE(shown, QList<TDiagramIncrease *>({window}));
        // The run before the failure stands.
        QCOMPARE(form->StatusText(1), QStringLiteral("Готово"));
        QVERIFY(!form->Label1->text().isEmpty());

        // The program goes on: the same command again shows its window.
        shown.clear();
        const long long redraws = window->Diagram1->GetRedrawCount();
        TMessageRecorder recorder;
        QVERIFY(deliverCommand(command));
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(shown, QList<TDiagramIncrease *>({window}));
        // Being shown is not enough: a higher count proves that the repeated command also drew the
        // plot again.
        QVERIFY(window->Diagram1->GetRedrawCount() > redraws);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // An exception inside the histogram dialog's own loop is shown by the innermost delivery;
    // the dialog stays open, and "Готово" then builds the histogram.
    void exceptionInsideTheDialog()
    {
        TFormGist *gist = Forms().FormGist;
        bool dialogOpenAfter = false;
        TMessageRecorder recorder;
        // Queued before the dialog exists and run by its modal loop, so the exception arises one
        // delivery deeper than the command that opened the dialog.
        QTimer::singleShot(0, gist, [&] {
            deliverCommand([] { throw std::runtime_error("Сбой в диалоге"); });
            // Read right after the exception and before the closing click is queued, so it records
            // whether the dialog survived.
            dialogOpenAfter = gist->isVisible() && QApplication::activeModalWidget() == gist;
            QTimer::singleShot(0, gist, [gist] { gist->Button1->click(); });
        });
        // Returns only after the dialog has closed, which keeps the locals captured by reference
        // alive for the callback. The result is true despite the recorded error, because the inner
        // delivery had already caught the exception.
        QVERIFY(deliverCommand([this] { form->SpeedButton5Click(); }));
        QVERIFY(dialogOpenAfter);
        QCOMPARE(recorder.errors, QStringList {QStringLiteral("Сбой в диалоге")});
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(shown, QList<TDiagramIncrease *>({form->DiagramHistogram}));
        QCOMPARE(form->DiagramHistogram->Diagram1->GetKeeper(0)->GetType(), kpHistogram);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

// The .moc include after this is needed because a class with Q_OBJECT is declared in a .cpp file,
// and its meta-object code must be compiled together with it.
SB_REGISTER_TEST(TestFailurePaths);
#include "tst_failurepaths.moc"
