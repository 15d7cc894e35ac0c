/*
 * Builds and serves the commands of a main window's menu bar and toolbars. The menu bar is itself
 * the store: actions are found by walking it for an object name, menus by title without the
 * mnemonic, while maps on the side keep the handlers by name and the buttons and enabling
 * conditions by action. A command added here goes into its menu, gets its handler and perhaps a
 * toolbar button that triggers the same action. The controller's signals have the stored
 * conditions evaluated again.
 */
#include "CommandRegistry.h"

#include "BenchController.h"
#include "Mnemonics.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

QMenu *subMenu(const QList<QAction *> &actions, const QString &title)
{
    for (QAction *action : actions) {
        if (action->menu() && WithoutMnemonic(action->text()) == title)
            return action->menu();
    }
    return nullptr;
}

// Searches depth first, each action before its own submenu, and returns the first match. An empty
// name would match an action without an object name, which is why Action turns it away.
QAction *findAction(const QList<QAction *> &actions, const QString &name)
{
    for (QAction *action : actions) {
        if (!action->isSeparator() && action->objectName() == name)
            return action;
        if (QMenu *menu = action->menu()) {
            if (QAction *found = findAction(menu->actions(), name))
                return found;
        }
    }
    return nullptr;
}

// The action right after `after` in its list, nullptr at the end.
QAction *nextAction(const QList<QAction *> &actions, const QAction *after)
{
    // An action that is not in the list has index -1 and also gives nullptr, which the insert
    // calls take as the end.
    const qsizetype at = actions.indexOf(after);
    return at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
}

void collectRows(const QList<QAction *> &actions, const QStringList &path,
                 const std::map<QAction *, QToolButton *> &buttons, QList<TCommandRow> &rows)
{
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        TCommandRow row;
        row.MenuPath = path;
        row.Text = WithoutMnemonic(action->text());
        row.Name = action->objectName();
        row.Keys = action->shortcuts();
        row.Action = action;
        const auto button = buttons.find(action);
        row.ToolButton = button == buttons.end() ? nullptr : button->second;
        rows << row;
        // A submenu gets a row of its own and then rows for its contents with its text added to
        // the path: under path A, a submenu B is listed at A and its entries at A, B.
        if (QMenu *menu = action->menu())
            collectRows(menu->actions(), path + QStringList {row.Text}, buttons, rows);
    }
}

} // namespace

TCommandRegistry::TCommandRegistry(QMainWindow &window, TBenchController &controller)
    : QObject(&window)
    , m_window(window)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("CommandRegistry"));
    connect(&controller, &TBenchController::readingsChanged, this,
            &TCommandRegistry::UpdateEnabled);
    connect(&controller, &TBenchController::resultsStale, this, &TCommandRegistry::UpdateEnabled);
    connect(&controller, &TBenchController::setupChanged, this, &TCommandRegistry::UpdateEnabled);
}

QWidget *TCommandRegistry::Window() const
{
    return &m_window;
}

QMenu *TCommandRegistry::Menu(const QString &menu) const
{
    // Splitting an empty path still gives one empty title, so first() is valid. A step that is not
    // found ends the walk with nullptr.
    const QStringList titles = menu.split(QLatin1Char('/'));
    QMenu *found = subMenu(m_window.menuBar()->actions(), titles.first());
    for (qsizetype i = 1; found && i < titles.size(); ++i)
        found = subMenu(found->actions(), titles[i]);
    return found;
}

// An existing menu of that title is returned where it stands, so several callers may ask for the
// same one. An empty or unknown afterTitle puts a new menu at the end.
QMenu *TCommandRegistry::AddMenu(const QString &title, const QString &afterTitle)
{
    QMenuBar *bar = m_window.menuBar();
    if (QMenu *existing = subMenu(bar->actions(), WithoutMnemonic(title)))
        return existing;
    auto *menu = new QMenu(title, bar);
    QAction *before = nullptr;
    if (const QMenu *after = afterTitle.isEmpty() ? nullptr : subMenu(bar->actions(), afterTitle))
        before = nextAction(bar->actions(), after->menuAction());
    bar->insertMenu(before, menu);
    return menu;
}

QAction *TCommandRegistry::Action(const QString &name) const
{
    return name.isEmpty() ? nullptr : findAction(m_window.menuBar()->actions(), name);
}

QAction *TCommandRegistry::Add(const TCommand &command)
{
    QMenu *menu = Menu(command.Menu);
    auto *action = new QAction(command.Icon, command.Text, &m_window);
    action->setObjectName(command.Name);
    if (!command.Keys.isEmpty())
        action->setShortcuts(command.Keys);
    if (menu) {
        // Before is tried first, then After, and either counts just when it sits in this very
        // menu; a neighbour from another menu would be no valid place to insert at. Otherwise the
        // entry goes to the end.
        QAction *before = nullptr;
        if (QAction *named = Action(command.Before); named && menu->actions().contains(named))
            before = named;
        else if (QAction *after = Action(command.After); after && menu->actions().contains(after))
            before = nextAction(menu->actions(), after);
        // The separator goes in at the same place first, so it ends up right above the action: X,
        // Y with before = Y becomes X, separator, action, Y.
        if (command.SeparatorBefore)
            menu->insertSeparator(before);
        menu->insertAction(before, action);
    }
    if (command.Run) {
        connect(action, &QAction::triggered, this, command.Run);
        m_runs[command.Name] = command.Run;
    }
    if (!command.ToolButton.isEmpty())
        addToolButton(action, command);
    if (command.Enabled)
        SetEnabledWhen(action, command.Enabled);
    return action;
}

