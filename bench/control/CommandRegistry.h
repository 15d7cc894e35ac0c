// The commands of the main window in one table: the window's own menu items and what each
// feature adds to them (menu items, tool buttons, shortcuts, enablement), in the order the menus
// show them. Features register through it and never see the window; the keyboard conventions,
// the mnemonic pass and the keyboard page of the help read the same menus and table.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QAction;
class QMainWindow;
class QMenu;
class QToolButton;
class QWidget;
class TBenchController;

// A command a feature adds. Menu is the title of a menu of the menu bar, or a path of titles
// ("Лабораторная установка/Индикаторы") as shown; the item goes right before the item named
// Before, else right after the one named After, else at the end of the menu.
struct TCommand
{
    QString Name; // the action's object name, unique in the window
    QString Text;
    QString Menu;
    QString Before;
    QString After;
    QIcon Icon;
    QList<QKeySequence> Keys;
    bool SeparatorBefore = false;
    // A tool button of this name for the command, with this tip, right after the window's tool
    // button named ToolButtonAfter.
    QString ToolButton;
    QString ToolTip;
    QString ToolButtonAfter;
    std::function<void()> Run;
    // Asked again whenever the bench's readings or setup change; always enabled without it.
    std::function<bool()> Enabled;
};

// One row of the table: a command as the menus show it.
struct TCommandRow
{
    QStringList MenuPath; // the titles down to its menu, as shown (no mnemonics)
    QString Text; // as shown
    QString Name;
    QList<QKeySequence> Keys;
    QAction *Action = nullptr;
    QToolButton *ToolButton = nullptr;
};

class TCommandRegistry : public QObject
{
    Q_OBJECT

public:
    TCommandRegistry(QMainWindow &window, TBenchController &controller);

    TBenchController &Controller() const { return m_controller; }
    // The parent of a feature's dialogs and windows.
    QWidget *Window() const;

    QAction *Add(const TCommand &command);
    // A separator in a menu before the item named before (at the end when empty or not found).
    QAction *AddSeparator(const QString &menu, const QString &before = QString());
    // The item named name in the window's menus (nullptr when there is none).
    QAction *Action(const QString &name) const;
    QMenu *Menu(const QString &menu) const;
    // A menu of the menu bar titled title, right after the one titled afterTitle (at the end
    // when there is none); the menu already there when one has that title.
    QMenu *AddMenu(const QString &title, const QString &afterTitle = QString());
    // Binds a command of the window to run: the item, and a tool button named button when one
    // is given (its click triggers the item).
    QAction *Bind(const QString &name, std::function<void()> run);
    // Runs the command bound to or added as name, as its item would, but directly: a failure
    // it throws reaches the caller without passing through the toolkit's action. False when no
    // command has that name.
    bool Run(const QString &name) const;
    // The keys of an item; a tool button showing the same command names the first in its tip.
    void SetKeys(const QString &name, const QList<QKeySequence> &keys,
                 const QString &toolButton = QString());
    // Enablement of an item, asked again whenever the bench's readings or setup change.
    void SetEnabledWhen(QAction *action, std::function<bool()> enabled);
    void UpdateEnabled();

    // Every item of the window's menus in the order they are shown, submenus after their item.
    QList<TCommandRow> Table() const;

    // The window has created the dialogs and plot windows of its first paint.
    void AnnounceWindowsCreated();
    bool WindowsCreated() const { return m_windowsCreated; }
    // Has the window create them now if it has not yet (it sets how).
    void SetWindowsCreator(std::function<void()> create);
    void EnsureWindowsCreated();

signals:
    void windowsCreated();

private:
    QToolButton *toolButton(const QString &name) const;
    QToolButton *addToolButton(QAction *action, const TCommand &command);

    QMainWindow &m_window;
    TBenchController &m_controller;
    std::map<QAction *, QToolButton *> m_buttons;
    std::map<QAction *, std::function<bool()>> m_enabled;
    std::map<QString, std::function<void()>> m_runs;
    bool m_windowsCreated = false;
    std::function<void()> m_createWindows;
};
