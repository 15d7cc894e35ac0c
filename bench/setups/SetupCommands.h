// The main window's setup commands under "Файл": open and save a setup, the task of the open
// setup, the recently used setups; and the caption with the setup's title.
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
    explicit TSetupCommands(TCommandRegistry &commands);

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
