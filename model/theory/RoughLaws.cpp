// The rough laws: every term as the masses of equal cells (the uniform kind and the harmonics
// from their exact distribution functions, the record's samples and a 0 kHz harmonic's drawn
// values as points), convolved through FFTW at each quadrature node of the segment; with noise
// alone the segment's law is the chords' law of the sample's, with no nodes at all. Each
// cell's mass is split between it and a neighbour so that it keeps its mean within the cell
// (each point's between the two nearest centres): at a term's ends, where its density is
// infinite, the mass sits far from the cell's centre, and the centres alone would move it.
#include "RoughLaws.h"

#include "ChordLaw.h"
#include "ChordMixture.h"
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

// Cells per standard deviation of the noise, or per amplitude of the narrowest spreading term,
// for the segments' laws; the sample's law, computed once, takes cells SampleFiner times
// narrower.
constexpr double CellsPerNoiseSd = 1024.0;
constexpr double CellsPerAmplitude = 512.0;
constexpr double CellsPerAmplitudeAlone = 2048.0;
constexpr double SampleFiner = 8.0;
// A record with nothing to spread it: its points binned, as fine as that needs.
constexpr double RecordAloneSampleFiner = 2.0;

struct TGrid
{
    int Cells = 0; // M, a power of two; cell j (j from -M/2) is centred at Offset + j·Step
    double Step = 0.0;
    double Offset = 0.0;
    int Inner = 0; // cells -Inner … Inner lie within the law's reach, on whose edges it ends
};

// The centre of the grid's first cell (cell -M/2).
double firstCentre(const TGrid &grid)
{
    return grid.Offset - grid.Cells / 2 * grid.Step;
}

TGrid roughGrid(const TLawInputs &in, double finer)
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
        finest = std::sqrt(terms.NoiseVariance) / CellsPerNoiseSd / finer;
    else
        finest = narrowest / (spreading > 1 ? CellsPerAmplitudeAlone : CellsPerAmplitude) / finer;
    if (!(reach > 0.0) || !(finest > 0.0))
        return grid;
    const double wanted = 2.0 * reach / finest + 8.0;
    int cells = MinCells;
    while (cells < MaxCells && cells < wanted)
        cells *= 2;
    grid.Cells = cells;
    // The ends ±reach fall on cell edges, where the cells hold the exact distribution function.
    const double step = std::max(finest, 2.0 * reach / (cells - 8));
    grid.Inner = static_cast<int>(std::ceil(reach / step - 0.5));
    grid.Step = reach / (grid.Inner + 0.5);
    return grid;
}

// The masses of the cells of a law centred at the offset, reaching ±reach, into the samples
// in wrapped order (cell j at j mod M), each split between its cell and the neighbour towards
// its mean so the pair keeps it: below(x) gives P(X ≤ x) and E[X; X ≤ x]. A law whose
// density is infinite at an end has much of its mass there, far from the cell's centre.
template<typename Below>
void fillCells(double *samples, const TGrid &grid, double reach, Below below)
{
    std::fill(samples, samples + grid.Cells, 0.0);
    const int half = grid.Cells / 2;
    const long long mask = grid.Cells - 1;
    const int last = std::min(half - 2, static_cast<int>(std::ceil(reach / grid.Step)) + 1);
    const double h = grid.Step;
    TMassBelow left = below((-last - 0.5) * h);
    for (int j = -last; j <= last; ++j) {
        const TMassBelow right = below((j + 0.5) * h);
        const double p = right.Cdf - left.Cdf;
        if (p > 0.0) {
            const double offset
                = std::clamp((right.Mean - left.Mean) / p - j * h, -0.5 * h, 0.5 * h);
            const double moved = p * std::fabs(offset) / h;
            samples[j & mask] += p - moved;
            samples[(j + (offset < 0.0 ? -1 : 1)) & mask] += moved;
        }
        left = right;
    }
}

