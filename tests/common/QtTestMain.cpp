// Shared main of the Qt Test executables: runs every registered test class in turn on the
// offscreen platform and fails when any of them fails. Settings go to a folder of the run's
// own, never to the user's.
#include "TestRegistry.h"

#include <QApplication>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    QApplication app(argc, argv);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, settingsHome.path());
    }
    app.setAttribute(Qt::AA_Use96Dpi, true);

    QStringList args = app.arguments();
    QStringList only;
    const qsizetype at = args.indexOf(QStringLiteral("--only"));
    if (at >= 0 && at + 1 < args.size()) {
        only = args.at(at + 1).split(QLatin1Char(','));
        args.remove(at, 2);
    }

    int failed = 0;
    for (const sbtest::Entry &entry : sbtest::Registry()) {
        if (!only.isEmpty() && !only.contains(QLatin1String(entry.name)))
            continue;
        std::unique_ptr<QObject> test = entry.make();
        failed += QTest::qExec(test.get(), args) != 0 ? 1 : 0;
    }
    return failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
