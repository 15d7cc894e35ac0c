#include "BenchApplication.h"

#include "Messages.h"
#include "RussianWords.h"
#include "Trace.h"

#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTranslator>

#include <csignal>
#include <exception>
#include <new>
#include <string>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may only write to a descriptor; the message loop reads the other end.
int SignalSockets[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(SignalSockets[1], &byte, 1);
}

} // namespace

TBenchApplication::TBenchApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TBenchApplication::notify(QObject *receiver, QEvent *event)
{
    if (TraceEnabled())
        return tracedNotify(receiver, event);
    return Guarded([&] { return QApplication::notify(receiver, event); });
}

// The input that starts a command and every paint that shows its result, for the trace.
bool TBenchApplication::tracedNotify(QObject *receiver, QEvent *event)
{
    const auto name = [receiver] {
        std::string text = receiver->metaObject()->className();
        const QString object = receiver->objectName();
        if (!object.isEmpty()) {
            text += ':';
            text += object.toStdString();
        }
        return text;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        if (receiver->isWidgetType())
            TraceEvent("input", std::to_string(int(event->type())) + " " + name());
        break;
    case QEvent::Paint: {
        const TTraceTimer paint("widget-paint", name());
        return Guarded([&] { return QApplication::notify(receiver, event); });
    }
    default:
        break;
    }
    return Guarded([&] { return QApplication::notify(receiver, event); });
}

bool TBenchApplication::Guarded(const std::function<bool()> &deliver)
{
    // The innermost delivery catches, so a nested event loop (a modal dialog inside a command)
    // shows one box and the outer command is not cut short a second time.
    try {
        return deliver();
    } catch (const std::bad_alloc &) {
        ShowErrorBox(QStringLiteral("Недостаточно памяти."));
    } catch (const std::exception &error) {
        ShowErrorBox(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Непредвиденная ошибка."));
    }
    return false;
}

bool TBenchApplication::LoadRussianTranslations()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    const bool loaded = translator->load(QStringLiteral("qtbase_ru"),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // After the toolkit's, so that it is asked first for what that file leaves in English.
    InstallRussianSupplement();
    return loaded;
}

bool TBenchApplication::QuitOnTerminationSignals()
{
    if (SignalSockets[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalSockets) != 0)
        return false;
    auto *notifier = new QSocketNotifier(SignalSockets[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(SignalSockets[0], &byte, 1);
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    return true;
}
