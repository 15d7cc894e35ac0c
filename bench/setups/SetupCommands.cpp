/*
 * Carries a setup between its file and the bench for the main window's menu. Opening checks the
 * file first, then fills the dialogs, the variant rules, the title and the task; saving collects
 * the same state and writes it. Both end by marking the bench saved and renewing the recent list.
 * Title, task and path live in the controller, the variant rules here. The click handlers that
 * open a setup ask ConfirmLeave first; OpenSetup itself does not, so any other caller must decide
 * whether to ask.
 */
#include "SetupCommands.h"

#include "BenchController.h"
#include "CommandRegistry.h"
#include "Messages.h"
#include "RecentSetups.h"
#include "SetupDialogs.h"
#include "SetupFile.h"
#include "TemplateFile.h"
#include "UnitSetupProperties.h"
#include "UnitTask.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

const QString ProgramCaption = QStringLiteral("Исследование случайных сигналов");
const QString DefaultSetupName = QStringLiteral("Установка.sblab");

// The hook is a function-local static, built at first use, and is handed out by reference so that
// SetSetupDialogHook can replace it. An empty hook means the real file dialog.
TSetupDialogHook &dialogHook()
{
    static TSetupDialogHook hook;
    return hook;
}

// Gives the chosen path, or nullopt when the student cancels or nothing is selected. When saving,
// a name that does not exist yet is accepted, and one typed without a suffix gets the default
// suffix; when opening, the file must exist.
std::optional<QString> runSetupDialog(QWidget *owner, bool save, const QString &name)
{
    if (dialogHook())
        return dialogHook()(owner, save, name);
    QFileDialog dialog(owner);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(SetupFileFilter());
    dialog.setDefaultSuffix(SetupFileSuffix());
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!name.isEmpty())
        dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

const QString FileMenu = QStringLiteral("Файл");

TSaveChangesHook &saveChangesHook()
{
    static TSaveChangesHook hook;
    return hook;
}

// The toolkit's question box with its standard buttons, which its Russian translation names;
// "Не сохранять" is the program's own, the translation having none that says so.
TSaveChangesAnswer askSaveChanges(QWidget *owner, const QString &question)
{
    if (saveChangesHook())
        return saveChangesHook()(owner, question);
    QMessageBox box(QMessageBox::Question, ProgramCaption, question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    box.button(QMessageBox::Discard)
        ->setText(QCoreApplication::translate("TSetupCommands", "Не сохранять"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    FitMessageBoxToTitle(box);
    // The box must be usable even under the hour-glass of a command in progress.
    const bool cursorSet = QApplication::overrideCursor() != nullptr;
    if (cursorSet)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (cursorSet)
        QApplication::restoreOverrideCursor();
    // Escape counts as Cancel, and so does a missing or unknown button: in doubt the student stays
    // and nothing is lost.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Save:
        return TSaveChangesAnswer::Save;
    case QMessageBox::Discard:
        return TSaveChangesAnswer::Discard;
    default:
        return TSaveChangesAnswer::Cancel;
    }
}

} // namespace

TSetupDialogHook SetSetupDialogHook(TSetupDialogHook hook)
{
    return std::exchange(dialogHook(), std::move(hook));
}

TSaveChangesHook SetSaveChangesHook(TSaveChangesHook hook)
{
    return std::exchange(saveChangesHook(), std::move(hook));
}

QString SaveChangesQuestion(const QString &name)
{
    return QCoreApplication::translate("TSetupCommands", "Сохранить изменения в установке «%1»?")
        .arg(name);
}

// The window is the QObject parent, so it owns this object, and SetupCommandsOf finds it among the
// window's direct children by the object name set here. The menu items must exist before
// UpdateRecentItems fills them.
TSetupCommands::TSetupCommands(TCommandRegistry &commands)
    : QObject(commands.Window())
    , m_commands(commands)
    , m_bench(commands.Controller())
{
    setObjectName(QStringLiteral("SetupCommands"));
    createMenuItems();
    UpdateRecentItems();
    // What a save would write is what tells a change; before it is lost the student is asked.
    m_bench.SetSetupContent([this] { return CurrentSetup(); });
    m_bench.SetLeaveGuard([this] { return askToSaveChanges(); });
}

// "Сохранить" writes the open file again, or asks for a name when there is none yet; the
// student stays when that dialog is cancelled or the file cannot be written.
bool TSetupCommands::askToSaveChanges()
{
    const QString path = m_bench.SetupPath();
    const QString name = path.isEmpty() ? DefaultSetupName : QFileInfo(path).fileName();
    switch (askSaveChanges(m_commands.Window(), SaveChangesQuestion(name))) {
    case TSaveChangesAnswer::Discard:
        return true;
    case TSaveChangesAnswer::Cancel:
        return false;
    case TSaveChangesAnswer::Save:
        break;
    }
    // The result of SaveSetup is itself the answer: true lets the bench be left, and false keeps
    // changes that never reached a file.
    if (!path.isEmpty())
        return SaveSetup(path);
    const std::optional<QString> chosen = runSetupDialog(m_commands.Window(), true, name);
    return chosen && SaveSetup(*chosen);
}

bool TSetupCommands::WindowsCreated() const
{
    return m_commands.WindowsCreated();
}

const std::string &TSetupCommands::Title() const
{
    return m_bench.SetupTitle();
}

const std::string &TSetupCommands::Task() const
{
    return m_bench.SetupTask();
}

// Before the schematic's own items, which stay at the end of the menu.
void TSetupCommands::createMenuItems()
{
    const QString first = QStringLiteral("MenuSave");
    const auto add = [this, &first](const char *name, const QString &text, QKeySequence key,
                                    std::function<void()> run) {
        TCommand command;
        command.Name = QString::fromLatin1(name);
        command.Text = text;
        command.Menu = FileMenu;
        command.Before = first;
        if (!key.isEmpty())
            command.Keys = {key};
        command.Run = std::move(run);
        return m_commands.Add(command);
    };
    MenuOpenSetup = add("MenuOpenSetup", QStringLiteral("Открыть установку..."),
                        QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenSetupClick(); });
    MenuSaveSetup = add("MenuSaveSetup", QStringLiteral("Сохранить установку..."),
                        QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveSetupClick(); });
    MenuTask
        = add("MenuTask", QStringLiteral("Задание..."), QKeySequence(), [this] { TaskClick(); });
    m_commands.SetEnabledWhen(
        MenuTask, [this] { return !m_bench.SetupTitle().empty() || !m_bench.SetupTask().empty(); });
    MenuProperties = add("MenuProperties", tr("Свойства установки..."), QKeySequence(),
                         [this] { PropertiesClick(); });
    m_commands.AddSeparator(FileMenu, first);
    // All slots are created at once without text; UpdateRecentItems names, shows or hides them.
    // The array's size equals RecentSetupCount, 5: with a longer list the last paths would have no
    // slot. i is captured by value, so slot 0, named RecentSetup1, opens the first path.
    for (int i = 0; i < static_cast<int>(RecentItems.size()); ++i) {
        const QByteArray name = QStringLiteral("RecentSetup%1").arg(i + 1).toLatin1();
        RecentItems[static_cast<std::size_t>(i)]
            = add(name.constData(), QString(), QKeySequence(), [this, i] { RecentClick(i); });
    }
    m_recentEnd = m_commands.AddSeparator(FileMenu, first);
}