// Points relative to the offset, each split between the two nearest cell centres so the pair
// keeps its place as their mean.
template<typename Visit> void fillPoints(double *samples, const TGrid &grid, Visit visit)
{
    std::fill(samples, samples + grid.Cells, 0.0);
    const long long mask = grid.Cells - 1;
    visit([&](double at, double weight) {
        const double u = (at - grid.Offset) / grid.Step;
        const double below = std::floor(u);
        const double f = u - below;
        const long long j = static_cast<long long>(below);
        samples[j & mask] += weight * (1.0 - f);
        samples[(j + 1) & mask] += weight * f;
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
    // The power of sinc(u·h/2) the terms' spectra carry beyond their characteristic functions:
    // a law's cells split to keep their means about 1/sinc, a point split between two centres
    // sinc².
    int sincPower = 0;
    int shapedTerms = 0;
    const auto multiply = [&](int power) {
        fft.Forward();
        const std::complex<double> *spectrum = fft.Spectrum();
        for (int k = 0; k < spectrumLength; ++k)
            product[k] *= spectrum[k];
        sincPower += power;
        ++shapedTerms;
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
            // scale·U for the signed scale: mirrored when it is negative.
            const double scale = scales[j] * noise.Sigma;
            const TMassBelow all = UniformKindMassBelow(INFINITY);
            fillCells(fft.Samples(), grid, s * UniformKindHalfWidth(), [scale, all](double x) {
                const TMassBelow u = UniformKindMassBelow(x / scale);
                return scale > 0.0 ? TMassBelow {u.Cdf, scale * u.Mean}
                                   : TMassBelow {1.0 - u.Cdf, scale * (all.Mean - u.Mean)};
            });
            multiply(-1);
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
            multiply(2);
        } else {
            const double s
                = std::fabs(h.Amplitude) * (node.Sample ? 1.0 : chordScale(t, h.PhaseStep));
            // E[X; X ≤ x] of the arcsine law is -√(s² - x²)/π.
            fillCells(fft.Samples(), grid, s, [s](double x) {
                const double y = std::clamp(x, -s, s);
                return TMassBelow {arcsineCdf(x, s), -std::sqrt(std::max(0.0, s * s - y * y)) / Pi};
            });
            multiply(-1);
        }
    }
    std::vector<std::vector<double>> result;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        std::vector<std::complex<double>> piece(product);
        int power = sincPower;
        int shaped = shapedTerms;
        if (in.Waveform) {
            fillPoints(fft.Samples(), grid, [&](auto add) {
                if (node.Sample)
                    visitSampleValues(in, add);
                else
                    visitChordValues(in, p, pieces[p], t, 1.0, add);
            });
            fft.Forward();
            const std::complex<double> *spectrum = fft.Spectrum();
            for (int k = 0; k < spectrumLength; ++k)
                piece[k] *= spectrum[k];
            power += 2;
            ++shaped;
        }
        // The sum's cells carry the cell average once (sinc(u·h/2) in the spectrum). Bringing
        // the terms' power to it is exact where the spectrum has died out before the highest
        // frequency, and is kept only then (always with the Gaussian kind alone, whose cells
        // only need the average).
        const int correction = 1 - power;
        // sinc(u·h/2) is at least 2/π up to the highest frequency, so the corrected spectrum's
        // upper half is at most (π/2)^|correction| times the uncorrected one's.
        double high = 0.0;
        if (shaped > 0) {
            for (int k = spectrumLength / 2; k < spectrumLength; ++k)
                high = std::max(high, std::abs(piece[k]));
            high *= std::pow(0.5 * Pi, std::abs(correction));
        }
        if (correction != 0 && high < 1e-9) {
            for (int k = 0; k < spectrumLength; ++k)
                piece[k] *= std::pow(sinc(0.5 * k * du * grid.Step), correction);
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
// short panels follow it, as far as the grid leaves time for (cells × panels at most 2^22).
// Near the segment's ends one of the two is narrower than a few cells and the kink sharper:
// there no panel is wider than a quarter of its distance from the end.
constexpr int RoughPanels = 16;
constexpr int RoughestPanels = 192;
constexpr int CellPanelBudget = 1 << 22;
constexpr double Grading = 0.25;
// A record's chords are points, each split between two centres, that meet the other terms'
// infinite densities at every place: those benches take cells twice as fine. Each piece is one
// more transform at every node, so there the budget counts cells × panels × pieces (2^23), and
// the cells are made coarser, down to half the usual, while it would leave fewer than 48
// panels; a chord that moves fast along its segment wants up to 384 of them. A record with
// nothing to spread it only bins its chords: half the usual cells, at most 48 panels and 2^20
// cells × panels.
constexpr double WaveformFiner = 2.0;
constexpr double WaveformCoarsest = 0.5;
constexpr double WaveformBudget = 1 << 23;
constexpr int WaveformFewestPanels = 48;
constexpr int WaveformMostPanels = 384;
constexpr double RecordAloneBudget = 1 << 20;
// A harmonic's drawn phases are chords that may each cross much of the waveform's range
// within a segment, where a record's move little: more panels than a record takes, within
// 2^26 cells × panels × pieces.
constexpr double DrawnBudget = 1 << 26;
constexpr int DrawnMostPanels = 1024;

bool recordAlone(const TLawInputs &in)
{
    return in.Waveform && in.Terms->Noises.empty() && in.Terms->Random.empty();
}

TGrid segmentGrid(const TLawInputs &in, std::size_t pieces)
{
    if (!in.Waveform)
        return roughGrid(in, 1.0);
    if (recordAlone(in))
        return roughGrid(in, WaveformCoarsest);
    double finer = WaveformFiner;
    TGrid grid = roughGrid(in, finer);
    while (finer > WaveformCoarsest && grid.Cells > 0
           && WaveformBudget / (static_cast<double>(grid.Cells) * pieces) < WaveformFewestPanels) {
        finer /= 2.0;
        grid = roughGrid(in, finer);
    }
    return grid;
}

int segmentPanels(const TLawInputs &in, const TGrid &grid, std::size_t pieces)
{
    // What a record alone takes is the least any record takes.
    const int recordPanels = std::clamp(static_cast<int>(RecordAloneBudget / grid.Cells),
                                        RoughPanels, WaveformFewestPanels);
    if (recordAlone(in))
        return recordPanels;
    if (!in.Waveform)
        return std::clamp(CellPanelBudget / grid.Cells, RoughPanels, RoughestPanels);
    if (in.Drawn) {
        return std::max(recordPanels, std::clamp(static_cast<int>(DrawnBudget / pieces / grid.Cells),
                                                 RoughPanels, DrawnMostPanels));
    }
    return std::max(recordPanels,
                    std::clamp(static_cast<int>(WaveformBudget / pieces / grid.Cells), RoughPanels,
                               WaveformMostPanels));
}

// The cells of a law that knows P(X ≤ x) and P(X < x) (Cdf, CdfBelow): cell i holds
// [edge i, edge i + 1), the last one also its upper edge.
template<typename Law> std::vector<double> cellsOf(const TGrid &grid, const Law &law)
{
    std::vector<double> cells(grid.Cells);
    const double origin = firstCentre(grid);
    double left = law.CdfBelow(origin - 0.5 * grid.Step);
    for (int i = 0; i < grid.Cells; ++i) {
        const double right = law.CdfBelow(origin + (i + 0.5) * grid.Step);
        cells[i] = right - left;
        left = right;
    }
    cells.back() += law.Cdf(origin + (grid.Cells - 0.5) * grid.Step) - left;
    return cells;
}

// Without a Gaussian kind or a record the law ends on cell edges, where the terms' ends meet;
// the masses split towards those ends spill into the cells beyond and are put back into the
// last cell inside. The chords' law of noise alone takes them where they keep the end cells'
// means, and so does a record's split points' law.
void foldEnds(const TGrid &grid, std::vector<double> &cells)
{
    const int first = grid.Cells / 2 - grid.Inner;
    const int last = grid.Cells / 2 + grid.Inner;
    for (int i = 0; i < first; ++i) {
        cells[first] += cells[i];
        cells[i] = 0.0;
    }
    for (int i = last + 1; i < grid.Cells; ++i) {
        cells[last] += cells[i];
        cells[i] = 0.0;
    }
}

// A harmonic's drawn phases with nothing else on the bench but a fixed-phase waveform: points
// for the sample, chords for each piece of the joined waveform, exact at every level.
TBenchLaws drawnAloneLaws(const TLawInputs &in, int length)
{
    const TDrawnWaveform &drawn = *in.Drawn;
    std::vector<std::pair<double, double>> points = drawn.Sample;
    std::vector<double> at;
    std::vector<double> weights;
    mergePoints(points, at, weights);
    TBenchLaws laws;
    laws.Drawn = true;
    if (!drawn.OnWaveform && drawn.Harmonics.size() > 1) {
        // The points have no density, and their cells are as uneven as the lattice of the
        // phases they come from: the cells, and so the density, are those of the harmonics'
        // phases taken uniform on the circle, the smooth law whose steps the points are.
        TBenchTerms uniformTerms = *in.Terms;
        uniformTerms.Random = drawn.Harmonics;
        TLawInputs uniform = in;
        uniform.Terms = &uniformTerms;
        uniform.Drawn = nullptr;
        uniform.Waveform = false;
        uniform.RecordLow = uniform.RecordHigh = in.Constant;
        uniform.RandomAmplitudes = 0.0;
        for (const TRandomHarmonic &h : drawn.Harmonics)
            uniform.RandomAmplitudes += std::fabs(h.Amplitude);
        const TGrid grid = roughGrid(uniform, SampleFiner);
        const TNode sample {0.0, 1.0, true};
        std::vector<double> cells
            = std::move(roughNode(uniform, grid, {{0, length - 1}}, sample)[0]);
        foldEnds(grid, cells);
        laws.Sample = TLawGrid::WithPoints(firstCentre(grid), grid.Step, std::move(cells),
                                           std::move(at), std::move(weights));
    } else {
        // On a fixed waveform the points are binned as a record's are.
        const TGrid grid
            = roughGrid(in, drawn.OnWaveform ? RecordAloneSampleFiner : SampleFiner);
        std::vector<double> cells
            = cellsOf(grid, TLawGrid::WithPoints(0.0, 1.0, {1.0}, at, weights));
        // The points have no density; one harmonic alone takes the arcsine law's, whose steps
        // they are.
        std::vector<TLawShape> shapes;
        if (!drawn.OnWaveform)
            shapes.push_back({lsArcsine, std::fabs(drawn.Harmonics[0].Amplitude), 1.0});
        laws.Sample = TLawGrid::WithPoints(firstCentre(grid), grid.Step, std::move(cells),
                                           std::move(at), std::move(weights), in.Constant,
                                           std::move(shapes));
    }
    const TGrid grid = roughGrid(in, 1.0);
    const std::vector<TPieceRange> pieces = pieceRanges(in, length);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        TChordMixture mixture(drawn.Pieces[p]);
        std::vector<double> cells = cellsOf(grid, mixture);
        laws.Segments.push_back(
            {pieces[p].First, pieces[p].Last,
             TLawGrid::WithChords(firstCentre(grid), grid.Step, std::move(cells),
                                  std::move(mixture))});
    }
    return laws;
}

} // namespace

TBenchLaws roughBenchLaws(const TLawInputs &in, int length)
{
    if (in.Drawn && recordAlone(in))
        return drawnAloneLaws(in, length);
    const TBenchTerms &terms = *in.Terms;
    const TGrid sampleGrid = roughGrid(in, recordAlone(in) ? RecordAloneSampleFiner : SampleFiner);
    TBenchLaws laws;
    const std::vector<TPieceRange> pieces = pieceRanges(in, length);
    const TGrid grid = segmentGrid(in, pieces.size());
    if (grid.Cells == 0) {
        laws.Sample = TLawGrid::PointMass(in.Constant);
        for (const TPieceRange &p : pieces)
            laws.Segments.push_back({p.First, p.Last, laws.Sample});
        return laws;
    }
    {
        const TNode sample {0.0, 1.0, true};
        const double origin = firstCentre(sampleGrid);
        std::vector<double> cells = std::move(
            roughNode(in, sampleGrid, {{0, static_cast<int>(in.Record->size()) - 1}}, sample)[0]);
        if (terms.Random.empty() && !in.Waveform) {
            // Noise alone: one sample and the next are independent draws of this law, and the
            // segment law is their chords' law.
            const TLawGrid segment(origin, sampleGrid.Step, ChordLawCells(cells));
            for (const TPieceRange &p : pieces)
                laws.Segments.push_back({p.First, p.Last, segment});
        }
        if (in.GaussSd == 0.0 && !in.Waveform)
            foldEnds(sampleGrid, cells);
        const int continuous = static_cast<int>(terms.Noises.size())
            + static_cast<int>(std::count_if(
                terms.Random.begin(), terms.Random.end(),
                [](const TRandomHarmonic &h) { return h.PhaseStep != 0.0; }));
        if (continuous == 1 && !in.Waveform && terms.Random.size() + terms.Noises.size() == 1) {
            // One term alone keeps its closed form.
            const bool harmonic = !terms.Random.empty();
            const double scale = harmonic ? std::fabs(terms.Random[0].Amplitude)
                                          : std::fabs(terms.Noises[0].Sigma);
            laws.Sample = TLawGrid(origin, sampleGrid.Step, std::move(cells), in.Constant,
                                   {{harmonic ? lsArcsine : lsUniformKind, scale, 1.0}});
        } else {
            laws.Sample = TLawGrid(origin, sampleGrid.Step, std::move(cells));
        }
    }
    if (!laws.Segments.empty())
        return laws;
    const double origin = firstCentre(grid);
    const int panels = segmentPanels(in, grid, pieces.size());
    // Only a uniform-kind term narrows to a point at the segment's ends.
    const bool narrowing = in.UniformSigmas > 0.0;
    std::vector<TNode> nodes = segmentNodes(panels, !in.Waveform, narrowing ? Grading : 0.0);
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
