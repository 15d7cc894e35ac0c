// Entry of the benchmark executable. Widget benchmarks need a QApplication; it is created
// here only when the Qt parts are linked in, so the model benchmarks run without Qt.
#include <benchmark/benchmark.h>

#if __has_include(<QApplication>) && defined(SB_BENCH_WITH_QT)
#include <QApplication>
#endif

int main(int argc, char **argv)
{
#if __has_include(<QApplication>) && defined(SB_BENCH_WITH_QT)
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty()
                                   ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
