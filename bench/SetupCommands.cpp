/*
 * Runs the life of a setup in the main window: choosing a file, reading it into the dialogs,
 * collecting it back for saving, and keeping the title, task and recent list in step. Menu clicks
 * pick a path and pass it to OpenSetup or SaveSetup, which update the remembered path and the
 * recent list only after success. The object is a named child of the form, and the free functions
 * find it by that name. Bench runs come through PrepareBenchRun, which seeds the random source and
 * records that readings are now measurements.
 */
#include "SetupCommands.h"

#include "Forms.h"
#include "Messages.h"
#include "RecentSetups.h"
#include "SetupDialogs.h"
#include "SetupFile.h"
#include "SetupRun.h"
#include "Unit1.h"
#include "UnitTask.h"
#include "UnitTurn.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

const QString ProgramCaption = QStringLiteral("Исследование случайных сигналов");
const QString DefaultSetupName = QStringLiteral("Установка.sblab");

// A static inside the function is built on first use, so the hook can be set whatever order the
// files' globals are initialised in. An empty hook means the real file dialog.
TSetupDialogHook &dialogHook()
{
    static TSetupDialogHook hook;
    return hook;
}

std::optional<QString> runSetupDialog(QWidget *owner, bool save, const QString &name)
{
    if (dialogHook())
        return dialogHook()(owner, save, name);
    QFileDialog dialog(owner);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(SetupFileFilter());
    dialog.setDefaultSuffix(SetupFileSuffix());
    // Turning this option off keeps the question before an existing file is overwritten.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!name.isEmpty())
        dialog.selectFile(name);
    // An accepted dialog with nothing selected counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Takes the first menu the save action has been added to. MenuSave itself must already exist; null
// means it sits in no menu.
QMenu *fileMenuOf(const TForm1 &form)
{
    for (QObject *object : form.MenuSave->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(object))
            return menu;
    }
    return nullptr;
}

QString setupWriteFailedMessage(const QString &path)
{
    return QStringLiteral("Не удаётся записать файл ") + QDir::toNativeSeparators(path)
        + QStringLiteral(".\nПроверьте, что папка существует и доступна для записи "
                         "и что на диске достаточно места.");
}

} // namespace

// Returns the previous hook, so a test can put it back when it is done.
TSetupDialogHook SetSetupDialogHook(TSetupDialogHook hook)
{
    return std::exchange(dialogHook(), std::move(hook));
}

// The form becomes the parent and so deletes this object. The object name is the key
// SetupCommandsOf searches for. The menu items are created before the recent list is filled in,
// since that step writes into them.
TSetupCommands::TSetupCommands(TForm1 &form)
    : QObject(&form)
    , m_form(form)
{
    setObjectName(QStringLiteral("SetupCommands"));
    createMenuItems();
    UpdateRecentItems();
}

void TSetupCommands::createMenuItems()
{
    QMenu *file = fileMenuOf(m_form);
    // Leaving here keeps the action pointers null, which is why the other methods test them before
    // use.
    if (!file)
        return;
    QAction *first = m_form.MenuSave;
    MenuOpenSetup = new QAction(QStringLiteral("Открыть установку..."), &m_form);
    MenuOpenSetup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    MenuSaveSetup = new QAction(QStringLiteral("Сохранить установку..."), &m_form);
    // Plain Ctrl+S belongs to the setup; the schematic's save uses Ctrl+Shift+S.
    MenuSaveSetup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    MenuTask = new QAction(QStringLiteral("Задание..."), &m_form);
    MenuTask->setEnabled(false);
    // Each action goes in front of MenuSave, so the menu reads in call order: open, save, task, a
    // separator, the recent setups, a separator, then the schematic's items.
    for (QAction *action : {MenuOpenSetup, MenuSaveSetup, MenuTask})
        file->insertAction(first, action);
    file->insertSeparator(first);
    for (int i = 0; i < static_cast<int>(RecentItems.size()); ++i) {
        QAction *item = new QAction(&m_form);
        item->setObjectName(QStringLiteral("RecentSetup%1").arg(i + 1));
        file->insertAction(first, item);
        // The slot number is captured by value and means a place in the recent list at the moment
        // of the click, not a fixed path.
        connect(item, &QAction::triggered, this, [this, i] { RecentClick(i); });
        RecentItems[static_cast<std::size_t>(i)] = item;
    }
    m_recentEnd = file->insertSeparator(first);

    MenuOpenSetup->setObjectName(QStringLiteral("MenuOpenSetup"));
    MenuSaveSetup->setObjectName(QStringLiteral("MenuSaveSetup"));
    MenuTask->setObjectName(QStringLiteral("MenuTask"));
    connect(MenuOpenSetup, &QAction::triggered, this, &TSetupCommands::OpenSetupClick);
    connect(MenuSaveSetup, &QAction::triggered, this, &TSetupCommands::SaveSetupClick);
    connect(MenuTask, &QAction::triggered, this, &TSetupCommands::TaskClick);
}

