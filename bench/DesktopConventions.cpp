/*
 * Gives the main window's commands their shortcuts, names the first key in the matching button's
 * hint, and adds two zoom items to the menu that holds the scale submenu. Those items call
 * StepZoom, which reads the ratio from the form and runs the form's own click handler for the
 * neighbouring fixed zoom. The zoom items are added before the mnemonics are installed, and the
 * window's geometry is dealt with last.
 */
#include "DesktopConventions.h"

#include "Mnemonics.h"
#include "Unit1.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

struct TZoomStep
{
    int Percent;
    void (TForm1::*Handler)();
};

// Keep the rows in rising order of percent: StepZoom takes the first row above the current ratio
// or the last one below it, so a misplaced row would be skipped or picked too early.
constexpr TZoomStep ZoomSteps[] = {
    {25, &TForm1::N201Click},  {50, &TForm1::N301Click},  {75, &TForm1::N401Click},
    {100, &TForm1::N501Click}, {125, &TForm1::N601Click}, {150, &TForm1::N701Click},
    {200, &TForm1::N801Click}, {400, &TForm1::N901Click},
};

// The button may be null for a command without one. With a button the key list must not be empty,
// since its first key goes into the hint.
void bind(QAction *action, QToolButton *button, const QList<QKeySequence> &keys)
{
    action->setShortcuts(keys);
    if (button)
        button->setToolTip(HintWithShortcut(button->toolTip(), keys.constFirst()));
}

// Finds the menu by content rather than by title: the one with a submenu containing the first
// scale item. Without such a menu the result is null and the zoom items are not added.
QMenu *viewMenu(TForm1 &form)
{
    QMenu *scale = nullptr;
    for (QAction *top : form.menuBar()->actions()) {
        if (QMenu *menu = top->menu()) {
            for (QAction *item : menu->actions()) {
                if (item->menu() && item->menu()->actions().contains(form.ViewScaleItems[0]))
                    scale = menu;
            }
        }
    }
    return scale;
}

} // namespace

void StepZoom(TForm1 &form, int step)
{
    // The ratio in force as a percentage, compared exactly: p % is above M/D when p·D > 100·M.
    const long long m = form.ZoomM(), d = form.ZoomD();
    const TZoomStep *chosen = nullptr;
    for (const TZoomStep &zoom : ZoomSteps) {
        // With M/D = 2/3 the current side is 200; 75 % scales to 225 and is the first above, 50 %
        // scales to 150 and is the last below.
        const long long scaled = zoom.Percent * d, current = 100 * m;
        if (step > 0 && scaled > current && !chosen)
            chosen = &zoom;
        // Later rows overwrite the choice on purpose, so the nearest smaller zoom remains at the
        // end.
        if (step < 0 && scaled < current)
            chosen = &zoom;
    }
    if (chosen)
        (form.*chosen->Handler)();
}

void InstallDesktopConventions(TForm1 &form)
{
    bind(form.MenuSave, form.SpeedButton1, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    bind(form.MenuCopy, form.SpeedButton2, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
    bind(form.MenuRun, form.SpeedButton3, {QKeySequence(Qt::Key_F5)});
    bind(form.MenuHistogram, form.SpeedButton5, {QKeySequence(Qt::Key_F6)});
    bind(form.MenuOscilloscope, nullptr, {QKeySequence(Qt::Key_F7)});
    bind(form.ViewScaleItems[TForm1::zmAuto], form.ToolButton4,
         {QKeySequence(Qt::CTRL | Qt::Key_0)});
    bind(form.MenuExit, form.SpeedButton4, {QKeySequence(Qt::CTRL | Qt::Key_Q)});

    if (QMenu *view = viewMenu(form)) {
        QAction *larger = view->addAction(QStringLiteral("Увеличить"));
        larger->setObjectName(QStringLiteral("MenuZoomIn"));
        // On many layouts plus is Shift with the equals key, so Ctrl and equals is accepted too.
        larger->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
        QAction *smaller = view->addAction(QStringLiteral("Уменьшить"));
        smaller->setObjectName(QStringLiteral("MenuZoomOut"));
        smaller->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QObject::connect(larger, &QAction::triggered, &form, [&form] { StepZoom(form, 1); });
        QObject::connect(smaller, &QAction::triggered, &form, [&form] { StepZoom(form, -1); });
    }
    InstallMnemonics(&form);

    KeepNormalGeometry(&form, QSize(MainWindowDesignWidth, MainWindowDesignHeight));
    RestoreMinimizedWindowsOnActivation();
}
