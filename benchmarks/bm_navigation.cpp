// Moving through the oscilloscope plot of 100000 samples on a 1900 x 1000 plot (a 1920 x 1080
// window): one wheel notch drawn, a fast spin of ten notches drawn once, one step of a held
// stepper. Each iteration is what the student waits for.
#include "Diagram.h"

#include <QCoreApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

std::vector<double> noisySignal(int n)
{
    std::vector<double> v(n);
    std::uint32_t state = 54321;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = (double(state >> 8) / double(1 << 24) - 0.5) * 400.0;
        v[i] = 300.0 * std::sin(0.01 * i) + noise;
    }
    return v;
}

// The oscilloscope as its command opens it at T = 0.01 ms: limits over the realization, the
// first 1000 sampling periods in view, or (whole) every sample in view.
void prepare(TDiagram &d, const std::vector<double> &samples, bool whole)
{
    const TFont label = TFont::Make(QStringLiteral("Times New Roman"), 16);
    const TFont name = TFont::Make(QStringLiteral("Times New Roman"), 16, true, true);
    d.resize(1900, 1000);
    d.EnableLine(false);
    d.SetFontNet(label);
    d.SetFontName(name);
    d.SetFontNameX(name);
    d.SetFontNameY(name);
    const int n = int(samples.size());
    const double period = 0.01;
    d.GetKeeper(0)->InitSamples(samples.data(), n, 0.0, (n - 1) * period);
    d.SetLimitX(0.0, (n - 1) * period);
    d.SetLimitY(-1000.0, 1000.0);
    d.SetRangeX(whole ? 0.0 : 400.0, whole ? (n - 1) * period : 410.0);
    d.AutoRangeY();
    d.EnableLine(true);
    d.ShowDiagram();
}

void flush(TDiagram &d)
{
    QCoreApplication::sendPostedEvents(&d, QEvent::MetaCall);
}

void BM_WheelNotch(benchmark::State &state)
{
    const std::vector<double> samples = noisySignal(100000);
    TDiagram d;
    prepare(d, samples, state.range(0) != 0);
    const int x = d.Get_x0_out() + d.Get_w_out() / 3, y = d.Get_y0_out() + 20;
    double angle = 120.0;
    for (auto _ : state) {
        d.WheelAt(x, y, angle, Qt::NoModifier);
        flush(d);
        angle = -angle;
    }
}
BENCHMARK(BM_WheelNotch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FastWheelSpinOfTenNotches(benchmark::State &state)
{
    const std::vector<double> samples = noisySignal(100000);
    TDiagram d;
    prepare(d, samples, false);
    const int x = d.Get_x0_out() + d.Get_w_out() / 2, y = d.Get_y0_out() + 20;
    double angle = 120.0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            d.WheelAt(x, y, angle, Qt::NoModifier);
        flush(d);
        angle = -angle;
    }
}
BENCHMARK(BM_FastWheelSpinOfTenNotches)->Unit(benchmark::kMillisecond);

void BM_StepperRepeat(benchmark::State &state)
{
    const std::vector<double> samples = noisySignal(100000);
    TDiagram d;
    prepare(d, samples, state.range(0) != 0);
    bool up = true;
    for (auto _ : state) {
        if (up)
            d.IncreaseXmax();
        else
            d.ReduceXmax();
        up = !up;
    }
}
BENCHMARK(BM_StepperRepeat)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The histogram at the bin cap: 10000 bars, every one in view.
void BM_WheelNotchHistogram(benchmark::State &state)
{
    std::vector<double> bins(10000);
    for (std::size_t i = 0; i < bins.size(); ++i)
        bins[i] = std::exp(-std::pow((double(i) - 5000.0) / 1500.0, 2.0)) * 0.04;
    TDiagram d;
    d.resize(1900, 1000);
    d.EnableLine(false);
    d.GetKeeper(0)->InitSamples(bins.data(), int(bins.size()), -500.0, 500.0);
    d.GetKeeper(0)->SetHistogram();
    d.SetLimitX(-750.0, 750.0);
    d.SetLimitY(-1.0, 10000.0);
    d.SetRangeX(-500.0, 500.0);
    d.AutoRangeY();
    d.EnableLine(true);
    d.ShowDiagram();
    const int x = d.Get_x0_out() + d.Get_w_out() / 2, y = d.Get_y0_out() + 20;
    double angle = -120.0;
    for (auto _ : state) {
        d.WheelAt(x, y, angle, Qt::NoModifier);
        flush(d);
        angle = -angle;
    }
}
BENCHMARK(BM_WheelNotchHistogram)->Unit(benchmark::kMillisecond);

} // namespace
