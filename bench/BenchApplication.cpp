#include "BenchApplication.h"

#include "Messages.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <exception>
#include <new>

TBenchApplication::TBenchApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TBenchApplication::notify(QObject *receiver, QEvent *event)
{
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
    if (!translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
