// A long session on the bench in one process, to see that memory does not grow with use: all
// ten generators on at N = 100000, then many cycles of run, oscilloscope and histogram (the
// three law choices in turn). The last line is the resident memory after a warm-up cycle and
// at the end. Usage: signalbench_soak [--cycles N]
#include "BenchApplication.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Forms.h"
#include "HelloUnit.h"
#include "Startup.h"
#include "Unit1.h"
#include "UnitGist.h"

// The model has a unit of the same name, found first on this target's include path.
#include "Views.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int DefaultCycles = 1000;
constexpr int SoakLength = 100000;
constexpr long long AllowedGrowthKib = 1024;

long long residentKib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0)
            continue;
        const char *p = line.c_str() + 6;
        while (*p == ' ' || *p == '\t')
            ++p;
        long long kib = -1;
        std::from_chars(p, line.c_str() + line.size(), kib);
        return kib;
    }
    return -1;
}

// Harmonics, noise of the uniform kind and Gaussian noise, each generator with its own figures.
void switchAllGeneratorsOn(TBench &bench)
{
    bench.RealizationLength = SoakLength;
    for (int i = 0; i < 10; ++i) {
        TGenerator &g = bench.Generators[i];
        switch (i % 3) {
        case 0:
            g.Kind = gkHarmonic;
            g.Amplitude = 20.0 + 5.0 * i;
            g.Frequency = 0.5 + 0.25 * i;
            g.InitialPhase = 15.0 * i;
            g.RandomPhase = i % 2 == 1;
            break;
        case 1:
            g.Kind = gkUniformNoise;
            g.Sigma = 10.0 + 3.0 * i;
            break;
        default:
            g.Kind = gkGaussNoise;
            g.Sigma = 15.0 + 2.0 * i;
            break;
        }
    }
}

// One cycle as the student does it: run, look at the oscilloscope, build a histogram with the
// given law chosen in the dialog and "Готово" pressed. The plot windows are shown and painted
// once instead of their modal loop.
void cycle(TForm1 &form, int law)
{
    form.RunBench();
    ShowOscilloscope();
    TFormGist *gist = Forms().FormGist;
    QTimer::singleShot(0, gist, [gist, law] {
        QRadioButton *choice[] = {gist->RadioButton1, gist->RadioButton2, gist->RadioButton3};
        choice[law]->setChecked(true);
        gist->Button1->click();
    });
    BuildHistogram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

int parseCycles(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--cycles") != 0)
            continue;
        int cycles = 0;
        const char *text = argv[i + 1];
        const auto [end, error] = std::from_chars(text, text + std::strlen(text), cycles);
        if (error != std::errc() || *end != '\0' || cycles < 1)
            return -1;
        return cycles;
    }
    return DefaultCycles;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TBenchApplication app(argc, argv);
    const int cycles = parseCycles(argc, argv);
    if (cycles < 0) {
        std::fprintf(stderr, "usage: signalbench_soak [--cycles N]  (N >= 1)\n");
        return EXIT_FAILURE;
    }

    CreateApplicationWindows();
    TForm1 &form = *Forms().Form1;
    if (THelloForm *hello = form.HelloForm())
        hello->FormClick();
    form.resize(1366, 768);
    form.show();
    form.FormPaint();
    QCoreApplication::processEvents();
    if (!Forms().FormGist || !Forms().DiagramIncrease || !form.DiagramHistogram) {
        std::fprintf(stderr, "the windows of the bench were not created\n");
        DestroyApplicationWindows();
        return EXIT_FAILURE;
    }

    switchAllGeneratorsOn(form.Bench());
    form.MarkResultsStale();
    const TViewModalHook previous = SetViewModalHook([](TDiagramIncrease &window) {
        window.show();
        QCoreApplication::processEvents();
        window.hide();
    });

    // Two cycles of warm-up: a plot window lays its plot out after its first showing and
    // paints the picture of that size at the next one.
    cycle(form, 0);
    cycle(form, 0);
    const long long start = residentKib();
    std::printf("warm-up done: N=%d oscilloscope_samples=%d histogram_bins=%d rss_kib=%lld\n",
                form.Bench().ValidLength(),
                Forms().DiagramIncrease->Diagram1->GetKeeper(0)->GetCount(),
                form.DiagramHistogram->Diagram1->GetKeeper(0)->GetCount(), start);
    std::fflush(stdout);
    const int reportEvery = cycles >= 10 ? cycles / 10 : 1;
    for (int k = 1; k <= cycles; ++k) {
        cycle(form, k % 3);
        if (k % reportEvery == 0 || k == cycles) {
            std::printf("cycle %d/%d rss_kib=%lld\n", k, cycles, residentKib());
            std::fflush(stdout);
        }
    }
    const long long end = residentKib();

    SetViewModalHook(previous);
    DestroyApplicationWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("rss_start_kib=%lld rss_end_kib=%lld\n", start, end);
    return start > 0 && end - start < AllowedGrowthKib ? EXIT_SUCCESS : EXIT_FAILURE;
}
