// The main window's setup commands under "Файл": open and save a setup, the task of the open
// setup, the recently used setups; the caption with the setup's title; and what every run of
// the bench does first (the repeatable seed).
#pragma once

#include "Setup.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QWidget;
class TForm1;
class TFormTask;

// The file dialogs of the setup commands. Tests answer them through this hook: save tells the
// save dialog from the open dialog; the chosen path, or nothing when the student cancels.
using TSetupDialogHook
    = std::function<std::optional<QString>(QWidget *owner, bool save, const QString &name)>;
TSetupDialogHook SetSetupDialogHook(TSetupDialogHook hook);

class TSetupCommands : public QObject
{
    Q_OBJECT

public:
    explicit TSetupCommands(TForm1 &form);

    QAction *MenuOpenSetup = nullptr; // "Открыть установку..."
    QAction *MenuSaveSetup = nullptr; // "Сохранить установку..."
    QAction *MenuTask = nullptr; // "Задание..."
    std::array<QAction *, 5> RecentItems {};
    TFormTask *FormTask = nullptr;

    // Reads, checks and applies a setup file; a refused file changes nothing but shows one
    // message. True when the setup is on the bench.
    bool OpenSetup(const QString &path);
    // Writes the whole bench; a failed write shows one message and leaves nothing behind.
    bool SaveSetup(const QString &path);

    // The title and task of the setup opened or saved last (empty at start).
    const std::string &Title() const { return m_title; }
    const std::string &Task() const { return m_task; }

    // What the bench's save writes now: every dialog's value, the seed, the title and task,
    // and the readings when they are current.
    TSetup CurrentSetup() const;

    // Every run calls this first: a chosen seed restarts the random source.
    void BeforeRun();

    void OpenSetupClick();
    void SaveSetupClick();
    void TaskClick();
    void RecentClick(int index);
    // Shows the recent list in the menu.
    void UpdateRecentItems();

private:
    void createMenuItems();
    void setTitleAndTask(const std::string &title, const std::string &task);
    void showTask();

    TForm1 &m_form;
    QAction *m_recentEnd = nullptr; // the separator before the schematic's items
    QString m_path; // the setup opened or saved last, proposed by the file dialogs
    std::string m_title;
    std::string m_task;
    bool m_measured = false; // a run happened since the start: the readings are measurements
};

// Creates the setup commands of a main window (its menu items included).
TSetupCommands *CreateSetupCommands(TForm1 &form);
// The setup commands of a window; nullptr before CreateSetupCommands.
TSetupCommands *SetupCommandsOf(const TForm1 &form);
// What every run of form's bench does first.
void PrepareBenchRun(TForm1 &form);
// Opens a setup named on the command line once the window has finished its first paint.
void OpenSetupAfterStartUp(TForm1 &form, const QString &path);
