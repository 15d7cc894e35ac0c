// The application object of the widget fuzz targets: offscreen unless told otherwise, created
// once and never destroyed, since exit-time destructors run after Qt's own static data is gone.
#pragma once

#include <QApplication>

#include <string>

inline void StartFuzzApplication(const char *name)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    static std::string appName = name;
    static char *appArgv[] = {appName.data(), nullptr};
    static QApplication *app = new QApplication(appArgc, appArgv);
    (void)app;
}
