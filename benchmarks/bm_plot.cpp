// Redraw of the oscilloscope plot: a realization of 100000 samples on a 1900 x 1000 plot,
// with its series and without (what a held stepper redraws), with the screen's envelope; and
// its export as SVG and as PDF at 600 dots per inch, every sample's extreme drawn.
#include "Diagram.h"
#include "PictureExport.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

std::vector<double> noisySignal(int n)
{
    std::vector<double> v(n);
    std::uint32_t state = 12345;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = (double(state >> 8) / double(1 << 24) - 0.5) * 400.0;
        v[i] = 300.0 * std::sin(0.01 * i) + noise;
    }
    return v;
}

void prepare(TDiagram &d, const std::vector<double> &samples)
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
    d.SetNameY(QStringLiteral("x(t),мВ"));
    d.SetNameX(QStringLiteral("t,мс"));
    d.SetNameDiagram(QStringLiteral("Осциллограф"));
    d.SetLimitX(0.0, (n - 1) * period);
    d.SetLimitY(-1000.0, 1000.0);
    // Every sample in view: the curve jumps across most of the net from column to column.
    d.SetRangeX(0.0, (n - 1) * period);
    d.AutoRangeY();
    d.EnableLine(true);
    d.ShowDiagram();
}

void BM_ShowDiagramOscilloscope(benchmark::State &state)
{
    const std::vector<double> samples = noisySignal(100000);
    TDiagram d;
    prepare(d, samples);
    for (auto _ : state)
        d.ShowDiagram();
}
BENCHMARK(BM_ShowDiagramOscilloscope)->Unit(benchmark::kMillisecond);

void BM_ShowDiagramNoSeries(benchmark::State &state)
{
    const std::vector<double> samples = noisySignal(100000);
    TDiagram d;
    prepare(d, samples);
    d.EnableLine(false);
    for (auto _ : state)
        d.ShowDiagram();
}
BENCHMARK(BM_ShowDiagramNoSeries)->Unit(benchmark::kMillisecond);

void BM_ShowDiagramEnvelope(benchmark::State &state)
{
    const std::vector<double> samples = noisySignal(100000);
    TDiagram d;
    prepare(d, samples);
    d.SetEnvelope(true);
    for (auto _ : state)
        d.ShowDiagram();
}
BENCHMARK(BM_ShowDiagramEnvelope)->Unit(benchmark::kMillisecond);

// Arg: the format (0 SVG, 1 PDF at 600 dots per inch); the counter is the file's size.
void BM_ExportOscilloscope(benchmark::State &state)
{
    const std::vector<double> samples = noisySignal(100000);
    TDiagram d;
    prepare(d, samples);
    const QSize size = d.size();
    const bool pdf = state.range(0) == 1;
    qsizetype bytes = 0;
    for (auto _ : state) {
        bytes = RenderPictureFile(
                    pdf ? pfPdf : pfSvg, size, [&d, size](QPainter &p) { d.RenderPrint(p, size); },
                    {}, TPictureOptions {pdf ? 600 : 96, false})
                    .size();
    }
    state.counters["kib"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_ExportOscilloscope)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
