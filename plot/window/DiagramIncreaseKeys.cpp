// The plot window as a desktop window: the shortcuts of its commands, named in the tool tips of
// their buttons, the mnemonics of its menus, its design size when un-maximized; the fit of both
// ranges to the series.
#include "DiagramIncreaseUnit.h"

#include "Diagram.h"
#include "Mnemonics.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QKeySequence>
#include <QToolButton>

namespace {

void bind(QAction *action, QToolButton *button, const QList<QKeySequence> &keys)
{
    action->setShortcuts(keys);
    // Menus are not open while the window is used: the keys work wherever the focus is.
    action->setShortcutContext(Qt::WindowShortcut);
    if (button)
        button->setToolTip(HintWithShortcut(button->toolTip(), keys.constFirst()));
}

} // namespace

void TDiagramIncrease::createKeyboard()
{
    bind(MenuMeasure, SpeedButtonMeasure, {QKeySequence(Qt::Key_M)});
    bind(MenuRetLim, SpeedButtonRetLim, {QKeySequence(Qt::Key_Home)});
    bind(MenuFit, SpeedButtonFit, {QKeySequence(Qt::Key_F)});
    bind(MenuBmp, SpeedButtonBmp, {QKeySequence(Qt::CTRL | Qt::Key_S)});
    bind(MenuCopy, SpeedButtonCopy, {QKeySequence(Qt::CTRL | Qt::Key_C)});
    bind(MenuClose, SpeedButtonClose,
         {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)});
    InstallMnemonics(this);
    KeepNormalGeometry(this, QSize(DesignWidth, DesignHeight));
}

void TDiagramIncrease::SpeedButtonFitClick()
{
    Diagram1->FitToSeries();
}
