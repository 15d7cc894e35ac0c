// The single-pass histogram bins against one level-window estimate per bin, bit for bit, on
// fuzzed realizations (raw doubles, samples on the bins' window edges, long generated signals
// that reach the convergence stops), fuzzed widths and levels, and the histogram view's own
// grid. The view's plan must carry exactly these bins, finite and non-negative.
#include "FuzzInput.h"

#include "ViewPlans.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Budgets of segment-by-bin steps of the reference per input, to keep executions fast: long
// signals need some 45000 samples to pass two convergence checkpoints.
constexpr long long kLongSignalBudget = 1'000'000;
constexpr long long kViewPlanBudget = 250'000;

std::string describe(int n, double lo, double h, int binCount)
{
    char text[160];
    std::snprintf(text, sizeof text, "n=%d lo=%.17g h=%.17g bins=%d", n, lo, h, binCount);
    return text;
}

void checkBitIdentical(const std::vector<double> &x, int n, double lo, double h, int binCount)
{
    const std::vector<double> fast = HistogramBins(x.data(), n, lo, h, binCount);
    const std::vector<double> reference = HistogramBinsPerBin(x.data(), n, lo, h, binCount);
    FUZZ_CHECK(fast.size() == reference.size(), describe(n, lo, h, binCount));
    FUZZ_CHECK(binCount <= 0 || fast.size() == std::size_t(binCount),
               describe(n, lo, h, binCount));
    for (std::size_t i = 0; i < fast.size(); ++i) {
        if (std::memcmp(&fast[i], &reference[i], sizeof(double)) != 0) {
            char text[120];
            std::snprintf(text, sizeof text, " bin %zu: %.17g vs reference %.17g", i, fast[i],
                          reference[i]);
            FUZZ_CHECK(false, describe(n, lo, h, binCount) + text);
        }
    }
}

double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// A width: raw positive finite bits, or one of the sizes the bench uses.
double fuzzWidth(TFuzzInput &in)
{
    static const double table[] = {0.1, 0.01, 0.001, 0.25, 0.5, 1.0, 3.0, 1e-6, 0.3, 0.7};
    if (in.flag()) {
        const double h = std::fabs(in.rawDouble());
        return std::isfinite(h) ? h : 0.1;
    }
    return table[in.byte() % (sizeof table / sizeof table[0])];
}

double fuzzLevel(TFuzzInput &in, double h, int binCount)
{
    switch (in.byte() % 3) {
    case 0:
        return finiteOrZero(in.rawDouble());
    case 1:
        return -(binCount / 2 + 0.5) * h; // the centred grid of the view
    default:
        return double(std::int8_t(in.byte())) * h / 4.0;
    }
}

// The bins' levels and window edges as the estimator computes them, for samples placed on
// them exactly.
std::vector<double> edgeValues(double lo, double h, int binCount)
{
    std::vector<double> values;
    double level = lo;
    for (int i = 0; i < binCount; ++i) {
        values.push_back(level - h / 2.0);
        values.push_back(level);
        values.push_back(level + h / 2.0);
        level += h;
    }
    return values;
}

class TSplitMix
{
public:
    explicit TSplitMix(std::uint64_t seed)
        : m_state(seed)
    {
    }
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * 0x1.0p-53; } // [0, 1)

private:
    std::uint64_t m_state;
};

// Short realizations straight from the input: raw doubles, small multiples of a step, or
// bin edges.
std::vector<double> shortRealization(TFuzzInput &in, double lo, double h, int binCount)
{
    const std::vector<double> edges = edgeValues(lo, h, binCount);
    const int mode = in.byte() % 3;
    const double step = fuzzWidth(in);
    std::vector<double> x;
    while (!in.empty() && x.size() < 4096) {
        switch (mode) {
        case 0:
            x.push_back(finiteOrZero(in.rawDouble()));
            break;
        case 1:
            x.push_back(double(std::int8_t(in.byte())) * step);
            break;
        default:
            x.push_back(edges.empty() ? 0.0 : edges[in.range(0, 0xFFFF) % edges.size()]);
            break;
        }
    }
    return x;
}

// A long realization past the first convergence stops: a harmonic plus noise, optionally
// snapped to the bins' edges, so that bins converge at different checkpoints.
std::vector<double> longRealization(TFuzzInput &in, double lo, double h, int binCount, int n)
{
    TSplitMix random(in.u64());
    const double amplitude = double(in.range(0, 1000)) * h / 16.0;
    const double noise = double(in.range(0, 1000)) * h / 16.0;
    const double omega = double(in.range(1, 0xFFFF)) * 1e-4;
    const double offset = lo + double(binCount) * h / 2.0;
    const int snapEvery = in.range(0, 8); // 0: never
    const std::vector<double> edges = edgeValues(lo, h, binCount);
    std::vector<double> x(n);
    for (int k = 0; k < n; ++k) {
        if (snapEvery != 0 && !edges.empty() && random.next() % snapEvery == 0) {
            x[k] = edges[random.next() % edges.size()];
            continue;
        }
        const double gauss = random.uniform() + random.uniform() + random.uniform() - 1.5;
        x[k] = finiteOrZero(offset + amplitude * std::sin(omega * k) + noise * gauss);
    }
    return x;
}