void TSetupCommands::UpdateRecentItems()
{
    const QStringList paths = RecentSetups();
    for (std::size_t i = 0; i < RecentItems.size(); ++i) {
        QAction *item = RecentItems[i];
        if (!item)
            continue;
        // With two stored paths the first two items are shown as "1 path" and "2 path" and the
        // other three are hidden. The number is substituted before the path, so a percent sign in
        // the path is not taken for a placeholder.
        const bool shown = static_cast<qsizetype>(i) < paths.size();
        item->setVisible(shown);
        // An "&" of the path is shown as itself, not taken for the item's mnemonic.
        item->setText(shown ? QStringLiteral("%1 %2").arg(i + 1).arg(
                          QDir::toNativeSeparators(paths[static_cast<qsizetype>(i)])
                              .replace(QLatin1Char('&'), QStringLiteral("&&")))
                            : QString());
        // The item's data holds the path itself, without the changes made for display.
        item->setData(shown ? paths[static_cast<qsizetype>(i)] : QString());
    }
    // With no recent setups the separator above the list is enough.
    if (m_recentEnd)
        m_recentEnd->setVisible(!paths.isEmpty());
}

bool TSetupCommands::OpenSetup(const QString &path)
{
    // The file is read and checked before anything is touched, so after a refusal the dialogs,
    // caption, remembered path and recent list are as they were.
    const TSetupFileResult read = ReadSetupFile(path);
    if (!read.Setup) {
        ShowMessage(SetupRefusedMessage(path, read.Fault));
        return false;
    }
    // A command line may name a file before the first paint has created the generators.
    if (m_form.FirstPaintPending())
        m_form.FormPaint();
    // The generator dialogs must exist by now, which the paint above ensures. Title, path and
    // recent list follow only once the values are on the bench.
    ApplySetupToDialogs(m_form, *read.Setup);
    setTitleAndTask(read.Setup->Title, read.Setup->Task);
    m_path = path;
    AddRecentSetup(path);
    UpdateRecentItems();
    // Only a task text opens the window by itself; a setup with just a title merely enables the
    // menu item.
    if (!m_task.empty())
        showTask();
    return true;
}

bool TSetupCommands::SaveSetup(const QString &path)
{
    // A failed write returns before the path is remembered, so the next save proposes the earlier
    // name again.
    if (!WriteSetupFile(path, CurrentSetup())) {
        ShowErrorBox(setupWriteFailedMessage(path));
        return false;
    }
    m_path = path;
    AddRecentSetup(path);
    UpdateRecentItems();
    return true;
}

TSetup TSetupCommands::CurrentSetup() const
{
    TSetup setup = SetupFromDialogs(m_form);
    setup.Title = m_title;
    setup.Task = m_task;
    const QString rms = m_form.Label1->text();
    const QString ipv = m_form.Label2->text();
    // Results are stored only if a run has happened, no setting has changed since and both labels
    // hold text. Otherwise the setup is saved without results. Each result keeps the bench's
    // number together with the text shown for it.
    if (m_measured && !m_form.IsStale() && !rms.isEmpty() && !ipv.isEmpty()) {
        const TBench &bench = m_form.Bench();
        setup.Results = TSetupResults {bench.RmsValue, rms.toStdString(), bench.PdfAtLevel,
                                       ipv.toStdString()};
    }
    return setup;
}

