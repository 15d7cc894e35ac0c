// The histogram command from "Готово" to the window shown, at the 10000-bin cap, on a
// realization of 100000 samples of noise plus a harmonic: the bins, the law curve, the loading
// and the redraws of a plot of maximized size. The modal loop is left out.
#include "DiagramIncreaseUnit.h"
#include "Forms.h"
#include "HelloUnit.h"
#include "Startup.h"
#include "Unit1.h"

// The model has a unit of the same name, found first on this target's include path.
#include "Views.h"

#include "Diagram.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_BuildHistogramCommand(benchmark::State &state)
{
    CreateApplicationWindows();
    TForm1 &form = *Forms().Form1;
    if (THelloForm *hello = form.HelloForm())
        hello->FormClick();
    form.FormPaint();

    TBench &bench = form.Bench();
    bench.RealizationLength = 100000;
    TGenerator &noise = bench.Generators[0];
    noise.Kind = gkGaussNoise;
    noise.Sigma = 90.0;
    TGenerator &harmonic = bench.Generators[1];
    harmonic.Kind = gkHarmonic;
    harmonic.Amplitude = 60.0;
    harmonic.Frequency = 1.0;
    form.RunBench();

    // A width of 0.03 mV over ±5 RMS asks for far more than 10000 bins: the cap applies.
    THistogramSettings settings;
    settings.Auto = false;
    settings.Width = 0.03;
    settings.Law = hlNormal;

    TDiagramIncrease window;
    window.Diagram1->resize(1330, 664); // the plot of the maximized window on 1366 x 768
    const TViewModalHook previous = SetViewModalHook([](TDiagramIncrease &) {});
    for (auto _ : state)
        BuildHistogram(form, settings, window);
    SetViewModalHook(previous);

    state.counters["bins"] = window.Diagram1->GetKeeper(0)->GetCount();
    state.counters["N"] = bench.ValidLength();
    DestroyApplicationWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

BENCHMARK(BM_BuildHistogramCommand)->Unit(benchmark::kMillisecond);
