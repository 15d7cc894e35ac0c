// The two laws of the bench's theory by convolution on one grid of cells through FFTW: each
// harmonic and each uniform-kind term as the exact probabilities of its cells, the Gaussian
// kind by its characteristic function, the constants as a shift of the grid.
#include "Theory.h"

#include "Fft.h"
#include "NoiseLaws.h"
#include "TheoryComponents.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;
constexpr int MinCells = 256;
constexpr int MaxCells = 1 << 16;
// Cells per standard deviation of the noise, or per amplitude of the narrowest harmonic when
// there is no noise; finer for several harmonics alone, whose sum the grid cannot smooth, and
// for noise without the Gaussian kind: the uniform kind's density is infinite at its ends,
// and sums of such terms keep cusps that only fine cells follow.
constexpr double CellsPerNoiseSd = 128.0;
constexpr double CellsPerRoughNoiseSd = 512.0;
constexpr double CellsPerAmplitude = 256.0;
constexpr double CellsPerAmplitudeAlone = 1024.0;
// The Gaussian kind's sum has less than 1e-18 of its mass beyond 9 standard deviations.
constexpr double GaussReach = 9.0;

struct TGrid
{
    int Cells = 0; // M, a power of two; cell j (j from -M/2) is centred at j·Step
    double Step = 0.0;
};

// One term of the law at one point t of the segment: a harmonic's amplitude shrinks there to
// r(t)·A, a noise enters twice, scaled by 1 - t and by t.
struct TScaledTerm
{
    TGeneratorKind Kind = gkOff;
    double Scale = 0.0;
};

bool hasGaussKind(const TBenchTerms &terms)
{
    return std::any_of(terms.Noises.begin(), terms.Noises.end(),
                       [](const TNoiseTerm &n) { return n.Kind == gkGaussNoise; });
}

TGrid chooseGrid(const TBenchTerms &terms)
{
    double narrowest = INFINITY;
    double reach = 0.0;
    double gaussVariance = 0.0;
    int spreading = 0;
    for (const THarmonicTerm &h : terms.Harmonics) {
        if (h.IsConstant())
            continue;
        const double a = std::fabs(h.Amplitude);
        ++spreading;
        narrowest = std::min(narrowest, a);
        reach += a;
    }
    for (const TNoiseTerm &n : terms.Noises) {
        const double s = std::fabs(n.Sigma);
        if (n.Kind == gkUniformNoise) {
            reach += s * UniformKindHalfWidth();
        } else {
            gaussVariance += s * s * GaussKindMoments().Variance;
        }
    }
    // The noise smooths the sum at the scale of its standard deviation, so that scale sets the
    // cells whatever the harmonics; without noise the narrowest arcsine does.
    double finest = 0.0;
    if (terms.NoiseVariance > 0.0)
        finest = std::sqrt(terms.NoiseVariance)
            / (hasGaussKind(terms) ? CellsPerNoiseSd : CellsPerRoughNoiseSd);
    else
        finest = narrowest / (spreading > 1 ? CellsPerAmplitudeAlone : CellsPerAmplitude);
    reach += GaussReach * std::sqrt(gaussVariance);
    TGrid grid;
    if (!(reach > 0.0))
        return grid;
    // A margin of eight cells keeps the circular convolution from wrapping.
    const double wanted = 2.0 * reach / finest + 8.0;
    int cells = MinCells;
    while (cells < MaxCells && cells < wanted)
        cells *= 2;
    grid.Cells = cells;
    // The ends ±reach fall on cell edges, where the cells hold the exact distribution function.
    const double step = std::max(finest, 2.0 * reach / (cells - 8));
    grid.Step = reach / (std::ceil(reach / step - 0.5) + 0.5);
    return grid;
}

// Writes the probabilities of the cells of a law with distribution function cdf, reaching
// ±reach, into the transform's samples in wrapped order (cell j at index j mod M).
template<typename Cdf> void fillCells(TRealFft &fft, const TGrid &grid, double reach, Cdf cdf)
{
    double *samples = fft.Samples();
    std::fill(samples, samples + grid.Cells, 0.0);
    const int half = grid.Cells / 2;
    const int last = std::min(half - 1, static_cast<int>(std::ceil(reach / grid.Step)) + 1);
    double below = cdf((-last - 0.5) * grid.Step);
    for (int j = -last; j <= last; ++j) {
        const double above = cdf((j + 0.5) * grid.Step);
        samples[j < 0 ? j + grid.Cells : j] = above - below;
        below = above;
    }
}

double arcsineCdf(double x, double amplitude)
{
    if (x <= -amplitude)
        return 0.0;
    if (x >= amplitude)
        return 1.0;
    return 0.5 + std::asin(x / amplitude) / Pi;
}

