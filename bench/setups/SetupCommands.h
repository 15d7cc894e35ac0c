// The main window's setup commands under "Файл": open and save a setup, its properties (title
// and task), the task of the open setup, the recently used setups; the caption with the
// setup's title; and the question whether to save the bench's changes before they are lost.
#pragma once

#include "Setup.h"
#include "Variants.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QWidget;
class TBenchController;
class TCommandRegistry;
class TFormSetupProperties;
class TFormTask;

// The file dialogs of the setup commands. Tests answer them through this hook: save tells the
// save dialog from the open dialog; the chosen path, or nothing when the student cancels.
using TSetupDialogHook
    = std::function<std::optional<QString>(QWidget *owner, bool save, const QString &name)>;
TSetupDialogHook SetSetupDialogHook(TSetupDialogHook hook);

// The answers to "Сохранить изменения в установке «…»?".
enum class TSaveChangesAnswer { Save, Discard, Cancel };
// The question box. Tests answer it through this hook (an empty hook restores the box).
using TSaveChangesHook = std::function<TSaveChangesAnswer(QWidget *owner, const QString &question)>;
TSaveChangesHook SetSaveChangesHook(TSaveChangesHook hook);
// The question for a setup saved to (or proposed as) the file named name.
QString SaveChangesQuestion(const QString &name);

class TSetupCommands : public QObject
{
    Q_OBJECT

public:
    explicit TSetupCommands(TCommandRegistry &commands);

    QAction *MenuOpenSetup = nullptr; // "Открыть установку..."
    QAction *MenuSaveSetup = nullptr; // "Сохранить установку..."
    QAction *MenuTask = nullptr; // "Задание..."
    QAction *MenuProperties = nullptr; // "Свойства установки..."
    std::array<QAction *, 5> RecentItems {};
    TFormTask *FormTask = nullptr;
    TFormSetupProperties *FormProperties = nullptr;

    // Reads, checks and applies a setup file; a refused file changes nothing but shows one
    // message. True when the setup is on the bench.
    bool OpenSetup(const QString &path);
    // Writes the whole bench; a failed write shows one message and leaves nothing behind.
    bool SaveSetup(const QString &path);

    // The title and task of the setup opened or saved last (empty at start).
    const std::string &Title() const;
    const std::string &Task() const;

    // The rules of variants of the open setup when it is a template (empty otherwise); saving
    // writes them back.
    const std::vector<TVaryRule> &VaryRules() const { return m_vary; }
    void SetVaryRules(std::vector<TVaryRule> rules) { m_vary = std::move(rules); }

    // What the bench's save writes now: every dialog's value, the seed, the title and task,
    // and the readings when they are current.
    TSetup CurrentSetup() const;

    // Whether the main window has created its dialogs (a setup can be applied).
    bool WindowsCreated() const;

    // Sets the title and the task: the caption and the window "Задание" follow.
    void SetTitleAndTask(const std::string &title, const std::string &task);

    void OpenSetupClick();
    void SaveSetupClick();
    void TaskClick();
    void PropertiesClick();
    void RecentClick(int index);
    // Shows the recent list in the menu.
    void UpdateRecentItems();

private:
    void createMenuItems();
    void showTask();
    bool askToSaveChanges();

    TCommandRegistry &m_commands;
    TBenchController &m_bench;
    QAction *m_recentEnd = nullptr; // the separator before the schematic's items
    std::vector<TVaryRule> m_vary;
};

// Creates the setup commands of the main window (its menu items included).
TSetupCommands *RegisterSetupCommands(TCommandRegistry &commands);
// The setup commands of a window; nullptr before RegisterSetupCommands.
TSetupCommands *SetupCommandsOf(const QWidget &window);
// Opens a setup named on the command line once the window has finished its first paint.
void OpenSetupAfterStartUp(QWidget &window, const QString &path);
