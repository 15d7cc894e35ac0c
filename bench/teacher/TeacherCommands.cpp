/*
 * Runs the teacher's two menu commands on top of the dialogs. RegisterTeacherCommands puts both
 * into the registry; one command loops over the variants dialog until a set is written or given
 * up, the other opens the check window, whose buttons drive runCheck. File and folder questions go
 * through pick, which a hook can answer in place of the Qt dialogs. Long work goes through
 * withProgress, which starts it on another thread and waits in a local event loop, so the callers
 * read as straight sequential code. Both dialogs stay alive as children of the main window, so
 * their contents carry over from one opening to the next.
 */
#include "TeacherCommands.h"

#include "BenchController.h"
#include "ClassCheck.h"
#include "ClassVariants.h"
#include "CommandRegistry.h"
#include "Messages.h"
#include "SaveFile.h"
#include "SetupCommands.h"
#include "SetupRun.h"
#include "TeacherDialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>
#include <new>

namespace {

// The hook sits in a function-local static, so it is constructed on first use, and pick and
// SetTeacherPickHook share the one object.
TTeacherPickHook &pickHook()
{
    static TTeacherPickHook hook;
    return hook;
}

// Returns an empty list for a cancelled dialog, and callers test just for that. The hook, when
// set, is asked first and no Qt dialog opens.
QStringList pick(QWidget *owner, TTeacherPick what)
{
    if (pickHook())
        return pickHook()(owner, what);
    const QString setups = QObject::tr("Установки лабораторной работы (*.sblab)");
    switch (what) {
    case TTeacherPick::tpFiles:
        return QFileDialog::getOpenFileNames(owner, QObject::tr("Сданные работы"), QString(),
                                             setups);
    case TTeacherPick::tpKey: {
        const QString key = QFileDialog::getOpenFileName(
            owner, QObject::tr("Ключ вариантов"), QString(),
            QObject::tr("Ключ вариантов (key.csv);;Таблицы CSV (*.csv)"));
        // A cancelled dialog gives an empty string; it becomes an empty list here, because a list
        // holding one empty string would pass the callers' isEmpty() test as a choice.
        return key.isEmpty() ? QStringList() : QStringList {key};
    }
    case TTeacherPick::tpFolder:
    case TTeacherPick::tpVariantsFolder: {
        const QString folder = QFileDialog::getExistingDirectory(
            owner, what == TTeacherPick::tpFolder ? QObject::tr("Папка со сданными работами")
                                                  : QObject::tr("Папка для вариантов"));
        return folder.isEmpty() ? QStringList() : QStringList {folder};
    }
    }
    return {};
}

// Runs work off the user interface thread behind a progress dialog of total steps with
// "Отмена"; the work reports its steps and looks at the cancel flag. Nothing when it ran out of
// memory ("Недостаточно памяти." is shown).
template<class TResult>
std::optional<TResult> withProgress(
    QWidget *owner, const QString &title, int total,
    std::function<TResult(const std::function<void(int)> &, const std::atomic<bool> *)> work)
{
    // The counter and the flag are shared between this function and the worker's lambda, so each
    // lives as long as either side needs it. The raw pointer handed to the work stays valid
    // because the lambda holds its own reference to the flag.
    auto done = std::make_shared<std::atomic<int>>(0);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    QFuture<std::optional<TResult>> future = QtConcurrent::run([work, done, cancel] {
        // Running out of memory is turned into an empty optional on the worker thread; the message
        // is shown further down, back on the calling thread, where widgets may be used.
        try {
            return std::optional<TResult>(
                work([done](int finished) { done->store(finished); }, cancel.get()));
        } catch (const std::bad_alloc &) {
            return std::optional<TResult>();
        }
    });
    QProgressDialog progress(title, QObject::tr("Отмена"), 0, total, owner);
    progress.setObjectName(QStringLiteral("TeacherProgress"));
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // With automatic closing and resetting off, reaching the total does not hide the dialog; it
    // stays until the work has really returned and hide() is called below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Cancelling just raises the flag. The loop below goes on until the work notices it and
    // returns, and whatever the work returns then is still passed to the caller.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress,
                     [cancel] { cancel->store(true); });
    // The worker stores its step count and never touches the dialog; this timer copies the count
    // into the progress bar every 50 ms on the dialog's own thread.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &progress,
                     [&progress, done] { progress.setValue(done->load()); });
    QEventLoop loop;
    QFutureWatcher<std::optional<TResult>> watcher;
    // Connected before setFuture, so that the end of a very short job cannot be missed.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    poll.start();
    if (!watcher.isFinished())
        loop.exec();
    // The loop can also end before the work does, for example when the application quits. The work
    // is then told to stop and waited for, so no job outlives this call; callers rely on that when
    // they pass pointers to their locals.
    if (!future.isFinished()) {
        cancel->store(true);
        future.waitForFinished();
    }
    poll.stop();
    progress.hide();
    std::optional<TResult> result = future.result();
    if (!result)
        ShowMessage(QObject::tr("Недостаточно памяти."));
    return result;
}

