// The histogram command from "Готово" to the window shown, at the 10000-bin cap, on a
// realization of 100000 samples of noise plus a harmonic: the bins, the law curve, the loading
// and the redraws of a plot of maximized size. The modal loop is left out.
// The window commands whole: the oscilloscope and the capped histogram with ten Gaussian
// generators at N = 100000, run first when the bench is stale, the window shown maximized and
// closed after its plot's first paint at the shown size; first showings or later ones.
#include "DiagramIncreaseUnit.h"
#include "Forms.h"
#include "HelloUnit.h"
#include "Startup.h"
#include "Unit1.h"

// The model has a unit of the same name, found first on this target's include path.
#include "Views.h"

#include "Diagram.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <memory>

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
        BuildHistogram(form.Controller(), settings, window);
    SetViewModalHook(previous);

    state.counters["bins"] = window.Diagram1->GetKeeper(0)->GetCount();
    state.counters["N"] = bench.ValidLength();
    DestroyApplicationWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes the window from its loop once the plot has been painted at the shown size.
class TCloseAfterPaint : public QObject
{
public:
    explicit TCloseAfterPaint(TDiagramIncrease &window)
        : m_window(window)
    {
        m_window.Diagram1->installEventFilter(this);
        // A window that never paints must not hold the benchmark.
        QTimer::singleShot(5000, &m_window, [this] { close(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_window.FirstShow)
            QTimer::singleShot(0, &m_window, [this] { close(); });
        return false;
    }

private:
    void close()
    {
        if (m_window.isVisible())
            m_window.SpeedButtonCloseClick();
    }

    TDiagramIncrease &m_window;
};

void tenGaussian(TBench &bench)
{
    bench.RealizationLength = 100000;
    for (TGenerator &g : bench.Generators) {
        g.Kind = gkGaussNoise;
        g.Sigma = 30.0;
    }
}

enum TWindowCommand { wcOscilloscope, wcHistogram };

// Arguments: stale (the command runs the bench first) and first (a window never shown).
void showWindowCommand(benchmark::State &state, TWindowCommand which)
{
    const bool stale = state.range(0) != 0;
    const bool first = state.range(1) != 0;
    CreateApplicationWindows();
    TForm1 &form = *Forms().Form1;
    if (THelloForm *hello = form.HelloForm())
        hello->FormClick();
    form.FormPaint();
    tenGaussian(form.Bench());
    form.RunBench();

    THistogramSettings settings;
    settings.Auto = false;
    settings.Width = 0.03;
    settings.Law = hlNormal;

    const TViewModalHook previous = SetViewModalHook([](TDiagramIncrease &w) {
        const TCloseAfterPaint closer(w);
        w.ShowModal();
    });
    std::unique_ptr<TDiagramIncrease> window = std::make_unique<TDiagramIncrease>();
    const auto command = [&] {
        if (which == wcOscilloscope)
            ShowOscilloscope(form.Controller(), *window);
        else
            BuildHistogram(form.Controller(), settings, *window);
    };
    if (!first)
        command();
    long long paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (first)
            window = std::make_unique<TDiagramIncrease>();
        if (stale)
            form.MarkResultsStale();
        QCoreApplication::processEvents();
        const long long before = window->Diagram1->GetPaintCount();
        state.ResumeTiming();
        command();
        paints += window->Diagram1->GetPaintCount() - before;
    }
    SetViewModalHook(previous);

    state.counters["width"] = window->Diagram1->width();
    state.counters["height"] = window->Diagram1->height();
    // Pictures of the plot painted per command.
    state.counters["paints"]
        = benchmark::Counter(double(paints), benchmark::Counter::kAvgIterations);
    window.reset();
    DestroyApplicationWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_ShowOscilloscopeWindow(benchmark::State &state)
{
    showWindowCommand(state, wcOscilloscope);
}

void BM_ShowHistogramWindow(benchmark::State &state)
{
    showWindowCommand(state, wcHistogram);
}

} // namespace

BENCHMARK(BM_BuildHistogramCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowOscilloscopeWindow)
    ->ArgNames({"stale", "first"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ShowHistogramWindow)
    ->ArgNames({"stale", "first"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