void fuzzFreeGrid(TFuzzInput &in, bool longSignal)
{
    const int binCount = int(in.range(0, longSignal ? 24 : 96)) - 2;
    const double h = in.byte() % 8 != 0 ? fuzzWidth(in) : -fuzzWidth(in);
    const double lo = fuzzLevel(in, h, binCount);
    // A realization is finite, and so are the levels of a grid.
    if (!std::isfinite(lo + double(binCount + 1) * std::fabs(h)))
        return;
    std::vector<double> x;
    if (longSignal) {
        const long long maxN = kLongSignalBudget / std::max(binCount, 1);
        const int n = int(std::min<long long>(40001 + in.range(0, 20000), maxN));
        x = longRealization(in, lo, h, std::max(binCount, 0), n);
    } else {
        x = shortRealization(in, lo, h, std::max(binCount, 0));
    }
    checkBitIdentical(x, int(x.size()), lo, h, binCount);
}

// The histogram view: its grid from a reading and the dialog's settings, its plan's bins. The
// reading and the width stay within what the bench gives: an RMS value up to 100000 mV (ten
// generators at full amplitude, full gain) and the dialog's width of 0.01 to 100 mV.
void fuzzViewPlan(TFuzzInput &in)
{
    const double scale = std::pow(10.0, double(in.range(0, 10)) - 5.0);
    const double rms = double(in.u32()) * 0x1.0p-32 * scale;
    THistogramSettings settings;
    settings.Auto = in.flag();
    settings.Width = 0.01 + double(in.u32()) * 0x1.0p-32 * (100.0 - 0.01);
    if (in.flag())
        settings.Width = std::clamp(fuzzWidth(in), 0.01, 100.0);
    settings.Law = HISTOGRAM_LAW(in.byte() % 3);
    const THistogramGrid grid = PlanHistogramGrid(rms, settings);
    FUZZ_CHECK(grid.BinCount >= 2 && grid.BinCount <= HistogramMaxBins,
               describe(0, grid.Lo, grid.BinWidth, grid.BinCount));
    if (settings.Auto && 0.1 * rms > 0.0)
        FUZZ_CHECK(grid.K == HistogramAutoK && grid.BinCount == 2 * HistogramAutoK + 2,
                   describe(0, grid.Lo, grid.BinWidth, grid.BinCount));

    const long long maxN = kViewPlanBudget / grid.BinCount;
    const int wanted = int(in.range(2, 512));
    const int n = int(std::min<long long>(wanted, std::max(maxN, 2LL)));
    std::vector<double> x(n);
    TSplitMix random(in.u64());
    const double spread = 5.0 * rms * double(in.range(1, 64)) / 32.0;
    for (double &v : x)
        v = (2.0 * random.uniform() - 1.0) * spread;
    for (int k = 0; k < n && !in.empty(); ++k) {
        if (in.flag())
            x[k] = edgeValues(grid.Lo, grid.BinWidth, 1 + int(in.range(0, 3)))[in.byte() % 3];
    }

    const THistogramPlan plan = PlanHistogram(x.data(), n, rms, settings, 1.0);
    FUZZ_CHECK(plan.Grid == grid, "plan grid differs from PlanHistogramGrid");
    const std::vector<double> reference =
        HistogramBinsPerBin(x.data(), n, grid.Lo, grid.BinWidth, grid.BinCount);
    FUZZ_CHECK(plan.Bins.size() == reference.size(), describe(n, grid.Lo, grid.BinWidth,
                                                              grid.BinCount));
    FUZZ_CHECK(std::memcmp(plan.Bins.data(), reference.data(),
                           reference.size() * sizeof(double)) == 0,
               describe(n, grid.Lo, grid.BinWidth, grid.BinCount));
    if (std::isfinite(grid.BinWidth) && grid.BinWidth > 0.0 && std::isfinite(grid.Lo)) {
        for (double bin : plan.Bins)
            FUZZ_CHECK(std::isfinite(bin) && bin >= 0.0,
                       describe(n, grid.Lo, grid.BinWidth, grid.BinCount));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TFuzzInput in(data, size);
    // Long signals are slow to check; one input in eight.
    switch (in.byte() % 8) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        fuzzFreeGrid(in, false);
        break;
    case 5:
        fuzzFreeGrid(in, true);
        break;
    default:
        fuzzViewPlan(in);
        break;
    }
    return 0;
}