QAction *TCommandRegistry::AddSeparator(const QString &menu, const QString &before)
{
    QMenu *target = Menu(menu);
    if (!target)
        return nullptr;
    QAction *named = Action(before);
    return target->insertSeparator(named && target->actions().contains(named) ? named : nullptr);
}

QToolButton *TCommandRegistry::toolButton(const QString &name) const
{
    for (QToolBar *bar : m_window.findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly))
        if (auto *button = bar->findChild<QToolButton *>(name, Qt::FindDirectChildrenOnly))
            return button;
    return nullptr;
}

QToolButton *TCommandRegistry::addToolButton(QAction *action, const TCommand &command)
{
    QToolButton *previous = toolButton(command.ToolButtonAfter);
    if (!previous)
        return nullptr;
    auto *bar = qobject_cast<QToolBar *>(previous->parentWidget());
    auto *button = new QToolButton(bar);
    button->setObjectName(command.ToolButton);
    button->setIcon(action->icon());
    button->setText(command.ToolTip);
    button->setToolTip(command.Keys.isEmpty()
                           ? command.ToolTip
                           : HintWithShortcut(command.ToolTip, command.Keys.constFirst()));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setFixedWidth(27);
    QAction *anchor = nullptr;
    const QList<QAction *> tools = bar->actions();
    // A toolbar holds each widget through an action of its own, so the neighbour's action is
    // looked up first; the new button then goes before the one that follows it.
    for (QAction *tool : tools)
        if (bar->widgetForAction(tool) == previous)
            anchor = tool;
    bar->insertWidget(nextAction(tools, anchor), button);
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    m_buttons[action] = button;
    return button;
}

QAction *TCommandRegistry::Bind(const QString &name, std::function<void()> run)
{
    QAction *action = Action(name);
    if (action && run) {
        // connect takes a copy, so it must come before the move below that empties run.
        connect(action, &QAction::triggered, this, run);
        m_runs[name] = std::move(run);
    }
    return action;
}

bool TCommandRegistry::Run(const QString &name) const
{
    // Looks at the stored handlers alone: it neither triggers the action nor asks whether it is
    // enabled.
    const auto found = m_runs.find(name);
    if (found == m_runs.end())
        return false;
    found->second();
    return true;
}

void TCommandRegistry::SetKeys(const QString &name, const QList<QKeySequence> &keys,
                               const QString &button)
{
    QAction *action = Action(name);
    if (!action || keys.isEmpty())
        return;
    action->setShortcuts(keys);
    QToolButton *shown = button.isEmpty() ? nullptr : toolButton(button);
    if (!shown) {
        const auto made = m_buttons.find(action);
        shown = made == m_buttons.end() ? nullptr : made->second;
    }
    if (shown) {
        m_buttons[action] = shown;
        shown->setToolTip(HintWithShortcut(shown->toolTip(), keys.constFirst()));
    }
}

void TCommandRegistry::SetEnabledWhen(QAction *action, std::function<bool()> enabled)
{
    if (!action || !enabled)
        return;
    action->setEnabled(enabled());
    m_enabled[action] = std::move(enabled);
}

void TCommandRegistry::UpdateEnabled()
{
    for (const auto &[action, enabled] : m_enabled)
        action->setEnabled(enabled());
}

QList<TCommandRow> TCommandRegistry::Table() const
{
    QList<TCommandRow> rows;
    // A top menu gives the path its first title but no row of its own; bar entries without a menu
    // are passed over.
    for (QAction *top : m_window.menuBar()->actions()) {
        if (QMenu *menu = top->menu()) {
            const QString title = WithoutMnemonic(top->text());
            collectRows(menu->actions(), {title}, m_buttons, rows);
        }
    }
    return rows;
}

void TCommandRegistry::AnnounceWindowsCreated()
{
    // Set before the signal, so a slot that calls EnsureWindowsCreated does not start the creation
    // again.
    m_windowsCreated = true;
    emit windowsCreated();
}

void TCommandRegistry::SetWindowsCreator(std::function<void()> create)
{
    m_createWindows = std::move(create);
}

void TCommandRegistry::EnsureWindowsCreated()
{
    // The flag is not set here: AnnounceWindowsCreated sets it, and until then each call runs the
    // creator.
    if (!m_windowsCreated && m_createWindows)
        m_createWindows();
}