// Proposes a subfolder beside the open setup file, so /home/a/lab.sblab gives /home/a/варианты; a
// setup without a path falls back to the home folder.
QString defaultVariantsFolder(const TBenchController &bench)
{
    const QString path = bench.SetupPath();
    const QString base = path.isEmpty() ? QDir::homePath() : QFileInfo(path).absolutePath();
    return QDir(base).filePath(QObject::tr("варианты"));
}

// Reads the key afresh on each call, collects the files, checks them behind the progress dialog
// and hands the rows to the window. Each early return comes before SetRows, so after a bad key, an
// empty selection or a lack of memory the table keeps its earlier rows.
void runCheck(TFormWorkCheck &window, const QStringList &named, const QString &keyPath)
{
    std::optional<TClassKey> key;
    if (!keyPath.isEmpty()) {
        key = ReadClassKey(keyPath);
        if (!key->Fault.isEmpty()) {
            ShowMessage(key->Fault);
            return;
        }
    }
    const QStringList files = ClassCheckFiles(named, key ? &*key : nullptr);
    if (files.isEmpty()) {
        ShowMessage(QObject::tr("Работ для проверки не найдено."));
        return;
    }
    // Points into the local key. This holds because withProgress does not return before the worker
    // has finished; the file list is copied into the lambda instead.
    const TClassKey *shared = key ? &*key : nullptr;
    const std::optional<std::vector<TClassCheckRow>> rows = withProgress<std::vector<TClassCheckRow>>(
        &window, QObject::tr("Проверка работ"), static_cast<int>(files.size()),
        [files, shared](const std::function<void(int)> &progress, const std::atomic<bool> *cancel) {
            return CheckClassWork(files, shared, progress, cancel);
        });
    if (rows)
        window.SetRows(*rows, keyPath);
}

} // namespace

// Returns the previous hook, so a caller can put it back afterwards.
TTeacherPickHook SetTeacherPickHook(TTeacherPickHook hook)
{
    return std::exchange(pickHook(), std::move(hook));
}

// Looks for an existing dialog among the direct children first, so the folder button is connected
// once and the count, folder and rules typed earlier are still there next time.
TFormVariants &VariantsDialog(QWidget &owner)
{
    auto *dialog = owner.findChild<TFormVariants *>(QString(), Qt::FindDirectChildrenOnly);
    if (dialog)
        return *dialog;
    dialog = new TFormVariants(&owner);
    QObject::connect(dialog, &TFormVariants::folderRequested, dialog, [dialog] {
        const QStringList folder = pick(dialog, TTeacherPick::tpVariantsFolder);
        if (!folder.isEmpty())
            dialog->EditFolder->setText(QDir::toNativeSeparators(folder.first()));
    });
    return *dialog;
}

TFormWorkCheck &WorkCheckWindow(QWidget &owner)
{
    auto *window = owner.findChild<TFormWorkCheck *>(QString(), Qt::FindDirectChildrenOnly);
    if (window)
        return *window;
    window = new TFormWorkCheck(&owner);
    // The files last checked and the key, checked again when the key changes.
    auto named = std::make_shared<QStringList>();
    // The button handlers outlive this function, so the file list and the key path are held by
    // shared pointers; each lambda copies the pointers and all of them see the same two values.
    auto key = std::make_shared<QString>();
    const auto check = [window, named, key](TTeacherPick what) {
        const QStringList chosen = pick(window, what);
        if (chosen.isEmpty())
            return;
        *named = chosen;
        runCheck(*window, *named, *key);
    };
    QObject::connect(window->ButtonFiles, &QPushButton::clicked, window,
                     [check] { check(TTeacherPick::tpFiles); });
    QObject::connect(window->ButtonFolder, &QPushButton::clicked, window,
                     [check] { check(TTeacherPick::tpFolder); });
    // A new key re-checks the files chosen last. With no files chosen yet, SetRows gets an empty
    // list and merely shows the key's path.
    QObject::connect(window->ButtonKey, &QPushButton::clicked, window, [window, named, key] {
        const QStringList chosen = pick(window, TTeacherPick::tpKey);
        if (chosen.isEmpty())
            return;
        *key = chosen.first();
        if (!named->isEmpty())
            runCheck(*window, *named, *key);
        else
            window->SetRows({}, *key);
    });
    // Exports what Rows() holds rather than the text of the table's cells.
    QObject::connect(window->ButtonCsv, &QPushButton::clicked, window, [window] {
        const std::optional<TSaveChoice> choice = RunFileSaveDialog(
            window, QObject::tr("Проверка.csv"), {QObject::tr("Таблица CSV (*.csv)")});
        if (choice)
            WriteWholeFile(ClassCheckCsv(window->Rows()), choice->Name);
    });
    QObject::connect(window->ButtonPdf, &QPushButton::clicked, window, [window, key] {
        const std::optional<TSaveChoice> choice = RunFileSaveDialog(
            window, QObject::tr("Проверка.pdf"), {QObject::tr("Документ PDF (*.pdf)")});
        if (choice)
            WriteWholeFile(ClassCheckPdf(window->Rows(), *key), choice->Name);
    });
    return *window;
}

