// The rough laws: every term as the masses of equal cells (the uniform kind and the harmonics
// from their exact distribution functions, the record's samples and a 0 kHz harmonic's drawn
// values as points), convolved through FFTW at each quadrature node of the segment.
#include "RoughLaws.h"

#include "Fft.h"
#include "NoiseLaws.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace lawparts {

namespace {

// Cells per standard deviation of the noise, or per amplitude of the narrowest spreading term.
constexpr double CellsPerNoiseSd = 512.0;
constexpr double CellsPerAmplitude = 256.0;
constexpr double CellsPerAmplitudeAlone = 1024.0;

struct TGrid
{
    int Cells = 0; // M, a power of two; cell j (j from -M/2) is centred at Offset + j·Step
    double Step = 0.0;
    double Offset = 0.0;
};

TGrid roughGrid(const TLawInputs &in)
{
    const TBenchTerms &terms = *in.Terms;
    double narrowest = INFINITY;
    int spreading = 0;
    for (const TRandomHarmonic &h : terms.Random) {
        narrowest = std::min(narrowest, std::fabs(h.Amplitude));
        ++spreading;
    }
    TGrid grid;
    grid.Offset = in.Waveform ? 0.5 * (in.RecordLow + in.RecordHigh) : in.Constant;
    const double recordReach = 0.5 * (in.RecordHigh - in.RecordLow);
    if (in.Waveform) {
        narrowest = std::min(narrowest, recordReach);
        ++spreading;
    }
    double reach = in.RandomAmplitudes + UniformKindHalfWidth() * in.UniformSigmas + recordReach
        + GaussReach * in.GaussSd;
    double finest = 0.0;
    if (terms.NoiseVariance > 0.0)
        finest = std::sqrt(terms.NoiseVariance) / CellsPerNoiseSd;
    else
        finest = narrowest / (spreading > 1 ? CellsPerAmplitudeAlone : CellsPerAmplitude);
    if (!(reach > 0.0) || !(finest > 0.0))
        return grid;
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

// Writes the probabilities of the cells of a law centred at the offset with distribution
// function cdf, reaching ±reach, into the samples in wrapped order (cell j at j mod M).
template<typename Cdf> void fillCells(double *samples, const TGrid &grid, double reach, Cdf cdf)
{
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

// Points relative to the offset into the cells that hold them.
template<typename Visit> void fillPoints(double *samples, const TGrid &grid, Visit visit)
{
    std::fill(samples, samples + grid.Cells, 0.0);
    const long long mask = grid.Cells - 1;
    visit([&](double at, double weight) {
        const long long j = std::llround((at - grid.Offset) / grid.Step);
        samples[j & mask] += weight;
    });
}

double arcsineCdf(double x, double amplitude)
{
    if (x <= -amplitude)
        return 0.0;
    if (x >= amplitude)
        return 1.0;
    return 0.5 + std::asin(x / amplitude) / Pi;
}

// The probabilities of the cells of the sum of the terms at node t (cell -M/2 first) for each
// piece: the uniform kind, the harmonics and the record as cell masses, the Gaussian kind by
// its characteristic function.
std::vector<std::vector<double>> roughNode(const TLawInputs &in, const TGrid &grid,
                                           const std::vector<TPieceRange> &pieces,
                                           const TNode &node)
{
    const TBenchTerms &terms = *in.Terms;
    const int m = grid.Cells;
    TRealFft fft(m);
    const int spectrumLength = fft.SpectrumLength();
    std::vector<std::complex<double>> product(spectrumLength, 1.0);
    int cellTerms = 0;
    bool smoothing = false;
    const auto multiply = [&] {
        fft.Forward();
        const std::complex<double> *spectrum = fft.Spectrum();
        for (int k = 0; k < spectrumLength; ++k)
            product[k] *= spectrum[k];
        ++cellTerms;
    };
    const double t = node.T;
    const std::array<double, 2> scales = {1.0 - t, t};
    const int noiseScales = node.Sample ? 1 : 2;
    const double du = TwoPi / (m * grid.Step);
    for (const TNoiseTerm &noise : terms.Noises) {
        for (int j = 0; j < noiseScales; ++j) {
            const double s = std::fabs(scales[j] * noise.Sigma);
            if (s == 0.0)
                continue;
            smoothing = true;
            if (noise.Kind == gkGaussNoise) {
                // Its characteristic function, |φ(u)| ≤ (2/(c·u))^50: 0 beyond 1e-17.
                const double c = s / 1.66;
                const double cut = 2.0 / c * std::pow(10.0, 17.0 / 50.0);
                for (int k = 0; k < spectrumLength; ++k) {
                    const double u = k * du;
                    product[k] = u > cut ? 0.0
                                         : product[k]
                            * std::conj(CentredUniformSumCharacteristic(u * scales[j] * noise.Sigma
                                                                        / 1.66));
                }
                continue;
            }
            fillCells(fft.Samples(), grid, s * UniformKindHalfWidth(),
                      [s](double x) { return UniformKindCdf(x / s); });
            multiply();
        }
    }
    for (const TRandomHarmonic &h : terms.Random) {
        if (h.PhaseStep == 0.0) {
            fillPoints(fft.Samples(), grid, [&](auto add) {
                for (int d = 0; d < 360; ++d) {
                    add(grid.Offset + h.Amplitude * std::cos(RandomPhaseRadians(d)),
                        RandomPhaseProbability(d));
                }
            });
        } else {
            const double s
                = std::fabs(h.Amplitude) * (node.Sample ? 1.0 : chordScale(t, h.PhaseStep));
            fillCells(fft.Samples(), grid, s, [s](double x) { return arcsineCdf(x, s); });
        }
        multiply();
    }
    std::vector<std::vector<double>> result;
    for (const TPieceRange &range : pieces) {
        std::vector<std::complex<double>> piece(product);
        int pieceTerms = cellTerms;
        if (in.Waveform) {
            const std::vector<double> &record = *in.Record;
            fillPoints(fft.Samples(), grid, [&](auto add) {
                if (node.Sample) {
                    const double w = 1.0 / static_cast<double>(record.size());
                    for (const double x : record)
                        add(x, w);
                } else {
                    const double w = 1.0 / (range.Last - range.First + 1);
                    for (int k = range.First; k <= range.Last; ++k)
                        add((1.0 - t) * record[k - 1] + t * record[k], w);
                }
            });
            fft.Forward();
            const std::complex<double> *spectrum = fft.Spectrum();
            for (int k = 0; k < spectrumLength; ++k)
                piece[k] *= spectrum[k];
            ++pieceTerms;
        }
        // Cell probabilities carry the cell average once each (sinc(u·h/2) in the spectrum);
        // the sum's cells should carry it once. Removing the extra factors is exact where the
        // spectrum has died out before the highest frequency, and is kept only then.
        if (pieceTerms == 0) {
            for (int k = 0; k < spectrumLength; ++k)
                piece[k] *= sinc(0.5 * k * du * grid.Step);
        } else if (pieceTerms > 1 && smoothing) {
            std::vector<std::complex<double>> corrected(piece);
            double high = 0.0;
            for (int k = 0; k < spectrumLength; ++k) {
                corrected[k] /= std::pow(sinc(0.5 * k * du * grid.Step), pieceTerms - 1);
                if (k >= spectrumLength / 2)
                    high = std::max(high, std::abs(corrected[k]));
            }
            if (high < 1e-9)
                piece.swap(corrected);
        }
        std::copy(piece.begin(), piece.end(), fft.Spectrum());
        fft.Inverse();
        std::vector<double> cells(m);
        const double *samples = fft.Samples();
        double total = 0.0;
        for (int i = 0; i < m; ++i) {
            const int j = i - m / 2;
            const double p = std::max(0.0, samples[j < 0 ? j + m : j] / m);
            cells[i] = p;
            total += p;
        }
        for (double &p : cells)
            p /= total;
        result.push_back(std::move(cells));
    }
    return result;
}

// Gauss–Legendre panels over the segment: a uniform-kind term's law has infinite density at
// its ends, and the sum of (1 - t) and t times two of them has a kink that moves with t; many
// short panels follow it, as far as the grid leaves time for (cells × panels at most 2^20).
constexpr int RoughPanels = 16;
constexpr int RoughestPanels = 48;
constexpr int CellPanelBudget = 1 << 20;

} // namespace

TBenchLaws roughBenchLaws(const TLawInputs &in, int length)
{
    const TBenchTerms &terms = *in.Terms;
    const TGrid grid = roughGrid(in);
    TBenchLaws laws;
    const std::vector<TPieceRange> pieces = pieceRanges(in, length);
    if (grid.Cells == 0) {
        laws.Sample = TLawGrid::PointMass(in.Constant);
        for (const TPieceRange &p : pieces)
            laws.Segments.push_back({p.First, p.Last, laws.Sample});
        return laws;
    }
    const double origin = grid.Offset - grid.Cells / 2 * grid.Step;
    {
        const TNode sample {0.0, 1.0, true};
        std::vector<double> cells = std::move(
            roughNode(in, grid, {{0, static_cast<int>(in.Record->size()) - 1}}, sample)[0]);
        const int continuous = static_cast<int>(terms.Noises.size())
            + static_cast<int>(std::count_if(
                terms.Random.begin(), terms.Random.end(),
                [](const TRandomHarmonic &h) { return h.PhaseStep != 0.0; }));
        if (continuous == 1 && !in.Waveform && terms.Random.size() + terms.Noises.size() == 1) {
            // One term alone keeps its closed form.
            const bool harmonic = !terms.Random.empty();
            const double scale = harmonic ? std::fabs(terms.Random[0].Amplitude)
                                          : std::fabs(terms.Noises[0].Sigma);
            laws.Sample = TLawGrid(origin, grid.Step, std::move(cells), in.Constant,
                                   {{harmonic ? lsArcsine : lsUniformKind, scale, 1.0}});
        } else {
            laws.Sample = TLawGrid(origin, grid.Step, std::move(cells));
        }
    }
    const int panels = std::clamp(CellPanelBudget / grid.Cells, RoughPanels, RoughestPanels);
    std::vector<TNode> nodes = segmentNodes(panels, !in.Waveform);
    if (!in.Waveform) {
        for (TNode &node : nodes)
            node.Weight *= 2.0;
    }
    const std::size_t grain = std::max<std::size_t>(1, (nodes.size() + 15) / 16);
    const TAccumulated sum = tbb::parallel_deterministic_reduce(
        tbb::blocked_range<std::size_t>(0, nodes.size(), grain),
        emptySum(pieces.size(), grid.Cells),
        [&](const tbb::blocked_range<std::size_t> &range, TAccumulated s) {
            for (std::size_t i = range.begin(); i != range.end(); ++i) {
                const std::vector<std::vector<double>> node = roughNode(in, grid, pieces, nodes[i]);
                for (std::size_t p = 0; p < pieces.size(); ++p) {
                    for (int j = 0; j < grid.Cells; ++j)
                        s.Cells[p][j] += nodes[i].Weight * node[p][j];
                }
            }
            return s;
        },
        [](TAccumulated a, const TAccumulated &b) {
            for (std::size_t p = 0; p < a.Cells.size(); ++p) {
                for (std::size_t i = 0; i < a.Cells[p].size(); ++i)
                    a.Cells[p][i] += b.Cells[p][i];
            }
            return a;
        });
    const bool oneHarmonic = terms.Noises.empty() && terms.Random.size() == 1 && !in.Waveform
        && terms.Random[0].PhaseStep != 0.0;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        std::vector<double> cells = sum.Cells[p];
        if (oneHarmonic) {
            // A mixture of arcsine laws, one for each point t.
            std::vector<TLawShape> shapes;
            for (const TNode &node : nodes) {
                shapes.push_back({lsArcsine,
                                  std::fabs(terms.Random[0].Amplitude)
                                      * chordScale(node.T, terms.Random[0].PhaseStep),
                                  node.Weight});
            }
            laws.Segments.push_back(
                {pieces[p].First, pieces[p].Last,
                 TLawGrid(origin, grid.Step, std::move(cells), in.Constant, std::move(shapes))});
        } else {
            laws.Segments.push_back(
                {pieces[p].First, pieces[p].Last, TLawGrid(origin, grid.Step, std::move(cells))});
        }
    }
    return laws;
}

} // namespace lawparts
