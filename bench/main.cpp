// The program entry: the batch mode without any window when the command line asks for it;
// otherwise the application with its Russian translations, the windows in their start-up
// order, and the main window shown maximized.
#include "BatchMode.h"
#include "BenchApplication.h"
#include "Forms.h"
#include "Messages.h"
#include "Startup.h"
#include "Unit1.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

namespace {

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
    // Before any QApplication: the batch mode needs no display.
    if (IsBatchInvocation(argc, argv))
        return BatchMain(argc, argv);

    TBenchApplication app(argc, argv);
    TBenchApplication::LoadRussianTranslations();
    app.QuitOnTerminationSignals();
    SetMessageBoxTitle(QStringLiteral("Исследование случайных сигналов"));

    const bool started = TBenchApplication::Guarded([] {
        CreateApplicationWindows();
        showMaximized(Forms().Form1);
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