void TSetupCommands::UpdateRecentItems()
{
    const QStringList paths = RecentSetups();
    for (std::size_t i = 0; i < RecentItems.size(); ++i) {
        QAction *item = RecentItems[i];
        if (!item)
            continue;
        const bool shown = static_cast<qsizetype>(i) < paths.size();
        // The number is filled in first and the path last, so a "%1" within a file name stays as
        // it is. In the first slot, /lab/a&b.sblab becomes "1 /lab/a&&b.sblab"; the item's data
        // keeps the path unescaped.
        item->setVisible(shown);
        // An "&" of the path is shown as itself, not taken for the item's mnemonic.
        item->setText(shown ? QStringLiteral("%1 %2").arg(i + 1).arg(
                          QDir::toNativeSeparators(paths[static_cast<qsizetype>(i)])
                              .replace(QLatin1Char('&'), QStringLiteral("&&")))
                            : QString());
        item->setData(shown ? paths[static_cast<qsizetype>(i)] : QString());
    }
    if (m_recentEnd)
        m_recentEnd->setVisible(!paths.isEmpty());
}

bool TSetupCommands::OpenSetup(const QString &path)
{
    // A template's rules of variants come with it, and go back into the file on saving.
    const TSetupTemplateResult read = ReadSetupTemplate(path);
    if (!read.Setup) {
        ShowMessage(SetupRefusedMessage(path, read.Fault));
        return false;
    }
    // A command line may name a file before the first paint has created the generators.
    m_commands.EnsureWindowsCreated();
    // The file has passed its checks, and the bench takes its values from here on. Dialogs, rules,
    // title and task must all be in place before MarkSetupSaved, or the setup just opened could
    // count as changed.
    ApplySetupToDialogs(m_bench, *read.Setup);
    m_vary = read.Vary;
    SetTitleAndTask(read.Setup->Title, read.Setup->Task);
    m_bench.SetSetupPath(path);
    m_bench.MarkSetupSaved();
    AddRecentSetup(path);
    UpdateRecentItems();
    if (!Task().empty())
        showTask();
    return true;
}

bool TSetupCommands::SaveSetup(const QString &path)
{
    // A failed write leaves the path, the saved mark and the recent list as they were, so the
    // changes still count as unsaved.
    if (const TFileWriteResult written
        = WriteSetupBytes(path, SetupTemplateJson(CurrentSetup(), m_vary));
        !written) {
        ShowErrorBox(FileWriteFailedMessage(path, written.Reason));
        return false;
    }
    m_bench.SetSetupPath(path);
    m_bench.MarkSetupSaved();
    AddRecentSetup(path);
    UpdateRecentItems();
    return true;
}