double sinc(double x)
{
    return x == 0.0 ? 1.0 : std::sin(x) / x;
}

// The probabilities of the cells of the sum of the terms, in ascending order from cell -M/2.
std::vector<double> convolve(const TGrid &grid, const std::vector<TScaledTerm> &terms)
{
    const int m = grid.Cells;
    TRealFft fft(m);
    const int spectrumLength = fft.SpectrumLength();
    std::vector<std::complex<double>> product(spectrumLength, 1.0);
    int cellTerms = 0;
    bool smoothing = false;
    for (const TScaledTerm &term : terms) {
        const double s = std::fabs(term.Scale);
        if (s == 0.0)
            continue;
        if (term.Kind == gkGaussNoise) {
            // φ(u) = (sin(c·u/2)/(c·u/2))^50, c = σ/1.66; beyond the point where its envelope
            // (2/(c·u))^50 falls under 1e-17 the spectrum is taken as 0.
            smoothing = true;
            const double c = s / 1.66;
            const double du = TwoPi / (m * grid.Step);
            const double cut = 2.0 / c * std::pow(10.0, 17.0 / 50.0);
            for (int k = 0; k < spectrumLength; ++k) {
                const double u = k * du;
                if (u > cut) {
                    std::fill(product.begin() + k, product.end(), 0.0);
                    break;
                }
                const double r = sinc(0.5 * c * u);
                const double r2 = r * r;
                const double r8 = r2 * r2 * r2 * r2;
                const double r16 = r8 * r8;
                product[k] *= r16 * r16 * r16 * r2;
            }
            continue;
        }
        if (term.Kind == gkHarmonic)
            fillCells(fft, grid, s, [s](double x) { return arcsineCdf(x, s); });
        else
            fillCells(fft, grid, s * UniformKindHalfWidth(),
                      [s](double x) { return UniformKindCdf(x / s); });
        smoothing = smoothing || term.Kind == gkUniformNoise;
        fft.Forward();
        const std::complex<double> *spectrum = fft.Spectrum();
        for (int k = 0; k < spectrumLength; ++k)
            product[k] *= spectrum[k];
        ++cellTerms;
    }
    // Cell probabilities carry the cell average once each (sinc(u·h/2) in the spectrum); the
    // sum's cells should carry it once. Removing the extra factors is exact where the spectrum
    // has died out before the highest frequency, and is kept only then.
    const double du = TwoPi / (m * grid.Step);
    if (cellTerms == 0) {
        for (int k = 0; k < spectrumLength; ++k)
            product[k] *= sinc(0.5 * k * du * grid.Step);
    } else if (cellTerms > 1 && smoothing) {
        std::vector<std::complex<double>> corrected(product);
        double high = 0.0;
        for (int k = 0; k < spectrumLength; ++k) {
            corrected[k] /= std::pow(sinc(0.5 * k * du * grid.Step), cellTerms - 1);
            if (k >= spectrumLength / 2)
                high = std::max(high, std::abs(corrected[k]));
        }
        if (high < 1e-9)
            product.swap(corrected);
    }
    std::copy(product.begin(), product.end(), fft.Spectrum());
    fft.Inverse();
    std::vector<double> cells(m);
    const double *samples = fft.Samples();
    double total = 0.0;
    for (int i = 0; i < m; ++i) {
        const int j = i - m / 2;
        // Rounding leaves values of order 1e-17 where the law has no mass.
        const double p = std::max(0.0, samples[j < 0 ? j + m : j] / m);
        cells[i] = p;
        total += p;
    }
    for (double &p : cells)
        p /= total;
    return cells;
}

// The terms of the joined waveform at the point t of a segment. A harmonic's chord value
// (1 - t)·cos θ + t·cos(θ + ω) is r(t)·cos(θ + ψ) with r² = 1 - 2t(1 - t)(1 - cos ω), so with
// its phase uniform it follows the arcsine law on ±r(t)·A.
std::vector<TScaledTerm> termsAt(const TBenchTerms &terms, double t)
{
    std::vector<TScaledTerm> scaled;
    for (const THarmonicTerm &h : terms.Harmonics) {
        if (h.IsConstant())
            continue;
        const double r2 = 1.0 - 2.0 * t * (1.0 - t) * (1.0 - std::cos(h.PhaseStep));
        scaled.push_back({gkHarmonic, h.Amplitude * std::sqrt(std::max(0.0, r2))});
    }
    for (const TNoiseTerm &n : terms.Noises) {
        scaled.push_back({n.Kind, (1.0 - t) * n.Sigma});
        if (t > 0.0)
            scaled.push_back({n.Kind, t * n.Sigma});
    }
    return scaled;
}

