// Entry of the benchmark executable. Widget benchmarks need a QApplication; it is created
// here only when the Qt parts are linked in, so the model benchmarks run without Qt. The
// offscreen screen gives a maximized plot window the plot of a maximized window on a desktop
// of 1920 x 1080 (1884 x 987 pixels).
#include <benchmark/benchmark.h>

#if __has_include(<QApplication>) && defined(SB_BENCH_WITH_QT)
#include <QApplication>
#include <QTemporaryFile>
#endif

#include <cstdio>

#if __has_include(<QApplication>) && defined(SB_BENCH_WITH_QT)
namespace {

// The offscreen platform warns at every showing that it keeps no size hints; the table of
// figures stays readable without it.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace
#endif

int main(int argc, char **argv)
{
#if __has_include(<QApplication>) && defined(SB_BENCH_WITH_QT)
    qInstallMessageHandler(quietMessages);
    QTemporaryFile screens;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) {
        QByteArray platform("offscreen");
        // The title bar and frame of a desktop take 19 rows; the offscreen window has none.
        if (screens.open()) {
            screens.write(R"({"windowFrameMargins": false, "screens": [{"name": "Screen",
                "x": 0, "y": 0, "width": 1920, "height": 1061, "logicalDpi": 96,
                "logicalBaseDpi": 96, "dpr": 1}]})");
            screens.flush();
            platform += ":configfile=" + screens.fileName().toLocal8Bit();
        }
        qputenv("QT_QPA_PLATFORM", platform);
    }
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
