// The application object of the program: an exception that escapes the handling of an event
// (a command of any window) is shown in one error box and the program goes on; termination
// signals end the message loop like closing the main window.
#pragma once

#include <QApplication>

#include <functional>

class TBenchApplication : public QApplication
{
    Q_OBJECT

public:
    TBenchApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs deliver; an exception it throws is shown in the error box and false returned.
    static bool Guarded(const std::function<bool()> &deliver);

    // Installs Qt's Russian translations, so the standard dialogs and buttons speak Russian,
    // and the program's supplement to them (RussianWords.h). False when the toolkit's are not
    // installed on this system.
    static bool LoadRussianTranslations();

    // SIGTERM, SIGINT and SIGHUP end the message loop normally, as closing the main window
    // does, so the program exits cleanly when the session ends it. False when not installed.
    bool QuitOnTerminationSignals();

private:
    bool tracedNotify(QObject *receiver, QEvent *event);
};