// The seed is read from the dialog at each run, so a new choice works from the next run on.
// Without the dialog, or with no seed chosen, an empty optional is passed. The flag set here lets
// CurrentSetup store readings.
void TSetupCommands::BeforeRun()
{
    const TFormTurn *turn = Forms().FormTurn;
    SeedRandom31ForRun(turn ? turn->Seed : std::nullopt);
    m_measured = true;
}

void TSetupCommands::setTitleAndTask(const std::string &title, const std::string &task)
{
    m_title = title;
    m_task = task;
    const QString caption = QString::fromStdString(title);
    // A title "A" gives the program's caption, a dash and "A"; an empty title restores the plain
    // caption, so the previous setup's title does not linger.
    m_form.setWindowTitle(caption.isEmpty() ? ProgramCaption
                                            : ProgramCaption + QStringLiteral(" — ") + caption);
    if (MenuTask)
        MenuTask->setEnabled(!m_title.empty() || !m_task.empty());
}

void TSetupCommands::showTask()
{
    // One task window is made on first need and reused, so opening another setup replaces its text
    // instead of adding a window.
    if (!FormTask)
        FormTask = new TFormTask(&m_form);
    FormTask->SetTask(QString::fromStdString(m_title), QString::fromStdString(m_task));
    FormTask->show();
    // A window that is already visible may lie behind others, and show alone would not bring it
    // forward.
    FormTask->raise();
}

void TSetupCommands::OpenSetupClick()
{
    if (const std::optional<QString> path = runSetupDialog(&m_form, false, m_path))
        OpenSetup(*path);
}

void TSetupCommands::SaveSetupClick()
{
    // The default name is proposed only until a setup has been opened or saved; after that its own
    // path is.
    const QString name = m_path.isEmpty() ? DefaultSetupName : m_path;
    if (const std::optional<QString> path = runSetupDialog(&m_form, true, name))
        SaveSetup(*path);
}

void TSetupCommands::TaskClick()
{
    // The same condition that enables the menu item, repeated because this public method can be
    // called without the menu.
    if (!m_title.empty() || !m_task.empty())
        showTask();
}

void TSetupCommands::RecentClick(int index)
{
    // The list is read again at the click, so the index is checked against its present length:
    // index 4 with three paths does nothing.
    const QStringList paths = RecentSetups();
    if (index < 0 || index >= paths.size())
        return;
    const QString path = paths[index];
    if (!QFileInfo::exists(path)) {
        // A file that has vanished is dropped and the menu renewed before the message appears, so
        // the dead entry is already gone while the user reads it.
        RemoveRecentSetup(path);
        UpdateRecentItems();
        ShowMessage(QStringLiteral("Файл установки не найден и убран из списка: ")
                    + QDir::toNativeSeparators(path));
        return;
    }
    OpenSetup(path);
}

TSetupCommands *CreateSetupCommands(TForm1 &form)
{
    return new TSetupCommands(form);
}

// Only direct children are searched, which suffices because the constructor makes the form the
// parent.
TSetupCommands *SetupCommandsOf(const TForm1 &form)
{
    return form.findChild<TSetupCommands *>(QStringLiteral("SetupCommands"),
                                            Qt::FindDirectChildrenOnly);
}

void PrepareBenchRun(TForm1 &form)
{
    // Without setup commands the run goes on with the random source as it is.
    if (TSetupCommands *commands = SetupCommandsOf(form))
        commands->BeforeRun();
}

void OpenSetupAfterStartUp(TForm1 &form, const QString &path)
{
    // The window's first paint fits the schematic to the room it has; the setup waits for it.
    QPointer<TForm1> window(&form);
    auto *timer = new QTimer(&form);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, &form, [window, timer, path, tries = 0]() mutable {
        if (!window)
            return;
        // At 20 ms a tick, the 250th try comes after about 5 seconds. The wait then ends even
        // without a paint, and OpenSetup calls FormPaint itself.
        if (window->FirstPaintPending() && ++tries < 250)
            return;
        // The timer is stopped before the setup is opened: a message shown there can process
        // events, and a further tick would open the setup again.
        timer->stop();
        timer->deleteLater();
        if (TSetupCommands *commands = SetupCommandsOf(*window))
            commands->OpenSetup(path);
    });
    timer->start();
}
