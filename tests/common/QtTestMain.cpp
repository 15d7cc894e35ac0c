// Shared main of the Qt Test executables: runs every registered test class in turn on the
// offscreen platform and fails when any of them fails.
#include "TestRegistry.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <cstdlib>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