void MakeVariantsCommand(TCommandRegistry &commands)
{
    QWidget &owner = *commands.Window();
    TBenchController &bench = commands.Controller();
    TSetupCommands *setups = SetupCommandsOf(owner);
    TFormVariants &dialog = VariantsDialog(owner);
    // Rules kept by the setup commands win over what the dialog still shows. Without them a filled
    // table is left alone, and an empty one gets a single starter row.
    if (setups && !setups->VaryRules().empty())
        dialog.SetRules(setups->VaryRules());
    else if (dialog.TableRules->rowCount() == 0)
        dialog.AddRow("generators[0].amplitude_mV");
    if (dialog.EditFolder->text().isEmpty())
        dialog.EditFolder->setText(QDir::toNativeSeparators(defaultVariantsFolder(bench)));
    // Mistakes that can be corrected in the dialog (a bad rule, no folder, a failed write)
    // continue the loop and reopen it with its entries intact; cancelling, running out of memory
    // or a failed computation leaves the command.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return;
        const auto rules = dialog.Rules();
        if (const QString *fault = std::get_if<QString>(&rules)) {
            ShowMessage(*fault);
            continue;
        }
        if (dialog.EditFolder->text().trimmed().isEmpty()) {
            ShowMessage(QObject::tr("Укажите папку для вариантов."));
            continue;
        }
        const std::vector<TVaryRule> &vary = std::get<std::vector<TVaryRule>>(rules);
        // Stored before the computation, so the rules are kept even if the variants are then
        // cancelled or cannot be made.
        if (setups)
            setups->SetVaryRules(vary);
        // Works on its own copy, so dropping the results keeps them out of the variants without
        // touching the open setup.
        TSetup setup = setups ? setups->CurrentSetup() : TSetup();
        setup.Results.reset();
        const int count = dialog.SpinCount->value();
        // The seed is fixed once per pass and shown in the final message, so a set made with a
        // clock seed can be repeated by typing that number. After a failed write an empty seed
        // field takes a new clock value.
        const std::uint32_t seed = dialog.Seed().value_or(ClockSeed());
        const std::optional<TClassVariants> made = withProgress<TClassVariants>(
            &owner, QObject::tr("Варианты задания"), count,
            [setup, vary, count, seed](const std::function<void(int)> &progress,
                                       const std::atomic<bool> *cancel) {
                return ComputeClassVariants(setup, vary, count, seed, progress, cancel);
            });
        if (!made)
            return;
        if (!made->Fault.isEmpty()) {
            // An interruption is the user's own choice and passes silently. It is recognised by
            // its text, so this string has to stay the same as the one ComputeClassVariants
            // reports.
            if (made->Fault != QObject::tr("прервано"))
                ShowMessage(QObject::tr("Варианты не составлены: ") + made->Fault + '.');
            return;
        }
        const QString folder = QDir::fromNativeSeparators(dialog.EditFolder->text().trimmed());
        if (const QString fault = WriteClassVariants(folder, *made); !fault.isEmpty()) {
            ShowMessage(QObject::tr("Варианты не записаны: ") + fault + '.');
            continue;
        }
        ShowMessage(QObject::tr("Вариантов записано: %1, начальное значение выбора %2.\n"
                                "Папка: %3\nКлюч: key.csv")
                        .arg(count)
                        .arg(seed)
                        .arg(QDir::toNativeSeparators(folder)));
        return;
    }
}

void CheckWorkCommand(TCommandRegistry &commands)
{
    WorkCheckWindow(*commands.Window()).exec();
}

// Both Run lambdas hold the registry by reference, so it must outlive the commands added to it.
void RegisterTeacherCommands(TCommandRegistry &commands)
{
    const QString file = QStringLiteral("Файл");
    TCommand variants;
    variants.Name = QStringLiteral("MenuVariants");
    variants.Text = QObject::tr("Варианты задания...");
    variants.Menu = file;
    variants.After = QStringLiteral("MenuProperties");
    variants.SeparatorBefore = true;
    variants.Run = [&commands] { MakeVariantsCommand(commands); };
    commands.Add(variants);
    TCommand check;
    check.Name = QStringLiteral("MenuCheckWork");
    check.Text = QObject::tr("Проверка работ...");
    check.Menu = file;
    check.After = variants.Name;
    check.Run = [&commands] { CheckWorkCommand(commands); };
    commands.Add(check);
}