TSetup TSetupCommands::CurrentSetup() const
{
    TSetup setup = SetupFromDialogs(m_bench);
    setup.Title = Title();
    setup.Task = Task();
    const QString rms = m_bench.RmsReadingText();
    const QString ipv = m_bench.IpvReadingText();
    // Readings go into the setup when they belong to its present values: at least one run, results
    // not stale, and text on both indicators. Otherwise Results is not filled in.
    if (m_bench.RunCount() > 0 && !m_bench.IsStale() && !rms.isEmpty() && !ipv.isEmpty()) {
        const TBench &bench = m_bench.Bench();
        const TRunRecord &run = m_bench.LastRun();
        setup.Results = TSetupResults {bench.RmsValue,    rms.toStdString(), bench.PdfAtLevel,
                                       ipv.toStdString(), run.StartSeed,     run.DrawsBefore};
    }
    return setup;
}

void TSetupCommands::SetTitleAndTask(const std::string &title, const std::string &task)
{
    m_bench.SetSetupTexts(title, task);
    const QString caption = QString::fromStdString(title);
    m_commands.Window()->setWindowTitle(
        caption.isEmpty() ? ProgramCaption : ProgramCaption + QStringLiteral(" — ") + caption);
    // A hidden task window is left alone, since showTask fills it before showing it. A visible one
    // is closed when both texts are empty, as it has nothing left to show.
    if (FormTask && FormTask->isVisible()) {
        if (title.empty() && task.empty())
            FormTask->close();
        else
            FormTask->SetTask(caption, QString::fromStdString(task));
    }
}

void TSetupCommands::showTask()
{
    if (!FormTask)
        FormTask = new TFormTask(m_commands.Window());
    FormTask->SetTask(QString::fromStdString(Title()), QString::fromStdString(Task()));
    FormTask->show();
    FormTask->raise();
}

void TSetupCommands::OpenSetupClick()
{
    // Asked before the file dialog, so a student who decides to stay is not made to pick a file
    // first.
    if (!m_bench.ConfirmLeave())
        return;
    if (const std::optional<QString> path
        = runSetupDialog(m_commands.Window(), false, m_bench.SetupPath()))
        OpenSetup(*path);
}

void TSetupCommands::SaveSetupClick()
{
    const QString name = m_bench.SetupPath().isEmpty() ? DefaultSetupName : m_bench.SetupPath();
    if (const std::optional<QString> path = runSetupDialog(m_commands.Window(), true, name))
        SaveSetup(*path);
}

void TSetupCommands::TaskClick()
{
    // The same condition as the menu item's enabled state, tested again because the method is
    // public and can be called without the menu.
    if (!Title().empty() || !Task().empty())
        showTask();
}

void TSetupCommands::PropertiesClick()
{
    if (!FormProperties)
        FormProperties = new TFormSetupProperties(m_commands.Window());
    // The dialog is created once and reused, so its fields are filled from the current texts on
    // each call; this also drops what a cancelled edit left in them.
    FormProperties->SetTexts(QString::fromStdString(Title()), QString::fromStdString(Task()));
    FormProperties->exec();
    if (!FormProperties->Accepted)
        return;
    const std::string title = FormProperties->Title().toStdString();
    const std::string task = FormProperties->Task().toStdString();
    if (title != Title() || task != Task())
        SetTitleAndTask(title, task);
}

void TSetupCommands::RecentClick(int index)
{
    const QStringList paths = RecentSetups();
    if (index < 0 || index >= paths.size())
        return;
    const QString path = paths[index];
    // A vanished file is dropped from the list before ConfirmLeave, so the student is not asked
    // about saving for the sake of a setup that cannot be opened.
    if (!QFileInfo::exists(path)) {
        RemoveRecentSetup(path);
        UpdateRecentItems();
        ShowMessage(QStringLiteral("Файл установки не найден и убран из списка: ")
                    + QDir::toNativeSeparators(path));
        return;
    }
    if (!m_bench.ConfirmLeave())
        return;
    OpenSetup(path);
}

TSetupCommands *RegisterSetupCommands(TCommandRegistry &commands)
{
    return new TSetupCommands(commands);
}

TSetupCommands *SetupCommandsOf(const QWidget &window)
{
    return window.findChild<TSetupCommands *>(QStringLiteral("SetupCommands"),
                                              Qt::FindDirectChildrenOnly);
}

void OpenSetupAfterStartUp(QWidget &window, const QString &path)
{
    // The window's first paint fits the schematic to the room it has; the setup waits for it.
    TSetupCommands *commands = SetupCommandsOf(window);
    if (!commands)
        return;
    QPointer<TSetupCommands> setups(commands);
    auto *timer = new QTimer(commands);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, commands, [setups, timer, path, tries = 0]() mutable {
        if (!setups)
            return;
        // Checked every 20 ms. The 250th timeout, after about five seconds, goes on even without
        // the windows, and OpenSetup then has them created itself. tries lives in the lambda and
        // keeps its value between timeouts.
        if (!setups->WindowsCreated() && ++tries < 250)
            return;
        // Stopped before OpenSetup, which may show a message: if that ran an event loop, a live
        // timer could open the setup again.
        timer->stop();
        timer->deleteLater();
        setups->OpenSetup(path);
    });
    timer->start();
}
