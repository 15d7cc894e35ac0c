// The program entry: first the process (a failed write is reported instead of ending the
// program, the thread pool fits a limited address space); then the batch mode without any
// window when the command line asks for it or names any of its options; otherwise the
// application with its Russian translations, the windows in their start-up order, the main
// window shown maximized, and a setup file named on the command line opened.
#include "BatchMode.h"
#include "BenchApplication.h"
#include "Forms.h"
#include "Messages.h"
#include "ProcessLimits.h"
#include "SetupCommands.h"
#include "Startup.h"
#include "TeacherBatch.h"
#include "Unit1.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

namespace {

// The setup file named on the command line (the desktop entry passes a double-clicked one):
// the first argument Qt left that is not an option.
QString setupArgument()
{
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-')))
            return argument;
    }
    return {};
}

// Started at the maximized size already, so the first paint fits the schematic to the room
// it will have even where the window manager maximizes only after the window is mapped.
void showMaximized(TForm1 *form)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form->resize(screen->availableGeometry().size());
    form->showMaximized();
}

} // namespace

int main(int argc, char **argv)
{
    IgnoreWriteSignals();
    FitThreadsToAddressSpace();
    // Before any QApplication: the teacher's commands and the batch mode need no display, and
    // a batch option without --batch is a usage error decided there, before any window or
    // display is touched.
    if (IsTeacherInvocation(argc, argv))
        return TeacherMain(argc, argv);
    if (IsBatchInvocation(argc, argv))
        return BatchMain(argc, argv);

    TBenchApplication app(argc, argv);
    TBenchApplication::LoadRussianTranslations();
    app.QuitOnTerminationSignals();
    SetMessageBoxTitle(QStringLiteral("Исследование случайных сигналов"));

    const bool started = TBenchApplication::Guarded([] {
        CreateApplicationWindows();
        showMaximized(Forms().Form1);
        if (const QString file = setupArgument(); !file.isEmpty())
            OpenSetupAfterStartUp(*Forms().Form1, file);
        return true;
    });
    if (!started) {
        DestroyApplicationWindows();
        return EXIT_FAILURE;
    }
    const int result = app.exec();
    DestroyApplicationWindows();
    return result;
}