double constantPart(const TBenchTerms &terms)
{
    double offset = 0.0;
    for (const THarmonicTerm &h : terms.Harmonics) {
        if (h.IsConstant())
            offset += h.Amplitude * std::cos(h.StartPhase);
    }
    return offset;
}

// Gauss–Legendre, 4 points on [-1, 1], on each of the panels of [0, 1/2]. A uniform-kind
// term's law has infinite density at its ends, and the sum of (1 - t) and t times two of them
// has a kink that moves with t; many short panels follow it, more where no Gaussian kind
// smooths it, as far as the grid leaves time for (cells × panels at most 2^20).
constexpr int Panels = 16;
constexpr int RoughPanels = 48;
constexpr int CellPanelBudget = 1 << 20;
constexpr std::array<double, 2> LegendreNodes = {0.3399810435848563, 0.8611363115940526};
constexpr std::array<double, 2> LegendreWeights = {0.6521451548625461, 0.3478548451374538};

} // namespace

TLawGrid ComputeSampleLaw(const std::array<TGenerator, 10> &generators, double gain)
{
    const TBenchTerms terms = BenchTerms(generators, gain);
    const double offset = constantPart(terms);
    const TGrid grid = chooseGrid(terms);
    if (grid.Cells == 0)
        return TLawGrid::PointMass(offset);
    const std::vector<TScaledTerm> scaled = termsAt(terms, 0.0);
    std::vector<double> cells = convolve(grid, scaled);
    const double origin = offset - grid.Cells / 2 * grid.Step;
    // A Gaussian kind alone is smooth; the other terms alone keep their closed form.
    if (scaled.size() == 1 && scaled[0].Kind != gkGaussNoise) {
        const LAW_SHAPE shape = scaled[0].Kind == gkHarmonic ? lsArcsine : lsUniformKind;
        return TLawGrid(origin, grid.Step, std::move(cells), offset,
                        {{shape, std::fabs(scaled[0].Scale), 1.0}});
    }
    return TLawGrid(origin, grid.Step, std::move(cells));
}

// The expected ИПВ reading averages, over t in [0, 1], the law of H(t) + (1 - t)·N₁ + t·N₂
// with N₁, N₂ the noise of two consecutive samples. The law is symmetric in t ↔ 1 - t, so the
// integral runs over [0, 1/2] by composite Gauss–Legendre. It neglects that, for a fixed phase, the
// harmonics' values over the N samples follow the arcsine law only approximately (exactly for
// a whole number of periods), that the uniforms are on a 1e-6 grid, and the estimator's stop.
TLawGrid ComputeSegmentLaw(const std::array<TGenerator, 10> &generators, double gain)
{
    const TBenchTerms terms = BenchTerms(generators, gain);
    const double offset = constantPart(terms);
    const TGrid grid = chooseGrid(terms);
    if (grid.Cells == 0)
        return TLawGrid::PointMass(offset);
    constexpr int PanelNodes = 2 * static_cast<int>(LegendreNodes.size());
    const int panels = hasGaussKind(terms)
        ? Panels
        : std::clamp(CellPanelBudget / grid.Cells, Panels, RoughPanels);
    const int nodes = panels * PanelNodes;
    std::vector<double> points(nodes);
    std::vector<double> weights(nodes);
    for (int i = 0; i < nodes; ++i) {
        const int panel = i / PanelNodes;
        const int k = i % PanelNodes / 2;
        const double x = i % 2 ? LegendreNodes[k] : -LegendreNodes[k];
        // Panel p covers [p, p + 1]/(2·Panels); twice its integral for the whole segment.
        points[i] = (panel + 0.5 * (x + 1.0)) / (2.0 * panels);
        weights[i] = LegendreWeights[k] / (2.0 * panels);
    }
    std::vector<std::vector<TScaledTerm>> scaled(nodes);
    std::vector<std::vector<double>> laws(nodes);
    tbb::parallel_for(0, nodes, [&](int i) {
        scaled[i] = termsAt(terms, points[i]);
        laws[i] = convolve(grid, scaled[i]);
    });
    std::vector<double> cells(grid.Cells, 0.0);
    for (int i = 0; i < nodes; ++i) {
        for (int j = 0; j < grid.Cells; ++j)
            cells[j] += weights[i] * laws[i][j];
    }
    const double origin = offset - grid.Cells / 2 * grid.Step;
    // One harmonic alone: a mixture of arcsine laws, one for each point t.
    if (scaled[0].size() == 1 && scaled[0][0].Kind == gkHarmonic) {
        std::vector<TLawShape> shapes;
        for (int i = 0; i < nodes; ++i)
            shapes.push_back({lsArcsine, std::fabs(scaled[i][0].Scale), weights[i]});
        return TLawGrid(origin, grid.Step, std::move(cells), offset, std::move(shapes));
    }
    return TLawGrid(origin, grid.Step, std::move(cells));
}
