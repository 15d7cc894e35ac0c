#include "DesktopConventions.h"

#include "CommandRegistry.h"
#include "Mnemonics.h"
#include "Unit1.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QSessionManager>

#include <set>

namespace {

struct TZoomStep
{
    int Percent;
    void (TForm1::*Handler)();
};

constexpr TZoomStep ZoomSteps[] = {
    {25, &TForm1::N201Click},  {50, &TForm1::N301Click},  {75, &TForm1::N401Click},
    {100, &TForm1::N501Click}, {125, &TForm1::N601Click}, {150, &TForm1::N701Click},
    {200, &TForm1::N801Click}, {400, &TForm1::N901Click},
};

// The keys of the window's own commands, with the tool button that shows each key in its tip.
struct TWindowKeys
{
    const char *Command;
    const char *ToolButton;
    QList<QKeySequence> Keys;
};

const QList<TWindowKeys> &windowKeys()
{
    static const QList<TWindowKeys> keys = {
        {"MenuSave", "SpeedButton1", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
        {"MenuCopy", "SpeedButton2", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}},
        {"MenuRun", "SpeedButton3", {QKeySequence(Qt::Key_F5)}},
        {"MenuHistogram", "SpeedButton5", {QKeySequence(Qt::Key_F6)}},
        {"MenuOscilloscope", nullptr, {QKeySequence(Qt::Key_F7)}},
        {"MenuScale0", "ToolButton4", {QKeySequence(Qt::CTRL | Qt::Key_0)}},
        {"MenuExit", "SpeedButton4", {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
    };
    return keys;
}

// The window an action belongs to: the nearest window among its owners, menus left out.
const QWidget *windowOf(const QObject *object)
{
    for (const QObject *owner = object; owner; owner = owner->parent()) {
        const auto *widget = qobject_cast<const QWidget *>(owner);
        if (widget && widget->isWindow() && !qobject_cast<const QMenu *>(widget))
            return widget;
    }
    return nullptr;
}

// Gives every window of the program that is shown not modally the main window's shared
// commands, leaving out those whose keys the window's own commands use; a window shown modally
// has none (the bench waits for it).
class TSharedCommands : public QObject
{
public:
    explicit TSharedCommands(TForm1 &form)
        : QObject(&form)
        , m_form(form)
    {
        setObjectName(QStringLiteral("SharedCommands"));
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget != &m_form)
                share(*widget);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void share(QWidget &window)
    {
        const Qt::WindowType type = window.windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            return;
        QList<QAction *> shared;
        for (const QString &name : SharedCommandNames())
            if (QAction *action = m_form.Commands().Action(name))
                shared << action;
        std::set<QString> ownKeys;
        QList<QAction *> own = window.findChildren<QAction *>();
        own += window.actions();
        for (const QAction *action : own) {
            // A window inside it (a series' plot window in its results) has keys of its own.
            if (shared.contains(action) || isProxy(action) || windowOf(action) != &window)
                continue;
            for (const QKeySequence &key : action->shortcuts())
                ownKeys.insert(key.toString(QKeySequence::PortableText));
        }
        for (QAction *action : shared) {
            bool taken = false;
            for (const QKeySequence &key : action->shortcuts())
                taken = taken || ownKeys.count(key.toString(QKeySequence::PortableText)) > 0;
            QAction *proxy = proxyOf(window, *action);
            if (window.isModal() || taken) {
                window.removeAction(proxy);
                continue;
            }
            window.addAction(proxy);
        }
    }

    static bool isProxy(const QAction *action)
    {
        return action->objectName().startsWith(ProxyPrefix);
    }

    // The window's stand-in for a command of the main window: the same keys, and the command
    // itself unless a modal window is open (the bench then waits for it, as its main window
    // does, whichever window the key was pressed in).
    static QAction *proxyOf(QWidget &window, QAction &command)
    {
        const QString name = ProxyPrefix + command.objectName();
        if (auto *proxy = window.findChild<QAction *>(name, Qt::FindDirectChildrenOnly))
            return proxy;
        auto *proxy = new QAction(command.text(), &window);
        proxy->setObjectName(name);
        proxy->setShortcuts(command.shortcuts());
        QObject::connect(proxy, &QAction::triggered, &command, [&command] {
            if (!QApplication::activeModalWidget())
                command.trigger();
        });
        return proxy;
    }

    static inline const QString ProxyPrefix = QStringLiteral("SharedCommand");

    TForm1 &m_form;
};

} // namespace

QStringList SharedCommandNames()
{
    return {QStringLiteral("MenuRun"),          QStringLiteral("MenuHistogram"),
            QStringLiteral("MenuOscilloscope"), QStringLiteral("MenuOpenSetup"),
            QStringLiteral("MenuSaveSetup"),    QStringLiteral("MenuExit")};
}

bool AnswerSessionEnd(TForm1 &form, bool mayAsk)
{
    TBenchController &bench = form.Controller();
    if (!mayAsk || !bench.HasUnsavedChanges())
        return true;
    if (!bench.ConfirmLeave())
        return false;
    // Saved, or let go: the quitting that follows does not ask again.
    bench.MarkSetupSaved();
    return true;
}

void StepZoom(TForm1 &form, int step)
{
    // The ratio in force as a percentage, compared exactly: p % is above M/D when p·D > 100·M.
    const long long m = form.ZoomM(), d = form.ZoomD();
    const TZoomStep *chosen = nullptr;
    for (const TZoomStep &zoom : ZoomSteps) {
        const long long scaled = zoom.Percent * d, current = 100 * m;
        if (step > 0 && scaled > current && !chosen)
            chosen = &zoom;
        if (step < 0 && scaled < current)
            chosen = &zoom;
    }
    if (chosen)
        (form.*chosen->Handler)();
}

void InstallDesktopConventions(TForm1 &form)
{
    TCommandRegistry &commands = form.Commands();
    for (const TWindowKeys &keys : windowKeys())
        commands.SetKeys(QString::fromLatin1(keys.Command), keys.Keys,
                         keys.ToolButton ? QString::fromLatin1(keys.ToolButton) : QString());

    TCommand larger;
    larger.Name = QStringLiteral("MenuZoomIn");
    larger.Text = QStringLiteral("Увеличить");
    larger.Menu = QStringLiteral("Вид");
    larger.Keys = {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)};
    larger.Run = [&form] { StepZoom(form, 1); };
    commands.Add(larger);
    TCommand smaller;
    smaller.Name = QStringLiteral("MenuZoomOut");
    smaller.Text = QStringLiteral("Уменьшить");
    smaller.Menu = larger.Menu;
    smaller.Keys = {QKeySequence(Qt::CTRL | Qt::Key_Minus)};
    smaller.Run = [&form] { StepZoom(form, -1); };
    commands.Add(smaller);
    InstallMnemonics(&form);
    new TSharedCommands(form);

    KeepNormalGeometry(&form, QSize(MainWindowDesignWidth, MainWindowDesignHeight));
    RestoreMinimizedWindowsOnActivation();

    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QObject::connect(application, &QGuiApplication::commitDataRequest, &form,
                         [&form](QSessionManager &manager) {
                             const bool mayAsk = manager.allowsInteraction();
                             if (!AnswerSessionEnd(form, mayAsk))
                                 manager.cancel();
                             if (mayAsk)
                                 manager.release();
                         });
    }
}
