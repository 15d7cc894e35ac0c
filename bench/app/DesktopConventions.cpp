#include "DesktopConventions.h"

#include "CommandRegistry.h"
#include "Mnemonics.h"
#include "Unit1.h"
#include "WindowPlacement.h"

#include <QKeySequence>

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

} // namespace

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

    KeepNormalGeometry(&form, QSize(MainWindowDesignWidth, MainWindowDesignHeight));
    RestoreMinimizedWindowsOnActivation();
}
